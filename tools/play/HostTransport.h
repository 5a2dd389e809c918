#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <vector>

// A host's transport and block loop, shared by tamsel-play and the host tests.
namespace tamsel_play
{
    struct TimedMidi
    {
        juce::int64 samplePosition = 0;   // from the start of the run
        juce::MidiMessage message;
    };

    //==============================================================================
    // Reports the transport as a host does at the start of each block: constant tempo,
    // 4/4, and, while looping, the loop range in quarter notes.
    class TransportPlayHead final : public juce::AudioPlayHead
    {
    public:
        double sampleRate = 48000.0;
        double bpm = 120.0;
        double ppq = 0.0;
        bool playing = true;
        bool looping = false;
        double loopStart = 0.0;
        double loopEnd = 0.0;

        // Most hosts end a block at the loop end; others run a block across it and report
        // the next one from inside the loop.
        bool splitsBlocksAtLoopEnd = true;

        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (bpm);
            info.setTimeSignature (TimeSignature { 4, 4 });
            info.setPpqPosition (ppq);
            info.setPpqPositionOfLastBarStart (std::floor (ppq / 4.0) * 4.0);
            info.setIsPlaying (playing);
            info.setIsLooping (looping);

            if (looping)
                info.setLoopPoints (LoopPoints { loopStart, loopEnd });

            const auto seconds = ppq * 60.0 / bpm;
            info.setTimeInSeconds (seconds);
            info.setTimeInSamples ((juce::int64) std::llround (seconds * sampleRate));
            return info;
        }

        double samplesPerQuarter() const noexcept { return sampleRate * 60.0 / bpm; }

        bool loopIsActive() const noexcept { return playing && looping && loopEnd > loopStart; }

        // Hosts end a block at the loop end and start the next one at the loop start, so the
        // block is cut where the position reaches the end. A position already past the end
        // plays on, as in a host whose cursor was placed behind the loop.
        int samplesBeforeLoopEnd (int maxSamples) const noexcept
        {
            if (! loopIsActive() || ! splitsBlocksAtLoopEnd || ppq >= loopEnd)
                return maxSamples;

            const auto samples = (int) std::ceil ((loopEnd - ppq) * samplesPerQuarter() - 1.0e-6);
            return juce::jlimit (1, maxSamples, samples);
        }

        void advance (int numSamples) noexcept
        {
            if (! playing)
                return;

            const auto next = ppq + numSamples / samplesPerQuarter();

            if (loopIsActive() && ppq < loopEnd && next >= loopEnd - 1.0e-9)
                ppq = loopStart + std::max (0.0, next - loopEnd);
            else
                ppq = next;
        }
    };

    //==============================================================================
    // Feeds a processor blocks of at most the prepared size, with input MIDI placed at
    // absolute sample positions, and collects its output MIDI the same way.
    class BlockRunner
    {
    public:
        BlockRunner (juce::AudioProcessor& processorToRun, TransportPlayHead& playHead, int maxBlockSize)
            : processor (processorToRun),
              transport (playHead),
              blockSize (juce::jmax (1, maxBlockSize)),
              buffer (juce::jmax (1, juce::jmax (processorToRun.getTotalNumInputChannels(),
                                                 processorToRun.getTotalNumOutputChannels())),
                      juce::jmax (1, maxBlockSize))
        {
            processor.setPlayHead (&transport);
            midi.ensureSize (4096);
        }

        ~BlockRunner() { processor.setPlayHead (nullptr); }

        // Runs numSamples from the current position. Input events must be sorted by position;
        // those before the current position are skipped.
        void run (juce::int64 numSamples, const std::vector<TimedMidi>& input, std::vector<TimedMidi>& output)
        {
            auto next = std::lower_bound (input.begin(), input.end(), samplePosition,
                                          [] (const TimedMidi& e, juce::int64 pos) { return e.samplePosition < pos; });
            const auto end = samplePosition + numSamples;

            while (samplePosition < end)
            {
                const auto wanted = (int) std::min<juce::int64> (blockSize, end - samplePosition);
                const auto n = transport.samplesBeforeLoopEnd (wanted);

                midi.clear();

                for (; next != input.end() && next->samplePosition < samplePosition + n; ++next)
                    midi.addEvent (next->message, (int) (next->samplePosition - samplePosition));

                processBlock (n, midi);

                for (const auto metadata : midi)
                    output.push_back ({ samplePosition + metadata.samplePosition, metadata.getMessage() });

                samplePosition += n;
                transport.advance (n);
            }
        }

        // One block of n samples (0 allowed) with the caller's MIDI, which is replaced by the
        // output. Neither the position nor the transport moves.
        void processBlock (int n, juce::MidiBuffer& blockMidi)
        {
            jassert (n <= blockSize);
            buffer.setSize (buffer.getNumChannels(), n, false, false, true);

            // Hosts hand over output channels holding whatever was there before; noise shows
            // a plug-in that forgets to clear them.
            if (prefillWithNoise)
                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    for (int i = 0; i < n; ++i)
                        buffer.setSample (ch, i, (i & 1) != 0 ? 0.25f : -0.25f);

            processor.processBlock (buffer, blockMidi);
        }

        // Off for timing runs, where only the plug-in's own work should count.
        void setPrefillWithNoise (bool shouldFill) noexcept { prefillWithNoise = shouldFill; }

        const juce::AudioBuffer<float>& getLastAudio() const noexcept { return buffer; }
        juce::int64 getSamplePosition() const noexcept { return samplePosition; }

    private:
        juce::AudioProcessor& processor;
        TransportPlayHead& transport;
        const int blockSize;
        juce::AudioBuffer<float> buffer;
        juce::MidiBuffer midi;
        juce::int64 samplePosition = 0;
        bool prefillWithNoise = true;
    };
}
