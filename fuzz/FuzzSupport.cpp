#include "FuzzSupport.h"

#include <cstdlib>
#include <string>

namespace
{
    struct PlayingHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setIsPlaying (true);
            info.setBpm (128.0);
            info.setPpqPosition (ppq);
            return info;
        }

        double ppq = 0.0;
    };

    constexpr int blockSize = 256;

    struct Harness
    {
        Harness()
        {
            // Never the real user's settings, presets or documents.
            char pattern[] = "/tmp/tamsel-fuzz-home-XXXXXX";
            if (auto* dir = mkdtemp (pattern))
            {
                setenv ("HOME", dir, 1);
                setenv ("XDG_CONFIG_HOME", (std::string (dir) + "/.config").c_str(), 1);
            }

            juceInit = new juce::ScopedJuceInitialiser_GUI();
            proc = new VeskSeqAudioProcessor();
            proc->setPlayHead (&playHead);
            proc->prepareToPlay (48000.0, blockSize);
            proc->getStateInformation (baseline);
            reset();
        }

        // Timers of a load: stopped here, their work done now.
        void runDeferredWork()
        {
            for (int id = 1; id <= 12; ++id)
                if (id != 5)
                    proc->timerCallback (id);

            proc->globalData.timerCallback (0);
            juce::Value unused;
            proc->valueChanged (unused);
            proc->globalData.scaleData.updateType1ScaleList();
        }

        void reset()
        {
            proc->setStateInformation (baseline.getData(), (int) baseline.getSize());
            runDeferredWork();
            playHead.ppq = 0.0;
        }

        void play (int blocks)
        {
            juce::AudioBuffer<float> audio (2, blockSize);
            juce::MidiBuffer midi;
            for (int block = 0; block < blocks; ++block)
            {
                midi.clear();
                midi.addEvent (juce::MidiMessage::noteOn (1, 24 + block * 3, (juce::uint8) 100), block * 10);
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 5);
                proc->processBlock (audio, midi);
                playHead.ppq += 0.3;
            }
            proc->drainPatternEvents();
        }

        // Not destroyed: libFuzzer leaves through exit(), after JUCE's own statics.
        juce::ScopedJuceInitialiser_GUI* juceInit = nullptr;
        VeskSeqAudioProcessor* proc = nullptr;
        PlayingHead playHead;
        juce::MemoryBlock baseline;
    };

    Harness& harness()
    {
        static auto* h = new Harness();
        return *h;
    }
}

namespace tamsel_fuzz
{
    VeskSeqAudioProcessor& processor()
    {
        return *harness().proc;
    }

    void exerciseAndReset (const uint8_t* data, size_t size)
    {
        auto& h = harness();
        auto& proc = *h.proc;

        // Every accepted load starts the editor refresh timers; a rejected one changes nothing.
        if (! proc.isTimerRunning (2))
            return;

        h.runDeferredWork();
        h.play (4);

        if (size > 0)
        {
            const int a = data[0] % 12;
            const int b = data[size - 1] % 12;
            proc.copyPasteSnapshot (a, b);
            proc.clearPtrn ((a + b) % 12);
            proc.recallPattern (b);
        }

        juce::MemoryBlock saved;
        proc.getStateInformation (saved);
        proc.setStateInformation (saved.getData(), (int) saved.getSize());
        h.runDeferredWork();
        h.play (1);

        h.reset();
    }
}
