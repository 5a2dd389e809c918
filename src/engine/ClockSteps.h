#pragma once

// What the lanes read of one block's clock: its length, the clock step (0 to 15) of its
// last sample, and the first sample that lies in a given step. Implementations evaluate
// the clock only where these ask, and set the length and the last step with each block.
// Audio thread.
class ClockSteps
{
public:
    virtual ~ClockSteps() = default;

    int getNumSamples() const noexcept { return numSamples; }
    int getStepAtEnd() const noexcept { return stepAtEnd; }

    // The first sample of the block whose clock step is step, or -1 when none is.
    virtual int findFirstSampleInStep (int step) const noexcept = 0;

protected:
    int numSamples = 0;
    int stepAtEnd = 0;
};
