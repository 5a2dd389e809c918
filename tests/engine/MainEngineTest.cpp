#include "HostTransport.h"
#include "engine/MainEngine.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

namespace
{
    using PositionInfo = juce::AudioPlayHead::PositionInfo;

    struct Event
    {
        int sample;
        int status;
        int data1;
        int data2;
    };

    bool isNoteOn (const Event& e) { return (e.status & 0xf0) == 0x90 && e.data2 > 0; }
    bool isNoteOff (const Event& e) { return (e.status & 0xf0) == 0x80; }

    std::vector<int> noteOnSamples (const std::vector<Event>& events)
    {
        std::vector<int> ons;
        for (const auto& e : events)
            if (isNoteOn (e))
                ons.push_back (e.sample);
        return ons;
    }

    std::vector<Event> eventsOf (const juce::MidiBuffer& buffer, int sampleOffset = 0)
    {
        std::vector<Event> events;
        for (const auto meta : buffer)
        {
            EXPECT_EQ (meta.numBytes, 3);
            events.push_back ({ meta.samplePosition + sampleOffset, meta.data[0], meta.data[1], meta.data[2] });
        }
        return events;
    }

    juce::Optional<PositionInfo> playingAt (double ppq, double bpm = 120.0)
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setPpqPosition (ppq);
        info.setBpm (bpm);
        return info;
    }

    juce::Optional<PositionInfo> noPosition() { return {}; }

    juce::Optional<PositionInfo> loopingAt (double ppq, double loopStart, double loopEnd)
    {
        auto info = *playingAt (ppq);
        info.setIsLooping (true);
        info.setLoopPoints (juce::AudioPlayHead::LoopPoints { loopStart, loopEnd });
        return info;
    }

    // Where step k of the first cycle begins, in samples from the transport start, at
    // 120 bpm, 48 kHz and "1/16". Once the clock follows the host, the clock value at sample
    // s is (s + 1) / 96000 and a step begins where the tick value (clock * 3839.78) reaches
    // 240 k; step 0 plays at sample 1 of the first block.
    int stepStart (int k)
    {
        if (k == 0)
            return 1;
        return (int) std::ceil (k * 240.0 * 96000.0 / 3839.78) - 1;
    }

    constexpr int firstNote = 36;       // pitch 0.26 on the chromatic scale, octave 2
    constexpr int defaultVelocity = 100; // 0.79 * 127 = 100.33
    constexpr int gateSamples = 3001;   // trunc (6000.0005 * 0.5) + 1

    class MainEngineTest : public ::testing::Test
    {
    protected:
        MainEngineTest()
        {
            // The processor passes its parameter defaults through the model.
            const std::pair<const char*, float> defaults[] = {
                { "A_a", 1.0f }, { "A_b", 7.0f }, { "A_d", 0.5f }, { "A_f", 0.0f }, { "A_h", 2.0f },
                { "A_i", 12.0f }, { "A_g", 0.0f }, { "F_h", 0.0f }, { "F_i", 1.0f }, { "K_y", 0.0f },
                { "K_h", 0.0f }, { "K_i", 1.0f }
            };
            for (const auto& [id, value] : defaults)
                gd.parameterChanged (id, value);

            out.ensureSize (16384);
            prepare (48000.0, 512);
        }

        void prepare (double sampleRate, juce::uint32 maxBlock)
        {
            engine.prepare ({ sampleRate, maxBlock, 2 });
            engine.reset();
        }

        void allStepsOn (int pattern = 0)
        {
            for (int s = 0; s < 16; ++s)
                gd.stepOnOffRow.stepVal[pattern][s] = 1;
        }

        std::vector<Event> run (juce::Optional<PositionInfo> position, int numSamples)
        {
            out.clear();
            engine.processBlock (out, position, numSamples);
            return eventsOf (out);
        }

        // Plays numSamples in blocks of at most blockSize as the transport hands them over:
        // cut at the loop end, or across it when it does not split its blocks there. Events
        // carry sample positions from the first block.
        std::vector<Event> playTransport (tamsel_play::TransportPlayHead& transport, int blockSize, int numSamples)
        {
            std::vector<Event> events;
            for (int done = 0; done < numSamples;)
            {
                const auto n = transport.samplesBeforeLoopEnd (juce::jmin (blockSize, numSamples - done));
                auto position = transport.getPosition();
                out.clear();
                engine.processBlock (out, position, n);
                for (const auto& e : eventsOf (out, done))
                    events.push_back (e);
                done += n;
                transport.advance (n);
            }
            return events;
        }

        // Plays blocks of n samples from ppq at 120 bpm; events carry song sample positions.
        std::vector<Event> playFor (double startPpq, int numBlocks, int n, double bpm = 120.0)
        {
            std::vector<Event> events;
            for (int b = 0; b < numBlocks; ++b)
            {
                const auto start = (long long) b * n;
                out.clear();
                auto position = playingAt (startPpq + (double) start * bpm / 60.0 / 48000.0, bpm);
                engine.processBlock (out, position, n);
                for (const auto& e : eventsOf (out, (int) start))
                    events.push_back (e);
            }
            return events;
        }

        GlobalData gd;
        MainEngine engine { gd };
        juce::MidiBuffer out;
    };
}

