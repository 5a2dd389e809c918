/*
 * Tests the tempo-synced step clock from its parts up to the whole. A division and a tempo give a
 * cycle rate, the phasor turns that into a rising 0 to 1 value placed by the host position, the
 * swinger bends the value, and the result is scaled to ticks, 240 to a step and 16 steps to a
 * cycle. Tests that drive the phasor by hand set the increment before syncing to a position,
 * because the sync reads the position at that increment. The last test runs the block clock
 * against a plain scalar model and demands identical floats.
 */
#include "engine/BlockClock.h"
#include "engine/CalcUtils.h"
#include "engine/ZySimdPhasor.h"
#include "engine/ZySwinger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
    // A one-channel clock block with its own storage.
    struct ScratchBlock
    {
        // The block allocates its samples inside data, so data must stay declared first. The
        // 16-byte alignment suits four-float vector access.
        explicit ScratchBlock (size_t length) : block (data, 1, length, 16) { block.clear(); }

        float* samples() { return block.getChannelPointer (0); }

        juce::HeapBlock<char> data;
        juce::dsp::AudioBlock<float> block;
    };

    BlockClock::Input clockInput (double ppq, float bpm, int clockIdx, float swing, int numSamples)
    {
        BlockClock::Input input;
        input.ppq = ppq;
        input.bpm = bpm;
        input.clockIdx = clockIdx;
        input.swing = swing;
        input.numSamples = numSamples;
        return input;
    }

    void preparePhasor (ZySimdPhasor& phasor, double sampleRate, float bpm)
    {
        phasor.prepare (sampleRate);
        phasor.setTempo (bpm);
        // The reset comes last so that the next setIncrement jumps to its value instead of gliding
        // there.
        phasor.reset();
    }

    // What an engine brings to its block clock.
    struct ClockRig
    {
        explicit ClockRig (size_t scratchLength, double sampleRate = 48000.0, float bpm = 120.0f)
            : scratch (scratchLength)
        {
            preparePhasor (phasor, sampleRate, bpm);
        }

        // The rate comes from input.bpm, but the beat length used to place the host position comes
        // from the phasor's own tempo. A test that changes the tempo has to set both.
        BlockClock::Output run (const BlockClock::Input& input)
        {
            return BlockClock::process (phasor, swinger, scratch.block, input, clock);
        }

        float ticks (int sample) const { return clock.ticksAt (sample); }

        ZySimdPhasor phasor;
        zy::zydsp::ZySwinger<float> swinger;
        ScratchBlock scratch;
        BlockClock::Block clock;
    };
}

//==============================================================================
TEST (ClockDivisions, TableHoldsTheStepLengthsAtOneBpm)
{
    // Each entry is 240 seconds, a whole note at 1 bpm, times the step's length in whole notes.
    // Dividing by the tempo gives the real length: entry 14 is 15, so at 120 bpm a step lasts
    // 0.125 s.
    const float expected[21] = { 30720.0f, 15360.0f, 7680.0f, 3840.0f, 1920.0f, 960.0f, 480.0f,
                                 240.0f, 120.0f, 80.0f, 60.0f, 40.0f, 30.0f, 20.0f, 15.0f,
                                 9.999999f, 7.5f, 4.9999995f, 3.75f, 2.4999995f, 1.875f };

    for (int d = 0; d < 21; ++d)
        EXPECT_EQ (CalcUtils::stepSecondsAt1Bpm[d], expected[d]) << "division " << d;

    // The triplet entries stay just below the round numbers.
    EXPECT_LT (CalcUtils::stepSecondsAt1Bpm[15], 10.0f);
    EXPECT_LT (CalcUtils::stepSecondsAt1Bpm[17], 5.0f);
    EXPECT_LT (CalcUtils::stepSecondsAt1Bpm[19], 2.5f);
}

TEST (ClockDivisions, SyncedRateIsTheCycleRateOfSixteenSteps)
{
    struct Case { int division; float bpm; double hz; };

    const Case cases[] = {
        { 14, 120.0f, 0.5 },                          // 120 * 16 / 240 / 16
        { 7, 120.0f, 120.0 * 1 / 240.0 / 16.0 },      // "1/1"
        { 9, 90.0f, 90.0 * 3 / 240.0 / 16.0 },        // "1/3"
        { 20, 120.0f, 4.0 },                          // "1/128"
        { 6, 120.0f, 1.0 / (2 * 240.0 / 120.0) / 16.0 },
        { 0, 120.0f, 1.0 / (128 * 240.0 / 120.0) / 16.0 },
        { 14, 0.0f, 10.0 * 16 / 240.0 / 16.0 },       // no tempo: 10 bpm floor
        { 14, 5.0f, 10.0 * 16 / 240.0 / 16.0 },
        { 14, -50.0f, 10.0 * 16 / 240.0 / 16.0 },
        { 14, std::numeric_limits<float>::quiet_NaN(), 10.0 * 16 / 240.0 / 16.0 },
        { 14, std::numeric_limits<float>::infinity(), 10.0 * 16 / 240.0 / 16.0 },
        { 21, 120.0f, 0.0 },                          // outside the table
        { -1, 120.0f, 0.0 },
    };

    // The tolerance scales with the expected rate, so for the divisions outside the table it is
    // zero and the result must be exactly 0.
    for (const auto& c : cases)
        EXPECT_NEAR (CalcUtils::getSyncedRateHz (c.division, 0, c.bpm), c.hz, c.hz * 1.0e-6)
            << "division " << c.division << " bpm " << c.bpm;
}

