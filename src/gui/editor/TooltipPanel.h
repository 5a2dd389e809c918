#pragma once

#include "gui/base/AniControls.h"
#include "gui/base/ZyCLAF_Labels.h"
#include "gui/skins/ZyCLAF_VeskSeq.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The line of the status bar that shows the tooltip of the control under the mouse: it
// polls the main pointer (DesktopServices::getMainPointer) every 123 ms instead of opening
// tooltip windows, so the tip follows the pointer at once, also during a drag.
class TooltipComponent : public juce::Label,
                         public juce::Timer
{
public:
    TooltipComponent();
    ~TooltipComponent() override;

    void timerCallback() override;

    // The tip for a component: empty for none, for one that is no tooltip client and for
    // one that a modal component blocks; otherwise its own tooltip.
    virtual juce::String getTipFor (juce::Component* component);

    static constexpr int pollMs = 123;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipComponent)
};

// The status bar along the bottom of the main view: the tooltip line and the
// "Global Settings" toggle that folds and unfolds the bottom area. Its toggle state is the
// model-tree property "A_z" (1 folded, 0 open).
class TooltipPanel : public juce::Component
{
public:
    explicit TooltipPanel (juce::ValueTree modelTree);
    ~TooltipPanel() override;

    void resized() override;

    static constexpr juce::uint32 foldColour = 0xffbbbbbb;
    static constexpr juce::uint32 foldTextColour = 0xb2ffffff;
    static constexpr juce::uint32 tipTextColour = 0x99ffffff;

    juce::SharedResourcePointer<ZyCLAF_TooltipLabel> tipSkin;
    juce::SharedResourcePointer<ZyCLAF_GlobalSettingButton> foldSkin;
    AniButton foldButton;
    TooltipComponent tipComp;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipPanel)
};
