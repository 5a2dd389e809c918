/*
 * Checks how user scale files are written, read back, listed from a folder and named. A scale is
 * twelve switches, Z_e1 to Z_e7 for notes 0, 2, 4, 5, 7, 9, 11 and Z_f1 to Z_f5 for 1, 3, 6, 8,
 * 10, and an absent switch counts as on. The fixture lends a test its own folder, filled through
 * write with raw text or through writeScale with the real writer's output; readNoteSet and scan
 * then have to give back the expected notes and names. The last test works on paths alone and uses
 * no fixture.
 */
#include "gui/editor/PresetFiles.h"
#include "gui/scale_pattern/UserScaleFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
    using ScaleCatalogue::NoteSet;

    // A fresh folder under the test's temporary folder, removed afterwards.
    struct UserScaleFolder : ::testing::Test
    {
        // Symbolic links are not followed by default, so the link loop made in one test is removed
        // as a link.
        ~UserScaleFolder() override  { folder.deleteRecursively(); }

        // Stores the text as given, without the scale writer, so a test can supply broken or
        // hand-made files. A second call with the same path replaces the content.
        juce::File write (const juce::String& relativePath, const juce::String& text)
        {
            auto file = folder.getChildFile (relativePath);
            file.getParentDirectory().createDirectory();
            file.replaceWithText (text);
            return file;
        }

        // A scale file as the writer makes it.
        juce::File writeScale (const juce::String& relativePath, const NoteSet& notes)
        {
            // Sets all twelve switches, because one left out would read back as on: { 0, 3, 7 }
            // needs nine of them explicitly off. Ids and switches are matched by index.
            juce::ValueTree scale ("scaletree");
            const auto switches = ScaleCatalogue::switchesFor (notes);
            for (int i = 0; i < 12; ++i)
                scale.setProperty (ScaleCatalogue::noteIds()[(size_t) i], switches[(size_t) i], nullptr);

            auto file = folder.getChildFile (relativePath);
            // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function
            // returning a file cannot do.
            EXPECT_EQ (preset_files::writeStateFile (UserScaleFiles::makeScaleXml ("x", 0, false, scale), file), safe_file::Outcome::written);
            return file;
        }

        // Keeps the order scan returns, so comparing the result checks the sorting as well as the
        // selection.
        juce::StringArray scannedNames() const
        {
            juce::StringArray names;
            for (const auto& e : UserScaleFiles::scan (folder))
                names.add (e.name);
            return names;
        }

        // createTempFile only picks an unused path; the folder comes into being with the first
        // file written under it.
        juce::File folder = juce::File::createTempFile ("user-scales");
    };

    // Z_e on and Z_f off give 0, 2, 4, 5, 7, 9, 11. Z_g is not a switch, and lets the tests show
    // that the writer drops properties it does not know.
    juce::ValueTree majorScaleTree()
    {
        juce::ValueTree scale ("scaletree");
        for (int k = 1; k <= 7; ++k)
            scale.setProperty ("Z_e" + juce::String (k), 1, nullptr);
        for (int k = 1; k <= 5; ++k)
            scale.setProperty ("Z_f" + juce::String (k), 0, nullptr);
        scale.setProperty ("Z_g", 1, nullptr);
        return scale;
    }
}

TEST_F (UserScaleFolder, TheWriterProducesTheFileByteForByte)
{
    const auto file = folder.getChildFile ("My Scale.tamselscl");
    ASSERT_EQ (preset_files::writeStateFile (UserScaleFiles::makeScaleXml ("My Scale", 2, false, majorScaleTree()), file), safe_file::Outcome::written);

    // Read as raw data so that the carriage returns and the blank line after the declaration count
    // in the comparison.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    // A wrapped line starts with seven spaces (the tag name's length plus one), then the
    // attribute's own leading space.
    EXPECT_EQ (bytes.toString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
               "<Preset sc_presetname=\"My Scale\" root=\"2\" rootshift=\"0\" Z_e1=\"1\" Z_e2=\"1\"\r\n"
               "       " " Z_e3=\"1\" Z_e4=\"1\" Z_e5=\"1\" Z_e6=\"1\" Z_e7=\"1\" Z_f1=\"0\" Z_f2=\"0\"\r\n"
               "       " " Z_f3=\"0\" Z_f4=\"0\" Z_f5=\"0\"/>\r\n");
}

