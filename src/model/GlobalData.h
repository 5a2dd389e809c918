#pragma once

#include "model/RelaxedAtomic.h"
#include "model/RowParamDataBase.h"
#include "model/ScaleData.h"
#include "model/TimerDeadline.h"
#include "model/ZyDataModelBase.h"

#include <juce_events/juce_events.h>

// The model shared by the engines and the editor. The message thread writes settings and
// step data, the audio thread the live engine's published values; every field is one
// word read and written whole, so nothing here locks.
class GlobalData : public ZyDataModelBase,
                   public juce::MultiTimer
{
public:
    // Index of the live engine's and of the offline renderer's published values.
    static constexpr int liveSet = 0;
    static constexpr int exportSet = 1;

    GlobalData();
    ~GlobalData() override;

    // Stores one model value by id. Allocation- and lock-free: host automation calls it on
    // the audio thread.
    void parameterChanged (const juce::String& id, float value);

    void loadSinglePatternDataFromVt (juce::ValueTree snapshot, int pattern);

    // Audio thread (live lane engines): publishes the step a lane plays. The step is
    // stored before its lane's step-changed flag is raised; the editor takes the flag,
    // then reads the step.
    void setStepPos (int step, int laneId) noexcept;

    void timerCallback (int timerId) override;

    RelaxedAtomic<double> hostBpm { 60.0 };
    RelaxedAtomic<double> invBpm { 1.0 / 60.0 };
    RelaxedAtomic<int> curPattern { 0 };
    RelaxedAtomic<int> cycleCount[2];
    RelaxedAtomic<bool> devicePower { true };
    RelaxedAtomic<float> masterLength { 1.0f };
    RelaxedAtomic<float> swing { 0.0f };
    RelaxedAtomic<float> stepSamples[2];
    RelaxedAtomic<float> swingRatio[2];
    RelaxedAtomic<bool> oddStep[2];
    RelaxedAtomic<int> advMode { 0 };
    RelaxedAtomic<bool> midiTrigFlag { false };
    RelaxedAtomic<int> clockIdx { 4 };
    RelaxedAtomic<int> glbOct { 2 };
    RelaxedAtomic<int> glbTp { 12 };
    RelaxedAtomic<bool> midiPtrnSel { false };
    RelaxedAtomic<int> midiPtrnBaseNote { 24 };
    RelaxedAtomic<int> midiTrigOffset { -1 };
    RelaxedAtomic<bool> ptrnChanged { false };

    RowParamDataBase<float> pitchRow;
    RowParamDataBase<float> pitch2Row;
    RowParamDataBase<float> pitchProbRow;
    RowParamDataBase<int> stepOnOffRow;
    RowParamDataBase<float> veloRow;
    RowParamDataBase<float> stepLengRow;
    RowParamDataBase<int> octRow;
    RowParamDataBase<int> tpRow;
    RowParamDataBase<int> slideRow;
    RowParamDataBase<float> stepTrigChRow;
    RowParamDataBase<int> ratchetRow;
    RowParamDataBase<int> ccRow1;
    RowParamDataBase<int> ccRow2;
    RowParamDataBase<int> ccRow3;

    ScaleData scaleData;
    juce::Value ptrnChangeValue;

    RelaxedAtomic<bool> exportBusy { false };
    RelaxedAtomic<bool> exportReady { false };

    // Calls fn (lane) with the lane block of a letter 'B' to 'O'; returns false otherwise.
    template <typename Fn>
    bool withLane (char letter, Fn&& fn)
    {
        switch (letter)
        {
            case 'B': fn (stepOnOffRow); return true;
            case 'C': fn (pitchRow); return true;
            case 'D': fn (pitch2Row); return true;
            case 'E': fn (pitchProbRow); return true;
            case 'F': fn (veloRow); return true;
            case 'G': fn (stepLengRow); return true;
            case 'H': fn (octRow); return true;
            case 'I': fn (tpRow); return true;
            case 'J': fn (slideRow); return true;
            case 'K': fn (ccRow1); return true;
            case 'L': fn (ccRow2); return true;
            case 'M': fn (ccRow3); return true;
            case 'N': fn (stepTrigChRow); return true;
            case 'O': fn (ratchetRow); return true;
            default: return false;
        }
    }

    // Default step value of each lane, by letter 'B' to 'O'.
    static float laneDefault (char letter) noexcept;

    // The current step and step-changed flag of an engine lane id 0 to 13.
    RelaxedAtomic<int>* curStepOfLane (int laneId) noexcept;
    PublishedFlag* stepChangedOfLane (int laneId) noexcept;

private:
    TimerDeadline patternChangeDeadline;

    JUCE_DECLARE_NON_COPYABLE (GlobalData)
};
