#include "gui/scale_pattern/BottomAreaTestSupport.h"

using namespace bottom_area_test;

// The editor in a window of its own, driven as a user drives it: the pointer moves on the
// X screen and presses arrive at the window's peer, so that the real pop-up menus open,
// follow the pointer and take the click. Run with a window manager (scripts/test picks
// the suites named OnDesktop for that).
namespace
{
    class ScaleMenuOnDesktop : public BottomAreaTest
    {
    protected:
        // Clear of the top left corner, where the host tests picture their windows, and of
        // the other desktop tests' editor at (1300, 900): the pointer moves on the screen
        // they share. The tall scale menu then fits between them.
        void showWindow()
        {
            editor->setTopLeftPosition (50, 660);
            editor->addToDesktop (0);
            editor->setVisible (true);
            ASSERT_TRUE (pumpUntil ([&] { return editor->isShowing(); }));
            ASSERT_TRUE (editor_test::waitForKeyboardFocus (*editor)) << "the editor's window has no keyboard focus";
        }

        juce::Point<int> screenCentreOf (juce::Component& c)
        {
            return c.localPointToGlobal (c.getLocalBounds().getCentre());
        }

        // Moves the pointer (the X pointer that the menus follow, and the one the panels
        // read through the desktop services).
        void pointAt (juce::Component& c)
        {
            const auto screen = screenCentreOf (c);
            juce::Desktop::setMousePosition (screen);
            desktop.mousePosition = screen.toFloat();
            pump (60);
        }

        // A press and release of the left button at the component's centre, at its peer,
        // with the button state that JUCE's X11 event handling records before it.
        void press (juce::Component& c)
        {
            auto* peer = c.getPeer();
            ASSERT_NE (peer, nullptr);
            const auto at = peer->getComponent().getLocalPoint (&c, c.getLocalBounds().getCentre().toFloat());
            const auto down = juce::ModifierKeys::currentModifiers.withFlags (juce::ModifierKeys::leftButtonModifier);

            juce::ModifierKeys::currentModifiers = down;
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, down,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());
            pump (60);

            juce::ModifierKeys::currentModifiers = down.withoutMouseButtons();
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, down.withoutMouseButtons(),
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());
        }

        // The item of an open menu window with that text.
        juce::Component* menuItem (const juce::String& text)
        {
            auto& screen = juce::Desktop::getInstance();
            for (int i = 0; i < screen.getNumComponents(); ++i)
                if (auto* window = screen.getComponent (i); window != nullptr && window->getName() == "menu")
                    for (auto* item : window->getChildren())
                        if (auto* handler = item->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
                            return item;
            return nullptr;
        }

        // Menus close when the application loses the focus: the item is held safely.
        juce::Component::SafePointer<juce::Component> waitForMenuItem (const juce::String& text)
        {
            juce::Component* item = nullptr;
            EXPECT_TRUE (pumpUntil ([&] { return (item = menuItem (text)) != nullptr && item->isShowing(); })) << text;
            return item;
        }

        // Every pitch step at 0.5: degree 23 of the chromatic scale (B, note 47) and degree
        // 9 of a five-note scale (its fifth note one octave up: A# in C minor pentatonic,
        // note 46), with the octave 2 and no transposition.
        void everyStepPlaysAHalfPitch()
        {
            for (int s = 0; s < 16; ++s)
            {
                processor->modelTree.setProperty ("B_c" + juce::String (s), 1, nullptr);
                processor->modelTree.setProperty ("C_c" + juce::String (s), 0.5, nullptr);
            }
        }

        static bool allAre (const std::vector<int>& notes, int note)
        {


            return ! notes.empty() && std::all_of (notes.begin(), notes.end(), [note] (int n) { return n == note; });
        }
    };
}