TEST_F (UserScaleFolder, MissingSwitchesAreWrittenAsOnAndValuesAsTheReaderReadsThem)
{
    // Two switches go missing and two hold odd values: "1.0" has to come out as on, "true" as off.
    auto scale = majorScaleTree();
    scale.removeProperty ("Z_f3", nullptr);
    scale.removeProperty ("Z_e3", nullptr);
    scale.setProperty ("Z_e2", "1.0", nullptr);
    scale.setProperty ("Z_f1", "true", nullptr);

    const auto xml = UserScaleFiles::makeScaleXml ("Odd <\"name\">", 11, true, scale);
    EXPECT_EQ (xml.getStringAttribute ("Z_f3"), "1");
    EXPECT_EQ (xml.getStringAttribute ("Z_e3"), "1");
    EXPECT_EQ (xml.getStringAttribute ("Z_e2"), "1");
    EXPECT_EQ (xml.getStringAttribute ("Z_f1"), "0");
    EXPECT_EQ (xml.getStringAttribute ("root"), "11");
    EXPECT_EQ (xml.getStringAttribute ("rootshift"), "1");
    EXPECT_FALSE (xml.hasAttribute ("Z_g"));

    // What is written reads back as the scale the switches form.
    const auto file = folder.getChildFile ("odd.tamselscl");
    ASSERT_EQ (preset_files::writeStateFile (xml, file), safe_file::Outcome::written);
    // The missing Z_f3 adds note 6 to the major scale. The fallback set { -1 } matches no scale,
    // so a failed read fails the comparison instead of reading an empty optional.
    EXPECT_EQ (UserScaleFiles::readNoteSet (file).value_or (NoteSet { -1 }), (NoteSet { 0, 2, 4, 5, 6, 7, 9, 11 }));
}

