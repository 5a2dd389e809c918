// The editor's cost: the time from createEditor to its first painted frame with the main
// view laid out, and the CPU the open editor takes while idle and while the transport
// plays (every timer, poll and hover fade counted; the audio thread's own time is measured
// apart and left out). With a window manager (TAMSEL_WINDOW_MANAGER, as
// scripts/with-window-manager sets it) the editor is on the desktop and its repaints are
// real; without one it runs off screen and only its timers and polls count.
//
//   xvfb-run -a scripts/with-window-manager build/bench/tamsel_bench --benchmark_filter=Editor

#include "engine/PluginProcessor.h"
#include "gui/editor/MainPanel.h"
#include "gui/editor/PluginEditor.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace
{
    using bench_support::cpuSeconds;
    using bench_support::onDesktop;

    void pumpFor (int ms)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
    }

    std::unique_ptr<VeskSeqAudioProcessorEditor> openEditor (VeskSeqAudioProcessor& processor)
    {
        std::unique_ptr<VeskSeqAudioProcessorEditor> editor (
            dynamic_cast<VeskSeqAudioProcessorEditor*> (processor.createEditorIfNeeded()));

        if (onDesktop())
        {
            editor->setTopLeftPosition (0, 0);
            editor->addToDesktop (0);
            editor->setVisible (true);
        }

        return editor;
    }

    bool laidOut (VeskSeqAudioProcessorEditor& editor)
    {
        return editor.mainPanel != nullptr && editor.mainPanel->getWidth() == 1205;
    }

    // A host's transport at 120 bpm, playing from the start.
    class PlayingHead : public juce::AudioPlayHead
    {
    public:
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setIsPlaying (true);
            info.setBpm (120.0);
            info.setTimeInSamples (samples.load());
            info.setPpqPosition ((double) samples.load() / 48000.0 * 2.0);
            return info;
        }

        std::atomic<juce::int64> samples { 0 };
    };
}

static void EditorFirstFrame (benchmark::State& state)
{
    VeskSeqAudioProcessor processor;
    processor.modelTree.setProperty ("A_z", 1, nullptr);

    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        auto editor = openEditor (processor);

        while (! laidOut (*editor))
            pumpFor (1);

        const auto frame = editor->createComponentSnapshot (editor->getLocalBounds());
        benchmark::DoNotOptimize (frame.getPixelData());
        state.SetIterationTime ((juce::Time::getMillisecondCounterHiRes() - start) * 1.0e-3);

        editor.reset();
        pumpFor (20);
    }
}

// The message thread's share of one core over three seconds: the process's CPU time less
// the audio thread's.
class CpuWindow
{
public:
    explicit CpuWindow (std::atomic<double>& audioCpuSoFar) : audioCpu (audioCpuSoFar) {}

    double measurePercent (int ms)
    {
        const auto wallStart = juce::Time::getMillisecondCounterHiRes();
        const auto cpuStart = cpuSeconds (RUSAGE_SELF) - audioCpu.load();
        pumpFor (ms);
        const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) * 1.0e-3;
        const auto cpu = cpuSeconds (RUSAGE_SELF) - audioCpu.load() - cpuStart;
        return 100.0 * cpu / wall;
    }

private:
    std::atomic<double>& audioCpu;
};

static void measureOpenEditor (benchmark::State& state, bool playing)
{
    VeskSeqAudioProcessor processor;
    processor.modelTree.setProperty ("A_z", 0, nullptr);
    processor.prepareToPlay (48000.0, 512);

    PlayingHead head;
    processor.setPlayHead (&head);

    std::atomic<bool> running { playing };
    std::atomic<double> audioCpu { 0.0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        const auto begin = cpuSeconds (RUSAGE_THREAD);
        auto next = std::chrono::steady_clock::now();

        while (running)
        {
            midi.clear();
            processor.processBlock (buffer, midi);
            head.samples += 512;
            audioCpu = cpuSeconds (RUSAGE_THREAD) - begin;
            next += std::chrono::microseconds (512 * 1000000 / 48000);
            std::this_thread::sleep_until (next);
        }
    });

    CpuWindow window (audioCpu);

    for (auto _ : state)
    {
        // The processor's own message-thread timers run with or without an editor.
        pumpFor (500);
        const auto without = window.measurePercent (3000);

        auto editor = openEditor (processor);
        pumpFor (2500);  // past every start-up delay
        const auto with = window.measurePercent (3000);

        state.SetIterationTime (3.0);
        state.counters["without_editor_cpu_percent"] = without;
        state.counters["with_editor_cpu_percent"] = with;
        state.counters["editor_cpu_percent"] = with - without;
        state.counters["on_desktop"] = onDesktop() ? 1.0 : 0.0;
        editor.reset();
    }

    running = false;
    audio.join();
    processor.setPlayHead (nullptr);
}

static void EditorIdleCpu (benchmark::State& state)     { measureOpenEditor (state, false); }
static void EditorPlayingCpu (benchmark::State& state)  { measureOpenEditor (state, true); }

BENCHMARK (EditorFirstFrame)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (10);
BENCHMARK (EditorIdleCpu)->UseManualTime()->Unit (benchmark::kSecond)->Iterations (1);
BENCHMARK (EditorPlayingCpu)->UseManualTime()->Unit (benchmark::kSecond)->Iterations (1);