TEST_F (ScaleMenuOnDesktop, AScaleChosenInTheMenuChangesTheNotesTheEnginePlays)
{
    if (! haveWindowManager())
        GTEST_SKIP() << "needs a window manager (scripts/with-window-manager)";

    openArea();
    showWindow();
    everyStepPlaysAHalfPitch();

    EXPECT_EQ (scale().presetBtn.getButtonText(), "Chromatic");
    EXPECT_TRUE (allAre (play (80), 47));

    // The scale selector opens the menu; "Factory" opens its list; a click chooses.
    pointAt (scale().presetBtn);
    press (scale().presetBtn);

    auto factory = waitForMenuItem ("Factory");
    ASSERT_NE (factory, nullptr);
    pointAt (*factory);

    // A menu takes no click in its first 250 ms, and no user clicks that fast.
    auto choice = waitForMenuItem ("Minor Pentatonic");
    ASSERT_NE (choice, nullptr);
    pointAt (*choice);
    pump (300);
    ASSERT_NE (choice, nullptr);
    press (*choice);

    ASSERT_TRUE (pumpUntil ([&] { return switchesOn() == NoteSet { 0, 3, 5, 7, 10 }; }));
    ASSERT_TRUE (pumpUntil ([&] { return scale().presetBtn.getButtonText() == "Minor Pentatonic"; }));
    EXPECT_EQ (menuItem ("Factory"), nullptr);

    // The engine plays from the new lists from the next block on, once the model has
    // rebuilt them (30 ms after the last switch change).
    auto& model = processor->globalData.scaleData;
    ASSERT_TRUE (pumpUntil ([&] { return ! model.isTimerRunning (0) && model.getMessageLists()[0] == std::vector<int> { 0, 3, 5, 7, 10 }; }));
    EXPECT_TRUE (allAre (play (80), 46));

    // On root D the scale's notes from C up are C D F G A: the fifth is A (note 45); the
    // switches stay as they were.
    processor->modelTree.setProperty ("Z_d", 3, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return model.rootKey.get() == 2 && ! model.isTimerRunning (0); }));
    EXPECT_TRUE (allAre (play (80), 45));
    EXPECT_EQ (switchesOn(), (NoteSet { 0, 3, 5, 7, 10 }));

    ASSERT_TRUE (pumpUntil ([&] { return scale().litNotes == std::vector<int> { 0, 2, 5, 7, 9 }; }));
    pump (200);

    const auto picture = editor->createComponentSnapshot (editor->getLocalBounds());
    gui_test::ImageOnFailure keep (picture, "editor-minor-pentatonic-on-d");
    const auto litKey = picture.getPixelAt (scale().noteBtns[2].getScreenX() - editor->getScreenX() + 17,
                                            scale().noteBtns[2].getScreenY() - editor->getScreenY() + 10);
    EXPECT_TRUE (gui_test::nearColour (litKey, juce::Colour (ScaleType1Panel::keyOnColour), 12)) << litKey.toString();
}

// The file and folder menu closes while the pointer stays on its button: the button keeps
// its look, tick after tick, and takes its normal look once the pointer has left.
TEST_F (ScaleMenuOnDesktop, AfterTheFileMenuTheButtonKeepsItsLookWhileThePointerStaysOnIt)
{
    if (! haveWindowManager())
        GTEST_SKIP() << "needs a window manager (scripts/with-window-manager)";

    openArea();
    showWindow();

    auto& button = scale().menuBtn;
    pointAt (button);
    ASSERT_TRUE (pumpUntil ([&] { return button.isMouseOver (false); }));

    const auto menuWindow = []() -> juce::Component*
    {
        auto& screen = juce::Desktop::getInstance();
        for (int i = 0; i < screen.getNumComponents(); ++i)
            if (auto* window = screen.getComponent (i); window != nullptr && window->getName() == "menu")
                return window;
        return nullptr;
    };

    // The menu opens at the pointer and covers it, and a tick while it shows finds the
    // pointer off the button and ends the look: whether the look lasts past the menu would
    // hang on the menu closing within the first 200 ms. Told that the pointer is just right
    // of the button, the panel opens the menu beside it, and the pointer stays on the button.
    desktop.mousePosition = button.getScreenBounds().getTopRight().translated (10, 0).toFloat();
    press (button);
    ASSERT_TRUE (pumpUntil ([&] { return menuWindow() != nullptr; }));
    ASSERT_FALSE (menuWindow()->getScreenBounds().contains (screenCentreOf (button)))
        << menuWindow()->getScreenBounds().toString();
    EXPECT_EQ (scale().getTimerInterval (ScaleType1Panel::menuLookTimer), 200);

    // Open as long as a user keeps it: past the first tick.
    ASSERT_TRUE (gui_test::waitOutDelays (ScaleType1Panel::menuLookMs));
    EXPECT_TRUE (button.isMouseOver (false));
    EXPECT_TRUE (scale().isTimerRunning (ScaleType1Panel::menuLookTimer));
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (pumpUntil ([&] { return menuWindow() == nullptr; }));

    // The look the menu leaves on the button while the pointer is on it, through ticks of
    // the timer however late they come.
    button.setState (juce::Button::buttonOver);
    ASSERT_TRUE (pumpUntil ([&] { return button.isMouseOver (false); }));
    for (int tick = 0; tick < 3; ++tick)
    {
        scale().timerCallback (ScaleType1Panel::menuLookTimer);
        EXPECT_EQ (button.getState(), juce::Button::buttonOver) << tick;
        EXPECT_TRUE (scale().isTimerRunning (ScaleType1Panel::menuLookTimer)) << tick;
    }

    // The pointer leaves: the next tick gives the normal look and the timer stops.
    pointAt (scale().presetBtn);
    ASSERT_TRUE (pumpUntil ([&] { return ! button.isMouseOver (false); }));
    ASSERT_TRUE (pumpUntil ([&] { return ! scale().isTimerRunning (ScaleType1Panel::menuLookTimer); }));
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
}
