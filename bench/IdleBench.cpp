// What an instance costs the host while nothing happens: Tamsel Voro beside the do-nothing
// plug-in (tests/fixtures/null_plugin) in one run, each loaded from its bundle through
// JUCE's VST3 hosting as a host loads it, alone in the process, prepared, its transport
// stopped and its blocks running on an audio thread, while the host pumps its message
// loop. The figure is the process's CPU time per second of wall time in percent of one
// core, less the audio thread's own time: the plug-in's timers run on a message thread of
// its own until its view attaches to the host's loop, and both are counted.
//
// The view attaches only on the desktop, so the figures with the editor open need a window
// manager (TAMSEL_WINDOW_MANAGER, as scripts/with-window-manager sets it):
//
//   xvfb-run -a scripts/with-window-manager build/bench/tamsel_bench --benchmark_filter=IdleMessageLoop
//
// Arguments: the seconds of one measuring window and the number of rounds. A round measures
// the do-nothing plug-in and then Tamsel Voro; the figures are the medians over the rounds,
// the difference taken within each round.

#include "HostTransport.h"
#include "HostedPlugin.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace juce
{
    // JUCE's own blocking dispatch, defined in its Linux message loop and used by
    // runDispatchLoop: it sleeps in poll until an event arrives, as a host's loop does.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    using bench_support::cpuSeconds;
    using bench_support::onDesktop;
    namespace tp = tamsel_play;

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    // Past every delay after construction and after the editor opens: the processor's
    // start-up phase ends at 3 s, the editor's one-off set-up timers before that.
    constexpr int settleMs = 3500;

    // Runs the host's message loop for ms as a host runs it, waiting for events.
    // runDispatchLoopUntil polls every millisecond instead, which costs more than what is
    // measured here.
    void pumpFor (int ms)
    {
        struct Alarm : juce::Timer
        {
            explicit Alarm (double endMs) : end (endMs) { wakeAtEnd(); }

            void wakeAtEnd()
            {
                const auto left = end - juce::Time::getMillisecondCounterHiRes();
                startTimer (juce::jmax (1, (int) std::ceil (left)));
            }

            void timerCallback() override
            {
                stopTimer();

                // A timer may fire a little early: the loop must wake once more at the end.
                if (juce::Time::getMillisecondCounterHiRes() < end)
                    wakeAtEnd();
            }

            double end;
        };

        const auto end = juce::Time::getMillisecondCounterHiRes() + ms;
        Alarm alarm (end);

        while (juce::Time::getMillisecondCounterHiRes() < end)
            juce::dispatchNextMessageOnSystemQueue (false);
    }

    juce::File bundleFromBuild (const char* path)
    {
        const juce::String built (path);
        return built.isNotEmpty() ? tp::fileFromBuildPath (built) : juce::File();
    }

    //==============================================================================
    // One hosted instance as a host keeps it with the transport stopped, optionally with
    // its editor on the desktop.
    class IdleSubject
    {
    public:
        explicit IdleSubject (const juce::File& bundle)
            : loaded (tp::loadVst3Bundle (bundle, sampleRate, blockSize))
        {
            if (! loaded)
                return;

            tp::prepareInstance (*loaded.instance, sampleRate, blockSize);
            transport.playing = false;
            loaded.instance->setPlayHead (&transport);
            audio = std::thread ([this] { runBlocks(); });
        }

        ~IdleSubject()
        {
            // The embedding deletes its X windows first, while they still exist.
            editor.reset();
            running = false;

            if (audio.joinable())
                audio.join();

            if (loaded)
            {
                loaded.instance->releaseResources();
                loaded.instance->setPlayHead (nullptr);
            }
        }

        const juce::String& error() const noexcept  { return loaded.error; }
        bool isLoaded() const noexcept              { return static_cast<bool> (loaded); }

        bool openEditor()
        {
            editor.reset (loaded.instance->createEditorIfNeeded());

            if (editor == nullptr)
                return false;

            editor->setTopLeftPosition (0, 0);
            editor->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
            editor->setVisible (true);
            return true;
        }

        double audioCpuSeconds() const noexcept { return audioCpu.load(); }

    private:
        // Blocks in real time, as a host's audio callback runs them.
        void runBlocks()
        {
            auto& instance = *loaded.instance;
            juce::AudioBuffer<float> buffer (juce::jmax (1, instance.getTotalNumOutputChannels()), blockSize);
            juce::MidiBuffer midi;
            const auto begin = cpuSeconds (RUSAGE_THREAD);
            const auto period = std::chrono::microseconds ((int) std::lround (blockSize * 1.0e6 / sampleRate));
            auto next = std::chrono::steady_clock::now();

            while (running)
            {
                midi.clear();
                instance.processBlock (buffer, midi);
                audioCpu = cpuSeconds (RUSAGE_THREAD) - begin;
                next += period;
                std::this_thread::sleep_until (next);
            }
        }

        tp::LoadedPlugin loaded;
        tp::TransportPlayHead transport;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        std::atomic<bool> running { true };
        std::atomic<double> audioCpu { 0.0 };
        std::thread audio;
    };

    // The process's CPU outside the audio thread, in percent of one core, over ms of wall
    // time with the host's loop pumped.
    double messageLoopPercent (const IdleSubject& subject, int ms)
    {
        const auto wallStart = juce::Time::getMillisecondCounterHiRes();
        const auto cpuStart = cpuSeconds (RUSAGE_SELF) - subject.audioCpuSeconds();
        pumpFor (ms);
        const auto cpu = cpuSeconds (RUSAGE_SELF) - subject.audioCpuSeconds() - cpuStart;
        const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) * 1.0e-3;
        return 100.0 * cpu / wall;
    }

    // One subject, created for the window and gone after it, so that nothing of another
    // instance runs beside it. NaN when it cannot be measured.
    double measureOnce (const juce::File& bundle, bool withEditor, int seconds, juce::String& error)
    {
        IdleSubject subject (bundle);

        if (! subject.isLoaded())
        {
            error = subject.error();
            return std::nan ("");
        }

        if (withEditor && ! subject.openEditor())
        {
            error = "no editor from " + bundle.getFullPathName();
            return std::nan ("");
        }

        pumpFor (settleMs);
        return messageLoopPercent (subject, seconds * 1000);
    }

    double median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        const auto n = values.size();
        return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    }
}

