#include "engine/BlockClock.h"

#include "engine/CalcUtils.h"

#include <cmath>

namespace BlockClock
{

Output process (ZySimdPhasor& phasor,
                zy::zydsp::ZySwinger<float>& swinger,
                juce::dsp::AudioBlock<float>& block,
                const Input& input) noexcept
{
    Output result;

    const int n = std::min (input.numSamples, (int) block.getNumSamples());
    // An index outside the table (a stored value beyond "Master Clock"'s range) gives no
    // rate and no step length: the clock stands and no note has a length.
    const bool inTable = input.clockIdx >= -CalcUtils::firstClockDivision
                      && input.clockIdx < CalcUtils::numDivisions - CalcUtils::firstClockDivision;
    const int division = inTable ? input.clockIdx + CalcUtils::firstClockDivision : -1;

    const float rate = CalcUtils::getSyncedRateHz (division, 0, input.bpm);
    phasor.setIncrement (std::abs (rate) * phasor.getInverseSampleRate());
    phasor.syncToPpq (input.ppq);
    phasor.process (block, n);

    result.swingPoint = zy::zydsp::ZySwinger<float>::swingPointFor (input.swing,
                                                                   input.swingPointMin,
                                                                   input.swingPointMax);
    swinger.swingPoint = result.swingPoint;
    swinger.updateSwingTable();

    result.stepSamples = CalcUtils::getStepSamples (division, input.bpm, phasor.getSampleRate());

    if (n > 0 && block.getNumChannels() > 0)
        result.lastSwungValue = swinger.applyToBlock (block.getChannelPointer (0), n, ticksPerCycle);

    return result;
}

} // namespace BlockClock
