#include "gui/GuiTestSupport.h"
#include "gui/base/RenameWindow.h"

namespace
{
    using gui_test::pump;
    using gui_test::pumpUntil;

    // A key that the window's focused child did not take, as the window gets it.
    bool keyToWindow (juce::Component& window, juce::KeyPress key)
    {
        return window.keyPressed (key);
    }

    // The dialog as its users open it: on the desktop at 292 x 136, non-opaque, modal with
    // a callback, not deleted on dismissal. It takes the keyboard focus only in the tests
    // about focus (RenameWindowOnDesktop): tests share one X display, and windows of other
    // test processes that take the focus would hand it back to the field at random.
    class RenameWindowTest : public gui_test::GuiTest
    {
    protected:
        RenameWindowTest()
        {
            window.setBounds (200, 150, RenameWindow::width, RenameWindow::height);
            window.setOpaque (false);
            window.enterModalState (false, juce::ModalCallbackFunction::create ([this] (int r) { result = r; }), false);
        }

        ~RenameWindowTest() override
        {
            if (window.isCurrentlyModal())
                window.exitModalState (-1);

            // Lets the dialog's 50 ms focus release run, so that no timer outlives the test.
            gui_test::waitOutDelays (RenameWindow::focusReleaseDelayMs);
        }

        // The result once the modal callback ran. A dialog meant to stay open is given a
        // moment to close all the same; -1 if it stayed open.
        int waitForResult (bool closes = true)
        {
            if (closes)
                pumpUntil ([this] { return result != -1; });
            else
                pump (200);

            return result;
        }

        // The dialog's one-shot focus release has run once the field, focused before it
        // ran, has lost the focus.
        bool waitForFocusRelease()
        {
            return pumpUntil ([this] { return ! window.nameField.hasKeyboardFocus (false); });
        }

        RenameWindow window;
        int result = -1;
    };

    // The tests about the window system's focus run with the other tests that put windows on
    // the desktop (their names hold "OnDesktop"): one at a time, under the window manager.
    // Beside tests in parallel, a window of another test process takes the X focus at any
    // moment.
    class RenameWindowOnDesktop : public RenameWindowTest
    {
    protected:
        // Waits until the window system has given the window the keyboard focus, which a
        // window manager does once it has mapped the window, late on a busy machine; the
        // window asks for it again meanwhile. The message loop does not run meanwhile, so
        // that the dialog's focus release, due 50 ms after it opened, is still to come, as on
        // a machine where the focus comes at once.
        bool waitForTheWindowSystemsFocus()
        {
            auto* peer = window.getPeer();
            if (peer == nullptr)
                return false;

            const auto end = juce::Time::getMillisecondCounterHiRes() + 10000.0;
            auto lastAsked = 0.0;

            while (! peer->isFocused())
            {
                const auto now = juce::Time::getMillisecondCounterHiRes();
                if (now > end)
                    return false;

                if (now - lastAsked > 100.0)
                {
                    peer->grabFocus();
                    lastAsked = now;
                }

                juce::Thread::sleep (5);
            }

            return true;
        }
    };
}

TEST_F (RenameWindowTest, LaysOutTitleFieldAndButtonsAt292By136)
{
    // Also after a change of look-and-feel, which JUCE's alert window answers with a
    // layout of its own.
    juce::LookAndFeel_V4 other;
    juce::LookAndFeel::setDefaultLookAndFeel (&other);
    juce::LookAndFeel::setDefaultLookAndFeel (&baseLookAndFeel.get());
    EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (200, 150, 292, 136));

    EXPECT_EQ (window.nameField.getBounds(), juce::Rectangle<int> (12, 52, 268, 24));
    EXPECT_EQ (window.cancelButton.getBounds(), juce::Rectangle<int> (12, 100, 68, 24));
    EXPECT_EQ (window.okButton.getBounds(), juce::Rectangle<int> (104, 100, 176, 24));

    const auto title = window.titleOutline.getPath().getBounds();
    EXPECT_FALSE (title.isEmpty());
    EXPECT_TRUE (juce::Rectangle<float> (12.0f, 12.0f, 268.0f, 16.0f).contains (title)) << title.toString();
    EXPECT_LT (title.getX(), 14.0f);

    EXPECT_EQ (window.nameField.getTextToShowWhenEmpty(), juce::String ("Enter New Preset Name"));
    EXPECT_TRUE (window.nameField.getText().isEmpty());
    EXPECT_EQ (window.okButton.getButtonText(), juce::String ("OK"));
    EXPECT_EQ (window.cancelButton.getButtonText(), juce::String ("Cancel"));
    EXPECT_TRUE (window.isOnDesktop());
}