//==============================================================================
TEST_F (MainEngineTest, ConstructedEngineIsStoppedUntilTheHostPlays)
{
    MainEngine fresh { gd };
    EXPECT_TRUE (fresh.waitingForStart);
    EXPECT_TRUE (fresh.needsReset);
    EXPECT_FALSE (fresh.startSyncEnabled);
    EXPECT_FALSE (fresh.forceNoteOffRequest);
    EXPECT_EQ (fresh.spec.sampleRate, 1000.0);
    EXPECT_EQ (fresh.spec.maximumBlockSize, 10u);

    // Never prepared: a playing block has no clock block to fill and stays stopped.
    allStepsOn();
    juce::MidiBuffer buffer;
    auto position = playingAt (0.0);
    fresh.processBlock (buffer, position, 512);
    EXPECT_TRUE (buffer.isEmpty());
    EXPECT_TRUE (fresh.needsReset);
}

TEST_F (MainEngineTest, TransportStatesThatKeepTheEngineStopped)
{
    allStepsOn();

    PositionInfo notPlaying;
    notPlaying.setIsPlaying (false);
    notPlaying.setPpqPosition (0.0);
    notPlaying.setBpm (120.0);

    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        const char* name;
        juce::Optional<PositionInfo> position;
    };

    const Case cases[] = {
        { "no position", noPosition() },
        { "host not playing", notPlaying },
        { "count-in", playingAt (-1.0) },
        { "NaN position", playingAt (nan) },
        { "infinite position", playingAt (inf) },
        { "NaN tempo", playingAt (0.0, nan) },
        { "infinite tempo", playingAt (0.0, -inf) },
    };

    for (const auto& c : cases)
    {
        EXPECT_TRUE (run (c.position, 512).empty()) << c.name;
        EXPECT_TRUE (engine.needsReset) << c.name;
        EXPECT_TRUE (engine.waitingForStart) << c.name;
        EXPECT_TRUE (std::isfinite (gd.hostBpm.get())) << c.name;
    }

    // The first playing block with a position at or after 0 runs: step 0 at sample 1.
    const auto events = run (playingAt (0.0), 512);
    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (events[0].sample, 1);
    EXPECT_EQ (events[0].status, 0x90);
    EXPECT_EQ (events[0].data1, firstNote);
    EXPECT_EQ (events[0].data2, defaultVelocity);
    EXPECT_FALSE (engine.needsReset);
}

TEST_F (MainEngineTest, StepsPlayAtTheirClockPositions)
{
    allStepsOn();

    // Two cycles of 16 sixteenths: 192000 samples.
    const auto events = playFor (0.0, 380, 512);

    std::vector<Event> ons, offs;
    for (const auto& e : events)
        (isNoteOn (e) ? ons : offs).push_back (e);

    ASSERT_GE (ons.size(), 32u);

    for (int k = 0; k < 16; ++k)
    {
        EXPECT_EQ (ons[(size_t) k].sample, stepStart (k)) << "step " << k;
        EXPECT_EQ (ons[(size_t) k].data1, firstNote);

        // The second cycle repeats the first 96000 samples later; its first step lands on
        // the wrap, within a sample.
        const auto second = ons[(size_t) k + 16].sample;
        if (k == 0)
            EXPECT_NEAR (second, 96000, 1);
        else
            EXPECT_EQ (second, 96000 + stepStart (k)) << "step " << k;
    }

    // Master length 0.5 of a 6000-sample step: each note ends 3001 samples after it starts.
    for (size_t k = 0; k < 31; ++k)
    {
        ASSERT_TRUE (isNoteOff (offs[k]));
        EXPECT_EQ (offs[k].sample, ons[k].sample + gateSamples) << "note " << k;
        EXPECT_EQ (offs[k].data1, firstNote);
    }

    // 380 blocks of 512 run past the end of the second cycle.
    EXPECT_EQ (gd.cycleCount[GlobalData::liveSet].get(), 2);
    EXPECT_NEAR (gd.stepSamples[GlobalData::liveSet].get(), 6000.0f, 0.001f);
    EXPECT_EQ (gd.swingRatio[GlobalData::liveSet].get(), 1.0f);
}

