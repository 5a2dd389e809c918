/*
 * Turns a division index and a tempo into a cycle rate or a step length, both with the tempo floor
 * of clockTempo and both giving 0 for an index outside the tables.
 */
#include "engine/CalcUtils.h"

#include <cmath>

const float CalcUtils::divisionCount[numDivisions] = {
    128.0f, 64.0f, 32.0f, 16.0f, 8.0f, 4.0f, 2.0f,
    1.0f, 2.0f, 3.0f, 4.0f, 6.0f, 8.0f, 12.0f, 16.0f, 24.0f, 32.0f, 48.0f, 64.0f, 96.0f, 128.0f
};

const float CalcUtils::stepSecondsAt1Bpm[numDivisions] = {
    30720.0f, 15360.0f, 7680.0f, 3840.0f, 1920.0f, 960.0f, 480.0f,
    240.0f, 120.0f, 80.0f, 60.0f, 40.0f, 30.0f, 20.0f, 15.0f,
    9.999999f, 7.5f, 4.9999995f, 3.75f, 2.4999995f, 1.875f
};

float CalcUtils::clockTempo (float bpm) noexcept
{
    // Written so that NaN fails the comparison and lands on the floor.
    if (! (bpm > 10.0f) || ! std::isfinite (bpm))
        return 10.0f;

    return bpm;
}

float CalcUtils::getSyncedRateHz (int division, int /*variant*/, float bpm) noexcept
{
    if (division < 0 || division >= numDivisions)
        return 0.0f;

    // s is the length of a whole note in seconds and 0.0625 turns steps into 16-step cycles. Index
    // 14 at 120 bpm: s = 2, r = 16 / 2 = 8 steps per second, result 0.5 Hz.
    const float b = clockTempo (bpm);
    const float n = divisionCount[division];
    const float x = 1.0f / b;
    const float s = x * 60.0f * 4.0f;
    const float r = division < firstClockDivision ? 1.0f / (n * s)
                                                  : 1.0f / (s / n);
    return r * 0.0625f;
}

float CalcUtils::getStepSamples (int division, float bpm, float sampleRate) noexcept
{
    if (division < 0 || division >= numDivisions)
        return 0.0f;

    // Index 14 at 120 bpm and 48000 Hz: 15 / 120 = 0.125 seconds, about 6000 samples.
    return (1.0f / clockTempo (bpm)) * stepSecondsAt1Bpm[division] * sampleRate;
}
