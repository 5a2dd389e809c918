/*
 * Checks how a new processor finds a template file near its preset folder and applies it, and how
 * preset files are written, read back or refused. The fixture's guard asks a probe processor for
 * the folder, a test puts files there, and a processor built afterwards is the subject, because
 * the constructor itself loads the template. The guard deletes the recorded files at the end, so
 * one test's templates do not reach the next. The later tests leave the template folder alone and
 * work on temporary files or on text handed to the static parsers.
 */
#include "processor/ProcessorTestSupport.h"

using namespace processor_test;

namespace
{
    // Gives a state that can be recognised after loading: the name arrives as preset name, the
    // pitch as first step of pattern 0, and A_b as clockIdx 9. With a pitch of 0.66 the snapshot's
    // C_stp1 becomes C_c0 in the tree and pitchRow.stepVal[0][0] in the model.
    juce::String templateText (const juce::String& name, double pitch)
    {
        StateText state;
        state.nameAttr = " pname=\"" + name + "\"";
        state.snapshots = "<snap1 C_stp1=\"" + juce::String (pitch) + "\"/>";
        state.mainParams = "<mainparams><PARAM id=\"A_b\" value=\"9.0\"/></mainparams>";
        return state.toString();
    }

    class TemplateTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Nothing of an earlier test may be found.
            guard.folder.getChildFile (VeskSeqAudioProcessor::templateFileName).deleteFile();
            // Deleting the default file does not remove a template left in a neighbouring folder,
            // which the search would also find, so a whole search has to come back empty before
            // the test starts.
            ASSERT_FALSE (VeskSeqAudioProcessor().findTemplateFile().exists());
        }

        // Creates a folder below the root and records it for recursive deletion, which takes along
        // the files put into it. For a nested path just the last folder is recorded; the parents
        // made on the way stay unless the caller asks for them too.
        juce::File dir (const juce::String& relative)
        {
            auto d = guard.root.getChildFile (relative);
            d.createDirectory();
            guard.keep (d);
            return d;
        }

        // Constructed before SetUp runs, so folder and root are already known there, and destroyed
        // after the test body, when the body's processors are gone.
        TemplateFolderGuard guard;
    };
}

TEST_F (TemplateTest, DefaultTemplateInPresetFolderIsAppliedAtConstruction)
{
    guard.writeDefault (templateText ("Template", 0.66));

    VeskSeqAudioProcessor proc;

    EXPECT_EQ (proc.getPresetName(), "Template");
    EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[0][0], 0.66f);
    // The tree and the model are checked separately: a load has to reach both the live lane that
    // is shown and the pattern that is played.
    EXPECT_EQ (number (proc.modelTree, "C_c0"), 0.66);
    EXPECT_EQ (proc.globalData.clockIdx, 9);

    // The start-up phase goes on after the constructor's own load.
    EXPECT_TRUE (proc.isInStartupPhase());
    // Timer 9 belongs to the history clearing. Waiting until it has stopped shows that neither the
    // template load nor its follow-up work leaves a step to undo.
    ASSERT_TRUE (pumpUntil ([&] { return ! proc.isTimerRunning (9); }));
    EXPECT_FALSE (proc.undoManager.canUndo());
}

TEST_F (TemplateTest, TemplateAppliesItsScaleLockAtConstruction)
{
    StateText state;
    // A load after the start-up phase would keep the processor's own Z_g, so a lock arriving from
    // the file shows that the constructor loads while the phase still lasts.
    state.scaleTree = "<scaletree Z_e1=\"1\" Z_e2=\"0\" Z_g=\"1.0\"/>";
    guard.writeDefault (state.toString());

    VeskSeqAudioProcessor proc;
    const auto scale = proc.modelTree.getChildWithName ("scaletree");
    EXPECT_EQ (number (scale, "Z_g"), 1.0);
    EXPECT_EQ (number (scale, "Z_e2"), 0.0);
}

TEST_F (TemplateTest, DefaultTemplateWinsOverOthers)
{
    // The folder name comes early in path order, so the default file has to win by being the
    // default and not by its position.
    guard.write (dir ("AAA").getChildFile ("first.tamselvotemp"), templateText ("Sibling", 0.1));
    guard.writeDefault (templateText ("Default", 0.2));

    VeskSeqAudioProcessor proc;
    EXPECT_EQ (proc.getPresetName(), "Default");
}

TEST_F (TemplateTest, TemplateInSiblingFolderIsFound)
{
    // The preset folder exists but holds no default file, so the search has to go on to the
    // folders beside it.
    guard.folder.createDirectory();
    guard.write (dir ("User Scale Folder").getChildFile ("Mine.tamselvotemp"), templateText ("Sibling", 0.3));

    VeskSeqAudioProcessor proc;
    EXPECT_EQ (proc.getPresetName(), "Sibling");
    EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[0][0], 0.3f);
}

