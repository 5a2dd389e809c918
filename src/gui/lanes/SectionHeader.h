#pragma once

#include "gui/base/AniControls.h"

#include <array>

class ZyCLAF_SecTopButton;

// What the section headers share: a dark rounded strip with three toggles, which bind
// nothing and change only their own look when clicked.
class SectionHeader : public juce::Component
{
public:
    struct Style
    {
        juce::uint32 onColour, offColour;
        float onBright, offBright;
        int x[3], maxWidth[3];
    };

    ~SectionHeader() override;

    void resized() override;

    juce::SharedResourcePointer<ZyCLAF_SecTopButton> secTopSkin;
    std::array<AniButton, 3> laneButtons;
    juce::DrawablePath background;
    bool roundBottomCorners = false;

    static constexpr const char* tooltip = "Show/Hide the corresponding parameter lane.";

protected:
    SectionHeader (const Style& style, const std::array<juce::String, 3>& texts);

private:
    const Style& style;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionHeader)
};