TEST_F (MainEngineTest, OnlyOnStepsPlay)
{
    gd.stepOnOffRow.stepVal[0][0] = 1;
    gd.stepOnOffRow.stepVal[0][5] = 1;

    const auto events = playFor (0.0, 180, 512);

    const auto ons = noteOnSamples (events);

    ASSERT_EQ (ons.size(), 2u);
    EXPECT_EQ (ons[0], stepStart (0));
    EXPECT_EQ (ons[1], stepStart (5));
}

TEST_F (MainEngineTest, StopEndsSoundingNotesAtTheLastSampleInListOrder)
{
    allStepsOn();
    run (playingAt (0.0), 512);
    ASSERT_EQ (engine.noteHandler.soundingNotes.size(), 1u);

    // A second, sliding note joins the one the lanes started.
    NoteInfo extra;
    extra.note = 50;
    extra.length = 100000;
    extra.slide = true;
    engine.noteHandler.soundingNotes.push_back (extra);

    const auto events = run (noPosition(), 256);

    ASSERT_EQ (events.size(), 2u);
    EXPECT_EQ (events[0].sample, 255);
    EXPECT_EQ (events[0].status, 0x80);
    EXPECT_EQ (events[0].data1, firstNote);
    EXPECT_EQ (events[0].data2, 0);
    EXPECT_EQ (events[1].sample, 255);
    EXPECT_EQ (events[1].data1, 50);
    EXPECT_TRUE (engine.noteHandler.soundingNotes.empty());

    // Nothing is left to end in the next stopped block.
    EXPECT_TRUE (run (noPosition(), 256).empty());
}

TEST_F (MainEngineTest, StopNoteOffStatusFollowsTheNoteChannel)
{
    struct Case { int channel; int note; int status; int data1; };

    const Case cases[] = {
        { 1, 60, 0x80, 60 },
        { 0, 61, 0x80, 61 },
        { -4, 62, 0x80, 62 },
        { 5, 63, 0x84, 63 },
        { 16, 64, 0x8f, 64 },
        { 20, 65, 0x8f, 65 },
        { 1, 200, 0x80, 200 & 0x7f },
    };

    for (const auto& c : cases)
    {
        NoteInfo note;
        note.note = c.note;
        note.channel = c.channel;
        note.length = 1000;
        engine.noteHandler.soundingNotes.push_back (note);
    }

    const auto events = run (noPosition(), 64);
    ASSERT_EQ (events.size(), std::size (cases));

    for (size_t i = 0; i < events.size(); ++i)
    {
        EXPECT_EQ (events[i].status, cases[i].status) << "channel " << cases[i].channel;
        EXPECT_EQ (events[i].data1, cases[i].data1);
        EXPECT_EQ (events[i].sample, 63);
    }
}

TEST_F (MainEngineTest, HostStoppingEndsNotesLikeNoPosition)
{
    allStepsOn();
    run (playingAt (0.0), 512);

    PositionInfo stopped;
    stopped.setIsPlaying (false);
    stopped.setPpqPosition (0.0213);
    stopped.setBpm (120.0);

    const auto events = run (stopped, 100);
    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (events[0].status, 0x80);
    EXPECT_EQ (events[0].sample, 99);
}

TEST_F (MainEngineTest, EveryStartResetsLanesAndClock)
{
    allStepsOn();
    gd.pitchRow.lastStep[0] = 4;
    playFor (0.0, 40, 512);   // past step 3
    EXPECT_GT (gd.stepOnOffRow.curStep.get(), 2);

    run (noPosition(), 512);
    EXPECT_TRUE (engine.needsReset);

    // Restart in the middle of the song, at 10.3 quarters: 0.575 into the third cycle, in
    // step 9, which sounds at the block's first sample. The lanes count again from the first
    // cycle: the pitch lane of 5 steps plays its step 9 mod 5 = 4, where the song played
    // from the start would be at step (2 * 16 + 9) mod 5 = 1.
    const auto events = run (playingAt (10.3), 512);
    ASSERT_EQ (events.size(), 1u);
    EXPECT_TRUE (isNoteOn (events[0]));
    EXPECT_EQ (events[0].sample, 0);
    EXPECT_EQ (gd.stepOnOffRow.curStep.get(), 9);
    EXPECT_EQ (gd.pitchRow.curStep.get(), 4);
    EXPECT_EQ (gd.cycleCount[GlobalData::liveSet].get(), 0);

    // The next block goes on in the same step.
    EXPECT_TRUE (run (playingAt (10.3 + 512.0 / 24000.0), 512).empty());
}

