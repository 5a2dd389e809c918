#pragma once

#include "gui/base/AniControls.h"
#include "gui/skins/ZyCLAF_VeskSeq.h"

// The knob that sets one length for all five lanes. While needConfirm is raised (the
// main view raises it while the lanes' lengths differ), a press, a double-click or the
// wheel does not change it: a press opens the confirmation pop-up GlbSizePopPanel in the
// editor's pop-up slot, at the editor's top right, unscaled and on top.
class GlbSizeKnob : public AniSlider
{
public:
    GlbSizeKnob();
    ~GlbSizeKnob() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    // Where the pop-up opens in an editor of this size.
    static juce::Rectangle<int> popUpBounds (int editorWidth, int editorHeight);

    static constexpr int popUpRightInset = 313;
    static constexpr float popUpTopFraction = 0.13f;

    // Written by the main view and by the editor (command 1006).
    bool needConfirm = false;

private:
    void openPopUp();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlbSizeKnob)
};

// The confirmation "CHANGE ALL LANES" with "No" and "Yes", a child of the editor that
// owns it in its pop-up slot. The buttons post yesCommandId or noCommandId to the owner,
// which then hides and deletes the pop-up.
class GlbSizePopPanel : public juce::Component
{
public:
    explicit GlbSizePopPanel (juce::Component& owner);
    ~GlbSizePopPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int yesCommandId = 1006;
    static constexpr int noCommandId = 1007;
    static constexpr int width = 289;
    static constexpr int height = 149;

    static constexpr juce::uint32 panelColour = 0xff40434a;
    static constexpr juce::uint32 textColour = 0xb2ffffff;
    static constexpr juce::uint32 yesColour = 0xff4d5159;

    juce::DrawablePath textOutline;
    juce::SharedResourcePointer<ZyCLAF_OkButton> buttonLookAndFeel;
    AniButton noButton;
    AniButton yesButton;
    juce::Component& owner;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlbSizePopPanel)
};
