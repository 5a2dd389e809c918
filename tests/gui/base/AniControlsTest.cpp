/*
 * Checks how buttons, combo boxes and sliders fade their colours as the mouse comes and goes. A
 * simulated enter or leave starts the control's own timer, the message loop is pumped until that
 * timer stops, and a probe derived from the control notes the state after each tick that left the
 * timer running. The tests then compare the recorded steps, the final colours and the timer state.
 * Recordings pile up in the probe, so a test that looks at a second fade clears them first.
 */
#include "gui/GuiTestSupport.h"
#include "gui/base/AniControls.h"

// The fade's timing runs on the real message loop; the probes record what every tick
// published.
namespace
{
    using gui_test::enter;
    using gui_test::leave;
    using gui_test::pumpUntil;

    // Control's own callback runs first, so what is recorded is the state after the step. The tick
    // that stops the timer is counted but not recorded, which is why a full fade gives 11 ticks
    // and 10 entries.
    template <typename Control>
    struct TickProbe : Control
    {
        int colourId = 0;
        int ticks = 0;
        std::vector<double> fades;
        std::vector<juce::Colour> colours;

        explicit TickProbe (int id) : colourId (id) {}

        void timerCallback() override
        {
            Control::timerCallback();
            ++ticks;
            if (this->isTimerRunning())
            {
                // A control that publishes no "fade" records -1.0, a value outside the fade's
                // range, so both lists still grow together.
                fades.push_back (static_cast<double> (this->getProperties().getWithDefault ("fade", -1.0)));
                colours.push_back (this->findColour (colourId));
            }
        }

        // The condition also holds if no timer was started, so the tests look at the recorded
        // steps as well.
        bool runFade()  { return pumpUntil ([this] { return ! this->isTimerRunning(); }); }
    };

    struct ButtonProbe : TickProbe<AniButton>
    {
        ButtonProbe() : TickProbe (juce::TextButton::buttonColourId)
        {
            // The stored colours and the button's current colours start out equal, so comparing
            // findColour with onColour and offColour tells whether the button is back at rest.
            onColour = juce::Colour (0xff404040);
            offColour = juce::Colour (0xff808080);
            onBright = 0.2f;
            offBright = 0.07f;
            setColour (buttonOnColourId, onColour);
            setColour (buttonColourId, offColour);
        }
    };

    double fadeOf (const juce::Component& c)
    {
        return static_cast<double> (c.getProperties().getWithDefault ("fade", -1.0));
    }

    // The float nearest 0.9999999, and what is left of it.
    constexpr double fullFade = 0.9999998807907104;
    // Full and empty add up to exactly 1, as this is 2^-23. Both are exact floats, so the tests
    // compare them with EXPECT_EQ, while the steps in between carry rounding and get a tolerance.
    constexpr double emptyFade = 1.1920928955078125e-07;
}

TEST (AniControls, FadeInPublishesTenStepsAt22MsAndTheEleventhTickStops)
{
    ButtonProbe button;
    EXPECT_EQ (fadeOf (button), 0.0);

    enter (button);
    EXPECT_EQ (button.getTimerInterval(), 22);  // 1000 / 45, integer division
    ASSERT_TRUE (button.runFade());

    ASSERT_EQ (button.fades.size(), 10u);
    // Nine even steps of 0.1; the tenth is checked apart because it ends just below 1.0.
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR (button.fades[(size_t) i], 0.1 * (i + 1), 1e-6) << "tick " << i + 1;
    EXPECT_EQ (button.fades[9], fullFade);
    EXPECT_EQ (button.ticks, 11);
    EXPECT_EQ (fadeOf (button), fullFade);

    // 0x40 and 0x80 brightened by almost 0.2 and 0.07: 255 - (255 - c) / (1 + a), truncated.
    EXPECT_EQ (button.findColour (juce::TextButton::buttonOnColourId).getARGB(), 0xff5f5f5fu);
    // For 0x80 that is 255 - 127 / 1.07 = 136.3, so 0x88; for 0x40 it is 255 - 191 / 1.2 = 95.8,
    // so 0x5f.
    EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId).getARGB(), 0xff888888u);
}

TEST (AniControls, FadeOutEndsAtTheStoredColoursAndReturnsTheButtonToNormal)
{
    ButtonProbe button;
    enter (button);
    ASSERT_TRUE (button.runFade());
    button.setState (juce::Button::buttonOver);  // as a click leaves it
    // Drops the ten fade-in steps, so the counts below cover the fade-out alone.
    button.fades.clear();

    leave (button);
    ASSERT_TRUE (button.runFade());

    ASSERT_EQ (button.fades.size(), 10u);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR (button.fades[(size_t) i], 0.9 - 0.1 * i, 1e-6);
    EXPECT_EQ (button.fades[9], emptyFade);
    EXPECT_EQ (button.findColour (juce::TextButton::buttonOnColourId), button.onColour);
    EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId), button.offColour);
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
}