TEST_F (MainEngineTest, StartSyncWaitsForABlockJustAfterABeat)
{
    allStepsOn();
    engine.startSyncEnabled = true;

    for (double ppq : { 2.5, 2.7, 2.95 })
    {
        EXPECT_TRUE (run (playingAt (ppq), 512).empty()) << ppq;
        EXPECT_TRUE (engine.needsReset);
        EXPECT_TRUE (engine.waitingForStart);
    }

    // 3.02 lies less than 0.09 beat after a beat: the lanes start from their beginning, with
    // the clock at the host position, 0.755 into the cycle: step 12 sounds at once.
    const auto events = run (playingAt (3.02), 512);
    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (events[0].sample, 0);
    EXPECT_EQ (gd.stepOnOffRow.curStep.get(), 12);
    EXPECT_FALSE (engine.waitingForStart);
    EXPECT_NEAR (engine.blockClock.ticksAt (0), (0.755 + 1.0 / 96000.0) * 3839.78, 0.01);

    // Once running the beat test is not repeated.
    run (playingAt (3.5), 512);
    EXPECT_FALSE (engine.needsReset);
}

// 2.5 quarters are 0.625 into the cycle; step 10 begins at tick 2400, clock value
// 2400 / 3839.78 = 0.6250391, which the clock from 0.625 reaches at sample 3: where step 10
// begins when the song plays from its start (60003).
TEST_F (MainEngineTest, WithoutStartSyncTheEngineStartsOffBeat)
{
    allStepsOn();
    const auto events = run (playingAt (2.5), 512);
    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (events[0].sample, stepStart (10) - 60000);
    EXPECT_EQ (gd.stepOnOffRow.curStep.get(), 10);
}

// Bypassed blocks stop the engine as the transport does; the release starts the lanes at
// the host position. A bypass is no transport start: in a host that starts only on a beat
// the release plays at once, unless the transport itself started during the bypass.
TEST_F (MainEngineTest, BypassReleaseStartsAtTheHostPosition)
{
    struct Case
    {
        const char* name;
        bool startSync;
        bool playingWhileBypassed;
        bool plays;
    };

    const Case cases[] = {
        { "no start sync", false, true, true },
        { "start sync, transport playing on", true, true, true },
        { "start sync, transport started at the release", true, false, false },
    };

    for (const auto& c : cases)
    {
        MainEngine fresh { gd };
        fresh.prepare ({ 48000.0, 512, 2 });
        fresh.startSyncEnabled = c.startSync;
        allStepsOn();

        juce::MidiBuffer buffer;
        auto position = playingAt (0.0);
        fresh.processBlock (buffer, position, 512);
        ASSERT_FALSE (buffer.isEmpty()) << c.name;

        PositionInfo stoppedAt;
        stoppedAt.setIsPlaying (false);
        stoppedAt.setPpqPosition (0.0);
        stoppedAt.setBpm (120.0);

        for (int b = 1; b < 5; ++b)
        {
            buffer.clear();
            fresh.processBypassedBlock (buffer, c.playingWhileBypassed ? playingAt (b * 512.0 / 24000.0) : stoppedAt);
        }

        // 1.5 quarters are 0.375 into the cycle: step 6 begins at clock value 0.3750215,
        // at sample 2 of a clock from 0.375.
        buffer.clear();
        position = playingAt (1.5);
        fresh.processBlock (buffer, position, 512);

        const auto events = eventsOf (buffer);
        if (c.plays)
        {
            ASSERT_EQ (events.size(), 1u) << c.name;
            EXPECT_TRUE (isNoteOn (events[0])) << c.name;
            EXPECT_EQ (events[0].sample, stepStart (6) - 36000) << c.name;
            EXPECT_EQ (gd.stepOnOffRow.curStep.get(), 6) << c.name;
        }
        else
        {
            EXPECT_TRUE (events.empty()) << c.name;
            EXPECT_TRUE (fresh.waitingForStart) << c.name;
        }
    }
}

