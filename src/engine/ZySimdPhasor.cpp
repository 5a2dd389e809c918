/*
 * Generates a phase that climbs from 0 to 1 and wraps, moving by one increment per sample and
 * carrying over from block to block. While the increment glides to a new target, samples are
 * computed one by one; once it is steady they are made in groups of four, or described by a
 * PhaseRun without filling the block. After reset, increments take effect at once until a block
 * has been processed. Set tempo and increment before syncToPpq, which uses both.
 */
#include "engine/ZySimdPhasor.h"

#include "engine/CalcUtils.h"
#include "engine/ZySimdBatch.h"

#include <cfloat>
#include <cmath>

//==============================================================================
bool ZySimdPhasor::LinearSmoother::approximatelyEqual (float a, float b) noexcept
{
    // Subtracting equal infinities gives NaN, which would fail the tolerance test below, so
    // infinities are compared directly.
    if (std::isinf (a) || std::isinf (b))
        return a == b;

    const auto diff = std::abs (a - b);
    return diff <= FLT_MIN || diff <= std::max (std::abs (a), std::abs (b)) * FLT_EPSILON;
}

void ZySimdPhasor::LinearSmoother::setTargetValue (float newTarget) noexcept
{
    // The test is against the target, not the current value, so repeating a target mid-glide does
    // not restart the ramp.
    if (approximatelyEqual (newTarget, target))
        return;

    // Without a ramp length the value jumps, which also keeps the division below away from zero.
    if (rampLength <= 0)
    {
        current = target = newTarget;
        countdown = 0;
        return;
    }

    target = newTarget;
    countdown = rampLength;
    // Measured from the current value, so a new target in mid-glide causes no jump.
    step = (target - current) / (float) rampLength;
}

float ZySimdPhasor::LinearSmoother::getNextValue() noexcept
{
    if (countdown <= 0)
        return target;

    --countdown;

    // The last step lands on the target itself, so rounding from the repeated additions does not
    // remain.
    if (countdown > 0)
        current += step;
    else
        current = target;

    return current;
}

void ZySimdPhasor::LinearSmoother::snapToTarget() noexcept
{
    current = target;
    countdown = 0;
}

//==============================================================================
void ZySimdPhasor::prepare (double newSampleRate) noexcept
{
    // Capped far above any real rate so that the ramp length stays a sane int.
    auto sr = (float) newSampleRate;
    // Written as a negated comparison so that NaN also falls back to 1000.
    if (! (sr > 1000.0f) || ! std::isfinite (sr))
        sr = 1000.0f;
    sr = std::min (sr, 1.0e7f);

    sampleRate = sr;
    inverseSampleRate = 1.0f / sampleRate;
    // A glide lasts 5 ms: 220 samples at 44.1 kHz.
    increment.rampLength = (int) std::floor ((double) sampleRate * 0.005);
    samplesPerBeat = sampleRate * 60.0f / tempo;
}

void ZySimdPhasor::setTempo (float bpm) noexcept
{
    tempo = CalcUtils::clockTempo (bpm);
    samplesPerBeat = sampleRate * 60.0f / tempo;
}

void ZySimdPhasor::reset() noexcept
{
    phase = 0.0f;

    for (int lane = 0; lane < 4; ++lane)
    {
        lastOutputs[lane] = 0.0f;
        ramp[lane] = 0.0f;
    }

    increment.snapToTarget();
    startsSteady = true;
}

void ZySimdPhasor::setIncrement (float newIncrement) noexcept
{
    // A NaN let through here would stay in phase for every later block.
    const auto inc = std::isfinite (newIncrement) ? newIncrement : 0.0f;

    if (startsSteady)
    {
        increment.target = inc;
        increment.snapToTarget();
        return;
    }

    increment.setTargetValue (inc);
}

void ZySimdPhasor::syncToPpq (double ppq) noexcept
{
    // Beats times samples per beat times cycles per sample gives cycles: at 24000 samples per beat
    // and an increment of 1/96000, beat 5 is 1.25 cycles, so phase 0.25. The target is used even
    // during a glide.
    const float x = (float) std::abs (ppq) * increment.target * samplesPerBeat;
    phase = std::isfinite (x) ? x - std::floor (x) : 0.0f;
}

