/*
 * Drives a rotary slider with hand-built mouse events and checks that its needConfirm flag turns a
 * press into a yes/no pop-up in the enclosing editor instead of a change of value. The editor
 * holds the pop-up in popUpSlot. The pop-up's buttons post command numbers that the editor handles
 * from the message loop, so a test must pump before it looks at their effect. Placement, layout
 * and a knob without an editor are checked as well.
 */
#include "gui/GuiTestSupport.h"
#include "gui/StandInEditor.h"
#include "gui/base/GlbSizeKnob.h"

namespace
{
    using gui_test::pump;
    using gui_test::pumpUntil;

    // A left-button event at `now` of a gesture that started at `down`.
    juce::MouseEvent gesture (juce::Component& c, juce::Point<float> down, juce::Point<float> now, int clicks = 1)
    {
        const auto t = juce::Time::getCurrentTime();
        // One instant serves as event time and mouse-down time. The last argument, JUCE's
        // mouseWasDragged, is false for the press itself, where both points are equal.
        return { juce::Desktop::getInstance().getMainMouseSource(), now, juce::ModifierKeys::leftButtonModifier,
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &c, &c, t, down, t, clicks, now != down };
    }

    // The knob as the main view holds it: 0 to 15 in whole steps, dragged up and down,
    // inside the main view, which the editor shows at twice the base size.
    class GlbSizeKnobTest : public gui_test::GuiTest
    {
    protected:
        GlbSizeKnobTest()
        {
            // 2410 x 826 is 1205 x 413 doubled, so the scaled main view fills the editor exactly.
            editor.setSize (2410, 826);
            editor.addAndMakeVisible (mainView);
            mainView.setBounds (0, 0, 1205, 413);
            mainView.setTransform (juce::AffineTransform::scale (2.0f));
            mainView.addAndMakeVisible (knob);
            knob.setBounds (918, 8, 72, 32);
            knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
            knob.setRange (0.0, 15.0, 1.0);
            knob.setValue (7.0, juce::dontSendNotification);
            // 15 differs from the starting 7, so a double-click that gets through shows in the
            // value.
            knob.setDoubleClickReturnValue (true, 15.0);
            editor.mainViewKnob = &knob;
        }

        // Press in the knob's middle, drag 60 up, release.
        void pressAndDragUp()
        {
            const juce::Point<float> down { 36.0f, 16.0f };
            const auto up = down.translated (0.0f, -60.0f);
            knob.mouseDown (gesture (knob, down, down));
            // Both drags are measured from the same press point: 30 up, then 60 up in all, not 90.
            knob.mouseDrag (gesture (knob, down, down.translated (0.0f, -30.0f)));
            knob.mouseDrag (gesture (knob, down, up));
            knob.mouseUp (gesture (knob, down, up));
        }

        // Counts by type among the editor's children, so a replaced pop-up that stayed there would
        // show even though popUpSlot no longer points to it.
        int popUpsInEditor() const
        {
            int n = 0;
            for (auto* child : editor.getChildren())
                n += dynamic_cast<GlbSizePopPanel*> (child) != nullptr ? 1 : 0;
            return n;
        }

        gui_test::StandInEditor editor;
        juce::Component mainView;
        GlbSizeKnob knob;
    };
}

TEST (GlbSizeKnobPopUp, OpensAtTheEditorsTopRightUnscaled)
{
    struct Case
    {
        int editorWidth, editorHeight;
        juce::Rectangle<int> bounds;
    };

    // x = width - 313, y = 13 % of the height, truncated; always 289 x 149.
    const Case cases[] = { { 1205, 413, { 892, 53, 289, 149 } },
                           { 1205, 574, { 892, 74, 289, 149 } },
                           { 2410, 826, { 2097, 107, 289, 149 } } };

    // 413 * 0.13 = 53.69 gives 53 and 574 * 0.13 = 74.62 gives 74, where rounding would give 54
    // and 75.
    for (const auto& c : cases)
        EXPECT_EQ (GlbSizeKnob::popUpBounds (c.editorWidth, c.editorHeight), c.bounds) << c.editorWidth;
}

TEST_F (GlbSizeKnobTest, PressWhileLanesDifferOpensThePopUpInTheEditorAndLeavesTheValue)
{
    pressAndDragUp();
    EXPECT_GT (knob.getValue(), 7.0);  // an ordinary drag turns it

    // Back to the starting value, so that the same drag, now with the flag set, is compared with
    // the one that did turn the knob.
    knob.setValue (7.0, juce::dontSendNotification);
    knob.needConfirm = true;
    pressAndDragUp();
    EXPECT_EQ (knob.getValue(), 7.0);
    ASSERT_NE (editor.popUpSlot, nullptr);
    EXPECT_EQ (editor.popUpSlot->getParentComponent(), &editor);
    EXPECT_TRUE (editor.popUpSlot->isVisible());
    EXPECT_TRUE (editor.popUpSlot->isAlwaysOnTop());
    EXPECT_EQ (editor.popUpSlot->getBounds(), juce::Rectangle<int> (2097, 107, 289, 149));
    // As a child of the editor and not of the main view, the pop-up does not take on the view's
    // scale of 2.
    EXPECT_TRUE (editor.popUpSlot->getTransform().isIdentity());
    EXPECT_EQ (&editor.popUpSlot->owner, &editor);
}

TEST_F (GlbSizeKnobTest, SecondPressReplacesThePopUp)
{
    knob.needConfirm = true;
    pressAndDragUp();
    // Kept for its address alone: the second press may delete the object, so it must not be
    // dereferenced.
    const auto* first = editor.popUpSlot.get();
    pressAndDragUp();

    EXPECT_NE (editor.popUpSlot.get(), first);
    EXPECT_EQ (popUpsInEditor(), 1);
}

