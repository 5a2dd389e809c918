#pragma once

#include "engine/MainEngine.h"
#include "engine/TickClockSteps.h"

#include <array>
#include <cmath>
#include <cstdint>

// Seeds the played lanes' generators alike in two engines: the shuffles once, the random
// directions in every block that runs the lanes (a reset seeds them afresh from the
// system), so that two engines fed the same blocks draw the same random steps.
template <typename Engine>
class SeededLanes : public Engine
{
public:
    explicit SeededLanes (GlobalData& gd) : Engine (gd)
    {
        for (auto* lane : played())
            lane->shuffleEngine.seed ((std::uint32_t) (1000 + lane->laneId));
    }

protected:
    void seedLanes() noexcept
    {
        ++lanesRun;
        for (auto* lane : played())
            lane->random.setSeed ((juce::int64) lanesRun * 31 + lane->laneId);
    }

private:
    std::array<RowEngineBase*, 5> played()
    {
        auto& h = this->rowEngineHandler;
        return { &h.stepOnOffEngine, &h.pitchEngine, &h.veloEngine, &h.slideEngine, &h.ccEngine1 };
    }

    std::int64_t lanesRun = 0;
};

// The engine as it ran the clock before it was evaluated per event: every sample of the
// block is written out, swung through the table and scaled to ticks, and the lanes read
// the ticks sample by sample.
class PerSampleEngine final : public SeededLanes<MainEngine>
{
public:
    using SeededLanes::SeededLanes;

protected:
    const ClockSteps& runBlockClock (const BlockClock::Input& input, BlockClock::Output& output) override
    {
        const int n = std::min (input.numSamples, (int) clockBlock.getNumSamples());
        const bool inTable = input.clockIdx >= -CalcUtils::firstClockDivision
                          && input.clockIdx < CalcUtils::numDivisions - CalcUtils::firstClockDivision;
        const int division = inTable ? input.clockIdx + CalcUtils::firstClockDivision : -1;

        const float rate = CalcUtils::getSyncedRateHz (division, 0, input.bpm);
        phasor.setIncrement (std::abs (rate) * phasor.getInverseSampleRate());
        phasor.syncToPpq (input.ppq);
        phasor.process (clockBlock, n);

        output = {};
        output.swingPoint = zy::zydsp::ZySwinger<float>::swingPointFor (input.swing, input.swingPointMin,
                                                                        input.swingPointMax);
        swinger.swingPoint = output.swingPoint;
        swinger.updateSwingTable();
        output.stepSamples = CalcUtils::getStepSamples (division, input.bpm, phasor.getSampleRate());

        auto* ticks = clockBlock.getChannelPointer (0);
        for (int s = 0; s < n; ++s)
        {
            output.lastSwungValue = swinger.lookup (ticks[s]);
            ticks[s] = output.lastSwungValue * BlockClock::ticksPerCycle;
        }

        seedLanes();
        steps.reset (ticks, std::max (n, 0));
        return steps;
    }

private:
    TickClockSteps steps;
};

// The engine's own per-event clock, with the lanes seeded as in PerSampleEngine.
class PerEventEngine final : public SeededLanes<MainEngine>
{
public:
    using SeededLanes::SeededLanes;

protected:
    const ClockSteps& runBlockClock (const BlockClock::Input& input, BlockClock::Output& output) override
    {
        const auto& steps = MainEngine::runBlockClock (input, output);
        seedLanes();
        return steps;
    }
};
