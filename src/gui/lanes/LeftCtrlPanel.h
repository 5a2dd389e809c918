#pragma once

#include "gui/base/AniControls.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class LeftCtrlPanel;
class ZyParamAttacher;
class ZyCLAF_NameLabel;
class ZyCLAF_Dirbox;
class ZyCLAF_CtrlBoxCc;
class ZyCLAF_DirSvgButton;

// The play-mode chooser: six buttons, one for each play direction. While open it is a
// child of the editor with the component ID "dirwndw", so it floats over every lane; at
// most one is open in the editor.
class DirSelWindow : public juce::Component
{
public:
    static constexpr int numModes = 6;

    explicit DirSelWindow (LeftCtrlPanel& strip);
    ~DirSelWindow() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Colours the six buttons in a lane colour.
    void colourButtons (juce::Colour colour);

    juce::SharedResourcePointer<VeskSeq_ColorTheme> theme;
    juce::SharedResourcePointer<ZyCLAF_DirSvgButton> buttonSkin;
    int prmIndex = 0;
    std::array<AniButton, numModes> dirButtons;
    LeftCtrlPanel& owner;

    static constexpr juce::uint32 fillColour = 0xff40434a;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DirSelWindow)
};

// The left end of a lane: its caption and the play-direction control, which opens the
// play-mode chooser; on the CC lane a box for the controller number replaces the caption.
class LeftCtrlPanel : public juce::Component
{
public:
    static constexpr const char* chooserId = "dirwndw";

    // The direction control: a press opens or closes the chooser instead of dragging.
    class PopupSlider : public AniSlider
    {
    public:
        explicit PopupSlider (LeftCtrlPanel& strip) : owner (strip) {}
        ~PopupSlider() override = default;

        void mouseDown (const juce::MouseEvent&) override;

        LeftCtrlPanel& owner;
    };

    LeftCtrlPanel();
    ~LeftCtrlPanel() override;

    void mouseEnter (const juce::MouseEvent&) override {}
    void resized() override;
    void parentSizeChanged() override;

    // The lane binding's share: the lane kind, its colour and the direction property.
    void setAttachment (juce::ValueTree& tree, const juce::Identifier& directionId, int laneKind,
                        juce::Colour colour);

    // Removes whatever chooser is open on the editor and hides this strip's own.
    void closeDirSelWindow();

    // Opens this strip's chooser on the editor, or closes it when it is the one open.
    void toggleDirSelWindow();

    // Makes this the CC lane's strip, with its controller-number box.
    void setCcFlag();

    // Binds the controller-number box to the host parameter letter + "_y" and passes
    // its value on to the CC section header and the lane, once now and on every change.
    void setAttachment2 (juce::AudioProcessorValueTreeState& params, juce::String letter);

    // The tooltips of the six play modes.
    static juce::String playModeTooltip (int mode);

    juce::SharedResourcePointer<VeskSeq_ColorTheme> theme;
    juce::SharedResourcePointer<ZyCLAF_NameLabel> nameSkin;
    juce::SharedResourcePointer<ZyCLAF_Dirbox> dirSkin;
    juce::SharedResourcePointer<ZyCLAF_CtrlBoxCc> ccSkin;
    ZyParamAttacher* binder = nullptr;
    bool ccFlag = false;
    int prmIndex = 0;
    int ccIndex = 0;
    juce::Colour laneColour { 0xffffffff };
    juce::Colour bgColour { 0xff27282c };
    juce::Label nameLabel;
    PopupSlider dirBox { *this };
    AniSlider ccBox;
    DirSelWindow dirSelWindow { *this };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> ccAttachment;

    // A chooser button's action: writes the mode through the binding, then closes.
    void chooseMode (int mode);

private:
    void forwardCcNumber();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LeftCtrlPanel)
};
