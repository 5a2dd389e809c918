#include "engine/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
    // The host's restore and save of two states: a new instance's, and one with three
    // patterns of every lane in use. Both run on the message thread of a host opening or
    // saving a project, and are most of what one fuzz execution costs.
    struct StateFixture
    {
        StateFixture()
        {
            // Never the real user's settings or presets.
            char folder[] = "/tmp/tamsel-bench-home-XXXXXX";
            if (auto* dir = mkdtemp (folder))
            {
                setenv ("HOME", dir, 1);
                setenv ("XDG_CONFIG_HOME", (std::string (dir) + "/.config").c_str(), 1);
            }

            proc = std::make_unique<VeskSeqAudioProcessor>();
            proc->getStateInformation (newInstance);

            fillPatterns (3);
            proc->getStateInformation (threePatterns);

            // A state that names one step of one pattern: the loader fills in the rest.
            auto smallXml = juce::parseXML ("<TAMSELVO pluginVersion=\"1.02\" pname=\"m\"><maintree Y_a=\"3.0\"><snapmain>"
                                            "<snap4 C_stp1=\"0.5\" C_size=\"7\"/></snapmain><scaletree Z_e1=\"1\" Z_e2=\"0\"/>"
                                            "</maintree></TAMSELVO>");
            juce::AudioProcessor::copyXmlToBinary (*smallXml, smallState);
        }

        void fillPatterns (int count)
        {
            auto& tree = proc->modelTree;
            for (int p = 0; p < count; ++p)
            {
                tree.setProperty ("Y_a", p, nullptr);
                proc->globalData.timerCallback (0);
                juce::Value unused;
                proc->valueChanged (unused);

                for (char lane = 'B'; lane <= 'O'; ++lane)
                {
                    const auto l = juce::String::charToString (lane);
                    for (int s = 0; s < 16; ++s)
                    {
                        tree.setProperty (l + "_c" + juce::String (s), ((s + p) % 10) / 10.0, nullptr);
                        tree.setProperty (l + "_d" + juce::String (s), (s + p) % 3 == 0 ? 1 : 0, nullptr);
                    }
                }
            }
        }

        void load (const juce::MemoryBlock& blob)
        {
            proc->setStateInformation (blob.getData(), (int) blob.getSize());
        }

        std::unique_ptr<VeskSeqAudioProcessor> proc;
        juce::MemoryBlock newInstance, threePatterns, smallState;
    };

    StateFixture& fixture()
    {
        static StateFixture f;
        return f;
    }

    void restoreNewInstanceState (benchmark::State& state)
    {
        auto& f = fixture();
        for (auto _ : state)
            f.load (f.newInstance);
    }

    // Each measured load follows an unmeasured one of the other state, so that every load
    // changes the patterns.
    void restoreAfter (benchmark::State& state, const juce::MemoryBlock& measured, const juce::MemoryBlock& before)
    {
        auto& f = fixture();
        for (auto _ : state)
        {
            f.load (measured);
            state.PauseTiming();
            f.load (before);
            state.ResumeTiming();
        }
    }

    void restoreThreePatternState (benchmark::State& state)
    {
        restoreAfter (state, fixture().threePatterns, fixture().newInstance);
    }

    void restoreSmallState (benchmark::State& state)
    {
        restoreAfter (state, fixture().smallState, fixture().threePatterns);
    }

    void saveThreePatternState (benchmark::State& state)
    {
        auto& f = fixture();
        f.load (f.threePatterns);
        for (auto _ : state)
        {
            juce::MemoryBlock blob;
            f.proc->getStateInformation (blob);
            benchmark::DoNotOptimize (blob.getData());
        }
    }
}

BENCHMARK (restoreNewInstanceState)->Unit (benchmark::kMicrosecond);
BENCHMARK (restoreThreePatternState)->Unit (benchmark::kMicrosecond);
BENCHMARK (restoreSmallState)->Unit (benchmark::kMicrosecond);
BENCHMARK (saveThreePatternState)->Unit (benchmark::kMicrosecond);
