/*
 * Checks how BlockRunner cuts a run into blocks, moves the transport and places MIDI, without
 * loading the bundle. Each test sets up a TransportPlayHead, hands it to a runner together with a
 * RecordingProcessor and runs a number of samples. The processor asks its play head for the
 * position in each block and stores the answer, and the test then compares the stored list with
 * figures worked out by hand. These rest on 48000 Hz and 120 bpm, where a quarter note is 24000
 * samples.
 */
#include "host/HostFixture.h"

// The transport and block loop of tamsel-play and the host tests, checked against an
// in-process processor that records what a plug-in would see.

namespace
{
    // Filled by position in processBlock(), so the order of the members must match the braces
    // there. ppq, barStart and bpm share a type, and swapping two of them would still compile.
    struct SeenBlock
    {
        int numSamples;
        double ppq, barStart, bpm;
        bool playing, looping;
        juce::int64 timeInSamples;
        int numerator, denominator;
    };

    // A processor with one stereo output and no audio input. Apart from processBlock(), its
    // overrides are the plain answers that juce::AudioProcessor requires of a concrete class.
    class RecordingProcessor final : public juce::AudioProcessor
    {
    public:
        RecordingProcessor()
            : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
        {
        }

        // Gets one entry per processBlock() call, so an index here is the number of the block
        // within the run.
        std::vector<SeenBlock> blocks;

        const juce::String getName() const override { return "Recorder"; }
        bool acceptsMidi() const override { return true; }
        bool producesMidi() const override { return true; }
        double getTailLengthSeconds() const override { return 0.0; }
        bool hasEditor() const override { return false; }
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        int getNumPrograms() override { return 1; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        void getStateInformation (juce::MemoryBlock&) override {}
        void setStateInformation (const void*, int) override {}

        using juce::AudioProcessor::processBlock;

        // Leaves the input MIDI in place, so the output shows where each event arrived.
        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
        {
            // Needs a play head that gives ppq, bar start, tempo and time in samples in each
            // block, as these are read without a check. Only the time signature has a fallback,
            // JUCE's default of 4/4.
            const auto pos = getPlayHead()->getPosition();
            const auto sig = pos->getTimeSignature().orFallback (juce::AudioPlayHead::TimeSignature {});
            blocks.push_back ({ buffer.getNumSamples(), *pos->getPpqPosition(), *pos->getPpqPositionOfLastBarStart(),
                                *pos->getBpm(), pos->getIsPlaying(), pos->getIsLooping(), *pos->getTimeInSamples(),
                                sig.numerator, sig.denominator });
        }
    };

