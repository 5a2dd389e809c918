#include "gui/editor/PresetTestSupport.h"
#include "support/ScopedHome.h"

using namespace preset_test;

namespace
{
    // One line per item of a menu, sub-menus indented below their line:
    // "Bass >", "  x #1", "  Y #2 ticked", "Empty > disabled", "a #3".
    juce::StringArray describe (const juce::PopupMenu& menu, const juce::String& indent = {})
    {
        juce::StringArray lines;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            auto line = indent + item.text;

            // A sub-menu line carries no id, so these comparisons say nothing about the id of a
            // folder.
            if (item.subMenu != nullptr)
                line << " >";
            else
                line << " #" << item.itemID;

            if (item.isTicked)
                line << " ticked";
            if (! item.isEnabled)
                line << " disabled";

            lines.add (line);

            // The lines of a sub-menu follow its own line directly, two spaces deeper per level:
            // "Bass >", then "  Deep >", then "    d #1".
            if (item.subMenu != nullptr)
                lines.addArray (describe (*item.subMenu, indent + "  "));
        }

        return lines;
    }

    class PresetMenusTest : public PresetTest
    {
    protected:
        // Paths are made relative to the preset folder, so the expected lists do not depend on
        // where the sandbox lies. The list is read as it stands, so build the preset menu before
        // calling this.
        juce::StringArray listedPaths() const
        {
            juce::StringArray paths;
            for (const auto& p : editor->presetPathList)
                paths.add (juce::File (p).getRelativePathFrom (presets));
            return paths;
        }
    };
}

TEST_F (PresetMenusTest, ThePresetListShowsSubFoldersFirstThenTheFolderOwnPresetsInWalkOrder)
{
    // Four of these ten must stay out: the text file, the template, the hidden file and the preset
    // in the hidden folder. The other six get the ids 1 to 6; "X.TAMSELVO" among them shows that
    // the extension matches in any letter case.
    for (auto* name : { "a.tamselvo", "B.tamselvo", "Bass/x.tamselvo", "Bass/Y.tamselvo", "X.TAMSELVO",
                        "notes.txt", "Default.tamselvotemp", ".hidden.tamselvo", ".Hidden/z.tamselvo",
                        "Bass/Deep/d.tamselvo" })
        writeText (name, "x");

    // A folder without presets keeps a disabled line but uses up no id: "Y" before it is #3 and
    // "a" after it is #4.
    presets.getChildFile ("Empty").createDirectory();
    makeCurrent (presets.getChildFile ("Bass/Y.tamselvo"));

    EXPECT_EQ (describe (editor->buildPresetMenu()),
               juce::StringArray ({ "Bass >", "  Deep >", "    d #1", "  x #2", "  Y #3 ticked", "Empty > disabled",
                                    "a #4", "B #5", "X #6" }));
    // Id n belongs to entry n - 1 of this list: "Y #3" is "Bass/Y.tamselvo" at index 2. Menu and
    // list must keep the same order, or a click would load another preset.
    EXPECT_EQ (listedPaths(), juce::StringArray ({ "Bass/Deep/d.tamselvo", "Bass/x.tamselvo", "Bass/Y.tamselvo",
                                                   "a.tamselvo", "B.tamselvo", "X.TAMSELVO" }));
    EXPECT_TRUE (editor->curPresetFound);

    // A current preset that the list lacks ticks nothing.
    makeCurrent (presets.getChildFile ("gone.tamselvo"));
    EXPECT_FALSE (describe (editor->buildPresetMenu()).joinIntoString ("|").contains ("ticked"));
    EXPECT_FALSE (editor->curPresetFound);
}

TEST_F (PresetMenusTest, AMissingPresetFolderGivesAnEmptyList)
{
    // An absolute path that does not exist, an empty one and a relative one must all end the same
    // way.
    for (const auto& folder : { presets.getChildFile ("missing").getFullPathName(), juce::String(), juce::String ("relative") })
    {
        processor->presetFolder = folder;
        EXPECT_EQ (editor->buildPresetMenu().getNumItems(), 0) << folder;
        EXPECT_TRUE (editor->presetPathList.empty());
    }
}

TEST_F (PresetMenusTest, ALinkBackToAnOuterFolderIsListedOnceAndNeverWalkedAgain)
{
    writeText ("Bass/x.tamselvo", "x");
    writeText ("a.tamselvo", "x");
    // The object called on is the target and the argument is the link: "Bass/loop" points to the
    // preset folder and "Bass/self" to "Bass". Following either would lead the walk back into a
    // folder it is already in.
    ASSERT_TRUE (presets.createSymbolicLink (presets.getChildFile ("Bass/loop"), false));
    ASSERT_TRUE (presets.getChildFile ("Bass").createSymbolicLink (presets.getChildFile ("Bass/self"), false));

    // Unlike an empty folder, a link back leaves no line at all, and the ids stay 1 and 2.
    EXPECT_EQ (describe (editor->buildPresetMenu()), juce::StringArray ({ "Bass >", "  x #1", "a #2" }));
}

