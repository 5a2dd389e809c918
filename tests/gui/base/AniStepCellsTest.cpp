/*
 * Checks the looks of step cells, a button and a slider, as they flash when triggered, decay back
 * to rest and respond to the mouse. setTrigState lights or releases a cell, simulated enter and
 * leave events move the hover state, and the outcome is read from the published properties and the
 * slider's thumb colour. Where one exact step matters, a test calls timerCallback itself;
 * elsewhere it pumps the message loop until the timer stops.
 */
#include "gui/GuiTestSupport.h"
#include "gui/base/AniStepCells.h"

namespace
{
    using gui_test::enter;
    using gui_test::leave;
    using gui_test::pumpUntil;

    // The cell publishes its background as an ARGB hex string, so looks are compared as text.
    juce::String bgc (const juce::Component& c)  { return c.getProperties()["bgc"].toString(); }
    double fade (const juce::Component& c)       { return static_cast<double> (c.getProperties().getWithDefault ("fade", -1.0)); }

    struct Slider : AniStepSlider
    {
        Slider()
        {
            barColour = juce::Colour (0xffedaf91);
            // The cast picks the overload that takes alpha as 0 to 255; a plain 0x80 would fit the
            // float overload equally well and not compile.
            setColour (thumbColourId, barColour.withAlpha (static_cast<juce::uint8> (0x80)));
        }

        juce::uint8 thumbAlpha() const  { return findColour (thumbColourId).getAlpha(); }
    };

    template <typename Cell>
    bool waitForFadeEnd (Cell& cell)
    {
        return pumpUntil ([&] { return ! cell.isTimerRunning(); });
    }
}

// 0xff27282c brightened: 255 - (255 - c) / (1 + a), truncated. 0.133 gives 64.4, 65.2 and
// 68.8 (ff404144); 0.048 gives 48.9, 49.9 and 53.7 (ff303135); 0.9 x 0.048 gives 47.9, 48.9
// and 52.7 (ff2f3034). The thumb alpha 0.5 + 0.2 v is 255 x 0.7 = 178.5 (rounded to the even
// 178, 0xb2) after a hover, 173.4 (0xad) on the first decay tick and 127.5 (128, 0x80) at rest.
TEST (AniStepCells, FlashDecayAndRestLooksOfBothCells)
{
    AniStepButton button;
    Slider slider;

    EXPECT_EQ (bgc (button), "ff27282c");
    EXPECT_EQ (bgc (slider), "ff27282c");
    EXPECT_EQ (fade (button), 0.0);
    EXPECT_FALSE (slider.getProperties().contains ("fade"));

    button.setTrigState (true);
    slider.setTrigState (true);
    for (auto* c : { static_cast<juce::Component*> (&button), static_cast<juce::Component*> (&slider) })
    {
        EXPECT_EQ (bgc (*c), "ff404144");
        EXPECT_EQ (fade (*c), 1.0);
    }
    EXPECT_EQ (slider.thumbAlpha(), 0xff);

    button.setTrigState (false);
    slider.setTrigState (false);
    EXPECT_EQ (bgc (button), "ff404144");  // the decay starts on the next tick
    EXPECT_TRUE (slider.isTimerRunning());

    // Called by hand, each cell takes exactly one decay step, however much time has passed. The
    // brightness drops at once from the flash's 0.133 to 0.9 of the hover's 0.048 instead of
    // easing down from 0.133.
    slider.timerCallback();
    button.timerCallback();
    for (auto* c : { static_cast<juce::Component*> (&button), static_cast<juce::Component*> (&slider) })
    {
        EXPECT_EQ (bgc (*c), "ff2f3034");
        EXPECT_NEAR (fade (*c), 0.9, 1e-6);
    }
    EXPECT_EQ (slider.thumbAlpha(), 0xad);

    ASSERT_TRUE (waitForFadeEnd (button));
    ASSERT_TRUE (waitForFadeEnd (slider));
    EXPECT_EQ (bgc (button), "ff27282c");
    EXPECT_EQ (bgc (slider), "ff27282c");
    EXPECT_EQ (fade (slider), 1.1920928955078125e-07);
    EXPECT_EQ (slider.thumbAlpha(), 0x80);
}