TEST_F (TemplateTest, TemplateInGrandparentIsNotFound)
{
    guard.folder.createDirectory();
    // This is one level above the root, which makes it the grandparent of the preset folder. The
    // search starts at the parent and must not climb further.
    guard.write (guard.root.getParentDirectory().getChildFile ("Far.tamselvotemp"), templateText ("Far", 0.3));

    VeskSeqAudioProcessor proc;
    EXPECT_EQ (proc.getPresetName(), "");
    // 0.26 is the value of the first pitch step as long as no state has been loaded; the template
    // would have made it 0.3.
    EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[0][0], 0.26f);
}

TEST_F (TemplateTest, SearchGoesThreeFoldersDeepAndNoFurther)
{
    guard.folder.createDirectory();
    // Recorded by itself so that the whole d1 tree is deleted afterwards; the nested calls below
    // record just d4 and d3.
    dir ("d1");
    // Counted from the root, d1, d2 and d3 are the three levels searched and d4 is the fourth. The
    // file there has to stay unseen until another one is written a level higher.
    guard.write (dir ("d1/d2/d3/d4").getChildFile ("Deep.tamselvotemp"), templateText ("Too deep", 0.3));

    EXPECT_FALSE (VeskSeqAudioProcessor().findTemplateFile().exists());

    guard.write (dir ("d1/d2/d3").getChildFile ("Deep.tamselvotemp"), templateText ("Deep enough", 0.4));
    VeskSeqAudioProcessor proc;
    EXPECT_EQ (proc.getPresetName(), "Deep enough");
}

TEST_F (TemplateTest, SymbolicLinksAreNotFollowed)
{
    guard.folder.createDirectory();
    // createTempFile picks an unused name in the system's temporary folder, outside the searched
    // tree; the next line turns it into a folder.
    const auto outside = juce::File::createTempFile ("linked");
    outside.createDirectory();
    guard.keep (outside);
    guard.write (outside.getChildFile ("Linked.tamselvotemp"), templateText ("Linked", 0.3));

    const auto link = guard.root.getChildFile ("link");
    ASSERT_TRUE (outside.createSymbolicLink (link, true));
    // The link lies in the shared tree while its target lies elsewhere, so both have to be
    // recorded.
    guard.keep (link);

    // A link to a folder tests whether the search descends through it, a link to a file whether
    // the search accepts it as a match. The name has the right ending, so being a link is the sole
    // reason to pass over it.
    const auto fileLink = guard.root.getChildFile ("file.tamselvotemp");
    ASSERT_TRUE (outside.getChildFile ("Linked.tamselvotemp").createSymbolicLink (fileLink, true));
    guard.keep (fileLink);

    VeskSeqAudioProcessor proc;
    EXPECT_EQ (proc.getPresetName(), "");
}

TEST_F (TemplateTest, FirstTemplateByPathIsTaken)
{
    guard.folder.createDirectory();
    // Written first although it sorts last, so taking the oldest file would give the wrong name.
    // By path the order is a/t, a/u, b/t.
    guard.write (dir ("b").getChildFile ("t.tamselvotemp"), templateText ("From b", 0.2));
    guard.write (dir ("a").getChildFile ("t.tamselvotemp"), templateText ("From a", 0.1));
    guard.write (dir ("a").getChildFile ("u.tamselvotemp"), templateText ("From a, second", 0.1));

    VeskSeqAudioProcessor proc;
    EXPECT_EQ (proc.getPresetName(), "From a");
}

TEST_F (TemplateTest, BrokenTemplateLeavesStateAndIsNotSkipped)
{
    struct Case
    {
        const char* name;
        juce::String content;
    };

    // The truncated text ends at character 150, inside the opening tag of maintree and after a
    // complete mainparams, so a partial load would show up as clockIdx 9. In the last case the
    // entity refers to itself twice, and expanding it would not come to an end.
    const Case cases[] = {
        { "not well-formed", "<TAMSELVO pname=\"Broken\"><maintree Y_a=\"1\"></TAMSELVO>" },
        { "truncated", templateText ("Cut", 0.5).substring (0, 150) },
        { "empty", "" },
        { "wrong root", "<Preset pname=\"Other\"><maintree Y_a=\"1\"/></Preset>" },
        { "entity expansion", "<?xml version=\"1.0\"?><!DOCTYPE TAMSELVO [<!ENTITY a \"&a;&a;\">]>"
                              "<TAMSELVO pname=\"&a;\"/>" },
    };

    guard.folder.createDirectory();
    // A valid template that the search could fall back on. The name has to stay empty in every
    // round below, which shows that a broken default ends the attempt.
    guard.write (dir ("z").getChildFile ("Good.tamselvotemp"), templateText ("Good", 0.5));

    for (const auto& c : cases)
    {
        guard.writeDefault (c.content);

        VeskSeqAudioProcessor proc;
        EXPECT_EQ (proc.getPresetName(), "") << c.name;
        EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[0][0], 0.26f) << c.name;
        EXPECT_EQ (proc.globalData.clockIdx, 7) << c.name;
        // A load would add properties such as A_y, Y_a and A_i to the tree, so the single property
        // shows that nothing was merged in.
        EXPECT_EQ (proc.modelTree.getNumProperties(), 1) << c.name;
        // The history clearing is scheduled even when the template could not be read.
        EXPECT_TRUE (proc.isTimerRunning (9)) << c.name;
    }
}