TEST_F (MainEngineTest, TempoChangeUpdatesHostTempoAndClock)
{
    run (playingAt (0.0, 120.0), 512);
    EXPECT_EQ (gd.hostBpm.get(), 120.0);
    EXPECT_DOUBLE_EQ (gd.invBpm.get(), 1.0 / 120.0);

    run (playingAt (0.1, 90.0), 512);
    EXPECT_EQ (gd.hostBpm.get(), 90.0);
    EXPECT_DOUBLE_EQ (gd.invBpm.get(), 1.0 / 90.0);
    EXPECT_EQ (engine.phasor.getTempo(), 90.0f);
    EXPECT_FLOAT_EQ (engine.phasor.getSamplesPerBeat(), 32000.0f);
    EXPECT_NEAR (gd.stepSamples[GlobalData::liveSet].get(), 8000.0f, 0.001f);

    // The same tempo again recomputes nothing.
    gd.invBpm = 123.0;
    run (playingAt (0.2, 90.0), 512);
    EXPECT_EQ (gd.invBpm.get(), 123.0);
}

TEST_F (MainEngineTest, HostAtSixtyBpmSetsTheClockTempo)
{
    // The model's tempo starts at 60 bpm, the clock's at 120: a host at exactly 60 must still
    // set the clock, or every block would re-synchronise to half the position.
    ASSERT_EQ (gd.hostBpm.get(), 60.0);
    allStepsOn();

    const auto events = playFor (0.0, 60, 512, 60.0);
    EXPECT_EQ (engine.phasor.getTempo(), 60.0f);
    EXPECT_FLOAT_EQ (engine.phasor.getSamplesPerBeat(), 48000.0f);

    // At 60 bpm a step lasts 12000 samples and the clock value at sample s is (s + 1) / 192000.
    const auto ons = noteOnSamples (events);

    ASSERT_EQ (ons.size(), 3u);
    EXPECT_EQ (ons[0], 1);
    EXPECT_EQ (ons[1], (int) std::ceil (240.0 * 192000.0 / 3839.78) - 1);
    EXPECT_EQ (ons[2], (int) std::ceil (2 * 240.0 * 192000.0 / 3839.78) - 1);
}

TEST_F (MainEngineTest, TempoIsTakenEvenDuringCountIn)
{
    run (playingAt (-2.0, 140.0), 512);
    EXPECT_EQ (gd.hostBpm.get(), 140.0);
    EXPECT_TRUE (engine.needsReset);
}

TEST_F (MainEngineTest, SlowOrMissingTempoRunsAtTenBpm)
{
    struct Case { juce::Optional<double> bpm; double hostBpm; };

    for (const auto& c : { Case { 5.0, 5.0 }, Case { 0.0, 0.0 }, Case { {}, 0.0 } })
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setPpqPosition (0.0);
        info.setBpm (c.bpm);

        run (info, 512);
        EXPECT_EQ (gd.hostBpm.get(), c.hostBpm);
        EXPECT_DOUBLE_EQ (gd.invBpm.get(), 0.1);
        EXPECT_NEAR (gd.stepSamples[GlobalData::liveSet].get(), 72000.0f, 0.01f);
        run (noPosition(), 16);
    }
}

TEST_F (MainEngineTest, SwingIsPublishedAsTheSwingRatio)
{
    struct Case { float swing; float ratio; };

    for (const auto& c : { Case { 0.5f, 1.1225f }, Case { -1.0f, 0.51f }, Case { 1.0f, 1.49f }, Case { 0.0f, 1.0f } })
    {
        gd.parameterChanged ("A_f", c.swing);
        run (playingAt (0.0), 64);
        EXPECT_FLOAT_EQ (gd.swingRatio[GlobalData::liveSet].get(), c.ratio) << c.swing;
    }
}

TEST_F (MainEngineTest, LoopJumpsBackCountAsCycles)
{
    // "1/16": one 16-step cycle every 4 quarter notes, so the loop 5.0 to 7.0 covers half a
    // cycle and never wraps on its own.
    const double beatsPerBlock = 512.0 * 120.0 / 60.0 / 48000.0;
    double ppq = 5.0;
    int jumps = 0;

    for (int block = 0; block < 1200; ++block)
    {
        run (playingAt (ppq), 512);
        ppq += beatsPerBlock;
        if (ppq >= 7.0)
        {
            ppq -= 2.0;
            ++jumps;
        }
    }

    ASSERT_GE (jumps, 10);
    EXPECT_EQ (gd.cycleCount[GlobalData::liveSet].get(), jumps);
}

