#include "gui/skins/SkinnedButton.h"

namespace
{
    using namespace skin_test;

    struct FlatKnobSkin : gui_test::GuiTest {};

    constexpr juce::uint32 ring = 0xff303030, track = 0xff2060a0, pointer = 0xffe0e0e0, text = 0xffd0d0d0;

    // The track colour brighter by 0.1, each channel 255 - (255 - c) / 1.1 truncated:
    // 0x20 -> 52 (0x34), 0x60 -> 110 (0x6e), 0xa0 -> 168 (0xa8).
    constexpr juce::uint32 arc = 0xff346ea8;

    struct Knob : Skinned<ZyCLAF_FlatKnob, juce::Slider>
    {
        Knob (int w, int h, double minimum, double maximum, double value) : Skinned (w, h)
        {
            widget.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            widget.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
            widget.setRange (minimum, maximum);
            widget.setValue (value, juce::dontSendNotification);
            widget.textFromValueFunction = [] (double v) { return juce::String (juce::roundToInt (v * 100.0)) + "%"; };
            widget.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (ring));
            widget.setColour (juce::Slider::trackColourId, juce::Colour (track));
            widget.setColour (juce::Slider::thumbColourId, juce::Colour (pointer));
            widget.setColour (juce::Slider::textBoxTextColourId, juce::Colour (text));
        }
    };

    // 100 x 40: m = 0.8, R = 19.2, centre (20, 20); the ring of radius 18.24 is 3.26 wide,
    // so it covers radii 16.6 to 19.9. Probes sit at radius 17.5, mid-ring.
    const juce::Point<int> ringLeft { 2, 20 }, ringRight { 37, 20 }, ringBottom { 20, 37 };
    // Straight up from the centre, inside the pointer bar (x 18.1 to 21.9, y 0.8 to 18.1).
    const juce::Point<int> pointerUp { 19, 10 };
}

TEST_F (FlatKnobSkin, RingArcAndPointerFollowTheValue)
{
    // 0 to 1 over JUCE's default rotary range 1.2 pi to 2.8 pi: 0.5 points straight up, and
    // the arc runs from the lower left round to the top, over the left side only.
    Knob k (100, 40, 0.0, 1.0, 0.5);
    const auto image = k.image();
    ImageOnFailure keep (image, "half");

    EXPECT_EQ (pixel (image, ringLeft.x, ringLeft.y).getARGB(), arc);
    EXPECT_EQ (pixel (image, ringRight.x, ringRight.y).getARGB(), ring);
    EXPECT_EQ (pixel (image, pointerUp.x, pointerUp.y).getARGB(), pointer);
    EXPECT_EQ (pixel (image, 20, 20).getAlpha(), 0);            // the pointer starts 0.1 R out
    EXPECT_EQ (pixel (image, ringBottom.x, ringBottom.y).getAlpha(), 0);  // the gap
    EXPECT_EQ (pixel (image, 20, 30).getAlpha(), 0);
}

TEST_F (FlatKnobSkin, ValueOfExactlyZeroDrawsNoArcButStillThePointer)
{
    // -1 to 1: zero is the middle of the travel, straight up.
    Knob k (100, 40, -1.0, 1.0, 0.0);
    const auto image = k.image();
    ImageOnFailure keep (image, "zero");
    EXPECT_EQ (pixel (image, ringLeft.x, ringLeft.y).getARGB(), ring);
    EXPECT_EQ (pixel (image, pointerUp.x, pointerUp.y).getARGB(), pointer);
    EXPECT_TRUE (k.record().inColour (juce::Colour (arc)).empty());

    // A hair off zero has its arc.
    Knob near (100, 40, -1.0, 1.0, 0.001);
    EXPECT_EQ (pixel (near.image(), ringLeft.x, ringLeft.y).getARGB(), arc);
}

