#include "engine/BlockClock.h"

#include "engine/CalcUtils.h"
#include "engine/FloatBits.h"
#include "model/TextNumber.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace BlockClock
{

namespace
{
    constexpr auto never = std::numeric_limits<float>::infinity();
}

int stepOfTicks (float ticks) noexcept
{
    // Every block asks this, so the usual tick goes without a division: an estimate, put
    // right against the step boundaries, which are whole multiples of 240 and exact floats.
    if (ticks >= 0.0f && ticks < 65536.0f)
    {
        auto step = static_cast<int> (ticks * (1.0f / static_cast<float> (ticksPerStep)));

        if (static_cast<float> (step * ticksPerStep) > ticks)
            --step;
        else if (static_cast<float> ((step + 1) * ticksPerStep) <= ticks)
            ++step;

        return step % stepsPerCycle;
    }

    // Divided in double so that a value just below a step boundary never rounds onto it.
    const auto step = text_number::saturatingTrunc (static_cast<double> (ticks) / ticksPerStep, -1000000, 1000000);
    return step % stepsPerCycle;
}

//==============================================================================
void StepStarts::findStarts (const zy::zydsp::ZySwinger<float>& swinger) noexcept
{
    builtFor = swinger.builtSwingPoint;

    const auto stepOfValue = [&swinger] (float v) { return stepOfTicks (swinger.lookup (v) * ticksPerCycle); };

    // Non-negative floats order like their bit patterns, so each start is found by halving
    // the run of patterns between the last value of the step before and 1.
    const auto oneBits = float_bits::of (1.0f);
    auto below = float_bits::of (0.0f);
    starts[0] = 0.0f;

    for (int step = 1; step < stepsPerCycle; ++step)
    {
        if (stepOfValue (1.0f) < step)
        {
            for (; step < stepsPerCycle; ++step)
                starts[(size_t) step] = never;
            break;
        }

        auto lo = below, hi = oneBits;

        while (hi - lo > 1)
        {
            const auto mid = lo + (hi - lo) / 2;
            if (stepOfValue (float_bits::toFloat (mid)) >= step)
                hi = mid;
            else
                lo = mid;
        }

        starts[(size_t) step] = float_bits::toFloat (hi);
        below = lo;
    }

    starts[stepsPerCycle] = never;
}

//==============================================================================
int Block::findFirstSampleInStep (int step) const noexcept
{
    if (step < 0 || step >= stepsPerCycle)
        return -1;

    return phase.findFirstIn (starts.getStart (step), starts.getStart (step + 1));
}

float Block::ticksAt (int sample) const noexcept
{
    if (swinger == nullptr)
        return 0.0f;

    return swinger->lookup (phase.valueAt (sample)) * ticksPerCycle;
}

const Block::Rate& Block::rateFor (int division, float bpm, float sampleRate) noexcept
{
    if (division != rate.division || bpm != rate.bpm || sampleRate != rate.sampleRate)
    {
        rate.division = division;
        rate.bpm = bpm;
        rate.sampleRate = sampleRate;
        rate.hz = CalcUtils::getSyncedRateHz (division, 0, bpm);
        rate.stepSamples = CalcUtils::getStepSamples (division, bpm, sampleRate);
    }

    return rate;
}

float Block::swingPointFor (const Input& input) noexcept
{
    if (! swingPoint.valid || input.swing != swingPoint.swing
        || input.swingPointMin != swingPoint.low || input.swingPointMax != swingPoint.high)
    {
        swingPoint.swing = input.swing;
        swingPoint.low = input.swingPointMin;
        swingPoint.high = input.swingPointMax;
        swingPoint.point = zy::zydsp::ZySwinger<float>::swingPointFor (input.swing, input.swingPointMin,
                                                                     input.swingPointMax);
        swingPoint.valid = true;
    }

    return swingPoint.point;
}

//==============================================================================
Output process (ZySimdPhasor& phasor,
                zy::zydsp::ZySwinger<float>& swinger,
                juce::dsp::AudioBlock<float>& scratch,
                const Input& input,
                Block& clock) noexcept
{
    Output result;

    const int n = std::min (input.numSamples, (int) scratch.getNumSamples());
    // An index outside the table (a stored value beyond "Master Clock"'s range) gives no
    // rate and no step length: the clock stands and no note has a length.
    const bool inTable = input.clockIdx >= -CalcUtils::firstClockDivision
                      && input.clockIdx < CalcUtils::numDivisions - CalcUtils::firstClockDivision;
    const int division = inTable ? input.clockIdx + CalcUtils::firstClockDivision : -1;

    const auto& rate = clock.rateFor (division, input.bpm, phasor.getSampleRate());
    const auto increment = std::abs (rate.hz) * phasor.getInverseSampleRate();

    // The same target again leaves the smoother as it is.
    if (increment != phasor.getIncrement().target)
        phasor.setIncrement (increment);
    phasor.syncToPpq (input.ppq);
    phasor.process (scratch, n, clock.phase);

    result.swingPoint = clock.swingPointFor (input);
    swinger.swingPoint = result.swingPoint;

    // A table built for this point is built for a valid one: nothing to rebuild.
    if (swinger.swingPoint != swinger.builtSwingPoint)
        swinger.updateSwingTable();

    clock.starts.update (swinger);

    result.stepSamples = rate.stepSamples;

    clock.swinger = &swinger;
    clock.numSamples = clock.phase.getNumSamples();
    clock.stepAtEnd = 0;

    if (clock.phase.getNumSamples() > 0)
    {
        result.lastSwungValue = swinger.lookup (clock.phase.getLastValue());
        clock.stepAtEnd = stepOfTicks (result.lastSwungValue * ticksPerCycle);
    }

    return result;
}

} // namespace BlockClock
