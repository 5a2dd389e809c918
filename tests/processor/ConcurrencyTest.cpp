#include "processor/ProcessorTestSupport.h"

#include <atomic>
#include <random>
#include <thread>
#include <type_traits>

using namespace processor_test;

namespace
{
    // A transport that plays at 140 bpm and moves on with every block.
    struct RunningPlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setIsPlaying (true);
            info.setBpm (140.0);
            info.setPpqPosition (ppq.load());
            info.setTimeInSamples (samples.load());
            return info;
        }

        void advance (int numSamples, double sampleRate)
        {
            samples += numSamples;
            ppq = ppq.load() + numSamples / sampleRate * 140.0 / 60.0;
        }

        std::atomic<double> ppq { 0.0 };
        std::atomic<juce::int64> samples { 0 };
    };

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 128;

    // The host's audio thread: blocks with pattern notes, trigger notes and automation.
    void runAudio (VeskSeqAudioProcessor& proc, RunningPlayHead& head, std::atomic<bool>& stop, std::atomic<int>& blocks)
    {
        juce::AudioBuffer<float> audio (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        auto* swing = proc.prmTreeState.getParameter ("A_f");
        int n = 0;

        while (! stop.load())
        {
            midi.clear();
            if (n % 7 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 24 + (n / 7) % 12, (juce::uint8) 100), n % blockSize);
            if (n % 5 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 90), (n * 3) % blockSize);
            if (n % 11 == 0)
            {
                // Host automation arrives on the audio thread.
                const auto value = (float) ((n / 11) % 20) / 20.0f;
                swing->setValue (value);
                swing->sendValueChangedMessageToListeners (value);
            }

            proc.processBlock (audio, midi);
            head.advance (blockSize, sampleRate);
            ++blocks;
            ++n;
        }
    }
}

// The audio thread plays while the message thread switches patterns, loads states, edits
// lanes, parameters and the scale and runs the message loop. Built with ThreadSanitizer
// (scripts/tsan) this shows any unsynchronised access to the shared model.
TEST (Concurrency, AudioThreadRunsWhileTheMessageThreadChangesEverything)
{
    VeskSeqAudioProcessor proc;
    RunningPlayHead head;
    proc.setPlayHead (&head);
    proc.prepareToPlay (sampleRate, blockSize);

    auto& tree = proc.modelTree;
    tree.setProperty ("Y_b", 1, nullptr);
    for (int s = 0; s < 16; s += 2)
        tree.setProperty ("B_c" + juce::String (s), 1, nullptr);

    // States to restore: this processor's own, and one with another scale and lengths.
    std::vector<juce::MemoryBlock> states { saveBlob (proc) };
    {
        StateText other;
        other.treeAttrs = " Y_a=\"2\" Y_b=\"1\" A_y=\"15\"";
        other.snapshots = "<snap3 B_stp1=\"1\" B_stp2=\"1\" C_stp1=\"0.8\" C_size=\"5\" B_size=\"3\"/>";
        other.scaleTree = "<scaletree Z_e1=\"1\" Z_e2=\"0\" Z_e3=\"1\" Z_e4=\"0\" Z_e5=\"1\" Z_g=\"0\"/>";
        auto xml = other.toXml();
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (*xml, blob);
        states.push_back (blob);
    }

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] { runAudio (proc, head, stop, blocks); });

    std::mt19937 random (42);
    auto pick = [&] (int n) { return (int) (random() % (juce::uint32) n); };

    const char* const switches[] = { "Z_e1", "Z_e2", "Z_e3", "Z_e4", "Z_e5", "Z_e6", "Z_e7",
                                     "Z_f1", "Z_f2", "Z_f3", "Z_f4", "Z_f5" };

    for (int i = 0; i < 400; ++i)
    {
        switch (i % 10)
        {
            case 0: tree.setProperty ("Y_a", pick (12), &proc.undoManager); break;
            case 1: tree.setProperty ("C_c" + juce::String (pick (16)), pick (100) / 100.0, &proc.undoManager); break;
            case 2: setPlainValue (proc, "A_b", (float) pick (14)); break;
            case 3: tree.getChildWithName ("scaletree").setProperty (switches[pick (12)], pick (2), &proc.undoManager); break;
            case 4: tree.setProperty ("Z_d", 1 + pick (12), nullptr); break;
            case 5: loadBlob (proc, states[(size_t) pick ((int) states.size())]); break;
            case 6: tree.setProperty ("K_c" + juce::String (pick (16)), pick (128), &proc.undoManager); break;
            case 7: (i % 20 == 7) ? proc.clearPtrn (pick (12)) : proc.copyPasteSnapshot (pick (12), pick (12)); break;
            case 8: states.push_back (saveBlob (proc)); if (states.size() > 6) states.erase (states.begin() + 1); break;
            case 9: if (proc.undoManager.canUndo()) proc.undoManager.undo(); setPlainValue (proc, "A_g", (float) pick (3)); break;
            default: break;
        }

        pump (1 + pick (3));
    }

    // Let pending switches, rebuilds and drains run while the audio thread still plays.
    pump (150);

    stop = true;
    audio.join();

    // With the audio thread gone the last switch completes; the lanes on screen and the
    // model then hold the same pattern.
    ASSERT_TRUE (pumpUntil ([&] { return proc.patternEventQueue.size() == 0 && ! proc.globalData.isTimerRunning (0); }));
    pump (50);
    ASSERT_TRUE (waitForShownPattern (proc, proc.globalData.curPattern.get()));

    const int shown = proc.shownPattern;
    for (char l = 'B'; l <= 'O'; ++l)
    {
        proc.globalData.withLane (l, [&] (auto& block)
        {
            using T = std::decay_t<decltype (block.stepVal[0][0].get())>;
            EXPECT_EQ (block.lastStep[shown], (int) number (tree, lane (l, "_a"))) << l;
            for (int s = 0; s < 16; ++s)
            {
                const auto expected = static_cast<float> (static_cast<T> (number (tree, lane (l, "_c") + juce::String (s))));
                EXPECT_FLOAT_EQ ((float) block.stepVal[shown][s], expected) << l << s;
            }
        });
    }

    EXPECT_GT (blocks.load(), 0);
    EXPECT_TRUE (juce::isPositiveAndBelow (proc.globalData.curPattern.get(), 12));
    EXPECT_TRUE (juce::isPositiveAndBelow (proc.shownPattern, 12));
    EXPECT_TRUE (juce::isPositiveAndBelow (proc.globalData.clockIdx.get(), 14));
    proc.setPlayHead (nullptr);
}

