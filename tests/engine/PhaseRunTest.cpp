/*
 * Checks PhaseRun against plain reference code that writes out or scans every sample. GroupByGroup
 * produces the expected values for steady runs, and PhaseRun, given the same start, ramp and
 * sample count, must return equal floats for single samples, the last value, the last group and
 * the end phase, and find the same first sample in a range. Equality is exact, since a tolerance
 * would hide a rounding that differs. The random generators have fixed seeds, so a failing case
 * comes back on the next run.
 */
#include "engine/PhaseRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
    // The phasor's steady block worked out group by group, as its scalar loop writes it.
    struct GroupByGroup
    {
        std::vector<float> values;
        float endPhase = 0.0f;

        GroupByGroup (float start, const float (&ramp)[4], int n)
        {
            values.resize ((size_t) n);
            float phase = start;
            int s = 0;

            // Each of the four values is the group's start plus its own ramp entry, rounded once,
            // and the fourth starts the next group. Adding ramp[0] four times would round
            // differently.
            for (; s + 4 <= n; s += 4)
            {
                for (int lane = 0; lane < 4; ++lane)
                {
                    const float v = start + ramp[lane];
                    // One cycle at most is taken off, and exactly 1.0 stays: 0.75 + 0.25 is
                    // written as 1.0, not 0.
                    values[(size_t) (s + lane)] = v > 1.0f ? v - 1.0f : v;
                }
                start = values[(size_t) (s + 3)];
                phase = start;
            }

            // The one to three samples left over add ramp[0] repeatedly to an unwrapped phase, and
            // only the written value is wrapped. Here 1.0 does become 0.
            for (; s < n; ++s)
            {
                phase += ramp[0];
                values[(size_t) s] = std::fmod (phase, 1.0f);
            }

            // The end phase lies below 1, so it can differ from the last value: a final 1.0 gives
            // an end phase of 0.
            endPhase = phase - std::floor (phase);
        }
    };

    void rampOf (float inc, float (&ramp)[4])
    {
        ramp[0] = inc;
        ramp[1] = inc * 2.0f;
        ramp[2] = inc * 3.0f;
        ramp[3] = inc * 4.0f;
    }

    // Four increments a float whose significand ends in exactly `zeros` zero bits: the chain
    // then rounds half-way in the binade `zeros` + 1 above the step's own.
    float stepWithTrailingZeros (std::mt19937& rng, int zeros, int exponent)
    {
        // The lowest random bit is forced to 1 and shifted up by `zeros`, so it is the last set
        // bit; the mask drops what runs past 23 bits, and 0x800000 adds the leading bit. The
        // result lies from 2^exponent up to, but not including, 2^(exponent + 1).
        const auto odd = (std::uniform_int_distribution<std::uint32_t> (0, 0x7fffffu) (rng) | 1u) << zeros;
        const auto significand = 0x800000u | (odd & 0x7fffffu);
        return std::ldexp ((float) significand, exponent - 23);
    }
}

TEST (PhaseRun, EverySampleIsTheGroupByGroupValue)
{
    std::mt19937 rng (11);

    std::vector<float> steps;
    for (int zeros = 0; zeros < 23; ++zeros)
        for (int exponent : { -22, -16, -12, -8, -5, -3 })
            steps.push_back (stepWithTrailingZeros (rng, zeros, exponent));
    // Drawing the logarithm evenly gives tiny steps as good a chance as large ones.
    for (int i = 0; i < 40; ++i)
        steps.push_back ((float) std::exp (std::uniform_real_distribution<double> (std::log (1.0e-8), std::log (0.3)) (rng)));
    for (float special : { 0.0f, 1.0e-30f, 0.25f, 0.3f, 0.999f, 1.0f, 2.5f })
        steps.push_back (special);

    // The neighbours just below 0.25, 0.5 and 1 sit where the spacing of floats changes, so the
    // first steps cross into coarser rounding or wrap.
    const float starts[] = { 0.0f, 1.0e-20f, 3.0e-8f, 0.1234567f, std::nextafter (0.25f, 0.0f), 0.5f,
                             std::nextafter (0.5f, 0.0f), 0.75f, std::nextafter (1.0f, 0.0f), 0.9999f };

    for (const auto fourSteps : steps)
    {
        float ramp[4];
        rampOf (fourSteps / 4.0f, ramp);

        for (const auto start : starts)
        {
            const int n = std::uniform_int_distribution<int> (1, 1024) (rng);
            const GroupByGroup expected (start, ramp, n);

            PhaseRun run;
            run.setSteady (start, ramp, n);

            ASSERT_EQ (run.getLastValue(), expected.values.back()) << "step " << fourSteps << " start " << start;
            ASSERT_EQ (run.getEndPhase(), expected.endPhase) << "step " << fourSteps << " start " << start;

            for (int s = 0; s < n; ++s)
                ASSERT_EQ (run.valueAt (s), expected.values[(size_t) s])
                    << "step " << fourSteps << " start " << start << " sample " << s << " of " << n;

            if (n >= 4)
            {
                // The last full group leaves out the tail: with n = 10 it starts at (10 / 4 - 1) *
                // 4 = 4 and covers samples 4 to 7.
                for (int lane = 0; lane < 4; ++lane)
                    ASSERT_EQ (run.getLastGroup()[lane], expected.values[(size_t) ((n / 4 - 1) * 4 + lane)]);
            }
        }
    }
}

