#pragma once

#include "gui/base/AniControls.h"
#include "gui/base/VeskSeq_ColorTheme.h"
#include "gui/base/ZyCLAF_Menus.h"
#include "gui/skins/ZyCLAF_VeskSeq.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

// The global sequence controls, the left block (454 x 153) of the bottom area: the value
// boxes of clock division, swing, gate length, octave and transposition, known by their
// component names "clock", "swing", "length", "octave" and "transpose", and the menus of
// the advance mode and of the scale order, on six captioned boxes. The value boxes and the
// advance mode are host parameters, the scale order the model tree's "Z_b".
//
// Choosing "Midi Trig" greys out the main view's gate lane (the main view also follows
// "A_g" itself, so the greying holds while this panel is folded away).
class SeqCtrlPanel : public juce::Component
{
public:
    explicit SeqCtrlPanel (juce::ValueTree tree);
    ~SeqCtrlPanel() override;

    // Binds the controls; the bottom area calls it once, right after construction.
    void setAttachment (juce::AudioProcessorValueTreeState& state);

    // The advance-mode menu's tooltip for its selection; nothing selected keeps it.
    void updateAdvTooltip();

    void resized() override;

    // The value text of each box, as the slider reports it (clock 7 "1/16", swing 0.25
    // "+25", length 0.5 "50", octave 4 "+2", transpose 0 "-12").
    static juce::String clockText (double value);
    static juce::String swingText (double value);
    static juce::String lengthText (double value);
    static juce::String octaveText (double value);
    static juce::String transposeText (double value);

    static constexpr int advModeSyncDelayMs = 500;

    static constexpr const char* advModeStartTooltip = "Advance Modes: Please refer to the manual.";
    static constexpr const char* advModeTooltips[] = {
        "Clock Advance Mode. Steps advance based on the selected clock division.",
        "Gate Advance Mode. Steps advance by one with each active gate in the Gate Lane.",
        "Midi Trig. Disables Gate Lane, advancing steps with incoming MIDI notes below C0 or above B0.",
    };

    juce::SharedResourcePointer<VeskSeq_ColorTheme> colorTheme;
    juce::SharedResourcePointer<ZyCLAF_CtrlBox> ctrlBoxLaf;
    ZyCLAF_MenuBox menuBoxLaf;
    juce::DrawablePath boxPath;
    juce::DrawablePath captionPath;
    juce::Colour knobColour;
    AniSlider lengthBox;
    AniSlider swingBox;
    AniSlider octaveBox;
    AniSlider transposeBox;
    AniSlider clockBox;
    AniCombo scaleOrderCombo;
    AniCombo advModeCombo;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, 5> sliderAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> advModeAttachment;
    juce::ValueTree mainTree;

private:
    // Gate lane and tooltip follow the advance mode.
    void advModeChanged();

    // The first synchronisation, half a second after construction. A member rather than
    // juce::Timer::callAfterDelay: it goes with the panel, so nothing is left behind.
    struct AdvModeSync : juce::Timer
    {
        explicit AdvModeSync (SeqCtrlPanel& p) : panel (p) {}
        void timerCallback() override;
        SeqCtrlPanel& panel;
    };

    AdvModeSync advModeSync { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SeqCtrlPanel)
};