TEST_F (PresetMenusTest, TheGlobalMenuOffersTheCommandsInOrderAndRenameOnlyWithACurrentPreset)
{
    // Command ids start at 100000001, far above the preset ids that count up from 1, because
    // menuHandler takes both kinds.
    const juce::StringArray withoutCurrent { "New preset #100000003", "Open preset #100000007", "Save Preset #100000001",
                                             "Save Preset as... #100000002", "Save as Default #100000009",
                                             "Rename #100000004 disabled", "Open Preset Folder #100000006",
                                             "Set Preset Folder #100000005" };
    EXPECT_EQ (describe (editor->buildGlobalMenu()), withoutCurrent);

    // The file holds no valid state; a current preset file that exists is enough to enable Rename.
    makeCurrent (writeText ("Bass.tamselvo", "x"));
    auto withCurrent = withoutCurrent;
    withCurrent.set (5, "Rename #100000004");
    EXPECT_EQ (describe (editor->buildGlobalMenu()), withCurrent);
}

TEST_F (PresetMenusTest, NewPresetWithoutATemplateResetsTheStateAndTheCurrentPreset)
{
    makeCurrent (writePreset ("Bass.tamselvo", 3.0f));

    // The changed value must differ from the expected one, or the check would pass without any
    // reset: A_b goes from 3 back to 7.
    struct Setting
    {
        const char* id;
        float changed, expected;
    };

    const Setting parameters[] = {
        { "A_b", 3.0f, 7.0f }, { "A_d", 0.9f, 0.5f }, { "A_f", -0.5f, 0.0f },
        { "A_g", 2.0f, 0.0f }, { "A_h", 4.0f, 2.0f }, { "A_i", 20.0f, 12.0f },
    };

    for (const auto& p : parameters)
        setParameter (p.id, p.changed);

    auto& tree = processor->modelTree;
    tree.setProperty ("Z_b", 2, nullptr);
    tree.setProperty ("Z_d", 5, nullptr);
    tree.setProperty ("Z_e", 3, nullptr);
    tree.setProperty ("C_c3", 0.9, nullptr);

    ASSERT_NE (processor->mainEngine, nullptr);
    // Cleared first, so that the true value checked below comes from the command.
    processor->mainEngine->forceNoteOffRequest = false;

    editor->menuHandler (VeskSeqAudioProcessorEditor::newPresetId);

    // Sounding notes end at the engine's next block.
    EXPECT_TRUE (processor->mainEngine->forceNoteOffRequest);

    for (const auto& p : parameters)
        EXPECT_FLOAT_EQ (parameterValue (p.id), p.expected) << p.id;

    EXPECT_EQ ((double) tree["Z_b"], 1.0);
    EXPECT_EQ ((double) tree["Z_d"], 1.0);
    EXPECT_EQ ((double) tree["Z_e"], 0.0);
    EXPECT_EQ (processor->getPresetName(), "Preset Sequence");
    EXPECT_TRUE (processor->curPresetPath.isEmpty());

    // The undo history goes 100 ms later; the bar shows the name once it is bound.
    ASSERT_TRUE (pumpUntil ([&] { return ! processor->undoManager.canUndo(); }));
    ASSERT_TRUE (pumpUntil ([&] { return main().menuPanel.presetNameButton.getButtonText() == "Preset Sequence"; }));
    EXPECT_EQ (describe (editor->buildGlobalMenu())[5], "Rename #100000004 disabled");
}

TEST_F (PresetMenusTest, NewPresetStartsFromTheDefaultTemplate)
{
    // The template stores 10 and the clock then moves to 3, so reading 10 afterwards shows that
    // the template was loaded.
    setClock (10.0f);
    editor->menuHandler (VeskSeqAudioProcessorEditor::saveAsDefaultId);
    setClock (3.0f);

    editor->menuHandler (VeskSeqAudioProcessorEditor::newPresetId);
    EXPECT_FLOAT_EQ (clock(), 10.0f);
    EXPECT_EQ (processor->getPresetName(), "New Preset");
}

TEST_F (PresetMenusTest, OpenPresetAsksForOneTamselvoFileAndLoadsIt)
{
    const auto file = writePreset ("Bass/Bass 01.tamselvo", 4.0f);

    // The first pass has no current preset and starts in the preset folder; the second starts in
    // "Bass", beside the current file. Requests pile up, hence the sizes 1 and 2.
    for (auto current : { juce::File(), file })
    {
        makeCurrent (current);
        editor->menuHandler (VeskSeqAudioProcessorEditor::openPresetId);

        ASSERT_EQ (desktop.choosers.size(), current == juce::File() ? 1u : 2u);
        const auto& request = desktop.choosers.back().request;
        EXPECT_EQ (request.title, "");
        EXPECT_EQ (request.initialLocation, current == juce::File() ? presets : file.getParentDirectory());
        EXPECT_EQ (request.patterns, "*.tamselvo");
        EXPECT_EQ (request.flags, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles);
    }

    // Cancelled: nothing happens.
    makeCurrent ({});
    answerChooser ({});
    EXPECT_TRUE (processor->curPresetPath.isEmpty());

    answerChooser (file);
    EXPECT_FLOAT_EQ (clock(), 4.0f);
    EXPECT_EQ (current(), (Current { file.getFullPathName(), file.getParentDirectory().getFullPathName(), "Bass 01" }));
}

