// The flat knob: an open ring, the value arc over it, a bar pointer and the value text.

#include "gui/skins/ZyCLAF_VeskSeq.h"
#include "gui/base/ZySkinProperty.h"

namespace
{
    // The ring always spans these, gap at the bottom, whatever the slider's rotary range.
    constexpr float ringStart = 1.2f * juce::MathConstants<float>::pi;
    constexpr float ringEnd = 2.8f * juce::MathConstants<float>::pi;

    void strokeArc (juce::Graphics& g, float cx, float cy, float radius, float from, float to, float lineWidth)
    {
        juce::Path arc;
        arc.addCentredArc (cx, cy, radius, radius, 0.0f, from, to, true);
        g.strokePath (arc, juce::PathStrokeType (lineWidth));
    }
}

void ZyCLAF_FlatKnob::drawRotarySlider (juce::Graphics& g, int, int, int, int, float sliderPos,
                                        float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto w = (float) slider.getWidth(), h = (float) slider.getHeight();

    // The knob in the left square, the text in the lower half of what is left.
    const auto margin = 0.02f * h;
    const auto side = juce::jmin (w, h);
    const auto radius = juce::jmax (0.0f, (h - 2.0f * margin) / 2.0f);
    const auto cx = margin + juce::jmax (0.0f, side - 2.0f * margin) / 2.0f;
    const auto cy = margin + radius;
    const auto ringRadius = 0.95f * radius;
    const auto lineWidth = juce::jmax (1.0f, 0.17f * radius);
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    strokeArc (g, cx, cy, ringRadius, ringStart, ringEnd, lineWidth);

    if (! slider.isEnabled())
        return;

    const auto value = slider.getValue();
    if (value != 0.0)
    {
        g.setColour (slider.findColour (juce::Slider::trackColourId).brighter (0.1f));
        strokeArc (g, cx, cy, ringRadius, ringStart, angle, lineWidth);
    }

    juce::Path pointer;
    pointer.addRectangle (-0.1f * radius, -radius, 0.2f * radius, 0.9f * radius);
    pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (cx, cy));
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillPath (pointer);

    ZyCLAF_Base::drawText (g, slider.getTextFromValue (value), ZySkinProperty::text (slider, "fontface", "Regular"),
              { side, h / 2.0f, w - side, h / 2.0f }, (float) ZySkinProperty::number (slider, "fontsize", 0.5),
              slider.findColour (juce::Slider::textBoxTextColourId), juce::Justification::centred);
}
