#pragma once

#include "gui/base/AniControls.h"
#include "gui/base/DdMidiFileItem.h"
#include "gui/base/VeskSeq_ColorTheme.h"
#include "gui/scale_pattern/DeferredCall.h"
#include "gui/scale_pattern/NoteDispHandler.h"
#include "gui/scale_pattern/PatternButton.h"
#include "gui/skins/ZyCLAF_VeskSeq.h"

class GlobalData;
class ZyParamAttacher;

// The pattern block of the bottom area: the 12 pattern slots as a grid, or, while
// pattern selection by MIDI notes is on ("Y_b"), as the keys of the octave whose notes
// select them; the MIDI-key toggle that switches both; and the MIDI export: "Bar Size"
// (2 to the power "Y_c" bars), the generate button that renders them and the drag item
// that hands the rendered file to the host. The creator binds the MIDI-key toggle to
// "Y_b" and the bar size to "Y_c" right after construction.
class PatternPanel : public juce::Component,
                     public juce::MultiTimer
{
public:
    PatternPanel (juce::ValueTree tree, GlobalData& data, ZyParamAttacher& binder);
    ~PatternPanel() override;

    void resized() override;
    void timerCallback (int timerId) override;

    // Shows the grid while the MIDI-key toggle is off and the keyboard while it is on.
    void midiKeyBtnClicked();

    // The generate button: renders 2 to the power of the bar size bars through the
    // editor's processor and re-enables the drag item once the render is ready.
    void exportClicked();

    // The MIDI-key toggle's text: the names of the notes that select patterns 1 and 12.
    juce::String midiKeyText() const;

    static int barsForValue (double barSizeValue) noexcept;

    static constexpr int exportPollTimer = 0;
    static constexpr int exportReadyTimer = 3;
    static constexpr int exportPollMs = 300;
    static constexpr int exportReadyMs = 100;
    static constexpr int textRefreshMs = 500;
    static constexpr int firstPatternNote = 24;
    static constexpr int lastPatternNote = 35;

    juce::SharedResourcePointer<VeskSeq_ColorTheme> theme;
    juce::SharedResourcePointer<ZyCLAF_MidiKeyButton> midiKeySkin;
    juce::SharedResourcePointer<NoteDispHandler> noteNames;
    juce::SharedResourcePointer<ZyCLAF_Barbox> barBoxSkin;
    juce::SharedResourcePointer<ZyCLAF_GenButton> generateSkin;
    juce::SharedResourcePointer<ZyCLAF_ClkGateButton> clkGateSkin;
    ZyParamAttacher& attacher;
    juce::DrawablePath frame;
    juce::DrawablePath title;
    PatternKeyPanel keyView;
    PatternButton gridRow;
    PatternButton2 keyRow;
    AniButton midiKeyButton;
    AniButton scaleLockButton;
    AniButton generateButton;
    AniSlider barSizeBox;
    DdMidiFileItem dragItem;
    juce::ValueTree modelTree;
    juce::ValueTree scaleTree;
    GlobalData& globalData;

private:
    void styleButton (AniButton&);

    DeferredCall textRefresh;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatternPanel)
};