TEST_F (RenameWindowTest, HandsBackOneForANameAndZeroOtherwise)
{
    struct Case
    {
        const char* name;
        const char* text;
        int expected;
        std::function<void (RenameWindow&)> act;
    };

    const auto clickOk = [] (RenameWindow& w) { w.okButton.triggerClick(); };
    const auto returnInField = [] (RenameWindow& w)
    {
        // The field handles Return and still lets the key on to the window, which does
        // nothing with it.
        EXPECT_FALSE (w.nameField.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        EXPECT_FALSE (keyToWindow (w, juce::KeyPress (juce::KeyPress::returnKey)));
    };
    const auto escapeInField = [] (RenameWindow& w)
    {
        EXPECT_FALSE (w.nameField.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_TRUE (keyToWindow (w, juce::KeyPress (juce::KeyPress::escapeKey)));
    };

    const Case cases[] = {
        { "OK with a name", "Deep Bass", 1, clickOk },
        { "OK with an empty field", "", 0, clickOk },
        { "Cancel with a name", "Deep Bass", 0, [] (RenameWindow& w) { w.cancelButton.triggerClick(); } },
        { "Return with a name", "Deep Bass", 1, returnInField },
        { "Return with an empty field", "", -1, returnInField },
        { "Escape while typing", "Deep", 0, escapeInField },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        if (! window.isCurrentlyModal())
            window.enterModalState (false, juce::ModalCallbackFunction::create ([this] (int r) { result = r; }), false);
        result = -1;
        window.nameField.setText (c.text, false);

        c.act (window);
        EXPECT_EQ (waitForResult (c.expected != -1), c.expected);
        EXPECT_EQ (window.isCurrentlyModal(), c.expected == -1);
        if (c.expected == 1)
        {
            EXPECT_EQ (window.nameField.getText(), juce::String (c.text));
        }
    }
}

TEST_F (RenameWindowOnDesktop, FieldGivesUpTheFocusSoonAfterOpening)
{
    ASSERT_TRUE (waitForTheWindowSystemsFocus()) << "the dialog's window did not get the keyboard focus";
    window.grabKeyboardFocus();
    window.nameField.grabKeyboardFocus();
    ASSERT_TRUE (window.nameField.hasKeyboardFocus (false));
    EXPECT_TRUE (waitForFocusRelease());

    // Escape then reaches the window itself.
    EXPECT_TRUE (keyToWindow (window, juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (waitForResult(), 0);
}

// On a busy machine the window system may hand the window its focus only after the
// release has run: the field must not take it then either.
TEST_F (RenameWindowTest, AFocusTheWindowGetsAfterTheReleaseStaysOutOfTheField)
{
    window.nameField.grabKeyboardFocus();
    ASSERT_TRUE (waitForFocusRelease());

    window.getPeer()->handleFocusLoss();
    window.getPeer()->handleFocusGain();
    EXPECT_FALSE (window.nameField.hasKeyboardFocus (false));
    EXPECT_TRUE (keyToWindow (window, juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (waitForResult(), 0);
}

TEST_F (RenameWindowTest, IsAGreyRoundedPanelWithSeeThroughCornersAndShowsThePlaceholder)
{
    // The focus the window system hands the window stays with the window, not the field.
    window.getPeer()->handleFocusGain();
    EXPECT_TRUE (waitForFocusRelease());

    const auto image = window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
    gui_test::ImageOnFailure keep (image, "rename-window");

    EXPECT_TRUE (gui_test::nearColour (gui_test::pixel (image, 146, 40), juce::Colour (0xff40434a), 2));
    EXPECT_TRUE (gui_test::nearColour (gui_test::pixel (image, 200, 64), juce::Colour (0xff1a1b1e), 2));
    EXPECT_EQ (gui_test::pixel (image, 0, 0).getAlpha(), 0);
    EXPECT_GT (gui_test::countPixels (image, { 12, 12, 268, 16 }, gui_test::differsFrom (juce::Colour (0xff40434a), 30)), 30);
    EXPECT_GT (gui_test::countPixels (image, { 15, 52, 200, 24 }, gui_test::differsFrom (juce::Colour (0xff1a1b1e), 30)), 30);
}

// On a busy machine the 50 ms release can come after the user has already clicked into the
// field, and the window system can report the window's focus after it too: the focus the
// user gave the field stays, and what is typed next reaches it.
TEST_F (RenameWindowOnDesktop, AClickIntoTheFieldBeforeTheReleaseKeepsTheFocusThere)
{
    ASSERT_TRUE (waitForTheWindowSystemsFocus()) << "the dialog's window did not get the keyboard focus";

    // A press and release in the field, as the window system hands them to the window.
    auto& field = window.nameField;
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto at = window.getLocalPoint (&field, field.getLocalBounds().getCentre().toFloat());
    for (const auto mods : { juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    ASSERT_TRUE (field.hasKeyboardFocus (false));

    ASSERT_TRUE (gui_test::waitOutDelays (RenameWindow::focusReleaseDelayMs));
    ASSERT_TRUE (peer->isFocused()) << "another window took the X focus during the test";
    EXPECT_TRUE (field.hasKeyboardFocus (false));

    // The window system reports the window's focus only now.
    peer->handleFocusGain();
    EXPECT_TRUE (field.hasKeyboardFocus (false));
    EXPECT_TRUE (field.keyPressed (juce::KeyPress ('x', {}, 'x')));
    EXPECT_EQ (field.getText(), "x");
}
