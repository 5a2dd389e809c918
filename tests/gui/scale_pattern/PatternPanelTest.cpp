/*
 * Drives the pattern panel through a processor and its editor and checks that the model tree, the
 * engine's step values and the two rows of twelve slots agree. A slot menu, a click, a MIDI note
 * or a loaded state changes the tree and the rows follow, in part only once the message loop has
 * run, which is why many checks wait in pumpUntil. Labels count from 1, while slot indices and the
 * stored pattern number count from 0. The export tests follow a render from the button through two
 * timers to the file handed to the desktop.
 */
#include "gui/scale_pattern/BottomAreaTestSupport.h"

using namespace bottom_area_test;

namespace
{
    class PatternPanelTest : public BottomAreaTest
    {
    protected:
        // Labels run from 1 to 12. Label 0 would become the largest size_t in the cast and index
        // far outside the row.
        SnapButtonBase& gridSlot (int label)  { return patterns().gridRow.slots[(size_t) (label - 1)]; }
        SnapButtonBase& keySlot (int label)   { return patterns().keyRow.slots[(size_t) (label - 1)]; }

        juce::ValueTree snapshot (int label)
        {
            // An unknown label gives an invalid tree, whose properties read as void and so as 0
            // rather than as an error.
            return processor->modelTree.getChildWithName ("snapmain").getChildWithName ("snap" + juce::String (label));
        }

        // A pattern slot menu choice, as the menu hands it back.
        void choose (SnapButtonBase& slot, int item)  { slot.makeMenuCallback() (item); }

        // Gives the index of the first slot that is on and -1 when none is, so a row without a
        // selection can be told from one on slot 0. A second slot lit at the same time goes
        // unnoticed.
        int selectedIn (PatternRow& row)
        {
            for (auto& slot : row.slots)
                if (slot.getToggleState())
                    return slot.index;
            return -1;
        }

        // A tree without Y_a reads as 0 too, so a 0 here does not prove that the property was
        // written.
        int patternIndex()  { return (int) processor->modelTree["Y_a"]; }
    };
}

TEST_F (PatternPanelTest, CopyThenPasteCopiesThePatternAsTheProcessorHoldsItWhenPasting)
{
    openArea();
    // Source and target get different values, so that the target's value tells whether a paste
    // took place.
    snapshot (3).setProperty ("F_stp4", 0.33, nullptr);
    snapshot (5).setProperty ("F_stp4", 0.9, nullptr);

    // Nothing copied yet in this instance.
    choose (gridSlot (5), SnapButtonBase::pasteItem);
    EXPECT_EQ ((double) snapshot (5)["F_stp4"], 0.9);

    choose (gridSlot (3), SnapButtonBase::copyItem);
    // Label 3 is index 2. The copy keeps the source's index and not its values, so the source has
    // to be read again at each paste.
    EXPECT_EQ (processor->copySource, 2);

    // Copied at "Paste": the source's later change goes with it.
    snapshot (3).setProperty ("F_stp5", 0.44, nullptr);
    // Copied in the grid row and pasted in the key row: both rows work on the processor's one
    // copySource.
    choose (keySlot (5), SnapButtonBase::pasteItem);
    EXPECT_EQ ((double) snapshot (5)["F_stp4"], 0.33);
    EXPECT_EQ ((double) snapshot (5)["F_stp5"], 0.44);
    // The engine is checked apart from the tree. stepVal takes pattern and step, both from 0, so
    // step 4 of pattern 5 is [4][3]; it holds a float, hence 0.33f.
    EXPECT_EQ (processor->globalData.veloRow.stepVal[4][3].get(), 0.33f);

    // One copy pastes into several slots; onto its own slot it does nothing.
    choose (gridSlot (7), SnapButtonBase::pasteItem);
    EXPECT_EQ ((double) snapshot (7)["F_stp4"], 0.33);
    // Changed after the copy, so a paste that brought back the 0.33 of that time would show in the
    // next check.
    snapshot (3).setProperty ("F_stp4", 0.5, nullptr);
    choose (gridSlot (3), SnapButtonBase::pasteItem);
    EXPECT_EQ ((double) snapshot (3)["F_stp4"], 0.5);
    EXPECT_EQ (processor->copySource, 2);

    // "Clear" empties the pattern at once.
    choose (gridSlot (7), SnapButtonBase::clearItem);
    // Clearing removes the properties instead of writing defaults into them; the engine's value
    // must return to the lane's default all the same.
    EXPECT_EQ (snapshot (7).getNumProperties(), 0);
    EXPECT_EQ (processor->globalData.veloRow.stepVal[6][3].get(), GlobalData::laneDefault ('F'));

    // A dismissed menu does nothing.
    choose (gridSlot (5), 0);
    EXPECT_EQ ((double) snapshot (5)["F_stp4"], 0.33);
}

