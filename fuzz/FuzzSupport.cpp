#include "FuzzSupport.h"

#include <cstdlib>

namespace
{
    struct PlayingHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setIsPlaying (true);
            info.setBpm (bpm);
            info.setPpqPosition (ppq);
            return info;
        }

        double bpm = 128.0;
        double ppq = 0.0;
    };

    // Never destroyed: libFuzzer leaves through exit(), after JUCE's own statics are gone.
    juce::ScopedJuceInitialiser_GUI* juceInit = nullptr;
    VeskSeqAudioProcessor* processor = nullptr;
    PlayingHead* playHead = nullptr;
    juce::MemoryBlock* baseline = nullptr;

    constexpr int blockSize = 256;
}

namespace tamsel_fuzz
{
    void initialise()
    {
        if (processor != nullptr)
            return;

        // Never the real user's settings, presets or documents.
        char pattern[] = "/tmp/tamsel-fuzz-home-XXXXXX";
        if (auto* dir = mkdtemp (pattern))
        {
            setenv ("HOME", dir, 1);
            setenv ("XDG_CONFIG_HOME", (std::string (dir) + "/.config").c_str(), 1);
        }

        juceInit = new juce::ScopedJuceInitialiser_GUI();
        processor = new VeskSeqAudioProcessor();
        playHead = new PlayingHead();
        baseline = new juce::MemoryBlock();
        processor->setPlayHead (playHead);
        processor->prepareToPlay (48000.0, blockSize);
        processor->getStateInformation (*baseline);
    }

    VeskSeqAudioProcessor& freshProcessor()
    {
        initialise();
        processor->setStateInformation (baseline->getData(), (int) baseline->getSize());
        exerciseLoadedState (*processor, nullptr, 0);
        return *processor;
    }

    void exerciseLoadedState (VeskSeqAudioProcessor& proc, const uint8_t* data, size_t size)
    {
        for (int id = 1; id <= 12; ++id)
            if (id != 5)
                proc.timerCallback (id);

        proc.globalData.timerCallback (0);
        juce::Value unused;
        proc.valueChanged (unused);
        proc.globalData.scaleData.updateType1ScaleList();

        juce::AudioBuffer<float> audio (2, blockSize);
        juce::MidiBuffer midi;
        for (int block = 0; block < 4; ++block)
        {
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1, 24 + block * 3, (juce::uint8) 100), block * 10);
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 5);
            proc.processBlock (audio, midi);
            playHead->ppq += 0.3;
        }
        proc.drainPatternEvents();

        if (data == nullptr || size == 0)
            return;

        // Pattern operations on the loaded patterns, chosen by the input itself.
        const int a = data[0] % 12;
        const int b = data[size - 1] % 12;
        proc.copyPasteSnapshot (a, b);
        proc.clearPtrn ((a + b) % 12);
        proc.recallPattern (b);

        juce::MemoryBlock saved;
        proc.getStateInformation (saved);
        proc.setStateInformation (saved.getData(), (int) saved.getSize());
        proc.processBlock (audio, midi);
    }
}
