/*
 * Times MainEngine's block processing at several block sizes, with the transport playing and
 * stopped, and holds the program's main. Both benchmarks share one loop, which builds a freshly
 * filled engine, then feeds it consecutive blocks whose song position it advances itself. Settings
 * and step values go into the shared data before the engine is built, prepared and reset.
 */
#include "engine/MainEngine.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <memory>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr double bpm = 120.0;

    // A live engine with all five playing lanes busy: every step on, slides, pitches,
    // velocities and a CC lane with a controller.
    struct BusyEngine
    {
        BusyEngine()
        {
            const std::pair<const char*, float> defaults[] = {
                { "A_a", 1.0f }, { "A_b", 7.0f }, { "A_d", 0.5f }, { "A_f", 0.3f }, { "A_h", 2.0f },
                { "A_i", 12.0f }, { "A_g", 0.0f }, { "F_h", 0.1f }, { "F_i", 0.9f }, { "K_y", 20.0f },
                { "K_h", 0.0f }, { "K_i", 1.0f }
            };
            for (const auto& [id, value] : defaults)
                gd.parameterChanged (id, value);

            for (int s = 0; s < 16; ++s)
            {
                gd.stepOnOffRow.stepVal[0][s] = 1;
                gd.slideRow.stepVal[0][s] = s % 3 == 0 ? 1 : 0;
                // Since 5 and 16 share no factor, the steps take each of the 16 levels once, in
                // leaps: 0, 5, 10, 15, 4 and so on, over 15.
                gd.pitchRow.stepVal[0][s] = (float) ((s * 5) % 16) / 15.0f;
                gd.veloRow.stepVal[0][s] = (float) s / 15.0f;
                gd.ccRow1.stepVal[0][s] = s * 8;
            }

            engine = std::make_unique<MainEngine> (gd);
            engine->prepare ({ sampleRate, 2048, 2 });
            engine->reset();
            // Reserved up front so that growing the buffer doesn't fall into the timed loop;
            // clear() keeps the storage.
            out.ensureSize (16384);
        }

        GlobalData gd;
        std::unique_ptr<MainEngine> engine;
        juce::MidiBuffer out;
    };

    // Blocks of n samples from ppq 0 at a steady tempo, the transport playing or stopped.
    void runBlocks (benchmark::State& state, bool playing)
    {
        const auto n = (int) state.range (0);
        BusyEngine busy;
        double ppq = 0.0;
        // 512 samples at 120 bpm and 48 kHz are 512 * 2 / 48000, about 0.0213 beats.
        const double beatsPerBlock = n * bpm / 60.0 / sampleRate;

        juce::AudioPlayHead::PositionInfo info;
        info.setIsPlaying (playing);
        info.setBpm (bpm);

        for (auto _ : state)
        {
            info.setPpqPosition (ppq);
            // The Optional copies info, so the position has to be set first.
            juce::Optional<juce::AudioPlayHead::PositionInfo> position (info);

            busy.out.clear();
            busy.engine->processBlock (busy.out, position, n);
            benchmark::DoNotOptimize (busy.out.data.getRawDataPointer());

            if (playing)
                ppq += beatsPerBlock;
        }

        // Items are samples, so the reported rate divided by 48000 is the multiple of real time.
        state.SetItemsProcessed ((int64_t) state.iterations() * n);
    }

    void processBlockAllLanes (benchmark::State& state) { runBlocks (state, true); }
    void processBlockIdle (benchmark::State& state)     { runBlocks (state, false); }
}

BENCHMARK (processBlockAllLanes)->Arg (64)->Arg (512)->Arg (2048);
BENCHMARK (processBlockIdle)->Arg (64)->Arg (512)->Arg (2048);

int main (int argc, char** argv)
{
    // Lives until main returns, so JUCE is up for every benchmark run.
    juce::ScopedJuceInitialiser_GUI juceInit;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
