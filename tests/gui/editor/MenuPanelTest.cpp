#include "gui/editor/EditorTestSupport.h"

using namespace editor_test;

namespace
{
    class MenuPanelTest : public EditorTest
    {
    protected:
        MenuPanel& bar() const  { return main().menuPanel; }

        // Every step-lock property of the 14 lanes (B to O), 16 steps each.
        template <typename Check>
        void forEachLock (Check check) const
        {
            for (char lane = 'B'; lane <= 'O'; ++lane)
                for (int step = 0; step < 16; ++step)
                    check (juce::String::charToString (lane) + "_d" + juce::String (step));
        }

        // Clicks the button and reads whether the editor's scale refresh runs right after
        // the handler ran, before the loop can run it.
        bool clickStartsScaleRefresh (juce::Button& button)
        {
            auto running = false;
            const auto handler = button.onClick;
            button.onClick = [&, handler]
            {
                handler();
                running = editor->isTimerRunning (VeskSeqAudioProcessorEditor::scaleRefreshTimer);
            };
            click (button);
            button.onClick = handler;
            return running;
        }

        int locksOn() const
        {
            auto n = 0;
            forEachLock ([&] (const juce::String& id) { n += (int) processor->modelTree.getProperty (id, 0) != 0 ? 1 : 0; });
            return n;
        }
    };
}

TEST_F (MenuPanelTest, TheSevenButtonsCarryTheirTextsTipsEdgesAndStates)
{
    setFolded (true);
    openSettled();

    struct Case
    {
        AniButton MenuPanel::* button;
        const char* text;
        int svg;
        const char* tooltip;
        int edges;
        bool enabled;
        juce::Rectangle<int> bounds;
    };

    constexpr int l = juce::Button::ConnectedOnLeft, r = juce::Button::ConnectedOnRight;
    const Case cases[] = {
        { &MenuPanel::prevButton, "<", 1, "Previous preset.", r, true, { 0, 0, 32, 48 } },
        { &MenuPanel::nextButton, ">", 1, "Next preset.", l | r, true, { 32, 0, 32, 48 } },
        { &MenuPanel::presetNameButton, "Preset Sequence", 0, "Select preset.", l | r, true, { 68, 0, 210, 48 } },
        { &MenuPanel::menuButton, "menu", 1, "Open preset menu.", l, true, { 284, 0, 32, 48 } },
        { &MenuPanel::undoButton, "undo", 1, "Undo", 0, false, { 337, 0, 32, 48 } },
        { &MenuPanel::redoButton, "redo", 1, "Redo", 0, false, { 385, 0, 32, 48 } },
        { &MenuPanel::stepLockButton, "lock", 1,
          "Enable Step Locks. A locked step won't be affected by Random or Reset.", 0, true, { 439, 8, 32, 32 } },
    };

    auto& panel = bar();
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (336, 0, 487, 48));

    for (const auto& c : cases)
    {
        auto& button = panel.*c.button;
        EXPECT_EQ (button.getButtonText(), c.text) << c.text;
        EXPECT_EQ ((int) button.getProperties()["svg"], c.svg) << c.text;
        EXPECT_EQ ((double) button.getProperties()["cornerfactor"], 3.0) << c.text;
        EXPECT_EQ ((double) button.getProperties()["fontsize"], (double) 0.63f) << c.text;
        EXPECT_EQ (button.getProperties()["fontface"].toString(), "Regular") << c.text;
        EXPECT_EQ (button.getTooltip(), c.tooltip) << c.text;
        EXPECT_EQ (button.getConnectedEdgeFlags(), c.edges) << c.text;
        EXPECT_EQ (button.isEnabled(), c.enabled) << c.text;
        EXPECT_EQ (button.getBounds(), c.bounds) << c.text;
        EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff0d0d0d)) << c.text;
        EXPECT_EQ (button.onColour, juce::Colour (0xffd0d0d0)) << c.text;
        EXPECT_EQ (button.offBright, 0.09f) << c.text;

        // Transparent until the hover fade writes it; a change of enablement puts the
        // stored colour back.
        if (c.enabled)
        {
            EXPECT_EQ (button.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0x00d0d0d0)) << c.text;
        }
    }

    EXPECT_NE (dynamic_cast<ZyCLAF_StpLockButton*> (&panel.stepLockButton.getLookAndFeel()), nullptr);
    EXPECT_NE (dynamic_cast<ZyCLAF_PresetButton*> (&panel.redoButton.getLookAndFeel()), nullptr);
    EXPECT_TRUE (panel.stepLockButton.getClickingTogglesState());
    EXPECT_EQ (panel.stepLockButton.findColour (juce::TextButton::textColourOnId), juce::Colour (0xffb0b0b0));

    // A narrower bar: every cut takes what is left; the switch follows redo wherever it is.
    panel.setSize (300, 40);
    EXPECT_EQ (panel.menuButton.getBounds(), juce::Rectangle<int> (284, 0, 16, 40));
    EXPECT_EQ (panel.redoButton.getBounds(), juce::Rectangle<int> (300, 0, 0, 40));
    EXPECT_EQ (panel.stepLockButton.getBounds(), juce::Rectangle<int> (322, 4, 32, 32));
}