static void IdleMessageLoop (benchmark::State& state)
{
    const auto seconds = (int) state.range (0);
    const auto rounds = (int) state.range (1);
    const auto tamsel = bundleFromBuild (TAMSEL_BENCH_PLUGIN);
    const auto null = bundleFromBuild (TAMSEL_BENCH_BASELINE);

    if (! tamsel.exists() || ! null.exists())
    {
        state.SkipWithError ("the Tamsel Voro and Tamsel Null bundles are not built (TAMSEL_BUILD_BENCH=ON builds both)");
        return;
    }

    for (auto _ : state)
    {
        struct Mode
        {
            juce::String name;
            bool withEditor;
            std::vector<double> null, tamsel, above;
        };

        std::vector<Mode> modes { { "idle", false, {}, {}, {} } };

        if (onDesktop())
            modes.push_back ({ "editor", true, {}, {}, {} });

        int windows = 0;

        // Each round measures the pair back to back, so that a change in the machine's
        // load falls on both; the difference is taken within the round.
        for (int r = 0; r < rounds; ++r)
        {
            for (auto& mode : modes)
            {
                juce::String error;
                const auto base = measureOnce (null, mode.withEditor, seconds, error);
                const auto ours = measureOnce (tamsel, mode.withEditor, seconds, error);

                if (std::isnan (base) || std::isnan (ours))
                {
                    state.SkipWithError (error.toRawUTF8());
                    return;
                }

                mode.null.push_back (base);
                mode.tamsel.push_back (ours);
                mode.above.push_back (ours - base);
                windows += 2;
            }
        }

        for (const auto& mode : modes)
        {
            state.counters[("null_" + mode.name + "_cpu_percent").toStdString()] = median (mode.null);
            state.counters[("tamsel_" + mode.name + "_cpu_percent").toStdString()] = median (mode.tamsel);
            state.counters[(mode.name + "_cpu_percent_above_null").toStdString()] = median (mode.above);
        }

        state.counters["on_desktop"] = onDesktop() ? 1.0 : 0.0;
        state.SetIterationTime ((double) (seconds * windows));
    }
}

BENCHMARK (IdleMessageLoop)->Args ({ 5, 5 })->UseManualTime()->Unit (benchmark::kSecond)->Iterations (1);
