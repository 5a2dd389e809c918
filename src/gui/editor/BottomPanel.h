#pragma once

#include "gui/editor/SeqCtrlPanel.h"
#include "gui/scale_pattern/PatternPanel.h"
#include "gui/scale_pattern/ScalePanel.h"

#include <vector>

class GlobalData;
class ZyParamAttacher;

// The foldable strip below the lanes: the global sequence controls, the scale editor in
// its frame and the pattern panel, side by side. It exists only while it is unfolded, so
// the panels and their bindings live exactly as long as the strip is open; their values
// stay in the model tree and the host parameters.
class BottomPanel : public juce::Component
{
public:
    BottomPanel (juce::AudioProcessorValueTreeState& params, GlobalData& data, juce::ValueTree tree,
                 juce::UndoManager& undo);
    ~BottomPanel() override;

    void resized() override;

    // Greys the global value boxes whose job an active lane takes over: lane 5 (step
    // length) the "length" box, 6 (octave) "octave", 7 (transpose) "transpose".
    void prmRowChanged (std::vector<int> lanes);

    // The value box of the global controls with that component name, or null.
    juce::Component* findValueBox (const juce::String& name) const;

    static constexpr int sideMargin = 8;
    static constexpr int seqCtrlWidth = 454;
    static constexpr int scaleWidth = 378;
    static constexpr int gap = 4;

    SeqCtrlPanel seqCtrlPanel;
    ScalePanel scalePanel;
    PatternPanel patternPanel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BottomPanel)
};