TEST_F (MenuPanelTest, TheNameFollowsTheProcessorHalfASecondAfterOpening)
{
    processor->setPresetName ("Bass 01");
    open();

    // Until the binding's delay has run, the bar shows its own text.
    EXPECT_TRUE (bar().isTimerRunning (MenuPanel::nameBindingTimer));
    EXPECT_EQ (bar().getTimerInterval (MenuPanel::nameBindingTimer), 500);
    EXPECT_TRUE (pumpUntil ([&]
    {
        const auto pending = bar().isTimerRunning (MenuPanel::nameBindingTimer);
        EXPECT_TRUE (! pending || bar().presetNameButton.getButtonText() == "Preset Sequence");
        return ! pending;
    }));

    EXPECT_EQ (bar().presetNameButton.getButtonText(), "Bass 01");

    for (auto* name : { "Lead", "", "Keys" })
    {
        processor->setPresetName (name);
        const auto shown = juce::String (name).isEmpty() ? juce::String ("Preset Sequence") : juce::String (name);
        EXPECT_TRUE (pumpUntil ([&] { return bar().presetNameButton.getButtonText() == shown; })) << name;
    }

    // Without an editor above it the bar keeps its own text.
    MenuPanel alone;
    ASSERT_TRUE (pumpUntil ([&] { return ! alone.isTimerRunning (MenuPanel::nameBindingTimer); }));
    EXPECT_EQ (alone.presetNameButton.getButtonText(), "Preset Sequence");
}

TEST_F (MenuPanelTest, SwitchingStepLocksOffClearsEveryLockWithoutUndo)
{
    processor->modelTree.removeProperty ("A_x", nullptr);
    open();
    auto& tree = processor->modelTree;
    auto& lockSwitch = bar().stepLockButton;

    EXPECT_TRUE (tree.hasProperty ("A_x"));
    EXPECT_EQ ((int) tree["A_x"], 0);
    EXPECT_FALSE (lockSwitch.getToggleState());

    tree.setProperty ("B_d3", 1, nullptr);
    tree.setProperty ("O_d15", 1, nullptr);
    tree.setProperty ("K_d0", 1, nullptr);
    processor->undoManager.clearUndoHistory();

    const auto clearingDone = [&] { return ! bar().isTimerRunning (MenuPanel::stepLockOffTimer); };

    // On: nothing cleared.
    click (lockSwitch);
    EXPECT_TRUE ((bool) tree["A_x"]);
    ASSERT_TRUE (pumpUntil (clearingDone));
    EXPECT_EQ (locksOn(), 3);

    // Off and on again, the two clicks handled one after the other: the lock is on when
    // the delay ends.
    int clicks = 0;
    struct Counter : juce::Button::Listener
    {
        explicit Counter (int& n) : count (n) {}
        void buttonClicked (juce::Button*) override  { ++count; }
        int& count;
    } counter (clicks);

    lockSwitch.addListener (&counter);
    lockSwitch.triggerClick();
    lockSwitch.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return clicks == 2 && clearingDone(); }));
    lockSwitch.removeListener (&counter);
    EXPECT_TRUE ((bool) tree["A_x"]);
    EXPECT_EQ (locksOn(), 3);

    // Off: cleared once the delay has run, not at the click.
    click (lockSwitch);
    EXPECT_FALSE ((bool) tree["A_x"]);
    EXPECT_EQ (locksOn(), 3);
    ASSERT_TRUE (pumpUntil ([&] { return locksOn() == 0; }));

    // All 224, also those that were never set, hold the integer 0.
    forEachLock ([&] (const juce::String& id)
    {
        EXPECT_TRUE (tree.hasProperty (id)) << id;
        EXPECT_TRUE (tree[juce::Identifier (id)].isInt()) << id;
    });

    EXPECT_FALSE (processor->undoManager.canUndo());
}

// JUCE 7's timer thread can fire a timer restarted after the message thread was held up
// (opening the editor holds it up) before its time. Such an early tick between a quick
// "off" and "on" must not clear the locks the user kept.
TEST_F (MenuPanelTest, AnEarlyTimerTickBetweenOffAndOnKeepsTheLocks)
{
    processor->modelTree.setProperty ("A_x", 1, nullptr);
    open();
    auto& tree = processor->modelTree;
    auto& lockSwitch = bar().stepLockButton;
    ASSERT_TRUE (lockSwitch.getToggleState());

    tree.setProperty ("C_d5", 1, nullptr);
    tree.setProperty ("F_d0", 1, nullptr);

    // Off, as a click delivers it, and at once the tick a stalled timer thread sends.
    lockSwitch.setToggleState (false, juce::sendNotification);
    ASSERT_TRUE (bar().isTimerRunning (MenuPanel::stepLockOffTimer));
    bar().timerCallback (MenuPanel::stepLockOffTimer);

    EXPECT_EQ (locksOn(), 2);
    EXPECT_TRUE (bar().isTimerRunning (MenuPanel::stepLockOffTimer));

    // On again before the delay is over: nothing is ever cleared.
    lockSwitch.setToggleState (true, juce::sendNotification);
    ASSERT_TRUE (pumpUntil ([&] { return ! bar().isTimerRunning (MenuPanel::stepLockOffTimer); }));
    EXPECT_EQ (locksOn(), 2);
    EXPECT_TRUE ((bool) tree["A_x"]);
}