TEST (AniStepCells, FlashUnderTheMouseHoldsTheHoverLookUntilTheMouseLeaves)
{
    Slider slider;
    enter (slider);
    ASSERT_TRUE (waitForFadeEnd (slider));
    EXPECT_EQ (slider.thumbAlpha(), 0xb2);

    slider.setTrigState (true);
    leave (slider);  // only tracked while lit
    enter (slider);
    // Neither event started a timer on the lit cell, yet the cell knows that the mouse is back,
    // and that decides what the release below does.
    EXPECT_FALSE (slider.isTimerRunning());
    EXPECT_EQ (bgc (slider), "ff404144");

    slider.setTrigState (false);
    EXPECT_FALSE (slider.isTimerRunning());
    // Released under the mouse, the cell goes straight to the full hover look and waits there;
    // leaving is what starts the decay.
    EXPECT_EQ (bgc (slider), "ff303135");
    EXPECT_EQ (fade (slider), 1.0);
    EXPECT_EQ (slider.thumbAlpha(), AniStepSlider::heldThumbAlpha);

    leave (slider);
    EXPECT_TRUE (slider.isTimerRunning());
    slider.timerCallback();
    EXPECT_EQ (bgc (slider), "ff2f3034");
}

TEST (AniStepCells, LitCellIgnoresHoverAndDecaysWhenTheMouseIsAway)
{
    AniStepButton button;
    button.setTrigState (true);
    enter (button);
    EXPECT_TRUE (button.isOver);
    EXPECT_FALSE (button.isTimerRunning());
    leave (button);
    EXPECT_FALSE (button.isOver);
    EXPECT_FALSE (button.isTimerRunning());
    EXPECT_EQ (bgc (button), "ff404144");

    button.setTrigState (false);
    // With the mouse away nothing holds the look, so the release itself starts the decay; fadeDir
    // is 1 on this way down.
    EXPECT_TRUE (button.isTimerRunning());
    EXPECT_EQ (button.fadeDir, 1);
}

// On black, almost 0.045 gives 10.98 (0x0a) and almost 0.048 gives 11.68 (0x0b).
TEST (AniStepCells, HoverBrightensBy0045UntilTheFirstFlashThenBy0048)
{
    AniStepButton button;
    // On the usual 0xff27282c both factors truncate to ff303135 (red gives 48.3 and 48.9), so they
    // could not be told apart. Black shows the difference.
    button.stepColour = juce::Colours::black;

    enter (button);
    ASSERT_TRUE (waitForFadeEnd (button));
    EXPECT_EQ (bgc (button), "ff0a0a0a");

    leave (button);
    ASSERT_TRUE (waitForFadeEnd (button));
    // Flashed with the mouse away, so that the decay runs to its end and the next hover starts
    // from rest.
    button.setTrigState (true);
    button.setTrigState (false);
    ASSERT_TRUE (waitForFadeEnd (button));

    enter (button);
    ASSERT_TRUE (waitForFadeEnd (button));
    EXPECT_EQ (bgc (button), "ff0b0b0b");
}

TEST (AniStepCells, CellLeftWhileDisabledStaysOverAndStartsNoFadeOnReentry)
{
    AniStepButton button;
    Slider slider;
    juce::Component panel;
    panel.addAndMakeVisible (button);
    panel.addAndMakeVisible (slider);

    enter (button);
    enter (slider);
    // The hover fades must end here, or a timer still running from them would spoil the checks
    // after the re-entry.
    ASSERT_TRUE (waitForFadeEnd (button));
    ASSERT_TRUE (waitForFadeEnd (slider));

    panel.setEnabled (false);
    leave (button);
    leave (slider);
    panel.setEnabled (true);
    // The leave events were ignored while the panel was disabled, and enabling it again does not
    // make up for them.
    EXPECT_TRUE (button.isOver);
    EXPECT_TRUE (slider.isOver);

    enter (button);
    enter (slider);
    // For a cell that still counts as hovered the new enter is no change, so no fade begins.
    EXPECT_FALSE (button.isTimerRunning());
    EXPECT_FALSE (slider.isTimerRunning());
}