TEST_F (TemplateTest, NewPresetTakesTheTemplateNameOnlyWhenItHasOne)
{
    // Constructed before any template exists, so the names below come from the explicit
    // loadTemplate calls.
    VeskSeqAudioProcessor proc;

    guard.writeDefault (templateText ("Init", 0.5));
    proc.setPresetName ("Preset Sequence");
    proc.loadTemplate();
    EXPECT_EQ (proc.getPresetName(), "Init");

    StateText unnamed;
    // An empty nameAttr leaves the attribute out altogether, which differs from a preset whose
    // name is empty.
    unnamed.nameAttr = "";
    guard.writeDefault (unnamed.toString());
    proc.setPresetName ("Preset Sequence");
    proc.loadTemplate();
    EXPECT_EQ (proc.getPresetName(), "Preset Sequence");
}

TEST_F (TemplateTest, MissingPresetFolderSkipsTheSearchButStillClearsHistory)
{
    VeskSeqAudioProcessor proc;
    proc.presetFolder = guard.root.getChildFile ("does not exist").getFullPathName();
    // Made through the undo manager so that there is a history to clear. The value itself has to
    // survive, as the last check on C_c0 shows.
    proc.modelTree.setProperty ("C_c0", 0.5, &proc.undoManager);

    proc.loadTemplate();
    EXPECT_TRUE (proc.isTimerRunning (9));
    ASSERT_TRUE (pumpUntil ([&] { return ! proc.isTimerRunning (9); }));
    EXPECT_FALSE (proc.undoManager.canUndo());
    EXPECT_EQ (number (proc.modelTree, "C_c0"), 0.5);

    proc.presetFolder = juce::String();
    EXPECT_FALSE (proc.findTemplateFile().exists());
}

TEST (PresetFiles, SavedPresetLoadsBackAsTheSameState)
{
    // After one load the tree holds the loader's fill-ins, as every tree the host saves.
    VeskSeqAudioProcessor first;
    endStartupPhase (first);
    setPlainValue (first, "A_d", 0.75f);
    first.modelTree.setProperty ("C_c2", 0.9, nullptr);
    // The pitch edit above belongs to pattern 0 and the F_c3 edit below to pattern 1. The switch
    // runs from a timer, so without the wait the later edit could still land in pattern 0.
    first.modelTree.setProperty ("Y_a", 1, nullptr);
    ASSERT_TRUE (waitForShownPattern (first, 1));
    first.modelTree.setProperty ("F_c3", 0.4, nullptr);
    first.setPresetName ("My Preset");

    const auto file = juce::File::createTempFile (".tamselvo");
    const auto element = first.getXmlStateForSaveingPreset();
    ASSERT_TRUE (element.writeTo (file));

    VeskSeqAudioProcessor second;
    auto loaded = VeskSeqAudioProcessor::parseStateFile (file);
    ASSERT_NE (loaded, nullptr);
    EXPECT_TRUE (second.loadStateFromXML (loaded.get()));

    // Comparing the text also compares the order of attributes and children, which a check by
    // value would miss.
    EXPECT_EQ (second.getXmlStateForSaveingPreset().toString(), element.toString());
    EXPECT_EQ (patternData (second.globalData), patternData (first.globalData));
    EXPECT_EQ (second.getPresetName(), "My Preset");
    EXPECT_FLOAT_EQ (second.globalData.masterLength, 0.75f);
    EXPECT_FLOAT_EQ (second.globalData.veloRow.stepVal[1][3], 0.4f);
    EXPECT_FLOAT_EQ (second.globalData.pitchRow.stepVal[0][2], 0.9f);
    file.deleteFile();
}