    // Fields not set here keep the play head's defaults; the first test relies on these being
    // playing and not looping.
    tamsel_play::TransportPlayHead transportAt120 (double startPpq)
    {
        tamsel_play::TransportPlayHead t;
        t.sampleRate = 48000.0;
        t.bpm = 120.0;          // 24000 samples per quarter note
        t.ppq = startPpq;
        return t;
    }
}

TEST (HostTransport, ReportsTempoFourFourBarStartAndTimeForTheBlockStart)
{
    RecordingProcessor recorder;
    auto transport = transportAt120 (5.5);
    tamsel_play::BlockRunner runner (recorder, transport, 512);
    std::vector<host_test::TimedMidi> out;

    runner.run (1024, {}, out);

    ASSERT_EQ (recorder.blocks.size(), 2u);
    const auto& first = recorder.blocks[0];
    EXPECT_DOUBLE_EQ (first.ppq, 5.5);
    // A 4/4 bar is 4 quarter notes long, so the last bar line at or before 5.5 is at 4.
    EXPECT_DOUBLE_EQ (first.barStart, 4.0);
    EXPECT_DOUBLE_EQ (first.bpm, 120.0);
    // 5.5 x 24000: the time follows from the song position, not from the samples run so far, which
    // are 0 here.
    EXPECT_EQ (first.timeInSamples, 132000);
    EXPECT_EQ (first.numerator, 4);
    EXPECT_EQ (first.denominator, 4);
    EXPECT_TRUE (first.playing);
    EXPECT_FALSE (first.looping);
    EXPECT_DOUBLE_EQ (recorder.blocks[1].ppq, 5.5 + 512.0 / 24000.0);
}

TEST (HostTransport, BlockIsCutAtTheLoopEndAndTheNextStartsAtTheLoopStart)
{
    RecordingProcessor recorder;
    auto transport = transportAt120 (0.0);
    transport.looping = true;
    transport.loopStart = 0.5;
    transport.loopEnd = 1.0;
    tamsel_play::BlockRunner runner (recorder, transport, 512);
    std::vector<host_test::TimedMidi> out;

    // 48000 samples are 24000 up to the loop end and then two full passes of 12000, or 47 + 24 +
    // 24 = 95 blocks.
    runner.run (48000, {}, out);

    // 24000 samples reach the loop end: 46 blocks of 512 and one of 448; each further pass
    // of 12000 samples is 23 blocks of 512 and one of 224.
    juce::int64 samples = 0;
    std::vector<size_t> jumps;

    for (size_t i = 0; i < recorder.blocks.size(); ++i)
    {
        const auto& b = recorder.blocks[i];
        EXPECT_TRUE (b.looping);
        // The loop end is exclusive: a block that would start at 1.0 has to start at 0.5 instead.
        EXPECT_LT (b.ppq, 1.0) << "block " << i;

        // The position only grows within a pass, so a smaller ppq than in the block before marks a
        // jump back.
        if (i > 0 && b.ppq < recorder.blocks[i - 1].ppq)
        {
            jumps.push_back (i);
            EXPECT_NEAR (b.ppq, 0.5, 1.0e-9);
        }

        samples += b.numSamples;
    }

    // The cuts must neither drop nor add samples: the shorter blocks still sum to the length asked
    // for.
    EXPECT_EQ (samples, 48000);
    ASSERT_GE (jumps.size(), 2u);
    EXPECT_EQ (jumps[0], 47u);
    // Block 46 is the last one before the first jump, and it is cut to 24000 - 46 x 512 = 448.
    EXPECT_EQ (recorder.blocks[46].numSamples, 448);
    EXPECT_EQ (jumps[1] - jumps[0], 24u);
    // The second jump is at 47 + 24 = 71, so this is block 70, the short one that ends the first
    // full pass.
    EXPECT_EQ (recorder.blocks[jumps[1] - 1].numSamples, 224);
}

// A host that does not split: 46 blocks of 512 end at 23552, the next runs from there to
// 24064, across the loop end at 24000, and the one after it starts 64 samples into the loop.
TEST (HostTransport, HostThatDoesNotSplitRunsTheBlockAcrossTheLoopEnd)
{
    RecordingProcessor recorder;
    auto transport = transportAt120 (0.0);
    transport.looping = true;
    transport.loopStart = 0.5;
    transport.loopEnd = 1.0;
    transport.splitsBlocksAtLoopEnd = false;
    tamsel_play::BlockRunner runner (recorder, transport, 512);
    std::vector<host_test::TimedMidi> out;

    // A whole number of blocks, so the end of the run does not shorten the last one and all 48 can
    // be expected at full size.
    runner.run (48 * 512, {}, out);

    ASSERT_EQ (recorder.blocks.size(), 48u);
    for (const auto& b : recorder.blocks)
        EXPECT_EQ (b.numSamples, 512);

    EXPECT_NEAR (recorder.blocks[46].ppq, 23552.0 / 24000.0, 1.0e-9);
    EXPECT_NEAR (recorder.blocks[47].ppq, 0.5 + 64.0 / 24000.0, 1.0e-9);
}

TEST (HostTransport, StoppedTransportStaysWhereItIs)
{
    RecordingProcessor recorder;
    auto transport = transportAt120 (3.0);
    transport.playing = false;
    tamsel_play::BlockRunner runner (recorder, transport, 256);
    std::vector<host_test::TimedMidi> out;

    runner.run (2048, {}, out);

    // The processor is still called while the transport is stopped: 2048 / 256 = 8 blocks, all at
    // the same position.
    ASSERT_EQ (recorder.blocks.size(), 8u);

    for (const auto& b : recorder.blocks)
    {
        EXPECT_FALSE (b.playing);
        EXPECT_DOUBLE_EQ (b.ppq, 3.0);
    }
}

TEST (HostTransport, InputArrivesAtItsAbsoluteSamplePosition)
{
    RecordingProcessor recorder;
    auto transport = transportAt120 (0.0);
    tamsel_play::BlockRunner runner (recorder, transport, 512);

    // 511 is the last sample of the first block and 512 the first of the second, so an event put
    // on the wrong side of the boundary shows up. 1500 lies in the third block, at offset 1500 -
    // 1024 = 476.
    const std::vector<host_test::TimedMidi> input = { host_test::noteOnAt (0, 60), host_test::noteOnAt (511, 61),
                                                      host_test::noteOnAt (512, 62), host_test::noteOffAt (1500, 60) };
    std::vector<host_test::TimedMidi> out;
    runner.run (2048, input, out);

    ASSERT_EQ (out.size(), input.size());

    for (size_t i = 0; i < input.size(); ++i)
    {
        // Within a block MIDI is placed by its offset, so the start of the block has to be added
        // back on the way out: 1024 + 476 gives 1500 again.
        EXPECT_EQ (out[i].samplePosition, input[i].samplePosition);
        EXPECT_EQ (out[i].message.getNoteNumber(), input[i].message.getNoteNumber());
    }
}