TEST_F (MainEngineTest, ForcedNoteOffWaitsForARunningBlock)
{
    allStepsOn();
    engine.forceNoteOffRequest = true;

    run (noPosition(), 512);
    run (playingAt (-1.0), 512);
    EXPECT_TRUE (engine.forceNoteOffRequest);

    // The running block starts step 0 and ends it at once, at its last sample.
    const auto events = run (playingAt (0.0), 512);
    ASSERT_EQ (events.size(), 2u);
    EXPECT_TRUE (isNoteOn (events[0]));
    EXPECT_EQ (events[0].sample, 1);
    EXPECT_TRUE (isNoteOff (events[1]));
    EXPECT_EQ (events[1].sample, 511);
    EXPECT_FALSE (engine.forceNoteOffRequest);
    EXPECT_TRUE (engine.noteHandler.soundingNotes.empty());
}

TEST_F (MainEngineTest, PatternChangeEndsSlidesNormally)
{
    allStepsOn();
    gd.slideRow.stepVal[0][0] = 1;

    run (playingAt (0.0), 512);
    ASSERT_EQ (engine.noteHandler.soundingNotes.size(), 1u);
    ASSERT_TRUE (engine.noteHandler.soundingNotes[0].slide);

    gd.ptrnChanged = true;
    run (playingAt (512.0 / 24000.0), 512);
    EXPECT_FALSE (gd.ptrnChanged.get());
    ASSERT_EQ (engine.noteHandler.soundingNotes.size(), 1u);
    EXPECT_FALSE (engine.noteHandler.soundingNotes[0].slide);

    // Without the slide it counts down and ends on its own before step 1.
    std::vector<Event> events;
    for (int b = 2; b < 11; ++b)
        for (const auto& e : run (playingAt (b * 512.0 / 24000.0), 512))
            events.push_back (e);

    ASSERT_EQ (events.size(), 1u);
    EXPECT_TRUE (isNoteOff (events[0]));
}

TEST_F (MainEngineTest, PrepareWhileNotesSoundEndsThemInTheNextBlock)
{
    struct Case { const char* name; bool nextBlockRuns; };

    for (const auto& c : { Case { "running", true }, Case { "stopped", false } })
    {
        allStepsOn();
        run (playingAt (0.0), 512);
        ASSERT_EQ (engine.noteHandler.soundingNotes.size(), 1u) << c.name;

        prepare (44100.0, 256);
        EXPECT_TRUE (engine.noteHandler.soundingNotes.empty());
        EXPECT_EQ (engine.getNumPendingNoteOffs(), 1);

        const auto events = c.nextBlockRuns ? run (playingAt (0.1), 256) : run (noPosition(), 256);
        ASSERT_FALSE (events.empty()) << c.name;
        EXPECT_EQ (events[0].sample, 0) << c.name;
        EXPECT_EQ (events[0].status, 0x80);
        EXPECT_EQ (events[0].data1, firstNote);
        EXPECT_EQ (engine.getNumPendingNoteOffs(), 0);

        // Sent once only.
        run (noPosition(), 256);
        const auto later = run (noPosition(), 256);
        EXPECT_TRUE (later.empty()) << c.name;

        prepare (48000.0, 512);
    }
}

TEST_F (MainEngineTest, BlocksLongerThanPreparedArePlayedInChunks)
{
    prepare (48000.0, 128);
    allStepsOn();

    // 1000-sample blocks into a 128-sample clock block.
    const auto events = playFor (0.0, 40, 1000);

    std::vector<int> ons, offs;
    for (const auto& e : events)
        (isNoteOn (e) ? ons : offs).push_back (e.sample);

    ASSERT_GE (ons.size(), 6u);
    ASSERT_GE (offs.size(), 6u);
    for (size_t k = 0; k < 6; ++k)
    {
        EXPECT_EQ (ons[k], stepStart ((int) k)) << "step " << k;
        EXPECT_EQ (offs[k], ons[k] + gateSamples) << "step " << k;
    }
}

