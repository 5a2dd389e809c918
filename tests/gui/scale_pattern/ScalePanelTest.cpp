/*
 * These tests drive the scale panel in two settings: built alone on a model tree, and inside an
 * open editor. A scale is stored as twelve on/off switches, counted in semitones above the root,
 * while the keys show real pitches, so reading and writing both shift by the root. Towards the
 * screen, a switch change is first rebuilt into the model's lists and then drawn by the panel's
 * refresh timer; the other way, a clicked key waits for the write-back timer before the switches
 * change. Checks on keys therefore wait for the model and the refresh first, or call the timer
 * callback themselves, and checks on undo let the processor's timers run out before they clear the
 * history.
 */
#include "gui/scale_pattern/BottomAreaTestSupport.h"

using namespace bottom_area_test;

namespace
{
    // Intervals above the root, not pitches. They equal the lit keys on root C alone; on root D,
    // two semitones up, the 11 of major lights key (11 + 2) % 12 = 1, C#.
    const NoteSet major { 0, 2, 4, 5, 7, 9, 11 };
    const NoteSet minorPentatonic { 0, 3, 5, 7, 10 };
    const NoteSet majorPentatonic { 0, 2, 4, 7, 9 };

    // A panel of its own on a model tree, outside any editor.
    struct LoosePanel : gui_test::GuiTest
    {
        // A juce::ValueTree is a handle on shared data, so what the panel writes to its tree shows
        // up in the tree the test passed in.
        std::unique_ptr<ScaleType1Panel> build (juce::ValueTree tree)
        {
            return std::make_unique<ScaleType1Panel> (processor.prmTreeState, processor.globalData, tree,
                                                      processor.undoManager);
        }

        // The panel takes references to parts of this processor. It outlives the panels because
        // each one is a local of a test body, destroyed before the fixture's members.
        VeskSeqAudioProcessor processor;
    };

    // Works on the panel of the open editor: the helpers go through scale(), so the bottom area
    // has to be built before they are called.
    class ScalePanelTest : public BottomAreaTest
    {
    protected:
        // The switches rebuilt into the model's lists and the keys refreshed from them.
        void showScale (const NoteSet& notes, int rootItemId = 1)
        {
            // The order matters: the switches and the root must be set before the wait, so that
            // the lists the refresh reads hold both. rootItemId counts from 1, so 1 is C and 3 is
            // D.
            setScale (notes);
            processor->modelTree.setProperty ("Z_d", rootItemId, nullptr);
            waitForScaleModel();
            ASSERT_TRUE (pumpUntil ([&] { return scale().rootKeyCombo.getSelectedId() == rootItemId; }));
            // Called directly, the refresh is done when this helper returns, and a test can check
            // the keys without waiting for the timer.
            scale().timerCallback (ScaleType1Panel::refreshTimer);
        }

        // Reads the "istext" property because a key keeps its button text even when it shows no
        // name. A key without the property reads as 0 and counts as unnamed. The result is in
        // pitch order, C first.
        juce::StringArray namedKeys()
        {
            juce::StringArray named;
            for (auto& key : scale().noteBtns)
                if ((int) key.getProperties()["istext"] == 1)
                    named.add (key.getButtonText());
            return named;
        }

        // A JUCE component counts as disabled when its parent is, so on a disabled panel this list
        // is empty whatever the mode.
        juce::StringArray enabledKeys()
        {
            juce::StringArray enabled;
            for (auto& key : scale().noteBtns)
                if (key.isEnabled())
                    enabled.add (key.getButtonText());
            return enabled;
        }

        // The click toggles, so a second call would leave edit mode and fail here. A failed ASSERT
        // ends this helper and not the test that called it.
        void enterEditMode()
        {
            clickOn (scale().editBtn);
            ASSERT_TRUE (scale().editBtn.getToggleState());
        }

        // The preset button doubles as the display of the scale's name. The text changes with a
        // refresh, later than the switches, so most checks poll for it.
        juce::String shownName()  { return scale().presetBtn.getButtonText(); }

        // Waits until the processor's timers 7 and 9 have both stopped. Tests call it before
        // clearing the history, before undoing, and between edits that must count as separate
        // steps, so that neither timer is left running from an earlier edit.
        void settleUndo()  { ASSERT_TRUE (pumpUntil ([&] { return ! processor->isTimerRunning (7) && ! processor->isTimerRunning (9); })); }
    };
}

