#pragma once

// Clock-division arithmetic shared by the live engine and the offline renderer.
class CalcUtils
{
public:
    static constexpr int numDivisions = 21;

    // "Master Clock" 0 to 13 selects division index value + 7.
    static constexpr int firstClockDivision = 7;

    // Bars per step (indices 0 to 6) or steps per whole note (7 to 20).
    static const float divisionCount[numDivisions];

    // Step length in seconds at 1 bpm; a step lasts T / bpm seconds. Entries 15, 17 and
    // 19 are the single-precision values just below 10, 5 and 2.5 and are used as such.
    static const float stepSecondsAt1Bpm[numDivisions];

    // Rate in Hz of a 16-step cycle at a division index and tempo; tempi below 10 bpm
    // (and non-finite ones) run at 10 bpm, an index outside 0 to 20 gives 0.
    // Audio thread.
    static float getSyncedRateHz (int division, int variant, float bpm) noexcept;

    // Step length in samples: (1 / bpm) * T * sampleRate, with the same 10-bpm floor;
    // 0 for an index outside 0 to 20. Audio thread.
    static float getStepSamples (int division, float bpm, float sampleRate) noexcept;

    // The tempo the clock runs at: at least 10 bpm, 10 for a non-finite tempo.
    static float clockTempo (float bpm) noexcept;
};