TEST (PresetFiles, PresetTextWithDtdOrDeepNestingIsRefused)
{
    const auto deep = juce::String::repeatedString ("<a>", 200) + juce::String::repeatedString ("</a>", 200);
    // The quoted value contains a tag end. A depth count that ignored quotes would take these for
    // empty elements, yet all 200 stay open.
    const auto quotedDepth = "<TAMSELVO>" + juce::String::repeatedString ("<a x=\"/>\">", 200);
    // Each repeat opens two elements and closes at most one, so 100 repeats leave at least 100
    // open below the root.
    const auto closedByEmptyTags = "<TAMSELVO>" + juce::String::repeatedString ("<a><a></>", 100);

    const juce::String cases[] = {
        "<!DOCTYPE TAMSELVO SYSTEM \"/etc/hostname\"><TAMSELVO/>",
        "<?xml version=\"1.0\"?>\n<!doctype TAMSELVO [<!ENTITY x \"y\">]><TAMSELVO pname=\"&x;\"/>",
        deep,
        quotedDepth,
        closedByEmptyTags,
        "<TAMSELVO pname=\"cut inside the name",
        "<TAMSELVO><maintree><?pi x?>text after an instruction</maintree></TAMSELVO>",
        "<TAMSELVO><snapmain><snap1 A<?xml version=\"1.0\"?>\n\" B=\"1\"/>\n</snapmain></TAMSELVO>",
        // An unquoted value ends the tag for JUCE's parser, which then meets the
        // instruction in text and would read it for ever.
        "<TAMSELVO><a b=9 c=\"<?x?> t\"/></TAMSELVO>",
        "<TAMSELVO><maintree Y_a=\"3\">",
    };

    for (const auto& text : cases)
        EXPECT_EQ (VeskSeqAudioProcessor::parseStateText (text), nullptr) << text.substring (0, 60);

    // Markup inside a comment or a CDATA section and escaped brackets must not count as nesting,
    // otherwise valid presets would be refused.
    EXPECT_NE (VeskSeqAudioProcessor::parseStateText ("<!-- <a><a><a> --><TAMSELVO><maintree/></TAMSELVO>"), nullptr);
    EXPECT_NE (VeskSeqAudioProcessor::parseStateText ("<TAMSELVO a=\"&lt;b&gt;\"><![CDATA[<x><y>]]></TAMSELVO>"), nullptr);
}

// Files are read as bytes: UTF-8 that is not valid never reaches a parser, which would read
// past the end of a sequence cut off there; UTF-16 with its byte-order mark loads as before.
TEST (PresetFiles, PresetFileBytesAreReadAsTextOnlyWhenValid)
{
    const juce::String preset ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TAMSELVO pname=\"Bytes\"><maintree Y_a=\"0\"/></TAMSELVO>");

    auto withBytes = [] (const juce::MemoryBlock& prefix, const juce::String& text, const juce::MemoryBlock& suffix)
    {
        juce::MemoryBlock bytes (prefix);
        // getNumBytesAsUTF8 leaves out the terminating zero, so the suffix follows the last tag
        // directly.
        bytes.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
        bytes.append (suffix.getData(), suffix.getSize());
        return bytes;
    };

    // 0xf8 has the leading one bits of a byte that announces a longer sequence, but the file ends
    // right there.
    const juce::uint8 cutSequence[] = { '\n', 0xf8 };
    const juce::uint8 strayContinuation[] = { 0x80, '\n' };
    const juce::uint8 utf8Mark[] = { 0xef, 0xbb, 0xbf };

    juce::MemoryOutputStream utf16;
    // writeShort stores the low byte first, so the mark becomes FF FE and the text is
    // little-endian. The preset is plain ASCII, hence one 16-bit unit per character is enough.
    utf16.writeShort ((short) 0xfeff);
    for (auto c : preset)
        utf16.writeShort ((short) c);

    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        bool loads;
    };

    const Case cases[] = {
        { "UTF-8", withBytes ({}, preset, {}), true },
        { "UTF-8 after its byte-order mark", withBytes ({ utf8Mark, sizeof (utf8Mark) }, preset, {}), true },
        { "UTF-16 after its byte-order mark", utf16.getMemoryBlock(), true },
        { "a sequence cut off at the end", withBytes ({}, preset, { cutSequence, sizeof (cutSequence) }), false },
        { "a stray continuation byte", withBytes ({}, preset, { strayContinuation, sizeof (strayContinuation) }), false },
    };

    const auto file = juce::File::createTempFile (".tamselvo");
    for (const auto& c : cases)
    {
        ASSERT_TRUE (file.replaceWithData (c.bytes.getData(), c.bytes.getSize()));
        auto loaded = VeskSeqAudioProcessor::parseStateFile (file);
        EXPECT_EQ (loaded != nullptr, c.loads) << c.name;
        if (loaded != nullptr)
        {
            EXPECT_EQ (loaded->getStringAttribute ("pname"), "Bytes") << c.name;
        }
    }
    file.deleteFile();
}