TEST_F (FlatKnobSkin, PointerTurnsWithTheSlidersOwnRotaryRange)
{
    // The value at its maximum over JUCE's default range points to 2.8 pi, the lower right:
    // the arc covers the ring's right side and the pointer lies along 0.8 pi from the top.
    Knob full (100, 40, 0.0, 1.0, 1.0);
    const auto image = full.image();
    ImageOnFailure keep (image, "full");
    EXPECT_EQ (pixel (image, ringRight.x, ringRight.y).getARGB(), arc);
    const auto tip = juce::Point<float> (20.0f, 20.0f).getPointOnCircumference (12.0f, 0.8f * juce::MathConstants<float>::pi);
    EXPECT_EQ (pixel (image, (int) tip.x, (int) tip.y).getARGB(), pointer);
    EXPECT_EQ (pixel (image, pointerUp.x, pointerUp.y).getAlpha(), 0);
}

TEST_F (FlatKnobSkin, ArcBelowTheRingStartRunsBackwardsThroughTheGap)
{
    // A rotary range of 0.2 pi to 1.8 pi: a quarter of it is 0.6 pi, before the ring's
    // start, so the arc runs back from 1.2 pi across the bottom.
    Knob k (100, 40, 0.0, 1.0, 0.25);
    k.widget.setRotaryParameters (0.2f * juce::MathConstants<float>::pi, 1.8f * juce::MathConstants<float>::pi, true);
    const auto image = k.image();
    ImageOnFailure keep (image, "backwards");
    EXPECT_EQ (pixel (image, ringBottom.x, ringBottom.y).getARGB(), arc);
    EXPECT_EQ (pixel (image, ringLeft.x, ringLeft.y).getARGB(), ring);
}

TEST_F (FlatKnobSkin, DisabledKnobShowsOnlyItsRing)
{
    Knob k (100, 40, 0.0, 1.0, 0.5);
    k.disabled();
    const auto image = k.image();
    ImageOnFailure keep (image, "disabled");
    EXPECT_EQ (pixel (image, ringLeft.x, ringLeft.y).getARGB(), ring);
    EXPECT_EQ (pixel (image, ringRight.x, ringRight.y).getARGB(), ring);
    EXPECT_EQ (pixel (image, pointerUp.x, pointerUp.y).getAlpha(), 0);

    const auto r = k.record();
    EXPECT_TRUE (r.glyphs().empty());
    ASSERT_EQ (paths (r).size(), 1u);
    EXPECT_EQ (argb (paths (r)[0]), ring);
}

TEST_F (FlatKnobSkin, ValueTextSitsInTheLowerHalfRightOfTheKnob)
{
    // The text area (40, 20, 60, 20); "fontsize" is a fraction of its height, 0.5 by default.
    const struct { juce::var face, size; const char* expectedFace; float points; } cases[] = {
        { {}, {}, "Regular", 10.0f },
        { "Light", 0.8, "Light", 16.0f },
        { "Bold", "abc", "Bold", 0.0f },
    };

    for (const auto& c : cases)
    {
        Knob k (100, 40, 0.0, 1.0, 0.25);
        k.set ("fontface", c.face);
        k.set ("fontsize", c.size);

        const auto r = k.record();
        expectTextIn (r, "25%", c.expectedFace, c.points, { 40.0f, 20.0f, 60.0f, 20.0f }, juce::Justification::centred,
                      ZyCLAF_Base::drawTextMinimumScale);
        if (! r.glyphs().empty())
        {
            EXPECT_EQ (argb (r.glyphs()[0]), text);
        }
    }
}

TEST_F (FlatKnobSkin, KnobHigherThanWideKeepsItsRadiusFromTheHeight)
{
    // 30 x 40: the centre (15, 20), R still 19.2, so the ring runs past both sides; the text
    // area has no width.
    Knob k (30, 40, 0.0, 1.0, 0.5);
    const auto image = k.image();
    ImageOnFailure keep (image, "tall");
    // (0, 9) lies 14.5 left and 10.5 up of the centre: radius 17.9, on the ring.
    EXPECT_EQ (pixel (image, 0, 9).getARGB(), juce::Colour (arc).getARGB());
    EXPECT_EQ (pixel (image, 15, 10).getARGB(), pointer);
    expectTextIn (k.record(), "50%", "Regular", 10.0f, { 30.0f, 20.0f, 0.0f, 20.0f }, juce::Justification::centred,
                  ZyCLAF_Base::drawTextMinimumScale);
}
