#include "gui/editor/PresetTestSupport.h"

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
    ASSERT_TRUE (preset_files::writeStateFile (state, target));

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

    EXPECT_FALSE (preset_files::writeStateFile (state, target));
    EXPECT_FALSE (root.getChildFile (folder.getRelativePathFrom (root).upToFirstOccurrenceOf ("/", false, false)).exists());

    ASSERT_TRUE (folder.createDirectory());
    {
        juce::FileOutputStream out (target);
        ASSERT_TRUE (out.openedOk());
        out.writeText ("the user's preset", false, false, nullptr);
    }

    EXPECT_FALSE (preset_files::writeStateFile (state, target));
    EXPECT_EQ (target.loadFileAsString(), "the user's preset");
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*").size(), 1);

    // A folder in the target's place, and a file in place of its folder.
    root.getChildFile ("Taken.tamselvo").createDirectory();
    root.getChildFile ("plain").replaceWithText ("x");
    EXPECT_FALSE (preset_files::writeStateFile (state, root.getChildFile ("Taken.tamselvo")));
    EXPECT_FALSE (preset_files::writeStateFile (state, root.getChildFile ("plain/Lead.tamselvo")));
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
