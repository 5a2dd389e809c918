#include "engine/PhaseRun.h"

#include "engine/FloatBits.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr std::uint32_t exponentBits = 0x7f800000u;
    constexpr std::uint32_t binadeSpan = 0x00800000u;   // one exponent step; also the smallest normal
    constexpr std::uint32_t oneBits = 0x3f800000u;

    // From this step on the chain wraps every few groups and is walked group by group; it
    // takes a tempo far beyond any host's.
    constexpr float maxStretchStep = 0.25f;

    // The phasor's step from one group's start to the next: the group's last value.
    float nextStart (float start, float fourSteps) noexcept
    {
        const float last = start + fourSteps;
        return last > 1.0f ? last - 1.0f : last;
    }

    // Groups whose starts follow each other by a fixed step of the bit pattern: start of the
    // first group, start of the second (the first group's last value) and the step. The
    // samples of a stretch of more than one group never wrap and never fall.
    struct Stretch
    {
        int firstGroup = 0;
        int numGroups = 1;
        float start = 0.0f;
        float next = 0.0f;
        std::uint32_t stepBits = 0;
        bool arithmetic = false;

        float startOf (int group) const noexcept
        {
            return group == firstGroup ? start
                                       : float_bits::toFloat (float_bits::of (next) + (std::uint32_t) (group - firstGroup - 1) * stepBits);
        }

        // The last value of the stretch's last group.
        float lastValue() const noexcept
        {
            return float_bits::toFloat (float_bits::of (next) + (std::uint32_t) (numGroups - 1) * stepBits);
        }
    };

    // Walks the chain of group starts from group 0.
    //
    // A step s -> s + d that stays in one binade rounds to s + R, R a whole number of the
    // binade's ulps. Only in the one binade where d lies exactly half-way between two such
    // numbers does R depend on s; there the result is always the even neighbour, so after
    // one step within that binade every further step is the same. A stretch runs while its
    // values stay two ulps below the binade's end, where rounding could neither carry into
    // the next binade nor reach the wrap at 1.
    class ChainWalk
    {
    public:
        ChainWalk (float startPhase, float fourSteps, std::uint32_t halfWayBinadeOfStep, int groups) noexcept
            : step (fourSteps), numGroups (groups), current (startPhase),
              stretches (fourSteps >= 0.0f && fourSteps < maxStretchStep),
              halfWayBinade (halfWayBinadeOfStep)
        {
        }

        // The exponent bits of the binade whose ulp d is an odd multiple of half: d is
        // M * 2^(e - 150) with M its 24-bit significand, so that is the binade 1 + e + (the
        // trailing zero bits of M). No binade for d = 0.
        static std::uint32_t binadeOfHalfWaySteps (float d) noexcept
        {
            const auto bits = float_bits::of (d) & ~0x80000000u;
            if (bits == 0)
                return 0;

            const auto field = bits >> 23;
            auto significand = (bits & (binadeSpan - 1)) | (field != 0 ? binadeSpan : 0u);
            auto exponent = field != 0 ? field : 1u;

            for (++exponent; (significand & 1u) == 0; significand >>= 1)
                ++exponent;

            return exponent << 23;
        }

        bool next (Stretch& out) noexcept
        {
            if (group >= numGroups)
                return false;

            const float t = nextStart (current, step);
            out.firstGroup = group;
            out.start = current;
            out.next = t;
            out.stepBits = 0;

            // Stuck: the step rounds away, here and in every group after.
            if (stretches && t == current)
            {
                out.numGroups = numGroups - group;
                out.arithmetic = true;
                group = numGroups;
                return true;
            }

            const auto sb = float_bits::of (current);
            const auto tb = float_bits::of (t);
            const bool withinBinade = stretches && sb >= binadeSpan && sb < oneBits && tb > sb
                                   && (sb & exponentBits) == (tb & exponentBits);

            if (withinBinade && (settled || (sb & exponentBits) != halfWayBinade))
            {
                const auto stepBits = tb - sb;
                const auto top = (sb & exponentBits) + binadeSpan - 2;

                // Usually the block ends first, which needs no division.
                auto more = (std::uint32_t) (numGroups - group - 1);
                if ((std::uint64_t) tb + (std::uint64_t) more * stepBits > top)
                    more = tb <= top ? (top - tb) / stepBits : 0u;

                out.numGroups = 1 + (int) more;
                out.stepBits = stepBits;
                out.arithmetic = true;
                current = float_bits::toFloat (tb + more * stepBits);
                group += out.numGroups;
                return true;
            }

            out.numGroups = 1;
            out.arithmetic = false;
            settled = withinBinade;
            current = t;
            ++group;
            return true;
        }

        // The start of the group the walk has reached.
        float getCurrent() const noexcept { return current; }

    private:
        const float step;
        const int numGroups;
        int group = 0;
        float current;
        const bool stretches;
        const std::uint32_t halfWayBinade;
        bool settled = false;
    };
}

