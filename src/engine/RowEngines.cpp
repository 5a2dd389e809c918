/*
 * Supplies the lane-specific part of each row engine. For a given pattern, updateParams copies the
 * lane's settings through copyLaneParams, and getStepVal reads the current step and writes it to
 * that lane's field of the shared StepTuple. Two lanes differ: the CC lane writes a MIDI message
 * instead, and the trigger chance lane can only clear the trigger. Both read the trigger, so the
 * on/off lane has to fill the tuple before them.
 */
#include "engine/RowEngines.h"

#include "model/MidiValues.h"

namespace
{
    // lo + (hi - lo) * v with lo and hi the smaller and the larger of a lane's bounds.
    template <typename Lane>
    float scaleBetweenBounds (const Lane& lane, float v) noexcept
    {
        // Bounds set the wrong way round are accepted and do not invert the lane: minimum 0.8,
        // maximum 0.2 and v 0.25 give 0.2 + 0.6 * 0.25 = 0.35. The result is not clamped, so v has
        // to be 0 to 1 to stay within the bounds.
        const float a = lane.minVal;
        const float b = lane.maxVal;
        const auto lo = juce::jmin (a, b);
        const auto hi = juce::jmax (a, b);
        return lo + (hi - lo) * v;
    }
}

//==============================================================================
void StepOnOffRowEngine::updateParams (int pattern)
{
    copyLaneParams (globalData.stepOnOffRow, pattern);
}

// Audio thread.
void StepOnOffRowEngine::getStepVal (StepTuple& step, juce::MidiBuffer&, int pattern)
{
    // This replaces whatever trigger and offset the tuple held, including those the handler sets
    // for a MIDI trigger. The offset is written for silent steps too.
    step.trigger = (curStepValue (globalData.stepOnOffRow, pattern) != 0);
    step.sampleOffset = stepSampleOffset;
}

//==============================================================================
void PitchRowEngine::updateParams (int pattern)
{
    copyLaneParams (laneId == 0 ? globalData.pitchRow : globalData.pitch2Row, pattern);
}

// Audio thread.
void PitchRowEngine::getStepVal (StepTuple& step, juce::MidiBuffer&, int pattern)
{
    // The two pitch lanes write separate fields, so neither disturbs the other. The value is a
    // position in the scale's range, not a MIDI note; RowEngineHandler::computeNote does that
    // mapping for the first lane.
    if (laneId == 0)
        step.pitch = static_cast<double> (curStepValue (globalData.pitchRow, pattern));
    else if (laneId == 1)
        step.pitch2 = static_cast<double> (curStepValue (globalData.pitch2Row, pattern));
}

//==============================================================================
void VeloRowEngine::updateParams (int pattern)
{
    copyLaneParams (globalData.veloRow, pattern);
}

// Audio thread.
void VeloRowEngine::getStepVal (StepTuple& step, juce::MidiBuffer&, int pattern)
{
    step.velocity = scaleBetweenBounds (globalData.veloRow, curStepValue (globalData.veloRow, pattern));
}

//==============================================================================
void SlideRowEngine::updateParams (int pattern)
{
    copyLaneParams (globalData.slideRow, pattern);
}

// Audio thread.
void SlideRowEngine::getStepVal (StepTuple& step, juce::MidiBuffer&, int pattern)
{
    step.slide = (curStepValue (globalData.slideRow, pattern) != 0);
}

//==============================================================================
RowParamDataBase<int>& CcRowEngine::lane() const noexcept
{
    // The ids must match those the handler's constructor passes in. Id 9 takes the default branch,
    // so a valid lane is returned for every id.
    switch (laneId)
    {
        case 10: return globalData.ccRow2;
        case 11: return globalData.ccRow3;
        default: return globalData.ccRow1;
    }
}

void CcRowEngine::updateParams (int pattern)
{
    copyLaneParams (lane(), pattern);
}