TEST (ClockDivisions, StepLengthUsesTheTableValuesAsTheyStand)
{
    struct Case { int division; float bpm; float sampleRate; double samples; double tolerance; };

    const Case cases[] = {
        { 14, 120.0f, 48000.0f, 6000.0, 0.001 },             // 0.125 s
        { 14, 0.0f, 48000.0f, 72000.0, 0.01 },               // 10 bpm floor
        { 15, 60.0f, 48000.0f, 9.999999 * 800.0, 0.0005 },   // just below 8000
        { 21, 120.0f, 48000.0f, 0.0, 0.0 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (CalcUtils::getStepSamples (c.division, c.bpm, c.sampleRate), c.samples, c.tolerance)
            << "division " << c.division;

    // The bound is strict because an entry rounded up to 10 would give 10 / 60 * 48000 = 8000
    // exactly, while the table's 9.999999 has to stay below it.
    EXPECT_LT (CalcUtils::getStepSamples (15, 60.0f, 48000.0f), 8000.0f);
}

//==============================================================================
TEST (ZySimdPhasor, PrepareSetsTheTimingFields)
{
    struct Case { double sampleRate; float rate; int rampLength; };

    const Case cases[] = {
        { 48000.0, 48000.0f, 240 },
        { 44100.0, 44100.0f, 220 },   // floor (220.5)
        { 96000.0, 96000.0f, 480 },
        { 500.0, 1000.0f, 5 },        // at least 1000 Hz
        { 0.0, 1000.0f, 5 },
        { std::numeric_limits<double>::quiet_NaN(), 1000.0f, 5 },
    };

    for (const auto& c : cases)
    {
        ZySimdPhasor phasor;
        phasor.prepare (c.sampleRate);
        EXPECT_EQ (phasor.getSampleRate(), c.rate);
        EXPECT_EQ (phasor.getInverseSampleRate(), 1.0f / c.rate);
        EXPECT_EQ (phasor.getIncrement().rampLength, c.rampLength);
        // No tempo has been set at this point, so this also pins the starting tempo of 120 bpm:
        // 24000 samples a beat at 48 kHz.
        EXPECT_FLOAT_EQ (phasor.getSamplesPerBeat(), c.rate * 60.0f / 120.0f);
    }
}

TEST (ZySimdPhasor, TempoBelowTenBpmRunsAtTen)
{
    ZySimdPhasor phasor;
    phasor.prepare (48000.0);

    const float tempi[] = { 0.0f, 5.0f, -3.0f, std::numeric_limits<float>::quiet_NaN() };
    for (auto bpm : tempi)
    {
        phasor.setTempo (bpm);
        EXPECT_EQ (phasor.getTempo(), 10.0f);
        EXPECT_FLOAT_EQ (phasor.getSamplesPerBeat(), 288000.0f);
    }

    // A normal tempo must take effect again after the floored ones: 48000 * 60 / 90 = 32000.
    phasor.setTempo (90.0f);
    EXPECT_FLOAT_EQ (phasor.getSamplesPerBeat(), 32000.0f);
}

TEST (ZySimdPhasor, IncrementChangeRampsLinearlyOverFiveMilliseconds)
{
    struct Case { double sampleRate; int rampLength; };

    for (const auto& c : { Case { 48000.0, 240 }, Case { 44100.0, 220 } })
    {
        ZySimdPhasor phasor;
        preparePhasor (phasor, c.sampleRate, 120.0f);

        // A block has run since the reset, at the settled increment 0: the phase stays 0.
        ScratchBlock scratch (1024);
        // Without this block the setIncrement below would still count as the first after the reset
        // and would jump, leaving no ramp to measure.
        phasor.process (scratch.block, 4);
        ASSERT_EQ (phasor.getPhase(), 0.0f);

        const float inc = 0.001f;
        phasor.setIncrement (inc);
        ASSERT_TRUE (phasor.getIncrement().isSmoothing());

        // Stops one sample short of the ramp's end. At 48 kHz that is 239 samples, whose
        // increments add up to 0.001 * 239 / 2 = 0.1195.
        phasor.process (scratch.block, c.rampLength - 1);
        EXPECT_TRUE (phasor.getIncrement().isSmoothing()) << c.rampLength;

        // The phase after k ramping samples is the sum of k linearly growing increments.
        const double sum = inc * (c.rampLength - 1) * c.rampLength / 2.0 / c.rampLength;
        EXPECT_NEAR (phasor.getPhase(), sum, 1.0e-5);

        phasor.process (scratch.block, 1);
        EXPECT_FALSE (phasor.getIncrement().isSmoothing());
        // Exact equality holds because the last ramp sample takes the target itself rather than
        // adding one more step, so no rounding from the additions is left.
        EXPECT_EQ (phasor.getIncrement().current, inc);

        // A value within rounding of the target does not start another ramp.
        phasor.setIncrement (std::nextafter (inc, 1.0f));
        EXPECT_FALSE (phasor.getIncrement().isSmoothing());
    }
}

TEST (ZySimdPhasor, FirstBlockAfterAResetStartsAtItsIncrement)
{
    ZySimdPhasor phasor;
    preparePhasor (phasor, 48000.0, 120.0f);
    ScratchBlock scratch (512);

    // A start has no earlier rate to glide from: the increment jumps, and the whole block is
    // steady, sample s at (s + 1) increments.
    const float inc = 1.0f / 96000.0f;
    phasor.setIncrement (inc);
    EXPECT_FALSE (phasor.getIncrement().isSmoothing());
    EXPECT_EQ (phasor.getIncrement().current, inc);

    phasor.process (scratch.block, 8);
    EXPECT_EQ (scratch.samples()[0], inc);
    // The reset had cleared this lane, so finding one increment in it shows that the steady
    // four-lane path ran, not the gliding one.
    EXPECT_EQ (phasor.getRampLane0(), inc);

    // Later changes ramp; after the next reset the first block jumps again.
    phasor.setIncrement (2.0f * inc);
    EXPECT_TRUE (phasor.getIncrement().isSmoothing());

    phasor.reset();
    phasor.setIncrement (3.0f * inc);
    EXPECT_FALSE (phasor.getIncrement().isSmoothing());
    EXPECT_EQ (phasor.getIncrement().current, 3.0f * inc);
}

TEST (ZySimdPhasor, SyncUsesTheIncrementItIsHeadingFor)
{
    ZySimdPhasor phasor;
    preparePhasor (phasor, 48000.0, 120.0f);
    ScratchBlock scratch (512);

    phasor.setIncrement (1.0f / 96000.0f);
    phasor.process (scratch.block, 512);

    // A new rate is still ramping in, but the position is read at the new one: quarter 3.0
    // at 1/48000 a sample and 24000 samples a beat is 1.5 cycles in.
    phasor.setIncrement (1.0f / 48000.0f);
    ASSERT_TRUE (phasor.getIncrement().isSmoothing());
    phasor.syncToPpq (3.0);
    // Read at the old rate of 1/96000, quarter 3.0 would give 0.75, so this value tells the two
    // rates apart.
    EXPECT_FLOAT_EQ (phasor.getPhase(), 0.5f);
}

TEST (ZySimdPhasor, ResetSettlesTheIncrementAndClearsPhaseAndRamp)
{
    ZySimdPhasor phasor;
    preparePhasor (phasor, 48000.0, 120.0f);
    ScratchBlock scratch (512);

    phasor.setIncrement (0.01f);
    phasor.process (scratch.block, 300);
    phasor.process (scratch.block, 64);
    ASSERT_EQ (phasor.getRampLane0(), 0.01f);

    // This starts a ramp that the reset then cuts short. The reset drops the glide but keeps its
    // target, so the current increment ends at 0.02 and not at 0.
    phasor.setIncrement (0.02f);
    phasor.reset();

    EXPECT_EQ (phasor.getPhase(), 0.0f);
    EXPECT_EQ (phasor.getRampLane0(), 0.0f);
    EXPECT_FALSE (phasor.getIncrement().isSmoothing());
    EXPECT_EQ (phasor.getIncrement().current, 0.02f);
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_EQ (phasor.getLastOutputs()[lane], 0.0f);
}

TEST (ZySimdPhasor, ThreeSamplesRunScalarAndFourRunVector)
{
    // The two paths differ in rounding: the scalar one adds the increment sample by sample,
    // the vector one adds 1, 2, 3 and 4 increments to the start phase. Use a start phase at
    // which that shows in the third sample.
    const float inc = 0.013f;

    ZySimdPhasor probe;
    preparePhasor (probe, 48000.0, 120.0f);
    probe.setIncrement (inc);
    probe.reset();
    ScratchBlock scratch (8);
    probe.process (scratch.block, 4);   // steady: the ramp now holds inc

    double ppq = -1.0;
    float p = 0.0f;
    for (int k = 1; k < 10000 && ppq < 0.0; ++k)
    {
        // At this increment a quarter note spans 24000 * 0.013 = 312 cycles, so each k moves the
        // start phase on by about 0.28 of a cycle and the search tries widely spread phases.
        probe.syncToPpq (k * 0.00731);
        p = probe.getPhase();
        // The brackets repeat the scalar path's rounding, one addition at a time, while the right
        // side rounds once for the product and once for the sum. Regrouping either side would
        // defeat the search.
        if (((p + inc) + inc) + inc != p + inc * 3.0f)
            ppq = k * 0.00731;
    }
    ASSERT_GE (ppq, 0.0) << "no start phase separates the paths";

    for (int n : { 3, 4 })
    {
        ZySimdPhasor phasor;
        preparePhasor (phasor, 48000.0, 120.0f);
        phasor.setIncrement (inc);
        phasor.reset();
        // Four samples from phase 0 leave 1 to 4 increments in the last outputs, so lane 3 holds
        // 0.052. The three-sample run below must leave that value alone.
        phasor.process (scratch.block, 4);
        phasor.syncToPpq (ppq);
        ASSERT_EQ (phasor.getPhase(), p);

        phasor.process (scratch.block, n);
        const float* out = scratch.samples();

        if (n == 3)
        {
            float acc = p;
            for (int s = 0; s < 3; ++s)
            {
                acc += inc;
                EXPECT_EQ (out[s], std::fmod (acc, 1.0f)) << "sample " << s;
            }

            // Only the vector part writes the last outputs; they still hold the first block's.
            EXPECT_EQ (phasor.getLastOutputs()[3], 4.0f * inc);
        }
        else
        {
            for (int s = 0; s < 4; ++s)
                EXPECT_EQ (out[s], p + inc * (float) (s + 1)) << "sample " << s;

            EXPECT_EQ (phasor.getLastOutputs()[3], out[3]);
            // The vector path takes its end phase from the fourth lane, so the next block
            // continues from the very value that was written.
            EXPECT_EQ (phasor.getPhase(), out[3]);
        }
    }
}

TEST (ZySimdPhasor, WrapsIntoZeroToOne)
{
    ZySimdPhasor phasor;
    preparePhasor (phasor, 48000.0, 120.0f);
    phasor.setIncrement (0.2f);
    phasor.reset();

    ScratchBlock scratch (64);
    // The sizes mix the paths: 64 is whole groups of four, 7 and 5 leave a remainder for the
    // scalar loop, and 3 and 1 are scalar throughout.
    for (int n : { 7, 64, 5, 3, 64, 1 })
    {
        phasor.process (scratch.block, n);
        for (int s = 0; s < n; ++s)
        {
            EXPECT_GE (scratch.samples()[s], 0.0f);
            // An output may be exactly 1, because the wrap takes a cycle off only above 1. The
            // phase kept between blocks is folded once more and must stay below 1.
            EXPECT_LE (scratch.samples()[s], 1.0f);
        }

        EXPECT_GE (phasor.getPhase(), 0.0f);
        EXPECT_LT (phasor.getPhase(), 1.0f);
    }
}

TEST (ZySimdPhasor, NeverWritesPastTheBlock)
{
    ZySimdPhasor phasor;
    preparePhasor (phasor, 48000.0, 120.0f);
    phasor.setIncrement (0.01f);

    ScratchBlock scratch (16);
    auto view = scratch.block.getSubBlock (0, 6);
    scratch.samples()[6] = -5.0f;

    // The request for 100 samples has to be cut to the view's 6, one group of four and two single
    // samples. The marker sits directly behind them, where the first stray write would land.
    phasor.process (view, 100);
    EXPECT_EQ (scratch.samples()[6], -5.0f);

    // Empty and negative counts have no output to compare; the calls only have to return.
    phasor.process (view, 0);
    phasor.process (view, -3);
}

//==============================================================================
TEST (ZySwinger, SwingValueMapsOntoTheSwingPoint)
{
    struct Case { float swing; float point; };

    // The swing is squared with its sign kept, then moved from -1..1 to 0..1 before it scales the
    // range. A swing of -0.5 becomes -0.25, then 0.375, which gives 0.8775.
    const Case cases[] = {
        { 0.0f, 1.0f },
        { 1.0f, 1.49f },
        { -1.0f, 0.51f },
        { 0.5f, 1.1225f },       // 0.51 + 0.98 * 0.625
        { -0.5f, 0.51f + 0.98f * 0.375f },
        { 3.0f, 1.49f },         // held to the parameter's range
        { -7.0f, 0.51f },
        { std::numeric_limits<float>::quiet_NaN(), 1.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (zy::zydsp::ZySwinger<float>::swingPointFor (c.swing, 0.51f, 1.49f), c.point)
            << "swing " << c.swing;

    // No swing is exactly straight, not merely close to it.
    EXPECT_EQ (zy::zydsp::ZySwinger<float>::swingPointFor (0.0f, 0.51f, 1.49f), 1.0f);
}

TEST (ZySwinger, StraightTableIsTheIdentity)
{
    zy::zydsp::ZySwinger<float> swinger;
    swinger.swingPoint = 1.0f;
    swinger.updateSwingTable();

    const auto& table = swinger.getTable();
    ASSERT_EQ (table.size(), 513u);

    for (int j = 0; j < 512; ++j)
        EXPECT_NEAR (table[(size_t) j], j / 511.0, 1.0e-6) << "point " << j;

    EXPECT_FLOAT_EQ (table[511], 1.0f);
    // The extra entry repeats the first one. A lookup of 1 lands on entry 511 with fraction 0 and
    // still reads its neighbour, so entry 512 must exist although its weight is zero.
    EXPECT_EQ (table[512], 0.0f);

    for (float v : { 0.0f, 0.1f, 0.5f, 0.77f, 1.0f })
        EXPECT_NEAR (swinger.lookup (v), v, 1.0e-6);
}

TEST (ZySwinger, SecondStepOfEachPairStartsAtTheSwingPoint)
{
    struct Case { float point; };

    for (const auto& c : { Case { 1.49f }, Case { 0.51f }, Case { 1.1225f } })
    {
        zy::zydsp::ZySwinger<float> swinger;
        swinger.swingPoint = c.point;
        swinger.updateSwingTable();

        for (int pair = 0; pair < 8; ++pair)
        {
            const double pairStart = pair / 8.0;

            // The straight clock at point steps into the pair reads as the start of its
            // second step; the pair's ends stay where they are. The table has 64 points per
            // pair, so interpolation rounds the corner by up to about 1/60 of a step.
            const double tolerance = 1.0 / 60.0 / 16.0;
            // For pair 2 and point 1.49, the straight clock at 0.25 + 1.49 / 16 = 0.343125 has to
            // read about 0.3125, the even start of the pair's second step.
            EXPECT_NEAR (swinger.lookup ((float) (pairStart + c.point / 16.0)), pairStart + 1.0 / 16.0, tolerance)
                << "pair " << pair << " point " << c.point;
            // The inner pair starts need the tolerance as well: a pair is 511 / 8 = 63.875 table
            // intervals long, so they fall between two points and get interpolated.
            EXPECT_NEAR (swinger.lookup ((float) pairStart), pairStart, tolerance);
        }

        EXPECT_FLOAT_EQ (swinger.lookup (1.0f), 1.0f);
    }
}

TEST (ZySwinger, RebuildsOnlyWhenTheSwingPointChanges)
{
    zy::zydsp::ZySwinger<float> swinger;
    swinger.swingPoint = 1.49f;
    swinger.updateSwingTable();
    EXPECT_EQ (swinger.builtSwingPoint, 1.49f);
    // Point 40 lies at 40 / 511 = 0.0783, about 1.25 steps into the first pair. A swing point of
    // 1.49 pulls it down to about 0.0525, so a table left over from it is easy to tell from the
    // straight one.
    const auto swung = swinger.getTable()[40];

    swinger.swingPoint = 1.0f;
    swinger.updateSwingTable();
    EXPECT_NE (swinger.getTable()[40], swung);
    EXPECT_NEAR (swinger.getTable()[40], 40.0 / 511.0, 1.0e-6);
}

TEST (ZySwinger, LookupHoldsClockValuesToZeroToOne)
{
    zy::zydsp::ZySwinger<float> swinger;
    swinger.swingPoint = 1.3f;
    swinger.updateSwingTable();

    struct Case { float value; float swung; };

    const Case cases[] = {
        { -0.5f, 0.0f },
        { -std::numeric_limits<float>::infinity(), 0.0f },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { 1.0f, 1.0f },
        { 1.5f, 1.0f },
        { 600.0f, 1.0f },   // would have read far past the table
        { std::numeric_limits<float>::infinity(), 1.0f },
    };

    // The lookup scales the value by 511 to get an index, so the clamp has to come first: 1.5
    // would otherwise ask for entry 766 of 513.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (swinger.lookup (c.value), c.swung) << "value " << c.value;
}

TEST (ZySwinger, SwingPointOutsideThePairPlaysStraight)
{
    // One half of each pair is divided by the swing point and the other by 2 minus it, so 0 and 2
    // would divide by zero. Such points have to give the straight table instead.
    for (float point : { 2.0f, 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        zy::zydsp::ZySwinger<float> swinger;
        swinger.swingPoint = point;
        swinger.updateSwingTable();

        for (float v : { 0.0f, 0.3f, 0.9f, 1.0f })
        {
            const auto swung = swinger.lookup (v);
            EXPECT_TRUE (std::isfinite (swung));
            EXPECT_NEAR (swung, v, 1.0e-6) << "point " << point;
        }
    }
}

//==============================================================================
TEST (BlockClock, SixteenthsAt120BpmStepEvery6000Samples)
{
    ClockRig rig (512);
    // The clock index is moved up by 7 to get the division, so 7 selects entry 14. Sixteen steps
    // of 6000 samples make the 96000-sample cycle checked below.
    const auto out = rig.run (clockInput (0.0, 120.0f, 7, 0.0f, 512));

    EXPECT_EQ (rig.phasor.getIncrement().target, 1.0f / 96000.0f);
    EXPECT_NEAR (out.stepSamples, 6000.0f, 0.001f);
    EXPECT_EQ (out.swingPoint, 1.0f);
}

TEST (BlockClock, FirstBlockAfterAResetStartsAtTheHostPosition)
{
    ClockRig rig (512);

    // The phase is frac (3 * 24000 / 96000) = 0.75 from the first block on.
    const auto out = rig.run (clockInput (3.0, 120.0f, 7, 0.0f, 512));
    EXPECT_FALSE (rig.phasor.getIncrement().isSmoothing());
    EXPECT_NEAR (rig.ticks (0), (0.75 + 1.0 / 96000.0) * 3839.78, 0.01);
    // Sample 100 holds 0.75 + 101 / 96000 = 0.75105, which is tick 2883.9 and thus step 12,
    // although sample 0 at tick 2879.9 still belongs to step 11.
    EXPECT_EQ ((int) (rig.ticks (100) / 240.0f), 12);
    EXPECT_NEAR (out.lastSwungValue, 0.75 + 512.0 / 96000.0, 1.0e-6);
    EXPECT_EQ (rig.clock.getStepAtEnd(), 12);

    // Step 12 begins at tick 2880, clock value 2880 / 3839.78 = 0.7500430: sample s holds
    // 0.75 + (s + 1) / 96000, which passes it at s = 4.
    EXPECT_EQ (rig.clock.findFirstSampleInStep (11), 0);
    EXPECT_EQ (rig.clock.findFirstSampleInStep (12), 4);
    // A step that does not occur in the block gives -1. Step 13 begins near 0.8126, and this block
    // ends at 0.7553.
    EXPECT_EQ (rig.clock.findFirstSampleInStep (13), -1);

    rig.phasor.syncToPpq (3.0);
    EXPECT_FLOAT_EQ (rig.phasor.getPhase(), 0.75f);
}

TEST (BlockClock, NewDivisionOrTempoIsFollowedInTheNextBlock)
{
    struct Case
    {
        const char* name;
        float bpm;
        int clockIdx;
        double ppq;
        int step;       // the step of the position at the new rate
    };

    // "1/8" at 120 bpm runs a cycle in 8 quarters: quarter 3.1 is 0.3875 in, step 6, where
    // the rate of "1/16" would read 0.775, step 12. At 90 bpm "1/16" still runs a cycle in 4
    // quarters: quarter 1.024 is 0.256 in, step 4, where the rate of 120 bpm would read
    // 1.024 * 32000 / 96000 = 0.341, step 5.
    const Case cases[] = {
        { "division 1/16 to 1/8", 120.0f, 5, 3.1, 6 },
        { "tempo 120 to 90 bpm", 90.0f, 7, 1.024, 4 },
    };

    for (const auto& c : cases)
    {
        ClockRig rig (512);
        // The lead-in block ends exactly where the next one begins, 512 samples or 512 / 24000
        // quarters earlier. It also uses up the jump allowed after a reset, so the new rate
        // arrives as a ramp.
        rig.run (clockInput (c.ppq - 512.0 / 24000.0, 120.0f, 7, 0.0f, 512));

        // If the phasor kept 120 bpm here, the 90 bpm case would place quarter 1.024 at 1.024 *
        // 24000 / 128000 = 0.192, which is step 3 instead of 4.
        rig.phasor.setTempo (c.bpm);
        rig.run (clockInput (c.ppq, c.bpm, c.clockIdx, 0.0f, 512));

        EXPECT_EQ (BlockClock::stepOfTicks (rig.ticks (0)), c.step) << c.name;
        EXPECT_EQ (rig.clock.findFirstSampleInStep (c.step), 0) << c.name;
    }
}

TEST (BlockClock, NoTempoRunsTheClockAtTenBpm)
{
    for (float bpm : { 0.0f, 5.0f })
    {
        ClockRig rig (64, 48000.0, bpm);
        const auto out = rig.run (clockInput (0.0, bpm, 7, 0.0f, 64));

        // 10 bpm: 10 * 16 / 240 / 16 = 1/24 Hz.
        EXPECT_FLOAT_EQ (rig.phasor.getIncrement().target, (float) (1.0 / 24.0 / 48000.0));
        EXPECT_NEAR (out.stepSamples, 72000.0f, 0.01f);
    }
}

TEST (BlockClock, ClockIndexOutsideTheTableStandsStill)
{
    // With the offset of 7, index 14 and index -8 are the first ones outside the 21 divisions. The
    // largest int is included because adding 7 to it would overflow, so the range has to be
    // settled without that sum.
    for (int clockIdx : { 14, 40, -8, std::numeric_limits<int>::max(), std::numeric_limits<int>::min() })
    {
        ClockRig rig (64);
        const auto out = rig.run (clockInput (5.0, 120.0f, clockIdx, 0.0f, 64));
        EXPECT_EQ (out.stepSamples, 0.0f);
        // A zero increment multiplies the host position away, so quarter 5.0 still gives phase 0
        // and the whole block stays in step 0.
        for (int s = 0; s < 64; ++s)
            EXPECT_EQ (rig.ticks (s), 0.0f);
        EXPECT_EQ (rig.clock.getStepAtEnd(), 0);
        EXPECT_EQ (rig.clock.findFirstSampleInStep (0), 0);
    }
}

TEST (BlockClock, EveryTickLiesInTheCycleAndNeverReachesStep16)
{
    ClockRig rig (2048, 44100.0);

    std::mt19937 rng (7);
    double ppq = 0.0;
    float bpm = 120.0f;

    for (int block = 0; block < 3000; ++block)
    {
        const int n = std::uniform_int_distribution<int> (1, 2048) (rng);
        const int clockIdx = std::uniform_int_distribution<int> (0, 13) (rng);
        const float swing = std::uniform_real_distribution<float> (-1.0f, 1.0f) (rng);

        if (block % 97 == 0)
            bpm = std::uniform_real_distribution<float> (0.0f, 999.0f) (rng);
        rig.phasor.setTempo (bpm);

        rig.run (clockInput (ppq, bpm, clockIdx, swing, n));

        for (int s = 0; s < n; ++s)
        {
            const float tick = rig.ticks (s);
            ASSERT_GE (tick, 0.0f);
            ASSERT_LE (tick, 3839.78f);
            ASSERT_LE ((int) (tick / 240.0f), 15);
        }

        // The position moves on by the quarters this block lasted, with the same 10 bpm floor as
        // the clock. Without the floor a tempo of 0 would freeze the position while the clock
        // still ran.
        ppq += n * std::max (bpm, 10.0f) / 60.0 / 44100.0;
        if (block % 50 == 0)
            ppq = std::uniform_real_distribution<double> (0.0, 500.0) (rng);
    }
}

TEST (BlockClock, ClockValueOfExactlyOneIsStep15)
{
    zy::zydsp::ZySwinger<float> swinger;
    swinger.swingPoint = 1.0f;
    swinger.updateSwingTable();

    // Sixteen steps of 240 ticks would be 3840. The scale stays slightly under that, so a value of
    // 1 gives 3839.78 / 240 = 15.999 and truncates to step 15, not 16.
    const auto tick = swinger.lookup (1.0f) * BlockClock::ticksPerCycle;
    EXPECT_FLOAT_EQ (tick, 3839.78f);
    EXPECT_EQ (BlockClock::stepOfTicks (tick), 15);

    BlockClock::StepStarts starts;
    starts.update (swinger);
    EXPECT_LE (starts.getStart (15), 1.0f);
    // The start of step 16 lies above the highest clock value, so a comparison with the starts
    // cannot yield a step beyond 15.
    EXPECT_GT (starts.getStart (16), 1.0f);
}

TEST (BlockClock, StepStartsAgreeWithTheSwungTickOfEveryValue)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    const float oddValues[] = { nan, -1.0f, 2.0f, 1.0e9f, 0.5f, 0.999f, 1.0f, -inf,
                                inf, 0.0f, -0.0f, 0.25f, 0.2501f, 0.7f, 1.0000001f };

    for (float swing : { 0.0f, 0.3f, -0.45f, 1.0f, -1.0f, 0.0101f, -0.8333f })
    {
        zy::zydsp::ZySwinger<float> swinger;
        swinger.swingPoint = zy::zydsp::ZySwinger<float>::swingPointFor (swing, 0.51f, 1.49f);
        swinger.updateSwingTable();
        BlockClock::StepStarts starts;
        starts.update (swinger);

        // Counts the starts that the raw value has reached. Comparisons with not-a-number are
        // false, so it stays at step 0, and values far above 1 stop at 15, which matches the
        // clamping in the swing lookup.
        const auto stepOf = [&starts] (float v)
        {
            int step = 0;
            while (step < 15 && v >= starts.getStart (step + 1))
                ++step;
            return step;
        };
        const auto swungStep = [&swinger] (float v)
        {
            return BlockClock::stepOfTicks (swinger.lookup (v) * BlockClock::ticksPerCycle);
        };

        for (float v : oddValues)
            EXPECT_EQ (stepOf (v), swungStep (v)) << "value " << v << " swing " << swing;

        // Each start is the first value of its step: the float just below is still in the
        // step before.
        EXPECT_EQ (starts.getStart (0), 0.0f);
        for (int step = 1; step < 16; ++step)
        {
            const auto start = starts.getStart (step);
            ASSERT_LT (start, 1.0f) << "step " << step;
            EXPECT_EQ (swungStep (start), step) << "swing " << swing;
            // Moving down by a single float must change the step. A start that is merely close to
            // the boundary would fail here or on the line above.
            EXPECT_EQ (swungStep (std::nextafter (start, 0.0f)), step - 1) << "swing " << swing;
        }

        // A dense sweep: the swung step never falls as the clock rises.
        for (int i = 0; i <= 200000; ++i)
        {
            const float v = (float) i / 200000.0f;
            ASSERT_EQ (stepOf (v), swungStep (v)) << "value " << v << " swing " << swing;
        }
    }
}

//==============================================================================
namespace
{
    // The block clock written out sample by sample, without vectors, as a reference.
    struct ReferenceClock
    {
        // The state of the increment glide: step is what each sample adds, and countdown is the
        // number of samples left. A countdown of 0 means the increment is settled on target.
        float current = 0.0f, target = 0.0f, step = 0.0f;
        int countdown = 0, rampLength = 0;
        float sampleRate = 48000.0f, inverseSampleRate = 1.0f / 48000.0f, samplesPerBeat = 24000.0f;
        float tempo = 120.0f, phase = 0.0f;
        bool firstBlock = true;
        float ramp[4] {};
        float table[513] {};
        // Swing points run from 0.51 to 1.49, so 0 never matches one and the first buildTable call
        // always fills the table.
        float built = 0.0f;

        void prepare (double rate)
        {
            sampleRate = std::max ((float) rate, 1000.0f);
            inverseSampleRate = 1.0f / sampleRate;
            rampLength = (int) std::floor (sampleRate * 0.005);
            // Both prepare and setTempo recompute the beat length from the stored rate and tempo,
            // so they can be called in either order.
            samplesPerBeat = sampleRate * 60.0f / tempo;
        }

        void setTempo (float bpm)
        {
            tempo = std::max (bpm, 10.0f);
            samplesPerBeat = sampleRate * 60.0f / tempo;
        }

        void reset()
        {
            phase = 0.0f;
            for (auto& r : ramp)
                r = 0.0f;
            // An unfinished glide is dropped by landing on its target. The firstBlock flag then
            // makes the next block's increment jump as well.
            current = target;
            countdown = 0;
            firstBlock = true;
        }

        static float rateHz (int d, float bpm)
        {
            // The first seven entries count whole notes per step, and the rest count steps per
            // whole note. That is why the return expression below multiplies for d under 7 and
            // divides from 7 on.
            static const float counts[21] = { 128, 64, 32, 16, 8, 4, 2, 1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128 };
            const float b = std::max (bpm, 10.0f);
            // The order of these operations is part of the expected result, since a shorter
            // formula could round differently. For d = 14 at 120 bpm, a whole note is 2 s, giving
            // 8 steps a second and 8 * 0.0625 = 0.5 Hz.
            const float x = 1.0f / b;
            const float s = x * 60.0f * 4.0f;
            const float r = d < 7 ? 1.0f / (counts[d] * s) : 1.0f / (s / counts[d]);
            return r * 0.0625f;
        }

        static bool nearlyEqual (float a, float b)
        {
            // The difference of two equal infinities is not a number and would fail both limits
            // below, so infinities are compared directly.
            if (std::isinf (a) || std::isinf (b))
                return a == b;
            const float diff = std::abs (a - b);
            return diff <= 1.17549435e-38f || diff <= std::max (std::abs (a), std::abs (b)) * 1.1920929e-07f;
        }

        float nextIncrement()
        {
            if (countdown <= 0)
                return target;
            // Counting down first makes a ramp of 240 samples out of 239 additions and one final
            // assignment of the target, which removes the rounding gathered on the way.
            --countdown;
            if (countdown > 0)
                current += step;
            else
                current = target;
            return current;
        }

        void buildTable (float w)
        {
            if (w == built)
                return;
            built = w;
            for (int j = 0; j < 512; ++j)
            {
                // Here x counts pairs, f is the fraction within the pair and u the same in steps,
                // from 0 to 2. For j = 100 and w = 1.49, x is 1.5656 and u is 1.1311, so y is
                // 0.7591 and the entry is (2 + 0.7591) / 16 = 0.1724, against 0.1957 when
                // straight.
                const float t = (float) j * (1.0f / 511.0f);
                const float x = 8.0f * t;
                const float f = std::fmod (x, 1.0f);
                const float u = 2.0f * f;
                const float y = u >= w ? (u - w) * (2.0f - 1.0f) / (2.0f - w) + 1.0f
                                       : (u - 0.0f) * (1.0f - 0.0f) / (w - 0.0f) + 0.0f;
                table[j] = ((x - f) + (x - f) + y) / 16.0f;
            }
            // Gives the interpolation a right-hand neighbour when the clock value is exactly 1 and
            // the index is 511.
            table[512] = table[0];
        }

        void process (std::vector<float>& out, double ppq, float bpm, int clockIdx, float swing, int n)
        {
            out.assign ((size_t) n, 0.0f);
            const int d = clockIdx + 7;

            // The first block after a reset starts at its increment; later changes ramp.
            const float inc = std::abs (rateHz (d, bpm)) * inverseSampleRate;
            if (firstBlock)
            {
                current = target = inc;
                countdown = 0;
            }
            else if (! nearlyEqual (inc, target))
            {
                target = inc;
                countdown = rampLength;
                // The slope starts from the current increment, not the old target, so a change
                // that arrives in the middle of a ramp bends it without a jump.
                step = (inc - current) / (float) rampLength;
            }
            firstBlock = false;

            // The position is read at the increment the clock is heading for.
            const float x = (float) std::abs (ppq) * target * samplesPerBeat;
            phase = x - std::floor (x);

            if (countdown <= 0)
            {
                const float i = target;
                ramp[0] = i;
                ramp[1] = 2.0f * i;
                ramp[2] = 3.0f * i;
                ramp[3] = 4.0f * i;

                float start = phase;
                int s = 0;
                // Each group adds 1 to 4 increments to one common start, as four lanes at once
                // would. Adding the increment sample by sample here would round differently and
                // break the exact comparison.
                for (; n - s >= 4; s += 4)
                {
                    for (int lane = 0; lane < 4; ++lane)
                    {
                        float v = start + ramp[lane];
                        if (v > 1.0f)
                            v -= 1.0f;
                        out[(size_t) (s + lane)] = v;
                    }
                    start = out[(size_t) (s + 3)];
                }

                // A block shorter than four samples has run no group, so the phase from the host
                // position has to stand for the loop below.
                if (s > 0)
                    phase = start;

                // The last one to three samples accumulate in phase without a wrap, and only the
                // written value is folded. The line after the loop then brings the phase itself
                // back into range.
                for (; s < n; ++s)
                {
                    phase += i;
                    out[(size_t) s] = std::fmod (phase, 1.0f);
                }

                phase = phase - std::floor (phase);
            }
            else
            {
                // A block that begins during a glide runs sample by sample to its end, even when
                // the ramp finishes partway through. After that, nextIncrement keeps returning the
                // target.
                for (int s = 0; s < n; ++s)
                {
                    phase = std::fmod (phase + nextIncrement(), 1.0f);
                    out[(size_t) s] = phase;
                }
            }

            float q = swing * swing;
            if (swing < 0.0f)
                q = -q;
            // The sum is formed in double and rounded once to float. The centre value 0.5 then
            // selects a swing point of exactly 1, because 0.51 + 0.98 * 0.5 in floats need not
            // give that.
            const auto sx = (float) (((double) q + 1.0) * 0.5);
            const float w = sx == 0.5f ? 1.0f : 0.51f + (1.49f - 0.51f) * sx;
            buildTable (w);

            for (auto& v : out)
            {
                const float c = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
                // The clamped value becomes a table position: 0.5 gives 255.5, halfway between
                // points 255 and 256. The clamp keeps k at 511 or below, so k + 1 stays within the
                // 513 entries.
                const float p = c * 511.0f;
                const int k = (int) p;
                v = (table[k] + (table[k + 1] - table[k]) * (p - (float) k)) * 3839.78f;
            }
        }
    };
}

TEST (BlockClock, EverySampleMatchesAScalarReferenceBitForBit)
{
    struct Setup { double sampleRate; unsigned seed; };

    for (const auto& setup : { Setup { 48000.0, 1 }, Setup { 44100.0, 2 }, Setup { 96000.0, 3 }, Setup { 192000.0, 4 } })
    {
        ClockRig rig (4096, setup.sampleRate);
        ReferenceClock reference;
        std::vector<float> expected;

        // A second phasor writes every sample, as the vector path does: the phasor must end
        // each block in the same state either way.
        ZySimdPhasor writer;
        ScratchBlock written (4096);
        preparePhasor (writer, setup.sampleRate, 120.0f);

        float bpm = 120.0f;
        reference.prepare (setup.sampleRate);
        reference.setTempo (bpm);
        reference.reset();

        std::mt19937 rng (setup.seed);
        const int sizes[] = { 1, 2, 3, 4, 5, 7, 8, 31, 64, 128, 333, 512, 1024, 2048, 4096 };
        double ppq = 0.0;
        int clockIdx = 7;
        float swing = 0.0f;

        for (int block = 0; block < 4000; ++block)
        {
            const int n = sizes[std::uniform_int_distribution<int> (0, 14) (rng)];

            if (block % 211 == 0)
            {
                // Every third tempo change takes one of these edge values, so the floor and a very
                // fast clock are both covered. Block 0 already starts at 0 bpm.
                const float tempi[] = { 0.0f, 7.0f, 10.0f, 33.3f, 999.0f };
                bpm = block % 633 == 0 ? tempi[(block / 633) % 5]
                                       : std::uniform_real_distribution<float> (40.0f, 240.0f) (rng);
                rig.phasor.setTempo (bpm);
                writer.setTempo (bpm);
                reference.setTempo (bpm);
            }
            if (block % 157 == 0)
                clockIdx = std::uniform_int_distribution<int> (0, 13) (rng);
            if (block % 89 == 0)
                swing = std::uniform_real_distribution<float> (-1.0f, 1.0f) (rng);
            if (block % 123 == 0)
                ppq = std::uniform_real_distribution<double> (0.0, 64.0) (rng);
            if (block % 1000 == 999)
            {
                // All three clocks are reset together before the block runs, so the jump on the
                // first increment is compared in the middle of a run too, not only at its start.
                rig.phasor.reset();
                writer.reset();
                reference.reset();
            }

            const auto input = clockInput (ppq, bpm, clockIdx, swing, n);
            const auto out = rig.run (input);
            reference.process (expected, ppq, bpm, clockIdx, swing, n);

            // The second phasor repeats the block clock's steps by hand. The increment has to be
            // set before the sync, which reads the position at the increment's target.
            writer.setIncrement (rig.phasor.getIncrement().target);
            writer.syncToPpq (ppq);
            writer.process (written.block, n);

            for (int s = 0; s < n; ++s)
                ASSERT_EQ (rig.ticks (s), expected[(size_t) s])
                    << "block " << block << " sample " << s << " of " << n;

            ASSERT_EQ (out.lastSwungValue * BlockClock::ticksPerCycle, expected.back()) << "block " << block;
            ASSERT_EQ (rig.clock.getStepAtEnd(), BlockClock::stepOfTicks (expected.back())) << "block " << block;

            for (int step = 0; step < 16; ++step)
            {
                // Finds the expected answer by plain search. A fast clock can pass a step more
                // than once: at 999 bpm, division 20 and 48 kHz a cycle is about 1441 samples, so
                // a 4096-sample block holds nearly three, and the first match counts.
                int first = 0;
                while (first < n && BlockClock::stepOfTicks (expected[(size_t) first]) != step)
                    ++first;

                ASSERT_EQ (rig.clock.findFirstSampleInStep (step), first < n ? first : -1)
                    << "block " << block << " step " << step;
            }

            // Equal ticks alone would not show a difference in the state left behind, so the
            // phase, the ramp and the last outputs are compared after each block too.
            ASSERT_EQ (rig.phasor.getPhase(), writer.getPhase()) << "block " << block;
            ASSERT_EQ (rig.phasor.getRampLane0(), writer.getRampLane0());
            for (int lane = 0; lane < 4; ++lane)
                ASSERT_EQ (rig.phasor.getLastOutputs()[lane], writer.getLastOutputs()[lane]) << "block " << block;

            // Keeps the host position continuous between the random jumps, using the floored tempo
            // so that it moves at the speed the clock runs at.
            ppq += n * (double) std::max (bpm, 10.0f) / 60.0 / setup.sampleRate;
        }
    }
}