TEST_F (PatternPanelTest, ACopyInOneInstanceDoesNotPasteInAnother)
{
    openArea();
    choose (gridSlot (3), SnapButtonBase::copyItem);

    // The copied index belongs to one processor. Were it shared between instances, this second one
    // would paste its own empty pattern 3 over the 0.7 set below.
    VeskSeqAudioProcessor other;
    EXPECT_EQ (other.copySource, -1);
    other.modelTree.getChildWithName ("snapmain").getChildWithName ("snap5").setProperty ("F_stp1", 0.7, nullptr);
    // applyMenuResult takes the index from 0, so 4 means "snap5".
    SnapButtonBase::applyMenuResult (SnapButtonBase::pasteItem, 4, other);
    EXPECT_EQ ((double) other.modelTree.getChildWithName ("snapmain").getChildWithName ("snap5")["F_stp1"], 0.7);
}

TEST_F (PatternPanelTest, ARightClickOpensTheMenuAndSelectsNoPattern)
{
    openArea();
    // Taken before the click, so that the same count afterwards shows that the click added no
    // undoable action.
    const auto undoBefore = processor->undoManager.getNumActionsInCurrentTransaction();

    clickOn (gridSlot (5), juce::ModifierKeys::rightButtonModifier);
    // dismissAllActiveMenus returns true only if a menu was open, so this line proves that the
    // click opened one and closes it as well.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_FALSE (gridSlot (5).getToggleState());
    EXPECT_TRUE (gridSlot (1).getToggleState());
    // A slot left in its down state would go on being drawn as pressed after the menu has closed.
    EXPECT_EQ (gridSlot (5).getState(), juce::Button::buttonNormal);
    // Gives a delayed selection time to reach the tree; checked at once, a late write would slip
    // by.
    pump (150);
    EXPECT_EQ (patternIndex(), 0);
    EXPECT_EQ (processor->undoManager.getNumActionsInCurrentTransaction(), undoBefore);

    // The menu's three items, sized from the editor's width.
    const auto menu = SnapButtonBase::makeMenu();
    juce::PopupMenu::MenuItemIterator items (menu);
    // The ids start at 1 because JUCE returns 0 for a menu closed without a choice.
    for (auto [id, text] : { std::pair<int, const char*> { 1, "Copy" }, { 2, "Paste" }, { 3, "Clear" } })
    {
        ASSERT_TRUE (items.next());
        EXPECT_EQ (items.getItem().itemID, id);
        EXPECT_EQ (items.getItem().text, text);
        EXPECT_TRUE (items.getItem().isEnabled);
    }
    EXPECT_FALSE (items.next());

    EXPECT_EQ (SnapButtonBase::menuMinimumWidth (1205), 90);
    EXPECT_EQ (SnapButtonBase::menuItemHeight (1205), 31);
    // Both sizes grow in step with the editor: twice the width of 1205 gives twice 90 and twice
    // 31.
    EXPECT_EQ (SnapButtonBase::menuMinimumWidth (2410), 180);
    EXPECT_EQ (SnapButtonBase::menuItemHeight (2410), 62);
}