//==============================================================================
void PhaseRun::setSteady (float startPhase, const float (&groupRamp)[4], int length) noexcept
{
    steady = true;
    stored = nullptr;
    numSamples = std::max (length, 0);
    numGroups = numSamples / 4;
    start = startPhase;

    for (int lane = 0; lane < 4; ++lane)
        ramp[lane] = groupRamp[lane];

    if (! (ramp[3] == halfWayBinadeStep))
    {
        halfWayBinadeStep = ramp[3];
        halfWayBinade = ChainWalk::binadeOfHalfWaySteps (ramp[3]);
    }

    float phase = start;

    if (numGroups > 0)
    {
        ChainWalk walk (start, ramp[3], halfWayBinade, numGroups - 1);
        for (Stretch stretch; walk.next (stretch);) {}
        const auto lastStart = walk.getCurrent();

        for (int lane = 0; lane < 4; ++lane)
            lastGroup[lane] = laneValue (lastStart, lane);

        phase = lastGroup[3];
        lastValue = phase;
    }

    for (int s = numGroups * 4; s < numSamples; ++s)
    {
        phase += ramp[0];
        lastValue = std::fmod (phase, 1.0f);
    }

    if (numSamples == 0)
        lastValue = 0.0f;

    endPhase = (phase >= 0.0f && phase < 1.0f) ? phase : phase - std::floor (phase);
}

void PhaseRun::setStored (const float* samples, int length) noexcept
{
    steady = false;
    stored = samples;
    numSamples = samples != nullptr ? std::max (length, 0) : 0;
    numGroups = 0;
    lastValue = numSamples > 0 ? stored[numSamples - 1] : 0.0f;
}

float PhaseRun::laneValue (float groupStart, int lane) const noexcept
{
    const float v = groupStart + ramp[lane];
    return v > 1.0f ? v - 1.0f : v;
}

float PhaseRun::tailValue (float groupsEnd, int tailIndex) const noexcept
{
    float phase = groupsEnd;
    for (int i = 0; i <= tailIndex; ++i)
        phase += ramp[0];

    return std::fmod (phase, 1.0f);
}

float PhaseRun::startOfGroup (int group) const noexcept
{
    ChainWalk walk (start, ramp[3], halfWayBinade, group);
    for (Stretch stretch; walk.next (stretch);) {}
    return walk.getCurrent();
}

float PhaseRun::valueAt (int sample) const noexcept
{
    if (sample < 0 || sample >= numSamples)
        return 0.0f;

    if (! steady)
        return stored[sample];

    const auto group = sample / 4;
    if (group < numGroups)
        return laneValue (startOfGroup (group), sample % 4);

    return tailValue (startOfGroup (numGroups), sample - numGroups * 4);
}

int PhaseRun::findFirstIn (float low, float high) const noexcept
{
    const auto inRange = [low, high] (float v) { return v >= low && v < high; };

    if (! steady)
    {
        for (int s = 0; s < numSamples; ++s)
            if (inRange (stored[s]))
                return s;

        return -1;
    }

    ChainWalk walk (start, ramp[3], halfWayBinade, numGroups);
    Stretch stretch;

    while (walk.next (stretch))
    {
        // Within a stretch the samples rise, so the first in range, if any, is the first that
        // reaches low; it lies in the first group whose last value reaches low.
        auto group = stretch.firstGroup;

        if (stretch.arithmetic && stretch.numGroups > 1)
        {
            if (! (stretch.lastValue() >= low))
                continue;

            if (low > stretch.next && stretch.stepBits > 0)
                group += (int) ((float_bits::of (low) - float_bits::of (stretch.next) + stretch.stepBits - 1) / stretch.stepBits);
        }

        const auto groupStart = stretch.startOf (group);

        for (int lane = 0; lane < 4; ++lane)
            if (inRange (laneValue (groupStart, lane)))
                return group * 4 + lane;
    }

    const auto groupsEnd = walk.getCurrent();
    for (int s = numGroups * 4; s < numSamples; ++s)
        if (inRange (tailValue (groupsEnd, s - numGroups * 4)))
            return s;

    return -1;
}