TEST_F (PresetMenusTest, SetPresetFolderTakesAChosenFolderAndSavesItInTheSettings)
{
    editor->menuHandler (VeskSeqAudioProcessorEditor::setPresetFolderId);

    ASSERT_EQ (desktop.choosers.size(), 1u);
    const auto& request = desktop.choosers.back().request;
    EXPECT_EQ (request.title, "Select Preset Folder of Tamsel");
    // The dialog starts one level above the preset folder, where that folder can itself be picked.
    EXPECT_EQ (request.initialLocation, root);
    EXPECT_EQ (request.flags, (int) juce::FileBrowserComponent::canSelectDirectories);

    answerChooser ({});
    EXPECT_EQ (processor->presetFolder.toString(), presets.getFullPathName());

    const auto chosen = root.getChildFile ("Elsewhere");
    chosen.createDirectory();
    answerChooser (chosen);
    EXPECT_EQ (processor->presetFolder.toString(), chosen.getFullPathName());

    // A new PropertiesFile reads from disk, so this checks what was saved and not only what the
    // processor holds.
    juce::PropertiesFile settings (PluginSettingState::getSettingsOptions());
    EXPECT_EQ (settings.getValue ("presetLocation"), chosen.getFullPathName());
}

TEST_F (PresetMenusTest, OpenPresetFolderShowsTheCurrentPresetsFolder)
{
    struct Case
    {
        const char* current;       // "" for none
        const char* presetFolder;  // relative to the sandbox's preset folder
        const char* opened;        // likewise; "" for the default folder
    };

    // The default folder lies below the home this object provides, so it has to exist before a
    // case asks for that folder.
    const ScopedHome home;
    writeText ("Bass/x.tamselvo", "x");

    // In the third case the current file's folder is missing, so the preset folder is shown; in
    // the fourth that is missing too, which leaves the default.
    const Case cases[] = {
        { "Bass/x.tamselvo", ".", "Bass" },
        { "", ".", "." },
        { "gone/y.tamselvo", ".", "." },
        { "", "missing", "" },
    };

    for (const auto& c : cases)
    {
        desktop.openedFolders.clear();
        makeCurrent (juce::String (c.current).isEmpty() ? juce::File() : presets.getChildFile (c.current));
        processor->presetFolder = presets.getChildFile (c.presetFolder).getFullPathName();

        editor->menuHandler (VeskSeqAudioProcessorEditor::openPresetFolderId);

        const std::vector<juce::File> expected { juce::String (c.opened).isNotEmpty() ? presets.getChildFile (c.opened)
                                                                                      : PluginSettingState::getDefaultPresetFolder() };

        EXPECT_EQ (desktop.openedFolders, expected) << c.current << " in " << c.presetFolder;
    }
}

// The editor saves the settings as it closes: folders on a drive that is not mounted at
// start-up stay in them, while the menus use the defaults.
TEST_F (PresetMenusTest, ClosingTheEditorKeepsStoredFoldersThatAreMissing)
{
    // Closing the editor saves the settings, so it has to go before the values below are written,
    // or it could overwrite them. The processor goes after the editor that uses it.
    editor.reset();
    processor.reset();

    const auto presetsOnDrive = root.getChildFile ("usb/Presets").getFullPathName();
    const auto scalesOnDrive = root.getChildFile ("usb/Scales").getFullPathName();
    {
        // The inner scope ends this settings object before the new processor reads the file.
        juce::PropertiesFile settings (PluginSettingState::getSettingsOptions());
        settings.setValue ("presetLocation", presetsOnDrive);
        settings.setValue ("presetLocation_scale", scalesOnDrive);
        ASSERT_TRUE (settings.save());
    }

    processor = std::make_unique<VeskSeqAudioProcessor>();
    EXPECT_EQ (processor->presetFolder.toString(), PluginSettingState::getDefaultPresetFolder().getFullPathName());
    openSettled();
    // This close saves while the processor holds the default folder, which must not replace the
    // stored paths.
    editor.reset();

    juce::PropertiesFile settings (PluginSettingState::getSettingsOptions());
    EXPECT_EQ (settings.getValue ("presetLocation"), presetsOnDrive);
    EXPECT_EQ (settings.getValue ("presetLocation_scale"), scalesOnDrive);
}
