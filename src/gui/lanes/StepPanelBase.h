#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class GlobalData;

// The step area of a lane: the geometry of its 16 step cells and the 40 ms playhead poll
// that turns the engine's published step into one stepPosChanged call per change. The
// subclasses hold the step editor and start the poll once they are bound.
class StepPanelBase : public juce::Component,
                      public juce::Timer
{
public:
    static constexpr int numCells = 16;
    static constexpr int cellWidth = 57;
    static constexpr int pollMs = 40;
    static constexpr int defaultRereadMs = 500;

    StepPanelBase (GlobalData& globalData, int laneKind);
    ~StepPanelBase() override;

    virtual void trigRndRst (int mode, float value) = 0;
    virtual void shiftStepValues (int direction) = 0;
    virtual void stepPosChanged (int step);
    virtual void initValChanged();

    // The playhead poll.
    void timerCallback() override;

    // Rebuilds the 16 cells from the current height; a height of 0 leaves none.
    void prepareStepRect();

    int laneKind;
    juce::RectangleList<int> stepRects;
    GlobalData& globalData;

private:
    // Calls initValChanged once, half a second after construction. A member rather than
    // juce::Timer::callAfterDelay, whose heap timer outlives the panel: this one goes
    // with it, so a panel destroyed first is never called and nothing is left behind.
    struct DefaultReread : juce::Timer
    {
        explicit DefaultReread (StepPanelBase& p) : panel (p) {}
        void timerCallback() override;
        StepPanelBase& panel;
    };

    DefaultReread defaultReread { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepPanelBase)
};