// The audio thread queues pattern selections while the message thread switches MIDI
// pattern selection on and off. A selection queued by a block that began before the switch
// went off must still reach the model: left in the queue, it would select its pattern
// whenever the switch next turns on, and meanwhile the engine would play a pattern the
// editor does not show.
TEST (Concurrency, SelectionsQueuedAsTheSwitchGoesOffStillReachTheModel)
{
    VeskSeqAudioProcessor proc;
    proc.prepareToPlay (sampleRate, blockSize);
    auto& tree = proc.modelTree;

    // Each block's pattern note comes last, after a long run of other events, so that the
    // switch often goes off while a scan that saw it on is still under way.
    juce::MidiBuffer input;
    for (int i = 0; i < 3000; ++i)
        input.addEvent (juce::MidiMessage::noteOff (1, 60), i % blockSize);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        int n = 0;

        while (! stop.load())
        {
            midi = input;
            midi.addEvent (juce::MidiMessage::noteOn (1, 24 + n % 12, (juce::uint8) 100), blockSize - 1);
            proc.processBlock (buffer, midi);
            ++blocks;
            ++n;
            std::this_thread::sleep_for (std::chrono::microseconds (20));
        }
    });

    std::mt19937 random (11);

    for (int round = 0; round < 1000; ++round)
    {
        tree.setProperty ("Y_b", 1, nullptr);
        pump (1 + (int) (random() % 2));
        tree.setProperty ("Y_b", 0, nullptr);

        // Once the drain has stopped, nothing may be left for it.
        ASSERT_TRUE (pumpUntil ([&] { return ! proc.isTimerRunning (1); }));
        const auto left = proc.patternEventQueue.size();
        EXPECT_EQ (left, 0) << "round " << round;
        if (left != 0)
            break;
    }

    stop = true;
    audio.join();

    EXPECT_GT (blocks.load(), 0);
    EXPECT_EQ (proc.patternEventQueue.size(), 0);
    EXPECT_EQ (proc.getModelPatternIndex(), proc.globalData.curPattern.get());
}

// A Linux host calls the state functions from its own thread while the plug-in's message
// loop runs on JUCE's thread (before an editor attaches the host's run loop): timers, tree
// edits and undo transactions run there at the same time. Under ThreadSanitizer this shows
// any state access that is not kept apart from that loop.
TEST (Concurrency, HostThreadStateCallsWhileTheMessageLoopRuns)
{
    VeskSeqAudioProcessor proc;
    proc.prepareToPlay (sampleRate, blockSize);
    auto& tree = proc.modelTree;
    const auto initial = saveBlob (proc);

    std::atomic<bool> done { false };
    std::atomic<int> rounds { 0 };
    std::thread host ([&]
    {
        for (int i = 0; i < 60; ++i)
        {
            juce::MemoryBlock blob;
            proc.getStateInformation (blob);
            const auto& state = i % 3 == 0 ? initial : blob;
            proc.setStateInformation (state.getData(), (int) state.getSize());
            ++rounds;
        }
        done = true;
    });

    std::mt19937 random (7);
    while (! done.load())
    {
        const auto step = (int) (random() % 16);
        tree.setProperty ("C_c" + juce::String (step), (int) (random() % 100) / 100.0, &proc.undoManager);
        tree.setProperty ("Y_a", (int) (random() % 12), &proc.undoManager);
        pump (1);
    }

    host.join();
    pump (50);

    EXPECT_EQ (rounds.load(), 60);
    EXPECT_TRUE (juce::isPositiveAndBelow (proc.shownPattern, 12));
}