TEST_F (PatternPanelTest, AMenuResultAfterTheSlotIsGoneDoesNothing)
{
    openArea();
    snapshot (4).setProperty ("F_stp1", 0.6, nullptr);
    // The callback is made while the slot exists and run after folding has destroyed it, so it has
    // to notice that by itself and not reach through a dangling pointer.
    auto lateResult = gridSlot (4).makeMenuCallback();

    setFolded (true);
    main().bottomFoldBtnClicked();
    ASSERT_FALSE (hasBottomArea());

    lateResult (SnapButtonBase::clearItem);
    EXPECT_EQ ((double) snapshot (4)["F_stp1"], 0.6);

    // Nor after the editor is gone.
    setFolded (false);
    main().bottomFoldBtnClicked();
    ASSERT_TRUE (hasBottomArea());
    // Needs a callback from the rebuilt panel. The earlier one belongs to a slot already gone and
    // would prove nothing about closing the editor.
    lateResult = gridSlot (4).makeMenuCallback();
    editor.reset();
    lateResult (SnapButtonBase::clearItem);
    EXPECT_EQ ((double) snapshot (4)["F_stp1"], 0.6);
}

TEST_F (PatternPanelTest, AClickSelectsThePatternAndTheOtherRowFollows)
{
    openArea();
    // Stopped first, so that the 300 ms interval seen below can only come from the click; a
    // stopped timer reports 0.
    main().stopTimer (MainPanel::laneLengthCheckTimer);

    clickOn (gridSlot (5));
    EXPECT_EQ (patternIndex(), 4);
    EXPECT_TRUE (gridSlot (5).getToggleState());
    EXPECT_EQ (main().getTimerInterval (MainPanel::laneLengthCheckTimer), 300);

    // The clicked row and the tree are checked straight after the click, but the other row is
    // given time to follow through the message loop.
    ASSERT_TRUE (pumpUntil ([&] { return selectedIn (patterns().keyRow) == 4; }));
    EXPECT_EQ (keySlot (5).getBounds(), juce::Rectangle<int> (84, 34, 34, 34));
    EXPECT_EQ (selectedIn (patterns().gridRow), 4);

    // The selected slot again: nothing written, no lane check.
    ASSERT_TRUE (pumpUntil ([&] { return processor->shownPattern == 4; }));
    // Lets the work left over from the first click run out, so that none of it is counted against
    // the second click.
    pump (100);
    main().stopTimer (MainPanel::laneLengthCheckTimer);
    const auto actions = processor->undoManager.getNumActionsInCurrentTransaction();
    clickOn (gridSlot (5));
    EXPECT_TRUE (gridSlot (5).getToggleState());
    EXPECT_EQ (processor->undoManager.getNumActionsInCurrentTransaction(), actions);
    EXPECT_FALSE (main().isTimerRunning (MainPanel::laneLengthCheckTimer));
}

TEST_F (PatternPanelTest, AMidiNoteSelectsAPatternThatBothRowsShow)
{
    // Set before the area opens, so the panel has to take the visible row from the stored value,
    // without a click on its button.
    processor->modelTree.setProperty ("Y_b", 1, nullptr);
    openArea();
    EXPECT_TRUE (patterns().keyRow.isVisible());
    EXPECT_FALSE (patterns().gridRow.isVisible());

    juce::MidiBuffer notes;
    // Note 30 is 24 + 6 and selects index 6, the slot labelled 7.
    notes.addEvent (juce::MidiMessage::noteOn (1, 24 + 6, (juce::uint8) 100), 0);
    play (1, notes);

    ASSERT_TRUE (pumpUntil ([&] { return patternIndex() == 6; }));
    ASSERT_TRUE (pumpUntil ([&] { return selectedIn (patterns().keyRow) == 6 && selectedIn (patterns().gridRow) == 6; }));
}