TEST (PhaseRun, FirstSampleInARangeIsTheFirstAScanFinds)
{
    std::mt19937 rng (12);

    for (int trial = 0; trial < 3000; ++trial)
    {
        const auto fourSteps = trial % 3 == 0 ? stepWithTrailingZeros (rng, trial % 23, -6 - trial % 14)
                                              : (float) std::exp (std::uniform_real_distribution<double> (std::log (1.0e-7), std::log (0.2)) (rng));
        float ramp[4];
        rampOf (fourSteps / 4.0f, ramp);

        const auto start = std::uniform_real_distribution<float> (0.0f, 1.0f) (rng);
        const int n = std::uniform_int_distribution<int> (1, 4096) (rng);
        const GroupByGroup expected (start, ramp, n);

        PhaseRun run;
        run.setSteady (start, ramp, n);

        // Ranges bounded by values the block holds, by their neighbours, and by anything.
        const auto someValue = [&] { return expected.values[(size_t) std::uniform_int_distribution<int> (0, n - 1) (rng)]; };
        float low = someValue(), high = someValue();
        // The next float above low as the upper bound leaves low itself as the only value in
        // range.
        if (trial % 4 == 1)
            high = std::nextafter (low, 2.0f);
        if (trial % 4 == 2)
            low = std::nextafter (low, 0.0f);
        if (trial % 4 == 3)
        {
            low = std::uniform_real_distribution<float> (0.0f, 1.0f) (rng);
            high = trial % 8 == 3 ? INFINITY : std::uniform_real_distribution<float> (low, 1.0f) (rng);
        }
        // Two drawn samples may come in either order. If they are equal the range is empty and the
        // answer is -1.
        if (low > high)
            std::swap (low, high);

        int first = 0;
        while (first < n && ! (expected.values[(size_t) first] >= low && expected.values[(size_t) first] < high))
            ++first;

        ASSERT_EQ (run.findFirstIn (low, high), first < n ? first : -1)
            << "trial " << trial << " step " << fourSteps << " start " << start << " [" << low << ", " << high << ")";
    }
}

TEST (PhaseRun, StoredSamplesAreReadAsWritten)
{
    const std::vector<float> samples { 0.9f, 0.95f, 0.99f, 0.01f, 0.02f, 0.5f, 0.97f, 0.03f };

    PhaseRun run;
    run.setStored (samples.data(), (int) samples.size());

    EXPECT_FALSE (run.isSteady());
    EXPECT_EQ (run.getLastValue(), 0.03f);
    EXPECT_EQ (run.valueAt (5), 0.5f);

    // The first in range after a wrap, and before one.
    EXPECT_EQ (run.findFirstIn (0.0f, 0.1f), 3);
    EXPECT_EQ (run.findFirstIn (0.96f, 1.0f), 2);
    EXPECT_EQ (run.findFirstIn (0.6f, 0.8f), -1);

    // Without samples the run is empty whatever count is passed, so a search has nothing to read.
    run.setStored (nullptr, 5);
    EXPECT_EQ (run.getNumSamples(), 0);
    EXPECT_EQ (run.findFirstIn (0.0f, 1.0f), -1);
}
