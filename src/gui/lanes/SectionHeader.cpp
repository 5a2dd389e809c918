#include "gui/lanes/SectionHeader.h"
#include "gui/skins/ZyCLAF_VeskSeq.h"

SectionHeader::SectionHeader (const Style& s, const std::array<juce::String, 3>& texts)
    : style (s)
{
    addAndMakeVisible (background);
    background.setFill (juce::Colour (0xff27282c));

    for (auto& b : laneButtons)
    {
        addAndMakeVisible (b);
        b.setLookAndFeel (secTopSkin);
        b.setClickingTogglesState (true);
        b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (style.onColour));
        b.setColour (juce::TextButton::buttonColourId, juce::Colour (style.offColour));
        b.setTooltip (tooltip);
        b.onColour = juce::Colour (style.onColour);
        b.onBright = style.onBright;
        b.offColour = juce::Colour (style.offColour);
        b.offBright = style.offBright;
    }

    for (size_t i = 0; i < laneButtons.size(); ++i)
        laneButtons[i].setButtonText (texts[i]);
}

SectionHeader::~SectionHeader() = default;

void SectionHeader::resized()
{
    const auto a = juce::jmax (0, getWidth() - 32);
    const auto h = juce::jmax (0, getHeight() - 4);

    auto used = 0;
    for (size_t i = 0; i < laneButtons.size(); ++i)
    {
        const auto w = juce::jmin (style.maxWidth[i], a - used);
        laneButtons[i].setBounds (style.x[i], 2, w, h);
        used += w;
    }

    juce::Path path;
    path.addRoundedRectangle (8.0f, 0.0f, (float) juce::jmax (0, getWidth() - 16), (float) juce::jmax (0, getHeight()),
                              2.0f, 2.0f, true, true, roundBottomCorners, roundBottomCorners);
    background.setPath (path);
}