TEST_F (PatternPanelTest, BindingReadsTheStoredPatternIntoBothRows)
{
    struct Case { juce::var stored; int slot; };
    // 11.7 is cut to 11, since rounding up to 12 would point past the last slot; -3 is raised to
    // 0, and a tree without the property gives 0.
    const Case cases[] = { { 11.7, 11 }, { -3, 0 }, { juce::var(), 0 }, { 5, 5 } };

    for (const auto& c : cases)
    {
        juce::ValueTree tree ("maintree");
        // A void value stands for a tree that lacks the property, not for a property that holds
        // void.
        if (! c.stored.isVoid())
            tree.setProperty ("Y_a", c.stored, nullptr);

        PatternPanel panel (tree, processor->globalData, processor->paramAttacher);
        EXPECT_EQ (panel.gridRow.currentIndex, c.slot) << c.stored.toString();
        EXPECT_EQ (selectedIn (panel.gridRow), c.slot);
        EXPECT_EQ (selectedIn (panel.keyRow), c.slot);
        // For the void case this shows that binding adds the property to a tree that lacks it.
        EXPECT_TRUE (tree.hasProperty ("Y_a"));
    }
}

TEST_F (PatternPanelTest, LaysOutBothRowsTheMidiKeyAndTheExportStrip)
{
    openArea();
    auto& panel = patterns();
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (848, 0, 349, 153));
    EXPECT_EQ (panel.gridRow.getBounds(), juce::Rectangle<int> (16, 29, 317, 65));
    EXPECT_EQ (panel.keyRow.getBounds(), juce::Rectangle<int> (31, 28, 286, 68));
    EXPECT_EQ (panel.midiKeyButton.getBounds(), juce::Rectangle<int> (16, 116, 86, 24));
    EXPECT_EQ (panel.barSizeBox.getBounds(), juce::Rectangle<int> (216, 116, 80, 24));
    EXPECT_EQ (panel.generateButton.getBounds(), juce::Rectangle<int> (220, 116, 20, 24));
    EXPECT_EQ (panel.dragItem.getBounds(), juce::Rectangle<int> (297, 116, 36, 24));
    // With empty bounds these two neither draw nor take clicks in this layout.
    EXPECT_TRUE (panel.keyView.getBounds().isEmpty());
    EXPECT_TRUE (panel.scaleLockButton.getBounds().isEmpty());

    for (int i = 0; i < 12; ++i)
    {
        // Columns are 53 apart and rows 33, with slots of 52 by 32, which leaves a gap of one
        // pixel. The last column ends at 5 * 53 + 52 = 317 and the second row at 33 + 32 = 65, the
        // size of the row component.
        const auto x = 53 * (i % 6), y = i < 6 ? 0 : 33;
        EXPECT_EQ (gridSlot (i + 1).getBounds(), juce::Rectangle<int> (x, y, 52, 32)) << i;
        EXPECT_EQ (gridSlot (i + 1).getButtonText(), juce::String (i + 1));
    }

    // The slots lie like one octave of a keyboard. Lower keys are 42 apart, also from 84 to 126,
    // where no upper key lies between them; the last ends at 252 + 34 = 286, the row's width.
    const int keyX[] = { 0, 22, 42, 64, 84, 126, 148, 168, 190, 210, 232, 252 };
    for (int i = 0; i < 12; ++i)
    {
        const auto upper = i == 1 || i == 3 || i == 6 || i == 8 || i == 10;
        EXPECT_EQ (keySlot (i + 1).getBounds(), juce::Rectangle<int> (keyX[i], upper ? 0 : 34, 34, 34)) << i;
    }

    // Only the block's four outer corners are round.
    EXPECT_FALSE (gridSlot (1).isConnectedOnLeft() || gridSlot (1).isConnectedOnTop());
    EXPECT_FALSE (gridSlot (12).isConnectedOnRight() || gridSlot (12).isConnectedOnBottom());
    EXPECT_TRUE (gridSlot (3).isConnectedOnLeft() && gridSlot (3).isConnectedOnRight());

    // The generate button lies over the left end of the bar size box.
    EXPECT_EQ (editor->getComponentAt (editor->getLocalPoint (&panel, juce::Point<float> (230.0f, 128.0f))), &panel.generateButton);
    EXPECT_EQ (editor->getComponentAt (editor->getLocalPoint (&panel, juce::Point<float> (260.0f, 128.0f))), &panel.barSizeBox);
}