TEST_F (UserScaleFolder, TheReaderTakesOnlyTheSwitchesUnderAnyRootTag)
{
    struct Case { const char* text; NoteSet notes; };
    // Expected notes follow from the numeric value being exactly 1: "2" and "true" switch a note
    // off, "1.0" and " 1" leave it on. The root attribute does not transpose the notes, and a
    // switch on a nested element is ignored, which leaves all twelve on.
    const Case cases[] = {
        { "<Scale Z_e1=\"0\"/>", { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
        { "<Preset Z_e1=\"1\" Z_e2=\"1\" Z_e3=\"1\" Z_e4=\"1\" Z_e5=\"1\" Z_e6=\"1\" Z_e7=\"1\" Z_f1=\"0\" Z_f2=\"0\" "
          "Z_f3=\"0\" Z_f4=\"0\" Z_f5=\"0\" root=\"5\" rootshift=\"1\"/>", { 0, 2, 4, 5, 7, 9, 11 } },
        { "<Preset Z_e2=\"2\" Z_f1=\"0\" Z_f2=\"0\" Z_f3=\"0\" Z_f4=\"0\" Z_f5=\"0\"/>", { 0, 4, 5, 7, 9, 11 } },
        { "<Preset Z_e2=\"1.0\" Z_e4=\" 1\" Z_e6=\"true\" Z_f1=\"0\" Z_f2=\"0\" Z_f3=\"0\" Z_f4=\"0\" Z_f5=\"0\"/>",
          { 0, 2, 4, 5, 7, 11 } },
        { "<?xml version=\"1.0\"?>\n<a><b Z_e1=\"0\"/></a>", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
    };

    for (const auto& c : cases)
    {
        const auto file = write ("case.tamselscl", c.text);
        const auto notes = UserScaleFiles::readNoteSet (file);
        ASSERT_TRUE (notes.has_value()) << c.text;
        EXPECT_EQ (*notes, c.notes) << c.text;
    }
}

TEST_F (UserScaleFolder, MalformedFilesAreLeftOutAndTheListStaysAligned)
{
    // The two good names sort on either side of "m bad", so a bad file that left a gap would shift
    // the notes or path of the second entry.
    writeScale ("a good.tamselscl", { 0, 3, 7 });
    writeScale ("z good.tamselscl", { 0, 4, 7 });

    const char* const malformed[] = {
        "",
        "not xml at all",
        "<Preset Z_e1=\"0\"",
        "<Preset Z_e1=\"0\"><unclosed></Preset>",
        "<?xml version=\"1.0\"?><!DOCTYPE Preset [<!ENTITY a \"aaaa\">]><Preset Z_e1=\"&a;\"/>",
        "<Preset Z_e1=\"0\"/><?pi <Preset/>",
    };

    for (auto* text : malformed)
    {
        const auto bad = write ("m bad.tamselscl", juce::String::fromUTF8 (text));
        EXPECT_FALSE (UserScaleFiles::readNoteSet (bad).has_value()) << text;

        const auto entries = UserScaleFiles::scan (folder);
        ASSERT_EQ (entries.size(), 2u) << text;
        EXPECT_EQ (entries[0].name, "a good");
        EXPECT_EQ (entries[0].notes, (NoteSet { 0, 3, 7 }));
        EXPECT_EQ (entries[1].name, "z good");
        EXPECT_EQ (entries[1].notes, (NoteSet { 0, 4, 7 }));
        EXPECT_EQ (entries[1].path, folder.getChildFile ("z good.tamselscl").getFullPathName());
    }

    // Bytes that are no text at all.
    const auto binary = folder.getChildFile ("m bin.tamselscl");
    const unsigned char junk[] = { 0x3c, 0x00, 0xc3, 0x28, 0xa0, 0xa1, 0xf0, 0x28, 0x8c, 0xbc, 0x3e };
    // Written as data because text conversion could alter the bytes.
    binary.replaceWithData (junk, sizeof (junk));
    EXPECT_FALSE (UserScaleFiles::readNoteSet (binary).has_value());
    EXPECT_FALSE (UserScaleFiles::readNoteSet (folder.getChildFile ("gone.tamselscl")).has_value());
    // The last malformed text and the binary file are both still in the folder here.
    EXPECT_EQ (UserScaleFiles::scan (folder).size(), 2u);
}

// Within a folder, subfolders come before files, which is why c from z precedes A and b.
TEST_F (UserScaleFolder, TheScanGoesDepthFirstInCaseInsensitiveOrder)
{
    writeScale ("b.tamselscl", { 0 });
    writeScale ("A.tamselscl", { 0 });
    writeScale ("z/c.tamselscl", { 0 });
    EXPECT_EQ (scannedNames(), juce::StringArray ({ "c", "A", "b" }));

    // Clears the first layout; the next writeScale creates the folder again.
    folder.deleteRecursively();
    writeScale ("Scale2.tamselscl", { 0 });
    writeScale ("Scale10.tamselscl", { 0 });
    writeScale ("sub/Zed.tamselscl", { 0 });
    writeScale ("Sub2/deeper/Deep.tamselscl", { 0 });
    writeScale ("Sub2/Mid.tamselscl", { 0 });
    // Names compare character by character, not as numbers, so Scale10 precedes Scale2. Case is
    // ignored, so sub comes before Sub2.
    EXPECT_EQ (scannedNames(), juce::StringArray ({ "Zed", "Deep", "Mid", "Scale10", "Scale2" }));
}

TEST_F (UserScaleFolder, OnlyVisibleFilesWithTheExtensionInAnyCaseAreListed)
{
    writeScale ("Upper.TAMSELSCL", { 0 });
    writeScale ("Mixed.TamSelScl", { 0 });
    // A leading dot hides a file, and a hidden folder hides what is inside it.
    writeScale (".hidden.tamselscl", { 0 });
    writeScale (".hiddenfolder/inside.tamselscl", { 0 });
    writeScale ("backup.tamselscl.bak", { 0 });
    writeScale ("other.tamselvo", { 0 });
    writeScale ("plain", { 0 });

    EXPECT_EQ (scannedNames(), juce::StringArray ({ "Mixed", "Upper" }));
}

TEST_F (UserScaleFolder, AScaleIsNamedAfterItsFile)
{
    write ("Dorian Mode.tamselscl", "<Preset sc_presetname=\"Something Else\" pname=\"Other\" Z_f1=\"0\" Z_f3=\"0\" "
                                    "Z_f4=\"0\" Z_e3=\"0\" Z_e7=\"0\"/>");
    const auto entries = UserScaleFiles::scan (folder);
    ASSERT_EQ (entries.size(), 1u);
    EXPECT_EQ (entries[0].name, "Dorian Mode");
    // Switching off Z_f1, Z_f3, Z_f4, Z_e3 and Z_e7 removes 1, 6, 8, 4 and 11 from the full
    // twelve.
    EXPECT_EQ (entries[0].notes, (NoteSet { 0, 2, 3, 5, 7, 9, 10 }));
}

TEST_F (UserScaleFolder, NoFolderOrAMissingOneGivesNothingAndALinkLoopIsScannedOnce)
{
    EXPECT_TRUE (UserScaleFiles::scan (juce::File()).empty());
    EXPECT_TRUE (UserScaleFiles::scan (folder.getChildFile ("missing")).empty());

    writeScale ("sub/one.tamselscl", { 0 });
    const auto link = folder.getChildFile ("sub/back");
    // Points sub/back at the top folder, so following it would reach one.tamselscl again. Without
    // the link the check below would prove nothing, hence ASSERT.
    ASSERT_EQ (symlink (folder.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);

    EXPECT_EQ (scannedNames(), juce::StringArray ({ "one" }));
}

TEST (UserScaleFiles, SaveTargetsMakeOnlyTheFileNameLegal)
{
    // The folder holds marks such as #, which is stripped from a file name below; the parent has
    // to come through unchanged.
    const juce::File folder ("/tmp/odd#folder,with;marks");

    struct Case { const char* chosen; const char* file; const char* name; };
    // The extension is appended, not swapped, so notes.txt keeps its .txt. One already there in
    // another case is kept as typed.
    const Case cases[] = { { "My Scale", "My Scale.tamselscl", "My Scale" },
                           { "Blues#1", "Blues1.tamselscl", "Blues1" },
                           { "notes.txt", "notes.txt.tamselscl", "notes.txt" },
                           { "Loud.TAMSELSCL", "Loud.TAMSELSCL", "Loud" },
                           { "a:b?c*", "abc.tamselscl", "abc" } };

    for (const auto& c : cases)
    {
        const auto target = UserScaleFiles::saveTargetFor (folder.getChildFile (c.chosen));
        EXPECT_EQ (target.getParentDirectory(), folder) << c.chosen;
        EXPECT_EQ (target.getFileName(), c.file) << c.chosen;
        EXPECT_EQ (UserScaleFiles::nameOf (target), c.name) << c.chosen;
    }

    // Nothing but the extension left: no file, which would be hidden and nameless.
    EXPECT_EQ (UserScaleFiles::saveTargetFor (folder.getChildFile (".tamselscl")), juce::File());
    EXPECT_EQ (UserScaleFiles::saveTargetFor (folder.getChildFile ("?")), juce::File());

    const juce::File old ("/tmp/Jazz/Jazz.tamselscl");
    EXPECT_EQ (preset_files::renameTarget (old, "Blues"), juce::File ("/tmp/Jazz/Blues.tamselscl"));
    // Slashes and dots in the new name must not lead out of the old file's folder.
    EXPECT_EQ (preset_files::renameTarget (old, "sub/../../etc/x").getParentDirectory(), juce::File ("/tmp/Jazz"));
    EXPECT_EQ (preset_files::renameTarget (old, "\"?*"), juce::File());

    // A name that would begin with a dot hides the file, and the scale would leave the list.
    EXPECT_EQ (preset_files::renameTarget (old, "../../etc/x"), juce::File());
    EXPECT_EQ (preset_files::renameTarget (old, ".hidden"), juce::File());
}
