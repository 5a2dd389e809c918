// Step bars: one step of a slider lane.

#include "gui/skins/ZyCLAF_VeskSeq.h"

void ZyCLAF_MSlider::drawLinearSlider (juce::Graphics&, int, int, int, int, float, float, float,
                                   juce::Slider::SliderStyle, juce::Slider&)
{
}

void ZyCLAF_MSliderTp::drawLinearSlider (juce::Graphics&, int, int, int, int, float, float, float,
                                   juce::Slider::SliderStyle, juce::Slider&)
{
}

void ZyCLAF_MSliderPrb::drawLinearSlider (juce::Graphics&, int, int, int, int, float, float, float,
                                   juce::Slider::SliderStyle, juce::Slider&)
{
}

void ZyCLAF_MSliderRcht::drawLinearSlider (juce::Graphics&, int, int, int, int, float, float, float,
                                   juce::Slider::SliderStyle, juce::Slider&)
{
}

void ZyCLAF_MSliderOct::drawLinearSlider (juce::Graphics&, int, int, int, int, float, float, float,
                                   juce::Slider::SliderStyle, juce::Slider&)
{
}