// Audio thread.
void CcRowEngine::getStepVal (StepTuple& step, juce::MidiBuffer& midiOut, int pattern)
{
    const auto& cc = lane();
    // Read once, so that the test for "no controller" and the controller number below use the same
    // setting.
    const int option = cc.option;

    // Option 0 is the "CC --" setting: no controller.
    if (! step.trigger || option < 1)
        return;

    const auto value = midi_values::controller (cc.minVal, cc.maxVal, static_cast<float> (curStepValue (cc, pattern)));
    // Options are one higher than controller numbers: option 1 sends controller 0, option 75 sends
    // 74, and 128 or more sends 127. The mask keeps the data byte within MIDI's seven bits.
    const auto controller = (juce::jmin (option, 128) - 1) & 0x7f;

    // A MIDI trigger's offset comes from the input event and may lie outside this block.
    const auto position = juce::jlimit (0, juce::jmax (blockSamples - 1, 0), step.sampleOffset);

    // Status 0xb0 is a control change on channel 1, the channel the handler also gives its notes.
    // The buffer copies the three bytes, so a local array is enough.
    const juce::uint8 bytes[] = { 0xb0, static_cast<juce::uint8> (controller), static_cast<juce::uint8> (value) };
    midiOut.addEvent (bytes, 3, position);
}

//==============================================================================
void PitchProbRowEngine::updateParams (int pattern)
{
    copyLaneParams (globalData.pitchProbRow, pattern);
}

// Audio thread.
void PitchProbRowEngine::getStepVal (StepTuple& step, juce::MidiBuffer&, int pattern)
{
    step.pitchProb = curStepValue (globalData.pitchProbRow, pattern);
}

//==============================================================================
void StepLengRowEngine::updateParams (int pattern)
{
    copyLaneParams (globalData.stepLengRow, pattern);
}

// Audio thread.
void StepLengRowEngine::getStepVal (StepTuple& step, juce::MidiBuffer&, int pattern)
{
    step.stepLength = scaleBetweenBounds (globalData.stepLengRow, curStepValue (globalData.stepLengRow, pattern));
}

//==============================================================================
void OctRowEngine::updateParams (int pattern)
{
    copyLaneParams (globalData.octRow, pattern);
}

// Audio thread.
void OctRowEngine::getStepVal (StepTuple& step, juce::MidiBuffer&, int pattern)
{
    // Lane value 2 is neutral: 0 gives -24 semitones, 2 gives 0 and 3 gives 12.
    step.octave = curStepValue (globalData.octRow, pattern) * 12 - 24;
}

//==============================================================================
void TpRowEngine::updateParams (int pattern)
{
    copyLaneParams (globalData.tpRow, pattern);
}

// Audio thread.
void TpRowEngine::getStepVal (StepTuple& step, juce::MidiBuffer&, int pattern)
{
    // Lane value 12 is neutral: 0 gives -12 semitones and 19 gives 7.
    step.transpose = curStepValue (globalData.tpRow, pattern) - 12;
}

//==============================================================================
void StepTrigChRowEngine::updateParams (int pattern)
{
    copyLaneParams (globalData.stepTrigChRow, pattern);
}

// Audio thread.
void StepTrigChRowEngine::getStepVal (StepTuple& step, juce::MidiBuffer&, int pattern)
{
    // A disabled lane must leave the trigger alone, or its stored chances would still drop steps.
    // Silent steps leave before a random number is drawn.
    if (! globalData.stepTrigChRow.enabled.get() || ! step.trigger)
        return;

    const auto chance = curStepValue (globalData.stepTrigChRow, pattern);

    // Zero needs its own branch because nextFloat can return exactly 0, which is not greater than
    // 0 and would let the step through. A chance of 1 passes without a draw. At 0.25, a draw of
    // 0.6 drops the step and 0.1 keeps it.
    if (chance == 0.0f)
        step.trigger = false;
    else if (chance < 1.0f && random.nextFloat() > chance)
        step.trigger = false;
}

//==============================================================================
void RatchetRowEngine::updateParams (int pattern)
{
    copyLaneParams (globalData.ratchetRow, pattern);
}

// Audio thread.
void RatchetRowEngine::getStepVal (StepTuple& step, juce::MidiBuffer&, int pattern)
{
    step.ratchet = curStepValue (globalData.ratchetRow, pattern);
}
