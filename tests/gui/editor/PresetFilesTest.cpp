#include "gui/editor/PresetTestSupport.h"
#include "gui/editor/StandInDisks.h"

namespace
{
    // A fresh folder per test, removed with it.
    class PresetFilesTest : public ::testing::Test
    {
    protected:
        PresetFilesTest()   { root.createDirectory(); }
        ~PresetFilesTest() override  { root.deleteRecursively(); }

        juce::StringArray namesOf (const juce::Array<juce::File>& files) const
        {
            juce::StringArray names;
            for (const auto& f : files)
                names.add (f.getRelativePathFrom (root));
            return names;
        }

        // What the folder lists, sorted.
        juce::StringArray listing() const
        {
            auto names = namesOf (root.findChildFiles (juce::File::findFilesAndDirectories, false));
            names.sort (false);
            return names;
        }

        juce::File root = juce::File::createTempFile ("preset-files");
    };

    const juce::String declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
}

TEST_F (PresetFilesTest, SaveAsKeepsTheChosenFolderAndFixesOnlyTheName)
{
    struct Case
    {
        const char* chosen;    // relative to the sandbox
        const char* expected;  // "" for no file
    };

    const Case cases[] = {
        { "My Preset", "My Preset.tamselvo" },
        { "x.TAMSELVO", "x.TAMSELVO" },
        { "a.tamselvo.tamselvo", "a.tamselvo" },
        { "a.tamselvo.TAMSELVO", "a.tamselvo.TAMSELVO" },
        { "Lead?", "Lead.tamselvo" },
        { "Bass #1/Lead", "Bass #1/Lead.tamselvo" },
        { "Old.tamselvo/Lead.tamselvo", "Old.tamselvo/Lead.tamselvo" },
        { "a:b/x;y", "a:b/xy.tamselvo" },
        { "?", "" },
        { ".tamselvo", "" },
    };

    for (const auto& c : cases)
    {
        const auto result = preset_files::fileForSaveAs (root.getChildFile (c.chosen));
        const auto expected = juce::String (c.expected).isEmpty() ? juce::File() : root.getChildFile (c.expected);
        EXPECT_EQ (result.getFullPathName(), expected.getFullPathName()) << c.chosen;
    }
}