// The host loops quarters 0 to 3 (72000 samples) and hands over a block that runs past the
// loop end: the rest of the block plays from the loop start. A start in step 11 sounds at
// sample 0; the loop end cuts it, and step 0 begins one sample later, as a cycle does on
// the first sample of a block. Step 12, from 72004, never sounds.
TEST_F (MainEngineTest, BlockAcrossTheLoopEndGoesOnFromTheLoopStart)
{
    struct Case
    {
        const char* name;
        juce::uint32 prepared;
        int numSamples;
        double ppq;
        int loopEndSample;      // -1: the block plays on without a jump
        int cycles;
    };

    const Case cases[] = {
        { "512 samples from 71680", 512, 512, 71680.0 / 24000.0, 320, 1 },
        { "2048 samples from 71040 into a clock of 512", 512, 2048, 71040.0 / 24000.0, 960, 1 },
        { "a block that ends at the loop end", 512, 320, 71680.0 / 24000.0, -1, 0 },
        { "a position behind the loop end plays on", 512, 512, 3.6, -1, 0 },
    };

    for (const auto& c : cases)
    {
        prepare (48000.0, c.prepared);
        allStepsOn();

        const auto events = run (loopingAt (c.ppq, 0.0, 3.0), c.numSamples);

        std::vector<std::pair<int, bool>> notes;
        for (const auto& e : events)
            notes.push_back ({ e.sample, isNoteOn (e) });

        if (c.loopEndSample >= 0)
            EXPECT_EQ (notes, (std::vector<std::pair<int, bool>> { { 0, true }, { c.loopEndSample, false }, { c.loopEndSample + 1, true } }))
                << c.name;
        else
            EXPECT_EQ (notes, (std::vector<std::pair<int, bool>> { { 0, true } })) << c.name;

        EXPECT_EQ (gd.stepOnOffRow.curStep.get(), c.loopEndSample >= 0 ? 0 : (int) (c.ppq * 4.0)) << c.name;
        EXPECT_EQ (gd.cycleCount[GlobalData::liveSet].get(), c.cycles) << c.name;

        run (noPosition(), 512);
    }
}

// The host loops 48000 samples from three samples before quarter 1: from song sample 23997,
// in step 3, to 71997, in step 11 (step 12 begins at 72004). From the loop start the clock
// runs as the song's does from sample 23997, so step k (4 to 11) begins stepStart (k) - 23997
// samples into every lap: step 4 begins at tick 960, clock value 960 / 3839.78 = 24001.375 /
// 96000, and sample s of the lap has the value (23997 + s + 1) / 96000, so s = 4. The first
// block or chunk of a lap ends in step 4, so the rest of step 3 sounds no note. Every lap
// sounds the same eight notes, whether the host cuts its blocks at the loop end or the engine
// makes the jump inside a block, 128 to 9000 samples before the block's end.
TEST_F (MainEngineTest, LoopStartInsideAStepPlaysEachLapOnTheClockFromTheLoopStart)
{
    struct Case
    {
        const char* name;
        int blockSize;
        bool splits;
        int laps;
    };

    const Case cases[] = {
        { "blocks of 480, which end at the loop end", 480, true, 3 },
        { "blocks of 512 cut at the loop end", 512, true, 4 },
        { "blocks of 9500 cut at the loop end", 9500, true, 3 },
        { "blocks of 512 across the loop end, 128, 256 and 384 samples past it", 512, false, 4 },
        { "blocks of 2048 across the loop end, 1152, 256 and 1408 samples past it", 2048, false, 4 },
        { "blocks of 9500 across the loop end, steps 4 and 5 after the jump", 9500, false, 3 },
    };

    constexpr int lapStart = 23997;
    constexpr int lapLength = 48000;

    // Step k plays note 40 + k: pitch p plays degree trunc (47.5 p) above note 24.
    const auto noteOfStep = [] (int k) { return 40 + k; };
    allStepsOn();
    for (int k = 0; k < 16; ++k)
        gd.pitchRow.stepVal[0][k] = ((float) noteOfStep (k) - 24.0f + 0.5f) / 47.5f;

    for (const auto& c : cases)
    {
        // Clocks of 512: the longer blocks run in chunks, also after the jump.
        prepare (48000.0, 512);

        tamsel_play::TransportPlayHead transport;
        transport.looping = true;
        transport.loopStart = 1.0 - 3.0 / 24000.0;
        transport.loopEnd = transport.loopStart + 2.0;
        transport.splitsBlocksAtLoopEnd = c.splits;
        transport.ppq = transport.loopStart;

        std::vector<std::tuple<int, bool, int>> expected;
        for (int lap = 0; lap < c.laps; ++lap)
        {
            for (int k = 4; k <= 11; ++k)
            {
                const auto on = lap * lapLength + stepStart (k) - lapStart;
                expected.push_back ({ on, true, noteOfStep (k) });
                expected.push_back ({ on + gateSamples, false, noteOfStep (k) });
            }
        }

        std::vector<std::tuple<int, bool, int>> notes;
        for (const auto& e : playTransport (transport, c.blockSize, c.laps * lapLength))
            notes.push_back ({ e.sample, isNoteOn (e), e.data1 });

        EXPECT_EQ (notes, expected) << c.name;

        run (noPosition(), 512);
    }
}