void ZySimdPhasor::process (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    const auto n = std::min (numSamples, (int) block.getNumSamples());
    if (n < 1 || block.getNumChannels() < 1)
        return;

    auto* out = block.getChannelPointer (0);
    // Cleared only once samples are really produced, so an empty block does not make the next
    // increment glide.
    startsSteady = false;

    if (increment.isSmoothing())
        processRamping (out, n);
    else
        processSteady (out, n);
}

void ZySimdPhasor::process (juce::dsp::AudioBlock<float>& block, int numSamples, PhaseRun& run) noexcept
{
    const auto n = std::min (numSamples, (int) block.getNumSamples());
    if (n < 1 || block.getNumChannels() < 1)
    {
        run.setStored (nullptr, 0);
        return;
    }

    startsSteady = false;

    if (increment.isSmoothing())
    {
        auto* out = block.getChannelPointer (0);
        processRamping (out, n);
        run.setStored (out, n);
        return;
    }

    setSteadyRamp();
    run.setSteady (phase, ramp, n);

    // A run shorter than four samples keeps the earlier outputs, as processSteady does.
    if (run.hasWholeGroup())
        for (int lane = 0; lane < 4; ++lane)
            lastOutputs[lane] = run.getLastGroup()[lane];

    phase = run.getEndPhase();
}

float ZySimdPhasor::setSteadyRamp() noexcept
{
    const float inc = increment.target;

    ramp[0] = inc;
    ramp[1] = inc * 2.0f;
    ramp[2] = inc * 3.0f;
    ramp[3] = inc * 4.0f;

    return inc;
}

void ZySimdPhasor::processSteady (float* out, int numSamples) noexcept
{
    const float inc = setSteadyRamp();

    // The start of each group of four is lane 3 of the group before; it is carried as a
    // scalar (the same addition and wrap as lane 3) so that the broadcast stays off the
    // vector's latency chain.
    float start = phase;
    int s = 0;

   #if TAMSEL_CLOCK_BATCH
    using zy::zydsp::Float4;
    // The aligned load needs ramp to keep its 16-byte alignment; the output pointer carries no
    // such demand.
    const auto rampV = Float4::load_aligned (ramp);
    const Float4 one (1.0f);
    const float fourSteps = ramp[3];

    for (; s + 4 <= numSamples; s += 4)
    {
        auto v = Float4 (start) + rampV;
        v = xsimd::select (v > one, v - one, v);
        v.store_unaligned (out + s);

        const float last = start + fourSteps;
        start = last > 1.0f ? last - 1.0f : last;
    }
   #else
    for (; s + 4 <= numSamples; s += 4)
    {
        // One subtraction is enough only while four increments add up to no more than 1.
        for (int lane = 0; lane < 4; ++lane)
        {
            const float v = start + ramp[lane];
            out[s + lane] = v > 1.0f ? v - 1.0f : v;
        }

        start = out[s + 3];
    }
   #endif

    if (s > 0)
    {
        for (int lane = 0; lane < 4; ++lane)
            lastOutputs[lane] = out[s - 4 + lane];

        phase = start;
    }

    for (; s < numSamples; ++s)
    {
        // phase is left unwrapped during these last one to three samples; only the output is
        // wrapped, and the line after the loop brings phase back into range.
        phase += inc;
        out[s] = std::fmod (phase, 1.0f);
    }

    phase = phase - std::floor (phase);
}

void ZySimdPhasor::processRamping (float* out, int numSamples) noexcept
{
    for (int s = 0; s < numSamples; ++s)
    {
        // The increment can differ at each sample, so this cannot work in groups. If the glide
        // ends mid-block, the rest of the block still runs here at the target.
        phase = std::fmod (phase + increment.getNextValue(), 1.0f);
        out[s] = phase;
    }

    // fmod keeps the sign, so a negative increment can leave phase at -0.1, which this turns into
    // 0.9.
    phase = phase - std::floor (phase);
}