TEST_F (PatternPanelTest, YbChoosesTheRowOnAClickAndAfterALoad)
{
    openArea();
    EXPECT_TRUE (patterns().gridRow.isVisible());

    clickOn (patterns().midiKeyButton);
    EXPECT_EQ ((int) processor->modelTree["Y_b"], 1);
    EXPECT_TRUE (patterns().keyRow.isVisible());
    EXPECT_FALSE (patterns().gridRow.isVisible());

    auto state = processor->getXmlStateForSaveingPreset();
    // The live tree holds 1 at this point, so the panel passes only if it follows the loaded 0.
    state.getChildByName ("maintree")->setAttribute ("Y_b", 0);
    ASSERT_TRUE (processor->loadStateFromXML (&state));
    ASSERT_TRUE (pumpUntil ([&] { return patterns().gridRow.isVisible() && ! patterns().keyRow.isVisible(); }));
}

TEST_F (PatternPanelTest, TheMidiKeyTextNamesTheSelectingNotesInTheHostsOctaves)
{
    struct Case { juce::PluginHostType::HostType host; const char* text; };
    // The first of these notes is 24, in octave 2 before the offset: offsets of -2, -1 and 0 make
    // it C0, C1 and C2.
    const Case cases[] = { { juce::PluginHostType::UnknownHost, "C0~B0" }, { juce::PluginHostType::Reaper, "C1~B1" },
                           { juce::PluginHostType::FruityLoops, "C2~B2" } };

    for (const auto& c : cases)
    {
        // The host type comes first, because the text is read as soon as the panel is built, with
        // no message loop run in between.
        desktop.hostType = c.host;
        juce::ValueTree tree ("maintree");
        PatternPanel panel (tree, processor->globalData, processor->paramAttacher);
        EXPECT_EQ (panel.midiKeyButton.getButtonText(), c.text);
    }
}

TEST_F (PatternPanelTest, ExportRendersTwoToTheBarSizeBarsAndReenablesTheDragItemAfterAbout400Ms)
{
    openArea();
    play (1);  // a host prepares the plug-in before anything renders
    // With every one of these steps on, notes reach into the last bar, so the end of the sequence
    // tells how many bars were rendered.
    for (int s = 0; s < 16; ++s)
        processor->modelTree.setProperty ("B_c" + juce::String (s), 1, nullptr);
    auto& panel = patterns();
    EXPECT_FALSE (panel.dragItem.isEnabled());

    struct Case { int barSize; const char* text; int bars; };
    // Y_c holds the index of a choice and not a number of bars: 0 stands for 1 bar and 7 for 128.
    const Case cases[] = { { 0, "1", 1 }, { 7, "128", 128 } };

    for (const auto& c : cases)
    {
        processor->modelTree.setProperty ("Y_c", c.barSize, nullptr);
        ASSERT_TRUE (pumpUntil ([&] { return (int) panel.barSizeBox.getValue() == c.barSize; }));
        EXPECT_EQ (panel.barSizeBox.getTextFromValue (panel.barSizeBox.getValue()), c.text);

        clickOn (panel.generateButton);
        // In the second round the item is still on from the first, so this also shows that a new
        // render switches it off again.
        EXPECT_FALSE (panel.dragItem.isEnabled());
        EXPECT_TRUE (processor->globalData.exportReady.get());

        // Every step plays: the last note-off ends just before the last bar line.
        const auto& sequence = processor->midiFileGenerator.getExportSequence();
        ASSERT_GT (sequence.getNumEvents(), 0);
        // A bar has 3840 ticks, four quarters of 960. For 128 bars the end must lie above 127 *
        // 3840 = 487680 and not beyond 491520.
        EXPECT_LE (sequence.getEndTime(), c.bars * 3840.0);
        EXPECT_GT (sequence.getEndTime(), (c.bars - 1) * 3840.0);

        // About 400 ms: a poll of the busy flag every 300 ms, then 100 ms more. Told by the
        // order of the two timers, not by the clock, which a busy machine stretches and
        // JUCE's timer thread can cut short after a stall.
        EXPECT_TRUE (panel.isTimerRunning (PatternPanel::exportPollTimer));
        EXPECT_EQ (panel.getTimerInterval (PatternPanel::exportPollTimer), 300);
        EXPECT_FALSE (panel.isTimerRunning (PatternPanel::exportReadyTimer));
        ASSERT_TRUE (pumpUntil ([&] { return ! panel.isTimerRunning (PatternPanel::exportPollTimer); }));
        // Looked at only if still running: its 100 ms may have passed before pumpUntil returned.
        if (panel.isTimerRunning (PatternPanel::exportReadyTimer))
        {
            EXPECT_EQ (panel.getTimerInterval (PatternPanel::exportReadyTimer), 100);
            EXPECT_FALSE (panel.dragItem.isEnabled());
        }
        ASSERT_TRUE (pumpUntil ([&] { return panel.dragItem.isEnabled(); }));
        EXPECT_FALSE (panel.isTimerRunning (PatternPanel::exportReadyTimer));
    }

    // A press on the drag item writes the render and hands it to the host.
    clickOn (panel.dragItem);
    ASSERT_EQ (desktop.drags.size(), 1u);
    const juce::File file (desktop.drags[0].files[0]);
    EXPECT_EQ (file.getFileName(), "file.mid");

    juce::FileInputStream in (file);
    juce::MidiFile midi;
    ASSERT_TRUE (midi.readFrom (in));
    EXPECT_EQ (midi.getTimeFormat(), 960);
    ASSERT_EQ (midi.getNumTracks(), 1);
    // More than 127 bars long, so the file holds the second render and not the one-bar render
    // before it.
    EXPECT_GT (midi.getTrack (0)->getEndTime(), 127 * 3840.0);
}