TEST_F (LoosePanel, ATreeWithoutScaleGetsAllTwelveNotesAndTheBindingsTheirDefaultsWithoutUndo)
{
    juce::ValueTree tree ("maintree");
    // Cleared just before the build, so that canUndo() below speaks of the panel's construction
    // alone.
    processor.undoManager.clearUndoHistory();
    auto panel = build (tree);

    const auto scale = tree.getChildWithName ("scaletree");
    ASSERT_TRUE (scale.isValid());
    EXPECT_EQ (scale.getNumProperties(), 13);  // the twelve switches and "Z_g"
    for (const auto& id : ScaleCatalogue::noteIds())
        EXPECT_EQ (scale[id], juce::var (1)) << id.toString();

    // The defaults mean root item 1, which is C, and root shift off ("Z_e" at 0).
    EXPECT_EQ (scale["Z_g"], juce::var (0));
    EXPECT_EQ (tree["Z_d"], juce::var (1));
    EXPECT_EQ (tree["Z_b"], juce::var (1));
    EXPECT_EQ (tree["Z_e"], juce::var (0));
    // If the defaults were undoable, a user's first undo could take the scale away from under the
    // panel.
    EXPECT_FALSE (processor.undoManager.canUndo());

    ASSERT_EQ (panel->rootKeyCombo.getNumItems(), 12);
    const char* names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    for (int i = 0; i < 12; ++i)
    {
        // Item ids are the pitch plus one, since a juce::ComboBox keeps id 0 for "nothing
        // selected".
        EXPECT_EQ (panel->rootKeyCombo.getItemId (i), i + 1);
        EXPECT_EQ (panel->rootKeyCombo.getItemText (i), names[i]);
    }
    EXPECT_EQ (panel->scaleOrderCombo.getItemId (0), 1);
    EXPECT_EQ (panel->scaleOrderCombo.getItemId (1), 2);
    // No message loop has run since the build, so no refresh has yet looked up a name for the
    // twelve notes.
    EXPECT_EQ (panel->presetBtn.getButtonText(), "Preset");

    // Re-attaching to the same tree adds no second scale.
    panel->setValueTree (tree);
    panel->setValueTree (tree);
    EXPECT_EQ (tree.getNumChildren(), 1);
}

TEST_F (LoosePanel, AnExistingScaleTreeIsUsedAsItIs)
{
    auto tree = processor.modelTree;
    // The three values differ from the defaults 1, 1 and 0, so a panel that wrote its defaults
    // over them would fail the comparison.
    tree.setProperty ("Z_d", 5, nullptr);
    tree.setProperty ("Z_b", 2, nullptr);
    tree.setProperty ("Z_e", 1, nullptr);
    // A deep copy is needed: a plain assignment would share the data, and the comparison would
    // then hold whatever the panel wrote.
    const auto before = tree.createCopy();
    processor.undoManager.clearUndoHistory();

    auto panel = build (tree);

    EXPECT_TRUE (tree.isEquivalentTo (before));
    EXPECT_FALSE (processor.undoManager.canUndo());
    // Equality of value trees means the same underlying node, not equal content, so this shows
    // that the panel holds the model's own scale and no copy.
    EXPECT_EQ (panel->scaleTree, tree.getChildWithName ("scaletree"));
}