TEST_F (MenuPanelTest, TheSwitchFollowsAnotherWriterWithoutClearing)
{
    open();
    auto& tree = processor->modelTree;
    tree.setProperty ("C_d2", 1, nullptr);

    tree.setProperty ("A_x", 1, nullptr);
    EXPECT_TRUE (bar().stepLockButton.getToggleState());
    tree.setProperty ("A_x", 0, nullptr);
    EXPECT_FALSE (bar().stepLockButton.getToggleState());
    pump (200);
    EXPECT_EQ (locksOn(), 1);
}

TEST_F (MenuPanelTest, UndoAndRedoFollowTheHistoryAndActOnIt)
{
    setFolded (true);
    openSettled();
    auto& panel = bar();
    EXPECT_FALSE (panel.undoButton.isEnabled());

    // After the processor's start-up clearing of the history (its timer 9).
    ASSERT_TRUE (pumpUntil ([&] { return ! processor->isTimerRunning (9); }));

    // Undo with nothing to undo (the button enabled by hand: it follows the history) does
    // nothing and refreshes no scale.
    panel.undoButton.setEnabled (true);
    const auto before = processor->modelTree.createCopy();
    EXPECT_FALSE (clickStartsScaleRefresh (panel.undoButton));
    EXPECT_TRUE (processor->modelTree.isEquivalentTo (before));
    EXPECT_FALSE (processor->undoManager.canRedo());

    processor->undoManager.beginNewTransaction();
    processor->modelTree.setProperty ("C_c4", 0.75, &processor->undoManager);
    ASSERT_TRUE (pumpUntil ([&] { return panel.undoButton.isEnabled(); }));
    EXPECT_FALSE (panel.redoButton.isEnabled());

    EXPECT_TRUE (clickStartsScaleRefresh (panel.undoButton));
    EXPECT_NE ((double) processor->modelTree["C_c4"], 0.75);
    ASSERT_TRUE (pumpUntil ([&] { return panel.redoButton.isEnabled() && ! panel.undoButton.isEnabled(); }));

    click (panel.redoButton);
    EXPECT_EQ ((double) processor->modelTree["C_c4"], 0.75);
    ASSERT_TRUE (pumpUntil ([&] { return panel.undoButton.isEnabled() && ! panel.redoButton.isEnabled(); }));
}

TEST_F (MenuPanelTest, TheBarShowsTheNameIconsAndTheLockState)
{
    setFolded (true);
    openSettled();
    auto& panel = bar();
    processor->setPresetName ("A Very Long Preset Name For The Bar");
    ASSERT_TRUE (pumpUntil ([&] { return panel.presetNameButton.getButtonText().startsWith ("A Very"); }));

    auto pictureWithLock = [&] (bool on)
    {
        processor->modelTree.setProperty ("A_x", on, nullptr);
        return gui_test::render (panel, juce::Colours::black);
    };

    const auto off = pictureWithLock (false);
    const auto on = pictureWithLock (true);
    gui_test::ImageOnFailure keepOff (off, "bar-lock-off"), keepOn (on, "bar-lock-on");

    // The lock icon: dark grey while off, light while on; the rest of the bar alike.
    const auto lockArea = panel.stepLockButton.getBounds();
    EXPECT_GT (gui_test::countPixels (off, lockArea, gui_test::near (juce::Colour (0xff505050), 2)), 20);
    EXPECT_EQ (gui_test::countPixels (off, lockArea, gui_test::near (juce::Colour (0xffb0b0b0), 2)), 0);
    EXPECT_GT (gui_test::countPixels (on, lockArea, gui_test::near (juce::Colour (0xffb0b0b0), 2)), 20);

    // The name's text lies inside its button; each icon button draws its icon.
    const auto text = gui_test::boundsOfPixels (off, gui_test::differsFrom (juce::Colour (0xff0d0d0d), 40));
    EXPECT_FALSE (text.isEmpty());

    for (auto* button : { &panel.prevButton, &panel.nextButton, &panel.presetNameButton, &panel.menuButton })
        EXPECT_GT (gui_test::countPixels (off, button->getBounds().reduced (2),
                                          gui_test::differsFrom (juce::Colour (0xff0d0d0d), 40)), 10)
            << button->getButtonText();

    const auto nameArea = panel.presetNameButton.getBounds();
    const auto nameInk = gui_test::countPixels (off, nameArea, gui_test::differsFrom (juce::Colour (0xff0d0d0d), 40));
    const auto allInk = gui_test::countPixels (off, { 64, 0, 220, 48 }, gui_test::differsFrom (juce::Colour (0xff0d0d0d), 40));
    EXPECT_EQ (nameInk, allInk);
}