TEST_F (GlbSizeKnobTest, DoubleClickAndWheelLeaveTheValueWhileLanesDiffer)
{
    const juce::Point<float> centre { 36.0f, 16.0f };
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.5f;

    // JUCE's slider ignores the wheel while a button is held: no buttons here.
    const auto wheelEvent = [&] { return gui_test::mouseEvent (knob, centre); };

    knob.needConfirm = true;
    knob.mouseDoubleClick (gesture (knob, centre, centre, 2));
    knob.mouseWheelMove (wheelEvent(), wheel);
    EXPECT_EQ (knob.getValue(), 7.0);

    knob.needConfirm = false;
    // The wheel goes before the double-click: with the knob already at 15, the check against 7
    // would pass even if the wheel did nothing.
    knob.mouseWheelMove (wheelEvent(), wheel);
    EXPECT_NE (knob.getValue(), 7.0);
    knob.mouseDoubleClick (gesture (knob, centre, centre, 2));
    EXPECT_EQ (knob.getValue(), 15.0);
}

TEST_F (GlbSizeKnobTest, WithoutAnEditorAPressOpensNothingAndTurnsNothing)
{
    // Has no parent, so there is no editor to find. The flag must still hold the value at 4.
    GlbSizeKnob loose;
    loose.setBounds (0, 0, 72, 32);
    loose.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    loose.setRange (0.0, 15.0, 1.0);
    loose.setValue (4.0);
    loose.needConfirm = true;

    const juce::Point<float> down { 36.0f, 16.0f };
    loose.mouseDown (gesture (loose, down, down));
    loose.mouseDrag (gesture (loose, down, down.translated (0.0f, -60.0f)));
    EXPECT_EQ (loose.getValue(), 4.0);
}

TEST_F (GlbSizeKnobTest, YesAndNoPostTheirCommandsToTheOwner)
{
    struct Case
    {
        bool yes;
        int command;
        // No leaves the flag set, so the next press asks again; Yes clears it, so the knob turns
        // freely.
        bool needConfirmAfter;
    };

    for (const auto& c : { Case { false, 1007, true }, Case { true, 1006, false } })
    {
        knob.needConfirm = true;
        pressAndDragUp();
        ASSERT_NE (editor.popUpSlot, nullptr);
        // A command left from the pass before would end the wait below too early.
        editor.commands.clear();

        auto& button = c.yes ? editor.popUpSlot->yesButton : editor.popUpSlot->noButton;
        button.onClick();
        EXPECT_NE (editor.popUpSlot, nullptr);  // posted: the pop-up lives until the editor handles it

        ASSERT_TRUE (pumpUntil ([this] { return ! editor.commands.empty(); }));
        EXPECT_EQ (editor.commands, std::vector<int> { c.command });
        EXPECT_EQ (editor.popUpSlot, nullptr);
        EXPECT_EQ (knob.needConfirm, c.needConfirmAfter);
        EXPECT_EQ (knob.getValue(), 7.0);
    }
}

TEST_F (GlbSizeKnobTest, PopUpLaysOutItsTextAndButtons)
{
    GlbSizePopPanel panel (editor);
    panel.setSize (GlbSizePopPanel::width, GlbSizePopPanel::height);

    // Margins of 24 leave 241 of the 289 width: 61 for No, a gap of 4 and 176 for Yes. The buttons
    // end at 125, which is 24 above the bottom.
    EXPECT_EQ (panel.noButton.getBounds(), juce::Rectangle<int> (24, 101, 61, 24));
    EXPECT_EQ (panel.yesButton.getBounds(), juce::Rectangle<int> (89, 101, 176, 24));
    EXPECT_EQ (panel.noButton.getButtonText(), juce::String ("No"));
    EXPECT_EQ (panel.yesButton.getButtonText(), juce::String ("Yes"));

    // Three lines from y 24: 15 high, a gap of 8, 15 and 15.
    const auto text = panel.textOutline.getPath().getBounds();
    EXPECT_TRUE (juce::Rectangle<float> (24.0f, 24.0f, 241.0f, 53.0f).contains (text)) << text.toString();
    EXPECT_LT (text.getX(), 26.0f);
    // The third line starts at 24 + 15 + 8 + 15 = 62, so a bottom edge past 64 shows that it is
    // there.
    EXPECT_GT (text.getBottom(), 64.0f);

    const auto image = gui_test::render (panel);
    gui_test::ImageOnFailure keep (image, "lane-length-pop-up");
    // A point between the text, which ends by y 77, and the buttons, which start at 101: plain
    // background.
    EXPECT_TRUE (gui_test::nearColour (gui_test::pixel (image, 144, 90), juce::Colour (0xff40434a), 2));
    EXPECT_EQ (gui_test::pixel (image, 0, 0).getAlpha() < 0xff, true);
    EXPECT_GT (gui_test::countPixels (image, { 24, 24, 241, 15 }, gui_test::differsFrom (juce::Colour (0xff40434a), 40)), 30);

    // Too small for its margins: nothing laid out, nothing reported.
    panel.setSize (40, 40);
    // Two margins of 24 do not fit into 40. The buttons had bounds from the full size, so empty
    // ones show that the layout cleared them.
    EXPECT_TRUE (panel.noButton.getBounds().isEmpty());
    EXPECT_TRUE (panel.yesButton.getBounds().isEmpty());
}