TEST_F (LoosePanel, ControlsKeepTheirPixelsAtAnySizeAndTheHiddenOnesHaveNone)
{
    auto panel = build (processor.modelTree);

    // One size larger than the first and one far too small: the layout neither stretches nor
    // clips, and at 20 by 20 the keys simply lie outside the panel.
    for (auto size : { juce::Point<int> (378, 153), juce::Point<int> (600, 300), juce::Point<int> (20, 20) })
    {
        panel->setSize (size.x, size.y);

        // The seven white keys come first, 42 pixels apart (46 + 3 * 42 = 172 for F), then the
        // five black keys above the gaps: C# is centred at 68 + 17 = 85, between C's right edge at
        // 80 and D's left edge at 88.
        const juce::Rectangle<int> keys[] = { { 46, 62, 34, 34 },  { 88, 62, 34, 34 },  { 130, 62, 34, 34 },
                                              { 172, 62, 34, 34 }, { 214, 62, 34, 34 }, { 256, 62, 34, 34 },
                                              { 298, 62, 34, 34 }, { 68, 28, 34, 34 },  { 110, 28, 34, 34 },
                                              { 193, 28, 34, 34 }, { 235, 28, 34, 34 }, { 277, 28, 34, 34 } };
        const char* keyNames[] = { "C", "D", "E", "F", "G", "A", "B", "C#", "D#", "F#", "G#", "A#" };

        // Stops the test before the loop could index past the end of a shorter list.
        ASSERT_EQ (panel->keyRects.size(), 12u);
        for (size_t k = 0; k < 12; ++k)
        {
            EXPECT_EQ (panel->keyRects[k], keys[k]) << k;
            // keyOrder turns a place in the layout into a pitch, which is the index into noteBtns:
            // place 7, the first black key, gives pitch 1, C#.
            auto& key = panel->noteBtns[(size_t) panel->keyOrder[k]];
            EXPECT_EQ (key.getBounds(), keys[k]) << k;
            EXPECT_EQ (key.getButtonText(), keyNames[k]);
        }

        EXPECT_EQ (panel->editBtn.getBounds(), juce::Rectangle<int> (327, 5, 20, 20));
        EXPECT_EQ (panel->menuBtn.getBounds(), juce::Rectangle<int> (351, 5, 20, 20));
        EXPECT_EQ (panel->scaleLockBtn.getBounds(), juce::Rectangle<int> (16, 116, 86, 24));
        EXPECT_EQ (panel->rootKeyCombo.getBounds(), juce::Rectangle<int> (151, 116, 56, 24));
        EXPECT_EQ (panel->presetBtn.getBounds(), juce::Rectangle<int> (208, 116, 154, 24));

        // With empty bounds these controls can't be reached by the pointer, yet they still carry
        // state and handlers, which other tests use directly through onClick or setToggleState.
        for (auto* hidden : { (juce::Component*) &panel->rootShiftBtn, (juce::Component*) &panel->chromaticBtn,
                              (juce::Component*) &panel->prevBtn, (juce::Component*) &panel->nextBtn,
                              (juce::Component*) &panel->scaleOrderCombo })
            EXPECT_TRUE (hidden->getBounds().isEmpty());

        // The title fits its box.
        EXPECT_TRUE (juce::Rectangle<float> (16.0f, 7.0f, 36.0f, 10.0f).expanded (0.01f)
                         .contains (panel->titlePath.getPath().getBounds()));
    }
}

TEST_F (ScalePanelTest, KeysShowTheScaleOnTheRootAndOnlyTheRootIsNamed)
{
    openArea();
    showScale (major, 3);  // D

    EXPECT_EQ (litKeys(), (std::vector<int> { 1, 2, 4, 6, 7, 9, 11 }));  // D E F# G A B C#
    EXPECT_EQ (scale().litNotes, (std::vector<int> { 1, 2, 4, 6, 7, 9, 11 }));
    EXPECT_EQ (namedKeys(), juce::StringArray ({ "D" }));
    // Outside edit mode no key takes a click.
    EXPECT_TRUE (enabledKeys().isEmpty());
    EXPECT_EQ (switchesOn(), major);

    // A change of the root key moves the keys 100 ms later and leaves the switches.
    scale().rootKeyCombo.setSelectedId (5, juce::sendNotification);  // E
    // Two waits in this order: first the timer is seen started, then stopped. Waiting for the stop
    // alone could succeed before the root change had reached the panel.
    ASSERT_TRUE (pumpUntil ([&] { return scale().getTimerInterval (ScaleType1Panel::refreshTimer) == 100; }));
    ASSERT_TRUE (pumpUntil ([&] { return ! scale().isTimerRunning (ScaleType1Panel::refreshTimer); }));
    pump (20);
    // Root E adds 4 to each interval: 0 2 4 5 7 9 11 becomes 4 6 8 9 11 1 3.
    EXPECT_EQ (litKeys(), (std::vector<int> { 1, 3, 4, 6, 8, 9, 11 }));  // E major
    EXPECT_EQ (namedKeys(), juce::StringArray ({ "E" }));
    EXPECT_EQ (switchesOn(), major);
}