TEST (AniControls, LeavingHalfwayRestartsTheFadeOutFromItsBeginning)
{
    ButtonProbe button;
    enter (button);
    ASSERT_TRUE (pumpUntil ([&] { return button.fades.size() >= 4; }));

    leave (button);
    button.fades.clear();
    ASSERT_TRUE (button.runFade());

    ASSERT_EQ (button.fades.size(), 10u);
    // Four steps in, the fade stands near 0.4. Going on from there would publish 0.3 first and
    // take fewer steps; instead the first value is 0.9 and all ten steps follow.
    EXPECT_NEAR (button.fades.front(), 0.9, 1e-6);
    EXPECT_EQ (button.fades.back(), emptyFade);
}

TEST (AniControls, DisabledControlsAndControlsInDisabledParentsStartNoFade)
{
    AniButton button;
    AniCombo combo;
    AniSlider slider;
    juce::Component* controls[] = { &button, &combo, &slider };

    for (auto* control : controls)
    {
        control->setEnabled (false);
        enter (*control);
        // The array holds Component pointers, so the timer base is reached by a cross-cast.
        EXPECT_FALSE (dynamic_cast<juce::Timer*> (control)->isTimerRunning());
        control->setEnabled (true);

        // Here the control itself is enabled and only its parent is not. JUCE's isEnabled() takes
        // the parents into account, a flag kept by the control alone would not.
        juce::Component panel;
        panel.addAndMakeVisible (control);
        panel.setEnabled (false);
        leave (*control);
        EXPECT_FALSE (dynamic_cast<juce::Timer*> (control)->isTimerRunning());
        panel.removeChildComponent (control);
    }

    // An absent property would read -1.0, so 0.0 also shows that the property is there without a
    // fade. The combo box publishes none, so the lack of a colour set on it serves as its check.
    EXPECT_EQ (fadeOf (button), 0.0);
    EXPECT_EQ (fadeOf (slider), 0.0);
    EXPECT_FALSE (combo.isColourSpecified (juce::ComboBox::backgroundColourId));
    EXPECT_FALSE (slider.isColourSpecified (juce::Slider::backgroundColourId));
}

TEST (AniControls, DisablingAButtonMidFadeRestoresItsColoursAtOnce)
{
    ButtonProbe button;
    enter (button);
    ASSERT_TRUE (pumpUntil ([&] { return button.fades.size() >= 3; }));
    // Without a visible change first, the checks on restored colours would prove nothing. After
    // three steps 0x80 has become 255 - 127 / 1.021 = 130.6, so 0x82.
    ASSERT_NE (button.findColour (juce::TextButton::buttonColourId), button.offColour);

    button.setEnabled (false);

    // The message loop is not pumped after setEnabled, so everything below has happened inside
    // that call.
    EXPECT_FALSE (button.isTimerRunning());
    EXPECT_EQ (fadeOf (button), 0.0);
    EXPECT_EQ (button.fadeVal, 0.0f);
    EXPECT_EQ (button.fadeDir, 0);
    EXPECT_EQ (button.findColour (juce::TextButton::buttonOnColourId), button.onColour);
    EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId), button.offColour);
}

// The skins draw a disabled button apart from an enabled one, and an enablement change
// at rest writes colours the button already has: the change itself asks for a repaint, or
// the old look stays until the pointer passes over the button.
TEST (AniControls, AChangeOfEnablementRepaintsTheButton)
{
    // JUCE passes a component's repaint requests to its cached image, which makes the image a
    // place to count them. Returning true lets the request go on to the parents as usual.
    struct RepaintCounter : juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override                            { ++repaints; return true; }
        bool invalidate (const juce::Rectangle<int>&) override   { ++repaints; return true; }
        void releaseResources() override {}

        int repaints = 0;
    };

    ButtonProbe button;
    // JUCE drops repaint requests of a component that is hidden or has no area, so the counter
    // needs both the size and the visibility.
    button.setSize (32, 32);
    button.setVisible (true);
    auto* counter = new RepaintCounter();
    button.setCachedComponentImage (counter);  // the button owns it

    // Starts with false because the button begins enabled, and setting the state it already has
    // would be no change.
    for (auto enabled : { false, true, false })
    {
        counter->repaints = 0;
        button.setEnabled (enabled);
        EXPECT_GT (counter->repaints, 0) << "enabled " << enabled;
    }
}

TEST (AniControls, ComboAndSliderBrightenTheirBaseColourOnly)
{
    TickProbe<AniCombo> combo (juce::ComboBox::backgroundColourId);
    TickProbe<AniSlider> slider (juce::Slider::backgroundColourId);
    combo.baseColour = slider.baseColour = juce::Colour (0xff203040);
    combo.bright = 0.2f;
    slider.bright = 0.0f;  // a zero factor still publishes "fade"

    enter (combo);
    enter (slider);
    // Both timers run on the same message loop, so the slider's fade advances while this waits for
    // the combo box.
    ASSERT_TRUE (combo.runFade());
    ASSERT_TRUE (slider.runFade());

    // 0x20, 0x30, 0x40 brightened by almost 0.2: 69.2, 82.5 and 95.8, truncated.
    EXPECT_EQ (combo.colours.back().getARGB(), 0xff45525fu);
    EXPECT_FALSE (combo.getProperties().contains ("fade"));

    EXPECT_EQ (slider.fades.back(), fullFade);
    for (const auto& c : slider.colours)
        EXPECT_EQ (c, slider.baseColour);
}
