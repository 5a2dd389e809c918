/*
 * Times a complete offline MIDI export through MidiFileGenerator. The data is filled once, outside
 * the timing; each iteration then resets the same generator and renders again.
 */
#include "engine/MidiFileGenerator.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
    // The longest export the panels offer (128 bars) at the slowest tempo the clock runs
    // (10 bpm), with every playing lane busy: about 147 million samples of 48 kHz.
    struct BusyRender
    {
        BusyRender()
        {
            const std::pair<const char*, float> settings[] = {
                { "A_a", 1.0f }, { "A_b", 7.0f }, { "A_d", 0.5f }, { "A_f", 0.3f }, { "A_h", 2.0f },
                { "A_i", 12.0f }, { "A_g", 0.0f }, { "F_h", 0.1f }, { "F_i", 0.9f }, { "K_y", 20.0f },
                { "K_h", 0.0f }, { "K_i", 1.0f }
            };
            for (const auto& [id, value] : settings)
                gd.parameterChanged (id, value);

            for (int s = 0; s < 16; ++s)
            {
                gd.stepOnOffRow.stepVal[0][s] = 1;
                gd.slideRow.stepVal[0][s] = s % 3 == 0 ? 1 : 0;
                gd.pitchRow.stepVal[0][s] = (float) s / 15.0f;
                // Runs from 0.5 to 0.95, so no step is silent or at full level.
                gd.veloRow.stepVal[0][s] = 0.5f + 0.03f * (float) s;
                gd.ccRow1.stepVal[0][s] = s * 8;
            }

            // No host transport runs here, so the tempo is written straight into the data. At four
            // beats a bar, 128 bars are 512 beats, or 3072 s at 10 bpm.
            gd.hostBpm = 10.0;
            generator = std::make_unique<MidiFileGenerator> (gd);
            generator->prepare ({ 48000.0, 512, 2 });
        }

        GlobalData gd;
        std::unique_ptr<MidiFileGenerator> generator;
    };
}

static void render128BarsAt10Bpm (benchmark::State& state)
{
    BusyRender busy;

    for (auto _ : state)
    {
        // Inside the timed part, so its cost counts towards each render.
        busy.generator->reset();
        busy.generator->generateMidiFile (128);
        benchmark::DoNotOptimize (busy.generator->getExportSequence().getNumEvents());
    }

    // Read after the loop, so it is the last render's count, not a sum over iterations.
    state.counters["events"] = (double) busy.generator->getExportSequence().getNumEvents();
}

BENCHMARK (render128BarsAt10Bpm)->Unit (benchmark::kMillisecond);