TEST_F (PatternPanelTest, WithoutAnEditorTheExportRendersNothingAndTheDragItemStaysOff)
{
    juce::ValueTree tree ("maintree");
    PatternPanel panel (tree, processor->globalData, processor->paramAttacher);
    panel.exportClicked();
    EXPECT_FALSE (panel.dragItem.isEnabled());
    // 600 ms outlast the 300 ms poll and the 100 ms after it, so an item switched on late would be
    // caught.
    pump (600);
    EXPECT_FALSE (panel.dragItem.isEnabled());
    EXPECT_EQ (processor->midiFileGenerator.getExportSequence().getNumEvents(), 0);
}

// The export of each instance lies in a folder of its own under the temporary folder: the
// file stays while the editor closes (a drop may still be reading it) and goes, with its
// folder, when the instance does. Another instance's export stays.
TEST_F (PatternPanelTest, TheExportFolderGoesWithTheInstanceAndNotBefore)
{
    openArea();
    play (1);
    auto& panel = patterns();
    clickOn (panel.generateButton);
    ASSERT_TRUE (pumpUntil ([&] { return panel.dragItem.isEnabled(); }, 2000));

    clickOn (panel.dragItem);
    ASSERT_EQ (desktop.drags.size(), 1u);
    const juce::File file (desktop.drags[0].files[0]);
    ASSERT_TRUE (file.existsAsFile());
    // Two levels up from the file: first the instance's own folder, then the temporary folder.
    EXPECT_EQ (file.getParentDirectory().getParentDirectory(), desktop.temporaryFolder);

    // This instance stays alive while the first is destroyed, so a cleanup of the whole temporary
    // folder would take its file too and fail the last check.
    VeskSeqAudioProcessor other;
    const auto otherFile = other.midiFileGenerator.writeExportFile (desktop.temporaryFolder);
    ASSERT_TRUE (otherFile.existsAsFile());

    // The editor goes before its processor, as JUCE requires.
    editor.reset();
    EXPECT_TRUE (file.existsAsFile());

    processor.reset();
    EXPECT_FALSE (file.getParentDirectory().exists());
    auto left = desktop.temporaryFolder.findChildFiles (juce::File::findFilesAndDirectories, true);
    // findChildFiles promises no order. Sorted, the folder comes before the file in it, because
    // its path is the beginning of the file's path.
    left.sort();
    EXPECT_EQ (left, juce::Array<juce::File> ({ otherFile.getParentDirectory(), otherFile }));

    // The fixture ends with an instance of its own.
    processor = std::make_unique<VeskSeqAudioProcessor>();
}
