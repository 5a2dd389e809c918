#pragma once

#include "HostTransport.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <vector>

// What host-level tests share: the built bundle, loaded through JUCE's VST3 hosting as a
// host loads it, a transport the test controls, and the output MIDI collected at
// absolute sample positions.
namespace host_test
{
    using tamsel_play::TimedMidi;

    juce::File builtBundle();       // the Tamsel Voro bundle of this build
    juce::File playTool();          // tamsel-play of this build; empty when tools are off
    juce::File fixturesDir();       // tests/fixtures
    juce::File sourceDir();         // the repository

    // True under a window manager on the desktop (scripts/with-window-manager sets it).
    bool haveWindowManager();

    // Writes image as name.png into the folder of the test images, for a person to look at.
    juce::File savePicture (const juce::Image& image, const juce::String& name);

    //==============================================================================
    // One hosted instance of the built bundle, prepared and ready to play. The module is
    // opened once per test process; each HostedSeq has an instance of its own.
    class HostedSeq
    {
    public:
        explicit HostedSeq (double sampleRate = 48000.0, int blockSize = 512);
        ~HostedSeq();

        bool isLoaded() const noexcept                      { return loaded.instance != nullptr; }
        const juce::String& getError() const noexcept       { return loaded.error; }
        const juce::PluginDescription& description() const  { return loaded.description; }
        juce::AudioPluginInstance& plugin()                 { return *loaded.instance; }

        // Playing at 120 bpm from ppq 0 until a test changes it.
        tamsel_play::TransportPlayHead& transport() noexcept { return playHead; }

        double getSampleRate() const noexcept { return sampleRate; }
        int getBlockSize() const noexcept     { return blockSize; }

        // Runs numSamples from the current position in blocks of the prepared size, cut at
        // the loop end while looping. Input positions are absolute (see position()).
        std::vector<TimedMidi> run (juce::int64 numSamples, const std::vector<TimedMidi>& input = {});
        std::vector<TimedMidi> runQuarters (double quarters, const std::vector<TimedMidi>& input = {});

        // One block of n samples (0 allowed) with the given MIDI, which holds the output
        // afterwards. The transport does not move.
        void processBlock (int n, juce::MidiBuffer& midi);
        const juce::AudioBuffer<float>& lastAudio() const;

        juce::int64 position() const;       // samples run so far

        // State as a host keeps it: the plug-in's own blob. Restores wait for the plug-in's
        // deferred work (pattern recall, scale lists) before returning.
        void restoreBlob (const juce::MemoryBlock& blob);
        juce::MemoryBlock saveBlob();
        // Restores the saved state with one property of its model tree ("maintree") set;
        // false when the saved state has no model tree.
        bool restoreWithModelProperty (const juce::Identifier& id, const juce::var& value);
        bool loadPresetText (const juce::String& xmlText);
        bool loadPresetFile (const juce::File& file);

        juce::AudioProcessorParameter* parameter (int index);
        // Sets a parameter by its normalised value as host automation does; the plug-in sees
        // it in the next block.
        void setParameter (int index, float normalisedValue);

        static void settle (int milliseconds = 250);

    private:
        double sampleRate;
        int blockSize;
        tamsel_play::LoadedPlugin loaded;
        tamsel_play::TransportPlayHead playHead;
        std::unique_ptr<tamsel_play::BlockRunner> runner;

        JUCE_DECLARE_NON_COPYABLE (HostedSeq)
    };

    //==============================================================================
    TimedMidi noteOnAt (juce::int64 samplePosition, int note, int velocity = 100, int channel = 1);
    TimedMidi noteOffAt (juce::int64 samplePosition, int note, int channel = 1);

    std::vector<TimedMidi> onlyNoteOns (const std::vector<TimedMidi>& events);
    std::vector<int> noteNumbers (const std::vector<TimedMidi>& events);

    // One event per line, as tamsel-play prints them, for failure messages.
    juce::String describe (const std::vector<TimedMidi>& events);

    //==============================================================================
    struct ToolResult
    {
        int exitCode = -1;
        juce::String output;        // stdout and stderr together
        bool finished = false;
    };

    // Runs tamsel-play with the arguments and waits for it (at most timeoutMs).
    ToolResult runPlayTool (const juce::StringArray& args, int timeoutMs = 60000);
}

// Stops a test whose bundle did not load, with the reason, instead of failing every
// assertion after it.
#define ASSERT_HOSTED(seq) ASSERT_TRUE ((seq).isLoaded()) << (seq).getError().toStdString()