TEST_F (PresetFilesTest, RenameNamesAreLegalFileNamesThatStayVisible)
{
    struct Case
    {
        const char* typed;
        const char* expected;  // "" rejects the name
    };

    const Case cases[] = {
        { "Lead", "Lead" },
        { "Lead 2", "Lead 2" },
        { "Lead?", "Lead" },
        { "sub/x", "subx" },
        { "a\\b", "ab" },
        { "", "" },
        { ".", "" },
        { "..", "" },
        { "../x", "" },
        { ".hidden", "" },
        { "???", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (preset_files::legalPresetName (c.typed), juce::String (c.expected)) << c.typed;
}

TEST_F (PresetFilesTest, WritesTheDeclarationCrLfAndTheRootAndCreatesMissingFolders)
{
    juce::XmlElement state ("TAMSELVO");
    state.setAttribute ("pname", "Lead");
    state.createNewChildElement ("maintree")->setAttribute ("A_x", 0);

    const auto target = root.getChildFile ("new/deeper/Lead.tamselvo");
    ASSERT_EQ (preset_files::writeStateFile (state, target), safe_file::Outcome::written);

    const auto text = target.loadFileAsString();
    EXPECT_TRUE (text.startsWith (declaration + "\r\n<TAMSELVO pname=\"Lead\">\r\n")) << text;
    EXPECT_TRUE (text.contains ("\r\n  <maintree A_x=\"0\"/>\r\n</TAMSELVO>\r\n")) << text;
    EXPECT_FALSE (text.replace ("\r\n", {}).containsChar ('\n'));
}

TEST_F (PresetFilesTest, AFailedWriteLeavesNoFileNoFolderAndAnExistingFileAsItWas)
{
    juce::XmlElement state ("TAMSELVO");

    // The target's path is one below the system's limit, so the temporary file that JUCE
    // writes first does not fit: a write that fails after the folders exist.
    const auto folder = preset_test::folderWithPathLength (root, 4095 - 1 - (int) juce::String ("Lead.tamselvo").length());
    const auto target = folder.getChildFile ("Lead.tamselvo");
    ASSERT_EQ (target.getFullPathName().length(), 4095);

    EXPECT_EQ (preset_files::writeStateFile (state, target), safe_file::Outcome::failed);
    EXPECT_FALSE (root.getChildFile (folder.getRelativePathFrom (root).upToFirstOccurrenceOf ("/", false, false)).exists());

    ASSERT_TRUE (folder.createDirectory());
    {
        juce::FileOutputStream out (target);
        ASSERT_TRUE (out.openedOk());
        out.writeText ("the user's preset", false, false, nullptr);
    }

    EXPECT_EQ (preset_files::writeStateFile (state, target), safe_file::Outcome::failed);
    EXPECT_EQ (target.loadFileAsString(), "the user's preset");
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*").size(), 1);

    // A folder in the target's place, and a file in place of its folder.
    root.getChildFile ("Taken.tamselvo").createDirectory();
    root.getChildFile ("plain").replaceWithText ("x");
    EXPECT_EQ (preset_files::writeStateFile (state, root.getChildFile ("Taken.tamselvo")), safe_file::Outcome::failed);
    EXPECT_EQ (preset_files::writeStateFile (state, root.getChildFile ("plain/Lead.tamselvo")), safe_file::Outcome::failed);
    EXPECT_EQ (root.getChildFile ("plain").loadFileAsString(), "x");
}

TEST_F (PresetFilesTest, ListsVisiblePresetsAndFoldersSortedIgnoringLetterCase)
{
    for (auto* name : { "Beta.tamselvo", "alpha.tamselvo", "X.TAMSELVO", "Bass.tamselvo", "Bass 2.tamselvo",
                        "notes.txt", "Default.tamselvotemp", ".hidden.tamselvo", "tamselvo" })
        root.getChildFile (name).replaceWithText ("x");

    for (auto* name : { "Pads", "bass", ".config", "Zoo" })
        root.getChildFile (name).createDirectory();

    EXPECT_EQ (namesOf (preset_files::listPresetFiles (root)),
               juce::StringArray ({ "alpha.tamselvo", "Bass 2.tamselvo", "Bass.tamselvo", "Beta.tamselvo", "X.TAMSELVO" }));
    EXPECT_EQ (namesOf (preset_files::listSubFolders (root)), juce::StringArray ({ "bass", "Pads", "Zoo" }));

    // No folder, no entries.
    EXPECT_TRUE (preset_files::listPresetFiles (root.getChildFile ("missing")).isEmpty());
    EXPECT_TRUE (preset_files::listSubFolders (juce::File()).isEmpty());
}

TEST_F (PresetFilesTest, OnlyAbsolutePathsBecomeFiles)
{
    EXPECT_EQ (preset_files::fileFromPath (""), juce::File());
    EXPECT_EQ (preset_files::fileFromPath ("relative/Bass.tamselvo"), juce::File());
    EXPECT_EQ (preset_files::fileFromPath (root.getFullPathName()), root);
}

namespace
{
    juce::XmlElement stateNamed (const juce::String& name)
    {
        juce::XmlElement state ("TAMSELVO");
        state.setAttribute ("pname", name);
        return state;
    }

    juce::String storedName (const juce::File& file)
    {
        const auto xml = juce::parseXML (file);
        return xml != nullptr ? xml->getStringAttribute ("pname") : "<no xml>";
    }

}

// On a disk that ignores letter case, "Bass.tamselvo" reaches "bass.tamselvo" and reports
// an identity of its own: the rename is of the file itself, asks about nothing, keeps the
// content in a complete copy at every moment and ends under the new spelling.
TEST_F (PresetFilesTest, ACaseOnlyRenameOnADiskThatIgnoresLetterCaseKeepsTheFileUnderTheNewSpelling)
{
    preset_test::CaseFoldingDisk disk;
    const auto bass = root.getChildFile ("bass.tamselvo");
    ASSERT_EQ (preset_files::writeStateFile (stateNamed ("bass"), bass), safe_file::Outcome::written);

    const auto upper = root.getChildFile ("Bass.tamselvo");
    ASSERT_TRUE (disk.exists (upper));
    EXPECT_FALSE (preset_files::isSameFile (upper, bass));
    EXPECT_FALSE (preset_files::namesAnotherFile (upper, bass));

    ASSERT_EQ (preset_files::writeRenamed (stateNamed ("Bass"), upper, bass).kind, preset_files::RenameResult::renamed);
    EXPECT_EQ (listing(), juce::StringArray ({ "Bass.tamselvo" }));
    EXPECT_EQ (storedName (upper), "Bass");
    EXPECT_EQ (disk.removalsOfTheOnlyCopy, 0);

    // And back, the same way.
    ASSERT_EQ (preset_files::writeRenamed (stateNamed ("bass"), bass, upper).kind, preset_files::RenameResult::renamed);
    EXPECT_EQ (listing(), juce::StringArray ({ "bass.tamselvo" }));
    EXPECT_EQ (storedName (bass), "bass");
    EXPECT_EQ (disk.removalsOfTheOnlyCopy, 0);
}

// What a rename of "bass.tamselvo" meets, on a disk that ignores letter case and on this
// one, which does not.
TEST_F (PresetFilesTest, ARenameMeetsAnotherFileOnlyWhereTheFolderHoldsOne)
{
    struct Case
    {
        const char* target;
        bool ignoresCase;
        bool another;
        bool listable = true;
    };

    const Case cases[] = {
        { "bass.tamselvo", true, false },  // the name itself
        { "BASS.tamselvo", true, false },  // another spelling of it
        { "LEAD.tamselvo", true, true },   // "lead.tamselvo", another file under another spelling
        { "Pad.tamselvo", true, false },   // nothing there
        { "BASS.tamselvo", false, false }, // nothing there on this disk
        { "Keys.tamselvo", false, true },  // "Keys.tamselvo" and "keys.tamselvo" are two files here
        { "keys.tamselvo", false, true },
        { "BASS.tamselvo", true, true, false },  // a folder that cannot be listed may hold another file
        { "bass.tamselvo", true, false, false },
    };

    const auto bass = root.getChildFile ("bass.tamselvo");
    for (const auto* name : { "bass.tamselvo", "lead.tamselvo", "Keys.tamselvo", "keys.tamselvo" })
        ASSERT_EQ (preset_files::writeStateFile (stateNamed (name), root.getChildFile (name)), safe_file::Outcome::written);

    for (const auto& c : cases)
    {
        std::unique_ptr<preset_test::CaseFoldingDisk> disk;
        if (c.ignoresCase)
        {
            disk = std::make_unique<preset_test::CaseFoldingDisk>();
            disk->listable = c.listable;
        }

        EXPECT_EQ (preset_files::namesAnotherFile (root.getChildFile (c.target), bass), c.another)
            << c.target << (c.ignoresCase ? " ignoring case" : "") << (c.listable ? "" : ", folder not listed");
    }
}

// Replacing another file that the folder lists under another spelling: the original goes
// once the new content is complete, and the other file's place takes it.
TEST_F (PresetFilesTest, ARenameOntoAnotherFileUnderAnotherSpellingReplacesIt)
{
    preset_test::CaseFoldingDisk disk;
    const auto bass = root.getChildFile ("bass.tamselvo");
    ASSERT_EQ (preset_files::writeStateFile (stateNamed ("bass"), bass), safe_file::Outcome::written);
    ASSERT_EQ (preset_files::writeStateFile (stateNamed ("lead"), root.getChildFile ("lead.tamselvo")), safe_file::Outcome::written);

    ASSERT_EQ (preset_files::writeRenamed (stateNamed ("LEAD"), root.getChildFile ("LEAD.tamselvo"), bass).kind, preset_files::RenameResult::renamed);
    EXPECT_EQ (listing(), juce::StringArray ({ "LEAD.tamselvo" }));
    EXPECT_EQ (storedName (root.getChildFile ("LEAD.tamselvo")), "LEAD");
    EXPECT_EQ (disk.removalsOfTheOnlyCopy, 0);
}

// A write that fails leaves the original and creates nothing, also for another spelling.
TEST_F (PresetFilesTest, ARenameWhoseWriteFailsKeepsTheOriginal)
{
    const auto bass = root.getChildFile ("bass.tamselvo");
    ASSERT_EQ (preset_files::writeStateFile (stateNamed ("bass"), bass), safe_file::Outcome::written);

    for (const auto* target : { "Bass.tamselvo", "Lead.tamselvo", "new/Lead.tamselvo" })
    {
        preset_test::FailingWritesDisk disk;
        EXPECT_EQ (preset_files::writeRenamed (stateNamed ("x"), root.getChildFile (target), bass).kind, preset_files::RenameResult::failed) << target;
        EXPECT_EQ (listing(), juce::StringArray ({ "bass.tamselvo" })) << target;
        EXPECT_EQ (storedName (bass), "bass") << target;
    }
}