TEST_F (ScalePanelTest, EditModeWritesClickedKeysBackAsIntervalsAboveTheRoot)
{
    openArea();
    showScale (major, 3);  // D major: D E F# G A B C#
    enterEditMode();

    // Every key but D is named. The same eleven are enabled, so the root can't be switched off.
    EXPECT_EQ (namedKeys(), juce::StringArray ({ "C", "C#", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" }));
    EXPECT_EQ (enabledKeys(), namedKeys());
    EXPECT_FALSE (scale().chromaticBtn.isEnabled());

    // To C D E F G A B: off with F# and C#, on with F and C, in four quick clicks. The root
    // key takes no click.
    const auto before = scaleTree().createCopy();
    for (auto pitch : { 6, 1, 5, 0, 2 })
        clickOn (scale().noteBtns[(size_t) pitch]);

    EXPECT_EQ (litKeys(), (std::vector<int> { 0, 2, 4, 5, 7, 9, 11 }));
    // The keys change at the click, the switches only when the write-back timer fires. That lets a
    // quick burst of clicks end in a single write of the final keys.
    EXPECT_TRUE (scaleTree().isEquivalentTo (before));
    EXPECT_EQ (scale().getTimerInterval (ScaleType1Panel::writeBackTimer), 10);

    ASSERT_TRUE (pumpUntil ([&] { return ! scale().isTimerRunning (ScaleType1Panel::writeBackTimer); }));
    // Listed by interval from 0 to 11. The interval is (pitch - root + 12) % 12: with D at 2, the
    // added F gives 5 - 2 = 3 and the added C gives 0 - 2 + 12 = 10, both now on.
    const std::pair<const char*, int> expected[] = { { "Z_e1", 1 }, { "Z_f1", 0 }, { "Z_e2", 1 }, { "Z_f2", 1 },
                                                     { "Z_e3", 0 }, { "Z_e4", 1 }, { "Z_f3", 0 }, { "Z_e5", 1 },
                                                     { "Z_f4", 0 }, { "Z_e6", 1 }, { "Z_f5", 1 }, { "Z_e7", 0 } };
    for (const auto& [id, value] : expected)
        EXPECT_EQ (scaleTree()[id], juce::var (value)) << id;
    // The name follows from the intervals 0 2 3 5 7 9 10, not from the pitches, which alone would
    // be C major.
    EXPECT_EQ (shownName(), "Dorian");

    // Leaving edit mode keeps the keys; the model then lights the same ones.
    clickOn (scale().editBtn);
    EXPECT_TRUE (scale().chromaticBtn.isEnabled());
    EXPECT_EQ (namedKeys(), juce::StringArray ({ "D" }));
    // Once the model has rebuilt its lists, the redraw takes the keys from them, so this checks
    // the full round trip: F is written as 3 and comes back as 3 + 2 = 5.
    waitForScaleModel();
    scale().updateDrawable();
    EXPECT_EQ (litKeys(), (std::vector<int> { 0, 2, 4, 5, 7, 9, 11 }));
}

// A click's keys join the undo step of the click before only within 50 ms: two clicks a
// third of a second apart take two undos.
TEST_F (ScalePanelTest, KeyClicksAThirdOfASecondApartAreTwoUndoSteps)
{
    openArea();
    showScale (major);
    enterEditMode();
    settleUndo();
    processor->undoManager.clearUndoHistory();

    // Waits for the write-back first, since the switches change there, and then for the timers
    // that this change may have started.
    const auto clickKey = [&] (int pitch)
    {
        clickOn (scale().noteBtns[(size_t) pitch]);
        ASSERT_TRUE (pumpUntil ([&] { return ! scale().isTimerRunning (ScaleType1Panel::writeBackTimer); }));
        settleUndo();
    };

    clickKey (1);
    // Well past the 50 ms in which a click would join the step before.
    pump (300);
    clickKey (3);
    // The root is C here, so pitches and intervals are the same numbers.
    EXPECT_EQ (switchesOn(), (NoteSet { 0, 1, 2, 3, 4, 5, 7, 9, 11 }));

    processor->undoManager.undo();
    EXPECT_EQ (switchesOn(), (NoteSet { 0, 1, 2, 4, 5, 7, 9, 11 }));
    ASSERT_TRUE (processor->undoManager.canUndo());

    processor->undoManager.undo();
    EXPECT_EQ (switchesOn(), major);
    EXPECT_FALSE (processor->undoManager.canUndo());
}

// A redraw can come between a key's write-back and the scale model's rebuild, which waits
// for the end of a burst of edits: it must show the clicked key, or the next click writes
// the older keys back and the first click is lost.
TEST_F (ScalePanelTest, ARedrawBeforeTheScaleModelHasCaughtUpKeepsTheClickedKey)
{
    openArea();
    showScale (major);
    enterEditMode();

    // Each step runs straight after the one before, with no loop in between in which the
    // model's rebuild could run.
    const auto clickAndWriteBack = [&] (int pitch)
    {
        clickOn (scale().noteBtns[(size_t) pitch]);
        // Makes sure the click itself asked for a write-back; otherwise the direct call below
        // would hide a click that did nothing.
        ASSERT_TRUE (scale().isTimerRunning (ScaleType1Panel::writeBackTimer));
        scale().timerCallback (ScaleType1Panel::writeBackTimer);
    };

    clickAndWriteBack (1);
    // At this moment the switches already hold the 1 while the model's lists don't.
    scale().timerCallback (ScaleType1Panel::redrawTimer);
    EXPECT_EQ (litKeys(), (std::vector<int> { 0, 1, 2, 4, 5, 7, 9, 11 }));

    clickAndWriteBack (3);
    // The write-back stores the whole set of keys, so a key lost in the redraw would be missing
    // here: 3 would be on but 1 off.
    EXPECT_EQ (switchesOn(), (NoteSet { 0, 1, 2, 3, 4, 5, 7, 9, 11 }));
}

TEST_F (ScalePanelTest, ADisabledPanelKeepsItsKeysUntilItIsEnabledAgain)
{
    openArea();
    showScale (major);

    scale().setEnabled (false);
    setScale (minorPentatonic);
    waitForScaleModel();
    // Asked for a redraw outright, with the model already on the new scale, the disabled panel
    // still leaves its keys alone.
    scale().updateDrawable();
    EXPECT_EQ (litKeys(), major);
    EXPECT_EQ (scale().litNotes, major);

    // Enabling redraws at once: no loop runs before the checks.
    scale().setEnabled (true);
    EXPECT_EQ (litKeys(), minorPentatonic);
    EXPECT_EQ (scale().litNotes, minorPentatonic);
}

TEST_F (ScalePanelTest, ChoosingAScaleLoadsItAsOneUndoStepAndNamesItAfterTheRefresh)
{
    openArea();
    showScale (minorPentatonic, 3);
    settleUndo();
    processor->undoManager.clearUndoHistory();

    // A factory item's id is the base plus the scale's index in the catalogue, so base + 1 is
    // Major. The switches are written before the call returns; the keys and the name follow with
    // the refresh 350 ms later.
    scale().scaleMenuResult (ScaleType1Panel::factoryItemBase + 1);
    EXPECT_EQ (switchesOn(), major);
    EXPECT_EQ (processor->modelTree["Z_d"], juce::var (3));
    EXPECT_EQ (scale().getTimerInterval (ScaleType1Panel::refreshTimer), 350);
    EXPECT_EQ (scale().scaleIndex, 1);

    ASSERT_TRUE (pumpUntil ([&] { return shownName() == "Major"; }));
    EXPECT_EQ (litKeys(), (std::vector<int> { 1, 2, 4, 6, 7, 9, 11 }));

    settleUndo();
    // One undo brings back all the switches, and nothing is left to undo after it.
    processor->undoManager.undo();
    EXPECT_EQ (switchesOn(), minorPentatonic);
    EXPECT_FALSE (processor->undoManager.canUndo());

    // An index outside the catalogue writes nothing and keeps the last loaded scale.
    scale().loadScalePreset (36, false);
    EXPECT_EQ (switchesOn(), minorPentatonic);
    // The undo restored the switches but not this index: it names the scale loaded last, not the
    // one in force.
    EXPECT_EQ (scale().scaleIndex, 1);
}

TEST_F (ScalePanelTest, TheScaleMenuListsBothKindsAndTicksTheShownName)
{
    // Written before the area opens, because the panel lists the folder when it is built. Files
    // added later need updateUserScaleMap(), as in the test of the steps.
    writeScaleFile ("My Dorian.tamselscl", { 0, 2, 3, 5, 7, 9, 10 });
    writeScaleFile ("Odd.tamselscl", { 0, 1, 6 });
    openArea();
    ASSERT_EQ (scale().userScaleNames, (std::vector<juce::String> { "My Dorian", "Odd" }));

    // Loaded from the user list, Dorian's notes still show the built-in name.
    scale().scaleMenuResult (ScaleType1Panel::userItemBase);
    ASSERT_TRUE (pumpUntil ([&] { return shownName() == "Dorian"; }));

    // Kept in a local because the iterators only refer to the menu's items and don't own them.
    const auto menu = scale().makeScaleMenu();
    juce::PopupMenu::MenuItemIterator top (menu);
    ASSERT_TRUE (top.next());
    EXPECT_EQ (top.getItem().text, "Factory");
    ASSERT_NE (top.getItem().subMenu, nullptr);

    juce::PopupMenu::MenuItemIterator factory (*top.getItem().subMenu);
    int count = 0;
    while (factory.next())
    {
        const auto& item = factory.getItem();
        EXPECT_EQ (item.itemID, 2000 + count);
        EXPECT_EQ (item.text, ScaleCatalogue::names()[(size_t) count]);
        EXPECT_TRUE (item.isEnabled);
        // The tick compares names, so the built-in Dorian gets it although the scale came from the
        // user list; the entry "My Dorian" below stays without one.
        EXPECT_EQ (item.isTicked, item.text == "Dorian") << item.text;
        ++count;
    }
    EXPECT_EQ (count, 36);

    ASSERT_TRUE (top.next());
    EXPECT_EQ (top.getItem().text, "User");
    juce::PopupMenu::MenuItemIterator user (*top.getItem().subMenu);
    ASSERT_TRUE (user.next());
    EXPECT_EQ (user.getItem().itemID, 5000);
    EXPECT_FALSE (user.getItem().isTicked);
    ASSERT_TRUE (user.next());
    EXPECT_EQ (user.getItem().itemID, 5001);
    EXPECT_EQ (user.getItem().text, "Odd");
    EXPECT_FALSE (user.next());
    EXPECT_FALSE (top.next());

    // A user scale no built-in has shows under its own name.
    scale().scaleMenuResult (ScaleType1Panel::userItemBase + 1);
    ASSERT_TRUE (pumpUntil ([&] { return shownName() == "Odd"; }));

    // A folder that is gone leaves the user part empty but present.
    scaleFolder.deleteRecursively();
    // Nothing else runs after the folder is deleted, so building the menu has to read the folder
    // afresh.
    const auto withoutFolder = scale().makeScaleMenu();
    juce::PopupMenu::MenuItemIterator again (withoutFolder);
    ASSERT_TRUE (again.next());
    ASSERT_TRUE (again.next());
    EXPECT_EQ (again.getItem().text, "User");
    EXPECT_FALSE (juce::PopupMenu::MenuItemIterator (*again.getItem().subMenu).next());
}

TEST_F (ScalePanelTest, StepsRunThroughTheBuiltInScalesThenTheUserScales)
{
    openArea();
    showScale (major);

    // From a new panel either step goes to Chromatic, converting first under fewer notes.
    auto prev = [&] { scale().prevBtn.onClick(); };
    auto next = [&] { scale().nextBtn.onClick(); };
    prev();
    EXPECT_EQ (scale().scaleIndex, 0);
    EXPECT_EQ (switchesOn().size(), 12u);

    // Going back from 0 wraps to the end of the list, which is 35 while there are no user scales.
    prev();
    EXPECT_EQ (scale().scaleIndex, 35);
    EXPECT_EQ (switchesOn(), (NoteSet { 0, 1, 2, 3, 5, 6, 7, 8, 9, 11 }));

    // User scales are numbered on from the built-in ones, so these three take the indices 36 to
    // 38.
    for (auto name : { "a", "b", "c" })
        writeScaleFile (juce::String (name) + ".tamselscl", { 0, 5 });
    scale().updateUserScaleMap();

    next();
    EXPECT_EQ (scale().scaleIndex, 36);
    scale().loadScalePreset (0, false);
    // The wrap now lands on the last user scale, 36 + 3 - 1 = 38, and a step forward from there
    // returns to 0.
    prev();
    EXPECT_EQ (scale().scaleIndex, 38);
    EXPECT_EQ (switchesOn(), (NoteSet { 0, 5 }));
    next();
    EXPECT_EQ (scale().scaleIndex, 0);
}

TEST_F (ScalePanelTest, InitializeGivesAllNotesOnRootCWithoutRootShift)
{
    openArea();
    showScale (minorPentatonic, 8);  // G
    // The notification is needed: it carries the toggle into "Z_e", which initialize() must then
    // reset.
    scale().rootShiftBtn.setToggleState (true, juce::sendNotification);
    ASSERT_EQ (processor->modelTree["Z_e"], juce::var (1));

    scale().initialize();
    EXPECT_EQ (switchesOn().size(), 12u);
    EXPECT_EQ (processor->modelTree["Z_d"], juce::var (1));
    EXPECT_EQ (processor->modelTree["Z_e"], juce::var (0));
    // The name is reset at once, both on the button and in the tree. The later refresh then looks
    // at the twelve notes and shows "Chromatic".
    EXPECT_EQ (shownName(), "Preset");
    EXPECT_EQ (scaleTree()["sc_presetname"], juce::var ("Preset"));

    ASSERT_TRUE (pumpUntil ([&] { return shownName() == "Chromatic"; }));
}

TEST_F (ScalePanelTest, ChromaticUnderFewerNotesConvertsTheStepsAndLoadsAtOnceAsOneUndoStep)
{
    openArea();
    showScale (major);
    for (int s = 0; s < 16; ++s)
        processor->modelTree.setProperty ("C_c" + juce::String (s), s == 0 ? 0.5 : 0.26, nullptr);
    settleUndo();
    processor->undoManager.clearUndoHistory();

    // The keys were last drawn for another scale: the conversion still starts from the
    // scale in force.
    setScale (majorPentatonic);
    // Called with no wait after the switches change, so neither the keys nor the model's lists can
    // be relied on to show the five notes yet.
    scale().preLoadPreset (0, false);

    EXPECT_EQ (switchesOn().size(), 12u);
    // The lists are rebuilt before the call returns, not after the model's usual delay.
    EXPECT_EQ (processor->globalData.scaleData.getMessageLists()[0].size(), 12u);
    // With five notes, 0.5 is degree 9, the fifth note one octave up: 12 + 9 = 21. The expected
    // values fit (k + 1) / 48: 22 / 48 is about 0.4583, and k = 12 gives 13 / 48, about 0.2708.
    // Starting from major, 0.5 would be B, k = 23, and stay 24 / 48 = 0.5.
    EXPECT_EQ ((float) text_number::readDouble (processor->modelTree["C_c0"]), 0.45833328f);  // A, k = 21
    EXPECT_EQ (processor->globalData.pitchRow.stepVal[0][0].get(), 0.45833328f);
    EXPECT_EQ (processor->globalData.pitchRow.stepVal[0][1].get(), 0.2708333f);             // C, k = 12

    settleUndo();
    // Steps and switches go back together; undoing one without the other would leave values that
    // play different notes.
    processor->undoManager.undo();
    EXPECT_EQ (switchesOn(), majorPentatonic);
    EXPECT_EQ (text_number::readDouble (processor->modelTree["C_c0"]), 0.5);
    EXPECT_FALSE (processor->undoManager.canUndo());
}

TEST_F (ScalePanelTest, ChromaticUnderChromaticLoadsWithoutTouchingTheSteps)
{
    openArea();
    setScale ({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 });
    processor->modelTree.setProperty ("C_c3", 0.3, nullptr);
    waitForScaleModel();

    scale().scaleMenuResult (ScaleType1Panel::factoryItemBase);
    // 0.3 lies between 14 / 48 and 15 / 48, so a conversion to chromatic steps would have moved
    // it.
    EXPECT_EQ (text_number::readDouble (processor->modelTree["C_c3"]), 0.3);
    EXPECT_EQ (scale().scaleIndex, 0);
}

TEST_F (ScalePanelTest, AStateLoadKeepsTheLoadedPitchStepsWhateverScaleWasShown)
{
    openArea();
    showScale (major);
    ASSERT_EQ (scale().litNotes.size(), 7u);

    auto state = processor->getXmlStateForSaveingPreset();
    auto* tree = state.getChildByName ("maintree");
    auto* snap = tree->getChildByName ("snapmain")->getChildByName ("snap1");
    // The saved snapshot counts steps from 1 and the model from 0, so "C_stp1" arrives as "C_c0"
    // and "D_stp2" as "D_c1".
    snap->setAttribute ("C_stp1", 0.9);
    snap->setAttribute ("D_stp2", 0.1);
    auto* loadedScale = tree->getChildByName ("scaletree");
    for (const auto& id : ScaleCatalogue::noteIds())
        loadedScale->setAttribute (id, 1);

    ASSERT_TRUE (processor->loadStateFromXML (&state));
    // The load starts a 200 ms refresh; the 400 ms that follow let it finish, so a conversion made
    // by it would show in the steps.
    ASSERT_TRUE (pumpUntil ([&] { return scale().getTimerInterval (ScaleType1Panel::refreshTimer) == 200; }));
    pump (400);

    EXPECT_EQ (text_number::readDouble (processor->modelTree["C_c0"]), 0.9);
    EXPECT_EQ (text_number::readDouble (processor->modelTree["D_c1"]), 0.1);
    // The panel must follow the model to the scale node in use after the load, or it would go on
    // drawing and writing the old one.
    EXPECT_EQ (scale().scaleTree, scaleTree());
    EXPECT_EQ (shownName(), "Chromatic");
    EXPECT_EQ (scale().litNotes.size(), 12u);
}

TEST_F (ScalePanelTest, RootShiftIsShownAndToggledByTheFileMenuAsUndoableSteps)
{
    openArea();
    settleUndo();
    processor->undoManager.clearUndoHistory();

    // The menu is built anew at each call because the tick is set while building. A missing item
    // also gives false, so the check for true after the first toggle is what proves that the item
    // exists.
    auto rootShiftTicked = [&]
    {
        const auto menu = scale().makeFileMenu();
        juce::PopupMenu::MenuItemIterator items (menu);
        while (items.next())
            if (items.getItem().itemID == 3000)
                return items.getItem().isTicked;
        return false;
    };

    EXPECT_FALSE (rootShiftTicked());
    scale().menuHandler (3000);
    EXPECT_EQ (processor->modelTree["Z_e"], juce::var (1));
    EXPECT_TRUE (rootShiftTicked());
    ASSERT_TRUE (pumpUntil ([&] { return scale().isTimerRunning (ScaleType1Panel::redrawTimer); }));
    EXPECT_EQ (scale().getTimerInterval (ScaleType1Panel::redrawTimer), 100);

    // Lets the first toggle's undo step close, so that the second becomes a step of its own and
    // two undos are needed.
    settleUndo();
    scale().menuHandler (3000);
    EXPECT_EQ (processor->modelTree["Z_e"], juce::var (0));
    settleUndo();

    processor->undoManager.undo();
    EXPECT_EQ (processor->modelTree["Z_e"], juce::var (1));
    processor->undoManager.undo();
    EXPECT_EQ (processor->modelTree["Z_e"], juce::var (0));
}

// With the pointer elsewhere the look goes at the first tick; the pointer on the button is
// the desktop test's (ScaleMenuOnDesktop).
TEST_F (ScalePanelTest, AfterTheFileMenuTheButtonTakesItsNormalLookWithThePointerElsewhere)
{
    openArea();
    scale().openFileMenu();
    EXPECT_EQ (scale().getTimerInterval (ScaleType1Panel::menuLookTimer), 200);
    juce::PopupMenu::dismissAllActiveMenus();

    // Sets by hand the look that a closed menu can leave on the button, so that the tick has
    // something to clear.
    scale().menuBtn.setState (juce::Button::buttonOver);
    ASSERT_TRUE (pumpUntil ([&] { return ! scale().isTimerRunning (ScaleType1Panel::menuLookTimer); }));
    EXPECT_EQ (scale().menuBtn.getState(), juce::Button::buttonNormal);
}

TEST_F (ScalePanelTest, AStartUpRefreshOfAPanelFoldedAwayDoesNothing)
{
    // The area built at once, not by the view's start-up sync, so that the loop has not
    // run the refresh's 400 ms however busy the machine.
    open();
    main().bottomFoldBtnClicked();
    ASSERT_TRUE (hasBottomArea());
    ASSERT_TRUE (scale().isStartupRefreshPending());

    setFolded (true);
    main().bottomFoldBtnClicked();
    // Longer than the 400 ms of the start-up refresh, so one still pending after the fold would
    // have run by now.
    pump (500);
    EXPECT_FALSE (hasBottomArea());
}
