#pragma once

#include "engine/RowEngineBase.h"

// Lane B: whether the step sounds, and where in the block it begins.
class StepOnOffRowEngine : public RowEngineBase
{
public:
    using RowEngineBase::RowEngineBase;
    void updateParams (int pattern) override;
    void getStepVal (StepTuple& step, juce::MidiBuffer& midiOut, int pattern) override;
};

// Lane C for lane id 0, lane D for any other id.
class PitchRowEngine : public RowEngineBase
{
public:
    using RowEngineBase::RowEngineBase;
    void updateParams (int pattern) override;
    void getStepVal (StepTuple& step, juce::MidiBuffer& midiOut, int pattern) override;
};

// Lane F, scaled between the lane's minimum and maximum.
class VeloRowEngine : public RowEngineBase
{
public:
    using RowEngineBase::RowEngineBase;
    void updateParams (int pattern) override;
    void getStepVal (StepTuple& step, juce::MidiBuffer& midiOut, int pattern) override;
};

// Lane J.
class SlideRowEngine : public RowEngineBase
{
public:
    using RowEngineBase::RowEngineBase;
    void updateParams (int pattern) override;
    void getStepVal (StepTuple& step, juce::MidiBuffer& midiOut, int pattern) override;
};

// Lanes K, L and M (ids 9 to 11): a controller message straight into the block's MIDI.
class CcRowEngine : public RowEngineBase
{
public:
    using RowEngineBase::RowEngineBase;
    void updateParams (int pattern) override;
    void getStepVal (StepTuple& step, juce::MidiBuffer& midiOut, int pattern) override;

private:
    RowParamDataBase<int>& lane() const noexcept;
};

// Lane E.
class PitchProbRowEngine : public RowEngineBase
{
public:
    using RowEngineBase::RowEngineBase;
    void updateParams (int pattern) override;
    void getStepVal (StepTuple& step, juce::MidiBuffer& midiOut, int pattern) override;
};

// Lane G, scaled between the lane's minimum and maximum.
class StepLengRowEngine : public RowEngineBase
{
public:
    using RowEngineBase::RowEngineBase;
    void updateParams (int pattern) override;
    void getStepVal (StepTuple& step, juce::MidiBuffer& midiOut, int pattern) override;
};

// Lane H: octave offset in semitones.
class OctRowEngine : public RowEngineBase
{
public:
    using RowEngineBase::RowEngineBase;
    void updateParams (int pattern) override;
    void getStepVal (StepTuple& step, juce::MidiBuffer& midiOut, int pattern) override;
};

// Lane I: transposition in semitones.
class TpRowEngine : public RowEngineBase
{
public:
    using RowEngineBase::RowEngineBase;
    void updateParams (int pattern) override;
    void getStepVal (StepTuple& step, juce::MidiBuffer& midiOut, int pattern) override;
};

// Lane N: the chance that a sounding step is let through.
class StepTrigChRowEngine : public RowEngineBase
{
public:
    using RowEngineBase::RowEngineBase;
    void updateParams (int pattern) override;
    void getStepVal (StepTuple& step, juce::MidiBuffer& midiOut, int pattern) override;
};

// Lane O.
class RatchetRowEngine : public RowEngineBase
{
public:
    using RowEngineBase::RowEngineBase;
    void updateParams (int pattern) override;
    void getStepVal (StepTuple& step, juce::MidiBuffer& midiOut, int pattern) override;
};