// A "Midi Trig" trigger after the loop end plays in the chunk from the loop start, at its
// own sample.
TEST_F (MainEngineTest, MidiTrigAfterTheLoopEndPlaysAtItsSample)
{
    gd.parameterChanged ("A_g", 2.0f);

    for (const int trigger : { 319, 320, 400, 511 })
    {
        gd.midiTrigFlag = true;
        gd.midiTrigOffset = trigger;

        const auto events = run (loopingAt (71680.0 / 24000.0, 0.0, 3.0), 512);

        const auto ons = noteOnSamples (events);

        EXPECT_EQ (ons, std::vector<int> { trigger }) << "trigger at " << trigger;
        EXPECT_FALSE (gd.midiTrigFlag.get());

        run (noPosition(), 512);
    }
}

// With 512 prepared, a 2048-sample block runs in four chunks of 512; a trigger plays in
// the chunk that holds its sample, at its own position.
TEST_F (MainEngineTest, MidiTrigInABlockLongerThanPreparedPlaysAtItsSample)
{
    gd.parameterChanged ("A_g", 2.0f);

    for (const int trigger : { 1000, 511, 512, 2047, 0 })
    {
        prepare (48000.0, 512);
        gd.midiTrigFlag = true;
        gd.midiTrigOffset = trigger;

        const auto events = run (playingAt (1.0), 2048);

        const auto ons = noteOnSamples (events);

        EXPECT_EQ (ons, std::vector<int> { trigger }) << "trigger at " << trigger;
        EXPECT_FALSE (gd.midiTrigFlag.get());

        run (noPosition(), 512);
    }
}

TEST_F (MainEngineTest, PowerOffPlaysNoNotesButStillSteps)
{
    allStepsOn();
    gd.parameterChanged ("A_a", 0.0f);

    const auto events = playFor (0.0, 30, 512);
    EXPECT_TRUE (events.empty());
    EXPECT_EQ (engine.noteHandler.soundingNotes.size(), 0u);
}

TEST_F (MainEngineTest, HostNeedsStartSyncOnlyInLogicAndSteinbergHosts)
{
    // The test runner is none of them.
    EXPECT_FALSE (MainEngine::hostNeedsStartSync());
}

TEST_F (MainEngineTest, ProcessBlockNeverAllocates)
{
    if (! allocation_counter::available())
        GTEST_SKIP() << "allocation counting is off in sanitizer builds";

    // Every lane busy in two patterns: notes, slides, velocities and controllers.
    gd.parameterChanged ("K_y", 20.0f);
    for (int p = 0; p < 2; ++p)
    {
        for (int s = 0; s < 16; ++s)
        {
            gd.stepOnOffRow.stepVal[p][s] = (s + p) % 3 != 0 ? 1 : 0;
            gd.slideRow.stepVal[p][s] = s % 4 == p ? 1 : 0;
            gd.pitchRow.stepVal[p][s] = (float) ((s * 7 + p) % 16) / 15.0f;
            gd.veloRow.stepVal[p][s] = (float) s / 15.0f;
            gd.ccRow1.stepVal[p][s] = s * 8;
        }
        gd.pitchRow.lastStep[p] = 12 - p;
        gd.veloRow.direction[p] = 2;
    }

    // Every lane has stepped once, so nothing on the counted path is a first use.
    run (playingAt (0.0), 512);
    run (noPosition(), 512);

    const int sizes[] = { 512, 64, 1, 3, 128, 480, 2000 };
    const double tempi[] = { 120.0, 97.5, 174.0, 0.0 };
    double ppq = 0.0;
    int pattern = 0;
    size_t eventsSeen = 0;

    ScopedAllocationCount allocations;

    for (int block = 0; block < 6000; ++block)
    {
        const int n = sizes[block % 7];
        const double bpm = tempi[(block / 500) % 4];

        if (block % 777 == 0)
        {
            pattern = 1 - pattern;
            gd.curPattern = pattern;
            gd.ptrnChanged = true;
        }
        if (block % 1300 == 0)
            engine.forceNoteOffRequest = true;
        if (block % 250 == 0)
            gd.swing = (float) ((block / 250) % 5) * 0.4f - 0.8f;

        out.clear();
        auto position = (block % 1000) < 60 ? noPosition() : playingAt (ppq, bpm);
        engine.processBlock (out, position, n);
        eventsSeen += (size_t) out.getNumEvents();

        ppq += n * std::max (bpm, 10.0) / 60.0 / 48000.0;
        if (block % 900 == 899)
            ppq = 2.0;
    }

    EXPECT_EQ (allocations.count(), 0u);
    EXPECT_GT (eventsSeen, 500u);
}
