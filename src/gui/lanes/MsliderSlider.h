#pragma once

#include "gui/base/AniStepCells.h"

// One step bar of the slider step editor. It takes no mouse input of its own (the step
// editor hands it the row's events) and keeps "mousedown" in step with its value: a
// change while the step is the editor's hover target ("mouseover" 1, from the editor's
// enter to its exit) marks it, so that the skin writes the value on the bar; any other
// change, and the exit, clears the mark.
class MsliderSlider : public AniStepSlider,
                      public juce::AsyncUpdater
{
public:
    MsliderSlider() = default;
    ~MsliderSlider() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void valueChanged() override;
    void handleAsyncUpdate() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MsliderSlider)
};
