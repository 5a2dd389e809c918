/*
 * Checks the MIDI export at three depths: the recorder fed with hand-made blocks, whole renders
 * through the generator, and the written file read back by JUCE and by a Python reader. Recorder
 * tests call prepare, then setRender, then recordBlock; some place sampleCounter by hand to reach
 * the end of a render quickly, and publish copies the result to the export. Render tests fill a
 * shared GlobalData, render, and reduce the sequence to plain events in ticks. Expected times
 * follow from 960 ticks per quarter note, so a bar of four beats is 3840 ticks.
 */
#include <gtest/gtest.h>

#include "engine/MainEngine.h"
#include "engine/MidiFileGenerator.h"
#include "engine/ZyMidiRecEngine.h"
#include "model/GlobalData.h"
#include "support/SanitizerBuild.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
    // One MIDI channel event (meta events left out), time in ticks.
    struct Event
    {
        // Ticks stay fractional here, because the recorder stores sample times converted to ticks
        // without rounding; comparisons therefore use a tolerance unless a whole tick is expected.
        double tick = 0.0;
        int status = 0;
        int data1 = 0;
        int data2 = 0;

        // The low four bits of the status hold the channel, so they are masked off. By MIDI
        // convention a note-on with velocity 0 is a note-off, which is why data2 decides between
        // this predicate and the next; no event satisfies both.
        bool isNoteOn() const { return (status & 0xf0) == 0x90 && data2 > 0; }
        bool isNoteOff() const { return (status & 0xf0) == 0x80 || ((status & 0xf0) == 0x90 && data2 == 0); }
        bool isCc() const { return (status & 0xf0) == 0xb0; }
    };

    std::vector<Event> channelEventsOf (const juce::MidiMessageSequence& seq)
    {
        // Keeps the order of the sequence. The size test drops two-byte messages such as program
        // changes as well as system exclusive data, and it guarantees that d[0] to d[2] below can
        // be read.
        std::vector<Event> events;
        for (const auto* holder : seq)
        {
            const auto& m = holder->message;
            if (m.isMetaEvent() || m.getRawDataSize() != 3)
                continue;

            const auto* d = m.getRawData();
            events.push_back ({ m.getTimeStamp(), d[0], d[1], d[2] });
        }
        return events;
    }

    std::vector<Event> eventsWhere (const std::vector<Event>& events, bool (Event::*kind)() const)
    {
        // The kind is passed as a pointer to a member function, so one loop serves both note
        // helpers. Order is preserved, which lets tests compare the k-th note-on with the k-th
        // note-off.
        std::vector<Event> result;
        for (const auto& e : events)
            if ((e.*kind)())
                result.push_back (e);
        return result;
    }

    std::vector<Event> noteOnsOf (const std::vector<Event>& events)  { return eventsWhere (events, &Event::isNoteOn); }
    std::vector<Event> noteOffsOf (const std::vector<Event>& events) { return eventsWhere (events, &Event::isNoteOff); }

    // 960 ticks per quarter note: 960 * bpm / 60 ticks per second.
    double ticksPerSampleAt (double bpm, double sampleRate)
    {
        // At 120 bpm and 44100 Hz this is 1920 / 44100 = 0.0435374, so one tick is about 23
        // samples.
        return 960.0 * bpm / 60.0 / sampleRate;
    }

    // The global settings the parameter profile starts with, except for what a test sets:
    // power on, "1/16", master length 0.5, no swing, "Clock", octave 2, no transposition.
    void setDefaults (GlobalData& gd)
    {
        // Choices travel as float indexes, for example 7 for "1/16". Call this before a test sets
        // its own parameters, since it overwrites those seven values.
        gd.parameterChanged ("A_a", 1.0f);
        gd.parameterChanged ("A_b", 7.0f);
        gd.parameterChanged ("A_d", 0.5f);
        gd.parameterChanged ("A_f", 0.0f);
        gd.parameterChanged ("A_g", 0.0f);
        gd.parameterChanged ("A_h", 2.0f);
        gd.parameterChanged ("A_i", 12.0f);
    }

    void setAllStepsOn (GlobalData& gd)
    {
        // Writes the steps of pattern 0 directly and leaves pitch, velocity, slide and controller
        // lanes at whatever they hold, so a test can change those before or after this call.
        for (int s = 0; s < 16; ++s)
            gd.stepOnOffRow.stepVal[0][s] = 1;
    }

    juce::MidiBuffer bufferWith (std::initializer_list<std::pair<juce::MidiMessage, int>> events)
    {
        // MidiBuffer sorts by position and puts an event behind those already at the same
        // position. Events listed for one sample therefore reach the recorder in the order written
        // in the test.
        juce::MidiBuffer buffer;
        for (const auto& [message, position] : events)
            buffer.addEvent (message, position);
        return buffer;
    }

    // 120 bpm at 44100 Hz: 22050 samples per beat.
    constexpr double tps120 = 960.0 / 22050.0;

    // The 24-bit number of a tempo meta event (FF 51 03 tt tt tt).
    int tempoMicrosOf (const juce::MidiMessage& m)
    {
        // The size check covers the three header bytes plus three data bytes. A result of -1
        // cannot be mistaken for a tempo, because a 24-bit number is never negative.
        if (! m.isTempoMetaEvent() || m.getRawDataSize() != 6)
            return -1;
        const auto* d = m.getRawData();
        // The bytes are big-endian: 07 a1 20 gives 458752 + 41216 + 32 = 500000 microseconds,
        // which is 120 bpm.
        return (d[3] << 16) | (d[4] << 8) | d[5];
    }
}

//==============================================================================
// The recorder on its own, fed with hand-made blocks.

struct RecorderLimitsCase
{
    // The bar line is in ticks, 3840 for each bar, and marks where the render ends musically; the
    // limits under test lie shortly before it.
    int bars;
    double barLine;
};

class RecorderLimits : public ::testing::TestWithParam<RecorderLimitsCase> {};

TEST_P (RecorderLimits, NoteOnLimitAndEndLieBeforeTheLastBarLine)
{
    const auto c = GetParam();

    ZyMidiRecEngine rec;
    rec.prepare ({ 44100.0, 512, 2 });
    rec.setRender (c.bars, 120.0);

    // The tempo and sample rate are the same in all cases, so the tick rate must not change with
    // the bar count.
    EXPECT_NEAR (rec.ticksPerSample, 0.0435374, 1.0e-7);
    // Both distances are fixed in ticks: one bar gives 3840 - 21.12 = 3818.88 for note-ons and
    // 3840 - 1.152 = 3838.848 for the end. Notes still open are closed 12 ticks before the bar
    // line, so a note-on accepted below this limit starts at least 9 ticks before its closing
    // note-off and cannot get a negative length.
    EXPECT_NEAR (rec.noteOnLimitTick, c.barLine - 21.12, 1.0e-9);
    EXPECT_NEAR (rec.endTick, c.barLine - 1.152, 1.0e-9);
    // setRender alone arms the recorder and marks a result as waiting for publish; no block has
    // been recorded yet.
    EXPECT_TRUE (rec.recording);
    EXPECT_TRUE (rec.publishPending);
}

INSTANTIATE_TEST_SUITE_P (Bars, RecorderLimits,
                          ::testing::Values (RecorderLimitsCase { 1, 3840.0 },
                                             RecorderLimitsCase { 4, 4.0 * 3840.0 },
                                             RecorderLimitsCase { 128, 128.0 * 3840.0 }));

TEST (ZyMidiRecEngine, TempoEventCarriesMicrosecondsPerQuarterWithTenBpmFloor)
{
    // The expected bytes are 60,000,000 / bpm as a 24-bit number, high byte first. At 90 bpm the
    // 666666.67 becomes 666666 = 0a 2c 2a, so rounding up would fail on the last byte.
    struct Case
    {
        double bpm;
        juce::uint8 b0, b1, b2;
    };

    const Case cases[] = {
        { 120.0, 0x07, 0xa1, 0x20 },  // 500000
        { 90.0, 0x0a, 0x2c, 0x2a },   // 666666.67 truncated
        { 10.0, 0x5b, 0x8d, 0x80 },   // 6000000
        { 5.0, 0x5b, 0x8d, 0x80 },    // floored to 10 bpm
    };

    for (const auto& c : cases)
    {
        ZyMidiRecEngine rec;
        rec.prepare ({ 44100.0, 512, 2 });
        rec.setRender (1, c.bpm);

        // setRender writes the tempo event itself, before any block arrives. It has to be the sole
        // event and lie at tick 0, so that it governs the whole file.
        ASSERT_EQ (rec.recordSeq.getNumEvents(), 1) << c.bpm;
        const auto& m = rec.recordSeq.getEventPointer (0)->message;
        EXPECT_EQ (m.getTimeStamp(), 0.0);
        ASSERT_EQ (m.getRawDataSize(), 6);
        const auto* d = m.getRawData();
        EXPECT_EQ (d[0], 0xff);
        EXPECT_EQ (d[1], 0x51);
        EXPECT_EQ (d[2], 0x03);
        EXPECT_EQ (d[3], c.b0) << c.bpm;
        EXPECT_EQ (d[4], c.b1) << c.bpm;
        EXPECT_EQ (d[5], c.b2) << c.bpm;
    }
}

TEST (ZyMidiRecEngine, LateNoteOnIsDroppedWhileNoteOffAndControllerAtTheSameTickAreKept)
{
    ZyMidiRecEngine rec;
    rec.prepare ({ 44100.0, 512, 2 });
    rec.setRender (1, 120.0);

    // Samples 87714 and 87971 are ticks 3818.84 (just before the note-on limit 3818.88)
    // and 3830.03.
    rec.sampleCounter = 87552;
    // The block starts at sample 87552, so the offsets are 162 and 419, both inside its 512
    // samples. Note 62 shares a sample with two events that must survive, which shows that the
    // limit applies to note-ons and not to a whole moment in time.
    const auto block = bufferWith ({ { juce::MidiMessage::noteOn (1, 61, (juce::uint8) 90), 87714 - 87552 },
                                     { juce::MidiMessage::noteOff (1, 60, (juce::uint8) 0), 87971 - 87552 },
                                     { juce::MidiMessage::noteOn (1, 62, (juce::uint8) 90), 87971 - 87552 },
                                     { juce::MidiMessage::controllerEvent (1, 7, 99), 87971 - 87552 } });
    rec.recordBlock (block, 512, 0.0, false);

    const auto events = channelEventsOf (rec.recordSeq);
    // Three of the four events remain: note-on 61, note-off 60 and the controller. Note-on 62 at
    // tick 3830.03 is past 3818.88 and leaves no trace.
    ASSERT_EQ (events.size(), 3u);
    EXPECT_EQ (events[0].status, 0x90);
    EXPECT_EQ (events[0].data1, 61);
    EXPECT_NEAR (events[0].tick, 3818.84, 0.01);
    EXPECT_EQ (events[1].status, 0x80);
    EXPECT_EQ (events[1].data1, 60);
    EXPECT_NEAR (events[1].tick, 3830.03, 0.01);
    EXPECT_EQ (events[2].status, 0xb0);
    EXPECT_NEAR (events[2].tick, 3830.03, 0.01);
    // Passing the note-on limit does not end the recording; the end at tick 3838.848 does. The
    // counter still advances by the full block although an event was dropped.
    EXPECT_TRUE (rec.recording);
    EXPECT_EQ (rec.sampleCounter, 87552 + 512);
}

TEST (ZyMidiRecEngine, FirstEventAtTheEndClosesTheSoundingNoteTwelveTicksBeforeTheBarLine)
{
    struct Case
    {
        int bars;
        double closingTick;
    };

    // The closing tick is the end rounded down, less 10: for one bar 3838.848 becomes 3838 and
    // then 3828, for four bars 15358.848 becomes 15358 and then 15348.
    for (const auto c : { Case { 1, 3828.0 }, Case { 4, 15348.0 } })
    {
        ZyMidiRecEngine rec;
        rec.prepare ({ 44100.0, 512, 2 });
        rec.setRender (c.bars, 120.0);

        // A bar is 4 * 22050 = 88200 samples here. The note starts 10000 samples before the bar
        // line, about 435 ticks, well ahead of the note-on limit.
        const auto barLineSample = c.bars * 88200;
        rec.sampleCounter = barLineSample - 10000;
        rec.recordBlock (bufferWith ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 } }), 512, 0.0, false);

        // 88174 is the first sample at or after the end (tick 3838.87 > 3838.848).
        rec.sampleCounter = barLineSample - 88200 + 88174 - 5;
        rec.recordBlock (bufferWith ({ { juce::MidiMessage::noteOff (1, 60, (juce::uint8) 0), 5 } }), 512, 0.0, false);

        // The note-off that arrives past the end stops the recording and is not stored at its own
        // time. What is stored instead is a note-off at the closing tick, hence the exact
        // comparison and a total of two events.
        EXPECT_FALSE (rec.recording);
        const auto events = channelEventsOf (rec.recordSeq);
        ASSERT_EQ (events.size(), 2u) << c.bars;
        EXPECT_TRUE (events[1].isNoteOff());
        EXPECT_EQ (events[1].data1, 60);
        EXPECT_EQ (events[1].tick, c.closingTick);
    }
}

// The longest render, 1024 bars at 10 bpm and 192 kHz, is 4,718,592,000 samples: past
// what an int counts. 1200 samples make a tick; the end lies at tick 3,932,158.848.
TEST (ZyMidiRecEngine, LongestRenderAt192kHzKeepsCountingPastTwoToThe31Samples)
{
    // A 32-bit counter would wrap after 2,147,483,647 samples, less than half of this render.
    // Setting the counter near the end tests the wide arithmetic without playing for hours.
    ZyMidiRecEngine rec;
    rec.prepare ({ 192000.0, 512, 2 });
    rec.setRender (1024, 10.0);
    EXPECT_DOUBLE_EQ (rec.ticksPerSample, 1.0 / 1200.0);

    rec.sampleCounter = 4718400000LL;  // tick 3,932,000
    // The note starts 160 ticks before the last bar line at 3,932,160, so it is accepted and still
    // sounding when the end is reached.
    rec.recordBlock (bufferWith ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 } }), 512, 0.0, false);
    EXPECT_EQ (rec.sampleCounter, 4718400512LL);

    // 4,718,600,512 samples are tick 3,932,167.09, past the end: the note closes 12 ticks
    // before the last bar line at 3,932,160.
    rec.recordBlock (bufferWith ({ { juce::MidiMessage::controllerEvent (1, 0, 5), 200000 } }), 512, 0.0, false);

    EXPECT_FALSE (rec.recording);
    const auto events = channelEventsOf (rec.recordSeq);
    ASSERT_EQ (events.size(), 2u);
    EXPECT_TRUE (events[0].isNoteOn());
    EXPECT_DOUBLE_EQ (events[0].tick, 3932000.0);
    EXPECT_TRUE (events[1].isNoteOff());
    // The end at 3,932,158.848 is rounded down to 3,932,158, and 10 less gives 3,932,148.
    EXPECT_EQ (events[1].tick, 3932148.0);
}

TEST (ZyMidiRecEngine, EventJustBeforeTheEndIsStillRecorded)
{
    ZyMidiRecEngine rec;
    rec.prepare ({ 44100.0, 512, 2 });
    rec.setRender (1, 120.0);

    // The counterpart to the closing test: sample 88173 is the last one below the end and 88174
    // the first past it, so the two tests pin the limit to one sample.
    rec.sampleCounter = 88173 - 3;  // tick 3838.83, below the end at 3838.848
    rec.recordBlock (bufferWith ({ { juce::MidiMessage::noteOff (1, 60, (juce::uint8) 0), 3 } }), 512, 0.0, false);

    // Reaching the last sample before the end neither stops the recording nor moves the event to
    // the closing tick.
    EXPECT_TRUE (rec.recording);
    const auto events = channelEventsOf (rec.recordSeq);
    ASSERT_EQ (events.size(), 1u);
    EXPECT_NEAR (events[0].tick, 3838.83, 0.01);
}

TEST (ZyMidiRecEngine, NoteThatEndedItselfGetsNoSecondNoteOffAtTheEnd)
{
    ZyMidiRecEngine rec;
    rec.prepare ({ 44100.0, 512, 2 });
    rec.setRender (1, 120.0);

    // The note starts and ends inside one block, so nothing is sounding when the end is handled
    // later.
    rec.recordBlock (bufferWith ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 10 },
                                   { juce::MidiMessage::noteOff (1, 60, (juce::uint8) 0), 400 } }), 512, 0.0, false);
    // Jumps past the end at sample 88173.5, and the controller event there triggers the end
    // handling.
    rec.sampleCounter = 88300;
    rec.recordBlock (bufferWith ({ { juce::MidiMessage::controllerEvent (1, 0, 5), 0 } }), 512, 0.0, false);
    rec.publish();

    const auto events = channelEventsOf (rec.exportSeq);
    // A second note-off would make this three events. The controller event is past the end and is
    // not exported either.
    ASSERT_EQ (events.size(), 2u);
    EXPECT_TRUE (events[1].isNoteOff());
    EXPECT_NEAR (events[1].tick, 400 * tps120, 1.0e-9);
}

TEST (ZyMidiRecEngine, BlockWithoutEventsPastTheEndStopsRecording)
{
    ZyMidiRecEngine rec;
    rec.prepare ({ 44100.0, 512, 2 });
    rec.setRender (1, 120.0);

    // This block starts at tick 3831.3 and runs past the end, yet recording goes on: without
    // events the start of a block is what is compared with the end, so the stop comes one block
    // later.
    rec.sampleCounter = 88000;
    rec.recordBlock ({}, 512, 0.0, false);
    EXPECT_TRUE (rec.recording);

    rec.recordBlock ({}, 512, 0.0, false);  // starts at 88512, past 88173.5
    EXPECT_FALSE (rec.recording);
    // The one event is the tempo written by setRender; stopping with no sounding note adds no
    // note-off.
    EXPECT_EQ (rec.recordSeq.getNumEvents(), 1);
}

TEST (ZyMidiRecEngine, CounterFollowsThePositionWithinTheBeatOnlyWhileThePositionFollowsTheBlocks)
{
    ZyMidiRecEngine rec;
    rec.prepare ({ 44100.0, 512, 2 });
    rec.setRender (4, 120.0);

    // 2.5 beats: 1.0 s into the render although the counter says 0.
    rec.recordBlock (bufferWith ({ { juce::MidiMessage::controllerEvent (1, 0, 1), 0 } }), 512, 2.5, true);
    // The same position with the flag off must be ignored, or the second event would land on the
    // first one's tick. Instead the counter runs on to 11025 + 512 = 11537 samples, about tick
    // 502.3.
    rec.recordBlock (bufferWith ({ { juce::MidiMessage::controllerEvent (1, 0, 2), 0 } }), 512, 2.5, false);

    const auto events = channelEventsOf (rec.recordSeq);
    ASSERT_EQ (events.size(), 2u);
    EXPECT_NEAR (events[0].tick, 0.5 * 960.0, 1.0e-9);
    EXPECT_NEAR (events[1].tick, (0.5 * 22050.0 + 512.0) * tps120, 1.0e-9);
}

TEST (ZyMidiRecEngine, PublishWithOnlyTheTempoEventLeavesTheExportEmpty)
{
    ZyMidiRecEngine rec;
    rec.prepare ({ 44100.0, 512, 2 });
    rec.setRender (1, 120.0);
    rec.publish();

    // A lone tempo event counts as no result, so a render without notes or controllers exports
    // nothing. The pending mark is cleared all the same.
    EXPECT_EQ (rec.exportSeq.getNumEvents(), 0);
    EXPECT_FALSE (rec.publishPending);
}

TEST (ZyMidiRecEngine, PublishGivesANoteOffToANoteTheEndHandlingCannotSee)
{
    ZyMidiRecEngine rec;
    rec.prepare ({ 44100.0, 512, 2 });
    rec.setRender (1, 120.0);

    // A slide: 62 starts while 60 still sounds, then 60 ends; 62 sounds over the end,
    // but the end handling meets 60's note-off first.
    rec.sampleCounter = 80000;
    // The note-ons lie at samples 80000 and 80200, about ticks 3483 and 3492, both below the
    // note-on limit. The most recent event before the end is a note-off, although note 62 is still
    // sounding.
    rec.recordBlock (bufferWith ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 },
                                   { juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 200 },
                                   { juce::MidiMessage::noteOff (1, 60, (juce::uint8) 0), 300 } }), 512, 0.0, false);
    rec.sampleCounter = 88300;
    rec.recordBlock (bufferWith ({ { juce::MidiMessage::noteOff (1, 62, (juce::uint8) 0), 0 } }), 512, 0.0, false);
    ASSERT_FALSE (rec.recording);

    rec.publish();

    auto& seq = rec.exportSeq;
    const auto events = channelEventsOf (seq);
    // The three recorded events plus the note-off that publish adds for 62, placed at the usual
    // closing tick of 3828 and not where the late note-off arrived.
    ASSERT_EQ (events.size(), 4u);
    EXPECT_TRUE (events[3].isNoteOff());
    EXPECT_EQ (events[3].data1, 62);
    EXPECT_EQ (events[3].tick, 3828.0);

    // The export must come out of publish with its pairs already matched, as this loop reads
    // noteOffObject without calling updateMatchedPairs first.
    for (int i = 0; i < seq.getNumEvents(); ++i)
    {
        if (seq.getEventPointer (i)->message.isNoteOn())
        {
            EXPECT_NE (seq.getEventPointer (i)->noteOffObject, nullptr) << i;
        }
    }
}

//==============================================================================
// Whole renders.

class MidiFileGeneratorRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The host tempo is set directly because no host feeds positions in these tests; the
        // render takes its tempo from this field.
        setDefaults (gd);
        gd.hostBpm = 120.0;
    }

    void prepare (double sampleRate = 44100.0, int blockSize = 512)
    {
        // The sample rate and block size have to be known before a render. A test that skips this
        // call gets an empty result.
        gen.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
        gen.reset();
    }

    std::vector<Event> render (int bars)
    {
        // Resetting before each render keeps one render from starting where the last one stopped.
        // The events are returned by value, so they stay valid when the next render replaces the
        // export.
        gen.reset();
        gen.generateMidiFile (bars);
        return channelEventsOf (gen.getExportSequence());
    }

    // gd must stay declared before gen: the generator is built on it, and members are destroyed in
    // reverse order, so the data outlives its user.
    GlobalData gd;
    MidiFileGenerator gen { gd };
};

TEST_F (MidiFileGeneratorRender, OneBarOfSixteenthsAt120BpmPlaysSixteenHalfStepNotes)
{
    prepare();
    setAllStepsOn (gd);

    const auto events = render (1);
    const auto ons = noteOnsOf (events);
    const auto offs = noteOffsOf (events);

    // 240 ticks per sixteenth; master length 0.5 gives 120 ticks plus one sample. Pitch
    // 0.26 on the chromatic scale at octave 2 is note 36, velocity 0.79 is 100.
    ASSERT_EQ (ons.size(), 16u);
    ASSERT_EQ (offs.size(), 16u);
    for (size_t k = 0; k < 16; ++k)
    {
        // The tolerance of one tick is about 23 samples at this rate. It absorbs the extra sample
        // on each gate and the rounding of 5512.5-sample steps to whole samples.
        EXPECT_NEAR (ons[k].tick, 240.0 * (double) k, 1.0) << k;
        EXPECT_NEAR (offs[k].tick, 240.0 * (double) k + 120.0, 1.0) << k;
        EXPECT_EQ (ons[k].status, 0x90);
        EXPECT_EQ (offs[k].status, 0x80);
        EXPECT_EQ (ons[k].data1, 36);
        EXPECT_EQ (offs[k].data1, 36);
        EXPECT_EQ (ons[k].data2, 100);
        EXPECT_EQ (offs[k].data2, 0);
    }

    const auto& seq = gen.getExportSequence();
    ASSERT_GE (seq.getNumEvents(), 1);
    EXPECT_TRUE (seq.getEventPointer (0)->message.isTempoMetaEvent());
    EXPECT_EQ (tempoMicrosOf (seq.getEventPointer (0)->message), 500000);

    // Ready without busy is the state after a finished render.
    EXPECT_TRUE (gd.exportReady.get());
    EXPECT_FALSE (gd.exportBusy.get());
}

struct EndCase
{
    double sampleRate;
    int blockSize;
    int bars;
    double closingTick;
};

// GoogleTest finds this function by argument-dependent lookup and uses it to print the parameter.
// It has to be in the same namespace as the type; otherwise a failure shows raw bytes.
void PrintTo (const EndCase& c, std::ostream* os)
{
    *os << c.sampleRate << " Hz, block " << c.blockSize << ", " << c.bars << " bars";
}

// WithParamInterface adds the parameter to the existing fixture. TestWithParam would not do, since
// it would bring in testing::Test a second time.
class MidiFileGeneratorEnd : public MidiFileGeneratorRender,
                             public ::testing::WithParamInterface<EndCase> {};

TEST_P (MidiFileGeneratorEnd, FullLengthNoteOverTheBarLineEndsTwelveTicksBeforeIt)
{
    const auto c = GetParam();
    prepare (c.sampleRate, c.blockSize);
    setAllStepsOn (gd);
    // At full length the last note would last until the bar line, past the end of the recording,
    // so its note-off has to come from the end handling.
    gd.parameterChanged ("A_d", 1.0f);

    const auto events = render (c.bars);
    const auto ons = noteOnsOf (events);
    const auto offs = noteOffsOf (events);

    ASSERT_EQ (ons.size(), (size_t) (16 * c.bars));
    ASSERT_EQ (offs.size(), ons.size());
    EXPECT_NEAR (ons.back().tick, c.bars * 3840.0 - 240.0, 1.0);
    EXPECT_EQ (offs.back().tick, c.closingTick);

    // Every other note is cut one sample before the next note-on.
    for (size_t k = 0; k + 1 < ons.size(); ++k)
        EXPECT_NEAR (offs[k].tick, ons[k + 1].tick, 0.05) << k;

    const auto endTick = c.bars * 3840.0 - 1.152;
    for (const auto& e : events)
        EXPECT_LT (e.tick, endTick);
}

INSTANTIATE_TEST_SUITE_P (Renders, MidiFileGeneratorEnd,
                          ::testing::Values (EndCase { 44100.0, 512, 1, 3828.0 },
                                             EndCase { 44100.0, 512, 4, 15348.0 },
                                             EndCase { 48000.0, 512, 1, 3828.0 },
                                             EndCase { 48000.0, 512, 4, 15348.0 },
                                             EndCase { 44100.0, 64, 2, 7668.0 },
                                             EndCase { 96000.0, 1024, 2, 7668.0 }));

TEST_F (MidiFileGeneratorRender, SlidingNoteOverTheEndIsClosedEvenBehindAnOverlappingNoteOff)
{
    prepare();
    setAllStepsOn (gd);
    for (int s = 0; s < 16; ++s)
    {
        gd.slideRow.stepVal[0][s] = 1;
        // Alternating pitches keep neighbouring slides from being tied into one note. Each note
        // then overlaps the next, and a note-off can follow the note-on of its successor.
        gd.pitchRow.stepVal[0][s] = (s % 2 == 0) ? 0.26f : 0.5f;
    }

    // The reference is taken before the render and read after it, so it must keep referring to the
    // generator's current export.
    const auto& seq = gen.getExportSequence();
    render (1);

    // Matching pairs changes the sequence, and the generator hands out a const reference, so the
    // pairing is done on a copy.
    auto copy = seq;
    copy.updateMatchedPairs();

    int numNoteOns = 0;
    for (int i = 0; i < copy.getNumEvents(); ++i)
    {
        const auto* holder = copy.getEventPointer (i);
        if (! holder->message.isNoteOn())
            continue;

        ++numNoteOns;
        ASSERT_NE (holder->noteOffObject, nullptr) << "note-on at " << holder->message.getTimeStamp();
        // A closing note-off placed at or before its note-on would give a note without length; the
        // strict comparison rules that out.
        EXPECT_GT (holder->noteOffObject->message.getTimeStamp(), holder->message.getTimeStamp());
    }

    EXPECT_EQ (numNoteOns, 16);

    // The last note slides into nothing and stops 12 ticks before the bar line.
    const auto offs = noteOffsOf (channelEventsOf (seq));
    ASSERT_FALSE (offs.empty());
    EXPECT_EQ (offs.back().tick, 3828.0);
    EXPECT_EQ (offs.back().data1, 47);  // step 15: pitch 0.5 on the chromatic scale
}

TEST_F (MidiFileGeneratorRender, TiedSlideOverTheWholeBarIsOneNoteEndingTwelveTicksBeforeTheBarLine)
{
    prepare();
    setAllStepsOn (gd);
    for (int s = 0; s < 16; ++s)
        gd.slideRow.stepVal[0][s] = 1;

    // With slides on every step and one unchanged pitch there is nothing to retrigger, so sixteen
    // steps collapse into one note-on and one note-off.
    const auto events = render (1);
    ASSERT_EQ (events.size(), 2u);
    EXPECT_TRUE (events[0].isNoteOn());
    EXPECT_NEAR (events[0].tick, 0.0, 1.0);
    EXPECT_TRUE (events[1].isNoteOff());
    EXPECT_EQ (events[1].tick, 3828.0);
}

TEST_F (MidiFileGeneratorRender, PowerOffStillRendersTheNotes)
{
    prepare();
    setAllStepsOn (gd);
    gd.parameterChanged ("A_a", 0.0f);
    // Confirms that the parameter really switched the power off; without it the test would pass
    // without testing anything.
    ASSERT_FALSE (gd.devicePower.get());

    EXPECT_EQ (noteOnsOf (render (1)).size(), 16u);
}

TEST_F (MidiFileGeneratorRender, TwoRendersInARowHaveTheSameTiming)
{
    prepare (48000.0, 512);
    // Turns on steps 0, 3, 6, 9, 12 and 15, a mix of even and odd ones, so that the swing set
    // below affects part of the notes.
    for (int s = 0; s < 16; s += 3)
        gd.stepOnOffRow.stepVal[0][s] = 1;
    gd.parameterChanged ("A_f", 0.4f);

    const auto first = render (2);
    const auto second = render (2);

    ASSERT_EQ (first.size(), second.size());
    ASSERT_FALSE (first.empty());
    for (size_t i = 0; i < first.size(); ++i)
    {
        // The comparison has practically no tolerance: clock phase or step position left over from
        // the first render would show up as a shift here.
        EXPECT_DOUBLE_EQ (first[i].tick, second[i].tick) << i;
        EXPECT_EQ (first[i].status, second[i].status) << i;
        EXPECT_EQ (first[i].data1, second[i].data1) << i;
    }
}

TEST_F (MidiFileGeneratorRender, PatternWithoutNotesOrControllersGivesAnEmptySequence)
{
    prepare();

    render (1);
    // Even the tempo event is left out. An empty result still counts as a finished render, so the
    // ready flag is set.
    EXPECT_EQ (gen.getExportSequence().getNumEvents(), 0);
    EXPECT_TRUE (gd.exportReady.get());
    EXPECT_FALSE (gd.exportBusy.get());
}

TEST_F (MidiFileGeneratorRender, NextRenderReplacesThePreviousResult)
{
    prepare();
    setAllStepsOn (gd);
    ASSERT_EQ (noteOnsOf (render (1)).size(), 16u);

    for (int s = 0; s < 16; ++s)
        gd.stepOnOffRow.stepVal[0][s] = 0;

    render (1);
    EXPECT_EQ (gen.getExportSequence().getNumEvents(), 0);
}

TEST_F (MidiFileGeneratorRender, UnpreparedRendererRendersNothingAndIsNotReady)
{
    setAllStepsOn (gd);
    // Starting from true makes the check below meaningful: the failed render itself has to clear
    // the flag, so an old result is not offered as a new one.
    gd.exportReady = true;

    gen.reset();
    gen.generateMidiFile (1);

    EXPECT_EQ (gen.getExportSequence().getNumEvents(), 0);
    EXPECT_FALSE (gd.exportReady.get());
    EXPECT_FALSE (gd.exportBusy.get());
}

TEST_F (MidiFileGeneratorRender, TempoComesFromTheHostWithTheTenBpmFloor)
{
    struct Case
    {
        double hostBpm;
        int microsPerQuarter;
        double stepTicks;
    };

    // The step length in ticks does not depend on the tempo.
    for (const auto c : { Case { 60.0, 1000000, 240.0 }, Case { 0.0, 6000000, 240.0 }, Case { 7.0, 6000000, 240.0 },
                          Case { 150.0, 400000, 240.0 } })
    {
        // The tempo is set before prepare in each round, and the generator is used again, so a
        // value kept from the previous tempo would be noticed.
        gd.hostBpm = c.hostBpm;
        prepare();
        setAllStepsOn (gd);

        const auto events = render (1);
        const auto& seq = gen.getExportSequence();
        ASSERT_GE (seq.getNumEvents(), 1);
        EXPECT_EQ (tempoMicrosOf (seq.getEventPointer (0)->message), c.microsPerQuarter) << c.hostBpm;

        const auto ons = noteOnsOf (events);
        ASSERT_EQ (ons.size(), 16u) << c.hostBpm;
        // Step 5 has to start at 5 * 240 = 1200 ticks at each tempo, because samples per step and
        // samples per tick change in the same proportion.
        EXPECT_NEAR (ons[5].tick, 5.0 * c.stepTicks, 1.0) << c.hostBpm;
    }
}

TEST_F (MidiFileGeneratorRender, FullSwingDelaysOddStepsAndSplitsTheGates)
{
    prepare();
    setAllStepsOn (gd);
    gd.parameterChanged ("A_f", 1.0f);

    const auto events = render (1);
    const auto ons = noteOnsOf (events);
    const auto offs = noteOffsOf (events);
    ASSERT_EQ (ons.size(), 16u);
    ASSERT_EQ (offs.size(), 16u);

    // Swing point 1.49: odd steps begin 1.49 steps into their pair (357.6 ticks). The
    // table interpolates across the bends, so onsets hold within one table cell
    // (3840 / 511 ticks). Gates: 5512.5 * 0.5 * 1.49 = 4106 samples on even steps and
    // 5512.5 * 0.5 * 0.51 = 1405 on odd ones, each plus one sample.
    for (size_t k = 0; k < 16; ++k)
    {
        // For step 3 the pair starts at 480 and the note at 480 + 357.6 = 837.6 ticks, where it
        // would be 720 without swing.
        const auto pairStart = 480.0 * (double) (k / 2);
        const auto expectedOn = (k % 2 == 0) ? pairStart : pairStart + 1.49 * 240.0;
        EXPECT_NEAR (ons[k].tick, expectedOn, 3840.0 / 511.0) << k;

        const auto gateSamples = (offs[k].tick - ons[k].tick) / tps120;
        // Gates are compared in samples because they are cut to whole samples. The margin of 1.01
        // allows one sample plus the rounding error of converting ticks back.
        EXPECT_NEAR (gateSamples, (k % 2 == 0) ? 4107.0 : 1406.0, 1.01) << k;
    }

    // The swing is worked out in the export set, while the live set keeps its ratio of 1, so a
    // render does not shift what is playing.
    EXPECT_FLOAT_EQ (gd.swingRatio[GlobalData::exportSet].get(), 1.49f);
    EXPECT_FLOAT_EQ (gd.swingRatio[GlobalData::liveSet].get(), 1.0f);
}

TEST_F (MidiFileGeneratorRender, ControllerLaneIsRecordedAtItsSteps)
{
    prepare();
    // Three steps switched on give exactly three controller events; the steps that are off send
    // nothing.
    gd.stepOnOffRow.stepVal[0][0] = 1;
    gd.stepOnOffRow.stepVal[0][4] = 1;
    gd.stepOnOffRow.stepVal[0][8] = 1;
    gd.parameterChanged ("K_y", 1.0f);  // controller 0
    gd.ccRow1.stepVal[0][0] = 127;
    gd.ccRow1.stepVal[0][4] = 64;
    gd.ccRow1.stepVal[0][8] = 0;

    std::vector<Event> ccs;
    for (const auto& e : render (1))
        if (e.isCc())
            ccs.push_back (e);

    // Value = trunc (v * 0.00787401 * 127.5): 127 -> 127, 64 -> 64, 0 -> 0.
    ASSERT_EQ (ccs.size(), 3u);
    const int expectedValues[] = { 127, 64, 0 };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (ccs[i].status, 0xb0);
        EXPECT_EQ (ccs[i].data1, 0);
        EXPECT_EQ (ccs[i].data2, expectedValues[i]);
        // The steps 0, 4 and 8 are four sixteenths apart, which puts the events at 0, 960 and 1920
        // ticks.
        EXPECT_NEAR (ccs[i].tick, 960.0 * (double) i, 1.0);
    }
}

TEST_F (MidiFileGeneratorRender, BarCountIsHeldBetweenOneAnd1024)
{
    // A fast tempo shortens the render of 1024 bars, as fewer samples have to be worked through
    // for the same number of notes.
    gd.hostBpm = 300.0;
    prepare();
    setAllStepsOn (gd);

    struct Case
    {
        int requested;
        int rendered;
    };

    // Zero and negative requests are raised to one bar, and 1,048,576 is cut to 1024. The note
    // count proves the length, since each bar holds 16 notes.
    for (const auto c : { Case { 0, 1 }, Case { -5, 1 }, Case { 1 << 20, 1024 } })
    {
        const auto ons = noteOnsOf (render (c.requested));
        ASSERT_EQ (ons.size(), (size_t) (16 * c.rendered)) << c.requested;
        EXPECT_NEAR (ons.back().tick, c.rendered * 3840.0 - 240.0, 1.0) << c.requested;
    }
}

// 1024 bars at 10 bpm and 192 kHz: 4,718,592,000 samples, more than an int counts. At
// "1/16" every step is 1,152,000 samples long, 240 ticks, the gate half of it.
TEST_F (MidiFileGeneratorRender, LongestRenderAt192kHzKeepsEveryNoteInPlace)
{
    // Minutes of per-sample clock work under the sanitizers; the recorder's own test covers
    // its counter there.
    if (sanitizer_build::active)
        GTEST_SKIP() << "sanitizer build";

    gd.hostBpm = 10.0;
    prepare (192000.0, 4096);
    setAllStepsOn (gd);

    const auto events = render (1024);
    const auto ons = noteOnsOf (events);
    const auto offs = noteOffsOf (events);

    ASSERT_EQ (ons.size(), 16u * 1024u);
    ASSERT_EQ (offs.size(), ons.size());
    // Checks 17 of the 16384 notes. The stride leaves a remainder of 13 when divided by 16, so the
    // checked notes visit different positions within the bar while spreading over the whole
    // render.
    for (size_t k = 0; k < ons.size(); k += 1021)
    {
        EXPECT_NEAR (ons[k].tick, 240.0 * (double) k, 1.0) << k;
        EXPECT_NEAR (offs[k].tick, 240.0 * (double) k + 120.0, 1.0) << k;
    }

    EXPECT_NEAR (ons.back().tick, 1024.0 * 3840.0 - 240.0, 1.0);

    // Nothing wrapped to a negative time or fell out of order.
    const auto endTick = 1024.0 * 3840.0 - 1.152;
    for (size_t i = 1; i < events.size(); ++i)
        ASSERT_LE (events[i - 1].tick, events[i].tick) << i;
    EXPECT_GE (events.front().tick, 0.0);
    EXPECT_LT (events.back().tick, endTick);
}

TEST_F (MidiFileGeneratorRender, RendersDoNotTouchTheLiveSet)
{
    prepare();
    setAllStepsOn (gd);
    // These values are markers that a run of the clock would overwrite: 123 is not a step length
    // at this tempo, where a sixteenth is 5512.5 samples.
    gd.cycleCount[GlobalData::liveSet] = 5;
    gd.stepSamples[GlobalData::liveSet] = 123.0f;
    gd.stepOnOffRow.stepChanged = false;

    render (2);

    EXPECT_EQ (gd.cycleCount[GlobalData::liveSet].get(), 5);
    EXPECT_EQ (gd.stepSamples[GlobalData::liveSet].get(), 123.0f);
    EXPECT_FALSE (gd.stepOnOffRow.stepChanged.get());
    // Shows that the render did do its own bookkeeping, in the export set: 22050 samples per beat
    // / 4 = 5512.5. Without this the checks above could pass because nothing ran.
    EXPECT_FLOAT_EQ (gd.stepSamples[GlobalData::exportSet].get(), 5512.5f);
    EXPECT_GE (gd.cycleCount[GlobalData::exportSet].get(), 1);
}

//==============================================================================
// The render against the live engine playing the same pattern.

struct LiveCase
{
    double bpm;
    double sampleRate;
    int blockSize;
    int bars;
    int clockIdx;
    float swing;
    float masterLength;
};

void PrintTo (const LiveCase& c, std::ostream* os)
{
    *os << c.bpm << " bpm, " << c.sampleRate << " Hz, block " << c.blockSize << ", " << c.bars << " bars, clock "
        << c.clockIdx << ", swing " << c.swing << ", length " << c.masterLength;
}

class MidiFileGeneratorVsLive : public ::testing::TestWithParam<LiveCase> {};

TEST_P (MidiFileGeneratorVsLive, RenderMatchesLivePlayingUpToTheEnd)
{
    // Live engine and generator work on the same GlobalData, so both see one pattern and one set
    // of parameters, and any difference comes from the way they are driven.
    const auto c = GetParam();

    GlobalData gd;
    setDefaults (gd);
    gd.parameterChanged ("A_b", (float) c.clockIdx);
    gd.parameterChanged ("A_f", c.swing);
    gd.parameterChanged ("A_d", c.masterLength);
    gd.parameterChanged ("K_y", 8.0f);

    const int onSteps[] = { 1, 0, 1, 1, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 0, 1 };
    for (int s = 0; s < 16; ++s)
    {
        gd.stepOnOffRow.stepVal[0][s] = onSteps[s];
        // Multiplying by 5 modulo 16 visits all 16 values in mixed order: step 3 gives 15 and step
        // 4 gives 4. Neighbouring notes thus differ in pitch, and a step read too early or late is
        // seen at once.
        gd.pitchRow.stepVal[0][s] = (float) ((s * 5) % 16) / 15.0f;
        gd.veloRow.stepVal[0][s] = 0.3f + 0.04f * (float) s;
        gd.slideRow.stepVal[0][s] = (s == 5 || s == 6 || s == 12) ? 1 : 0;
        gd.ccRow1.stepVal[0][s] = s * 8;
    }
    // Pitch and velocity get other last steps than the remaining lanes, so the lanes drift against
    // each other and a render that restarted them at a bar line would differ from live playing.
    gd.pitchRow.lastStep[0] = 12;
    gd.veloRow.lastStep[0] = 6;

    // Live: the host plays from 0 with the position advancing by the block.
    MainEngine live (gd);
    live.prepare ({ c.sampleRate, (juce::uint32) c.blockSize, 2 });
    live.reset();

    const auto samplesPerBeat = c.sampleRate * 60.0 / c.bpm;
    // Four blocks more than the bars need, so that the live events surely reach past the end of
    // the render and are then cut by the same limits.
    const auto liveSamples = (int) std::ceil (samplesPerBeat * 4.0 * c.bars) + 4 * c.blockSize;
    const auto tps = ticksPerSampleAt (c.bpm, c.sampleRate);

    std::vector<Event> liveEvents;
    juce::MidiBuffer out;
    for (int start = 0; start < liveSamples; start += c.blockSize)
    {
        juce::AudioPlayHead::PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (c.bpm);
        // Computed from the start sample on each pass and not summed up, so no rounding error
        // builds up over the blocks.
        info.setPpqPosition ((double) start / samplesPerBeat);
        juce::Optional<juce::AudioPlayHead::PositionInfo> position (info);

        out.clear();
        live.processBlock (out, position, c.blockSize);
        for (const auto metadata : out)
        {
            const auto* d = metadata.data;
            // The position in the block plus the block's start gives the absolute sample. The
            // bytes are copied here because the buffer is cleared for the next block.
            liveEvents.push_back ({ (start + metadata.samplePosition) * tps, d[0], d[1], d[2] });
        }
    }

    MidiFileGenerator gen (gd);
    gen.prepare ({ c.sampleRate, (juce::uint32) c.blockSize, 2 });
    gen.reset();
    // This test does not set the host tempo itself: it comes from the positions given to the live
    // engine. The live run therefore has to come before the render.
    ASSERT_EQ (gd.hostBpm.get(), c.bpm);
    gen.generateMidiFile (c.bars);
    auto rendered = channelEventsOf (gen.getExportSequence());

    const auto barLine = c.bars * 3840.0;
    const auto noteOnLimit = barLine - 21.12;
    const auto endTick = barLine - 1.152;
    // For one bar this is floor(3838.848) - 10 = 3828.
    const auto closingTick = std::floor (endTick) - 10.0;

    std::vector<Event> expected;
    for (const auto& e : liveEvents)
        if (e.tick < (e.isNoteOn() ? noteOnLimit : endTick))
            expected.push_back (e);

    // The render's own ending: the note-offs it adds at the closing tick.
    std::vector<Event> closing;
    std::vector<Event> body;
    for (const auto& e : rendered)
        (e.isNoteOff() && e.tick == closingTick ? closing : body).push_back (e);

    // Guards against a comparison of two nearly empty lists. Matching by index also requires that
    // both sides order simultaneous events alike.
    ASSERT_GT (expected.size(), 20u);
    ASSERT_EQ (body.size(), expected.size());
    for (size_t i = 0; i < body.size(); ++i)
    {
        EXPECT_NEAR (body[i].tick, expected[i].tick, 1.0) << i;
        EXPECT_EQ (body[i].status, expected[i].status) << i;
        EXPECT_EQ (body[i].data1, expected[i].data1) << i;
        EXPECT_EQ (body[i].data2, expected[i].data2) << i;
    }

    // Whatever still sounds at the end is closed there, once.
    for (const auto& e : closing)
    {
        // Counts note-ons minus note-offs of this pitch. Exactly one open note justifies the
        // closing note-off: 0 would mean a note ended twice, 2 a note still hanging. Controllers
        // whose number equals the pitch add 0.
        int balance = 0;
        for (const auto& b : body)
            if (b.data1 == e.data1)
                balance += b.isNoteOn() ? 1 : (b.isNoteOff() ? -1 : 0);
        EXPECT_EQ (balance, 1) << "closing note " << e.data1;
    }
}

// The cases vary one bar against several, block sizes from 128 to 512, swing in both directions
// and three clock settings, so agreement does not rest on one convenient step length.
INSTANTIATE_TEST_SUITE_P (Tempi, MidiFileGeneratorVsLive,
                          ::testing::Values (LiveCase { 120.0, 44100.0, 512, 1, 7, 0.0f, 0.5f },
                                             LiveCase { 120.0, 44100.0, 512, 4, 7, 0.3f, 1.0f },
                                             LiveCase { 90.0, 48000.0, 512, 2, 7, -0.6f, 0.8f },
                                             LiveCase { 133.0, 48000.0, 256, 2, 9, 0.5f, 0.7f },
                                             LiveCase { 60.0, 44100.0, 512, 1, 7, 0.0f, 0.5f },
                                             LiveCase { 174.0, 44100.0, 128, 2, 5, 0.0f, 1.0f }));

//==============================================================================
// The file.

namespace
{
    // Whole ticks, because a MIDI file stores delta times as integers; the fractional ticks of the
    // render cannot be compared with it directly.
    struct FileNote
    {
        int tick;
        int status;
        int data1;
        int data2;
    };

    std::vector<FileNote> roundedChannelEvents (const juce::MidiMessageSequence& seq)
    {
        std::vector<FileNote> result;
        for (const auto& e : channelEventsOf (seq))
            result.push_back ({ juce::roundToInt (e.tick), e.status, e.data1, e.data2 });
        return result;
    }

    void renderRichPattern (GlobalData& gd, MidiFileGenerator& gen, int bars)
    {
        // Must come first, as the master length set below would otherwise be overwritten with 0.5.
        setDefaults (gd);
        gd.hostBpm = 120.0;
        gd.parameterChanged ("A_d", 0.9f);
        gd.parameterChanged ("K_y", 3.0f);
        for (int s = 0; s < 16; ++s)
        {
            // Twelve of the sixteen steps play. The slide at step 10 runs into step 11, which is
            // off, so it has no next note to join.
            gd.stepOnOffRow.stepVal[0][s] = (s % 4 != 3) ? 1 : 0;
            gd.pitchRow.stepVal[0][s] = (float) s / 15.0f;
            gd.veloRow.stepVal[0][s] = 1.0f - 0.05f * (float) s;
            gd.slideRow.stepVal[0][s] = (s == 10) ? 1 : 0;
            gd.ccRow1.stepVal[0][s] = 127 - s * 8;
        }

        gen.prepare ({ 44100.0, 512, 2 });
        gen.reset();
        gen.generateMidiFile (bars);
    }

    struct TempFolder
    {
        // The folder name is chosen by the member initializer, which runs before this body.
        // Declare a TempFolder before anything that opens or owns files in it, so that those
        // objects are destroyed first.
        TempFolder() { folder.createDirectory(); }
        ~TempFolder() { folder.deleteRecursively(); }
        juce::File folder = juce::File::createTempFile ("midi-export-test");
    };
}

TEST (MidiFileGeneratorFile, WrittenFileReadsBackWithJuceAsOneTrackOfTheRender)
{
    GlobalData gd;
    MidiFileGenerator gen (gd);
    renderRichPattern (gd, gen, 2);

    TempFolder temp;
    const auto file = temp.folder.getChildFile ("out.mid");
    ASSERT_TRUE (gen.writeMidiFile (file));

    juce::MidiFile midi;
    juce::FileInputStream in (file);
    ASSERT_TRUE (in.openedOk());
    ASSERT_TRUE (midi.readFrom (in));

    // A positive time format means ticks per quarter note, so the file uses the resolution of the
    // recorder and its ticks need no scaling.
    EXPECT_EQ (midi.getTimeFormat(), 960);
    ASSERT_EQ (midi.getNumTracks(), 1);
    const auto& track = *midi.getTrack (0);

    ASSERT_GE (track.getNumEvents(), 3);
    const auto& tempo = track.getEventPointer (0)->message;
    // The tempo comes first and the name second, both at tick 0. The render's sequence itself
    // holds no such name event at this place, so channel events are compared separately below.
    EXPECT_TRUE (tempo.isTempoMetaEvent());
    EXPECT_EQ (tempo.getTimeStamp(), 0.0);
    EXPECT_EQ (tempoMicrosOf (tempo), 500000);

    const auto& name = track.getEventPointer (1)->message;
    EXPECT_TRUE (name.isTrackNameEvent());
    EXPECT_EQ (name.getTimeStamp(), 0.0);
    EXPECT_EQ (name.getTextFromTextMetaEvent(), juce::String ("Pattern Data"));

    const auto written = roundedChannelEvents (track);
    const auto rendered = roundedChannelEvents (gen.getExportSequence());
    ASSERT_EQ (written.size(), rendered.size());
    // Two bars of 12 notes already give 48 note events, so a file that lost a large part of the
    // render cannot pass.
    ASSERT_GT (written.size(), 40u);
    for (size_t i = 0; i < written.size(); ++i)
    {
        EXPECT_EQ (written[i].tick, rendered[i].tick) << i;
        EXPECT_EQ (written[i].status, rendered[i].status) << i;
        EXPECT_EQ (written[i].data1, rendered[i].data1) << i;
        EXPECT_EQ (written[i].data2, rendered[i].data2) << i;
    }

    auto paired = track;
    paired.updateMatchedPairs();
    for (int i = 0; i < paired.getNumEvents(); ++i)
    {
        if (paired.getEventPointer (i)->message.isNoteOn())
        {
            EXPECT_NE (paired.getEventPointer (i)->noteOffObject, nullptr) << i;
        }
    }
}

TEST (MidiFileGeneratorFile, EmptyRenderWritesATrackWithOnlyItsName)
{
    GlobalData gd;
    MidiFileGenerator gen (gd);
    gd.hostBpm = 120.0;
    gen.prepare ({ 44100.0, 512, 2 });
    gen.reset();
    gen.generateMidiFile (1);
    ASSERT_EQ (gen.getExportSequence().getNumEvents(), 0);

    TempFolder temp;
    const auto file = temp.folder.getChildFile ("empty.mid");
    ASSERT_TRUE (gen.writeMidiFile (file));

    juce::MidiFile midi;
    juce::FileInputStream in (file);
    ASSERT_TRUE (midi.readFrom (in));
    ASSERT_EQ (midi.getNumTracks(), 1);

    const auto& track = *midi.getTrack (0);
    int nonMeta = 0;
    int names = 0;
    for (const auto* holder : track)
    {
        // The end-of-track mark is a meta event too and so does not count here. The empty export
        // also means that no tempo event is written from the render.
        nonMeta += holder->message.isMetaEvent() ? 0 : 1;
        names += holder->message.isTrackNameEvent() ? 1 : 0;
    }
    EXPECT_EQ (nonMeta, 0);
    EXPECT_EQ (names, 1);
}

TEST (MidiFileGeneratorFile, IndependentReaderSeesTheSameFileAsJuce)
{
    juce::String python;
    for (const auto candidate : { "/usr/bin/python3", "python3" })
    {
        juce::ChildProcess probe;
        // A candidate is accepted when it starts, finishes within 20 seconds and can import the
        // module, which the exit code 0 shows. The first match wins.
        if (probe.start (juce::StringArray { candidate, "-c", "import mido" })
            && probe.waitForProcessToFinish (20000) && probe.getExitCode() == 0)
        {
            python = candidate;
            break;
        }
    }

    if (python.isEmpty())
        GTEST_SKIP() << "python3 with mido is not installed";

    GlobalData gd;
    MidiFileGenerator gen (gd);
    renderRichPattern (gd, gen, 4);

    TempFolder temp;
    const auto file = temp.folder.getChildFile ("mido.mid");
    ASSERT_TRUE (gen.writeMidiFile (file));

    const auto script = juce::File (TAMSEL_SOURCE_DIR).getChildFile ("tests/engine/midi_reader.py");
    ASSERT_TRUE (script.existsAsFile());

    // Captures standard output alone, so that warnings on the error stream cannot end up in the
    // JSON text.
    juce::ChildProcess reader;
    ASSERT_TRUE (reader.start (juce::StringArray { python, script.getFullPathName(), file.getFullPathName() },
                               juce::ChildProcess::wantStdOut));
    // The output is read to its end before waiting for the process. The other way round, a child
    // with much output could block on a full pipe while this side waits for it to exit.
    const auto output = reader.readAllProcessOutput();
    ASSERT_TRUE (reader.waitForProcessToFinish (20000));
    ASSERT_EQ (reader.getExitCode(), 0u) << output;

    const auto json = juce::JSON::parse (output);
    ASSERT_TRUE (json.isObject()) << output;

    juce::MidiFile midi;
    juce::FileInputStream in (file);
    ASSERT_TRUE (midi.readFrom (in));
    const auto& track = *midi.getTrack (0);

    EXPECT_EQ ((int) json["type"], 1);
    EXPECT_EQ ((int) json["ticks_per_beat"], midi.getTimeFormat());
    EXPECT_EQ ((int) json["num_tracks"], midi.getNumTracks());
    EXPECT_EQ ((int) json["tempo"], tempoMicrosOf (track.getEventPointer (0)->message));

    const auto* names = json["track_names"].getArray();
    ASSERT_NE (names, nullptr);
    ASSERT_EQ (names->size(), 1);
    EXPECT_EQ (names->getReference (0).toString(), juce::String ("Pattern Data"));

    std::vector<Event> juceEvents;
    for (const auto* holder : track)
    {
        const auto& m = holder->message;
        if (m.isNoteOnOrOff() || m.isController())
        {
            const auto* d = m.getRawData();
            juceEvents.push_back ({ m.getTimeStamp(), d[0], d[1], d[2] });
        }
    }

    const auto* events = json["events"].getArray();
    ASSERT_NE (events, nullptr);
    ASSERT_EQ ((size_t) events->size(), juceEvents.size());
    // Four bars give 96 note events, so more than 100 also requires controller events to be in the
    // file.
    ASSERT_GT (juceEvents.size(), 100u);

    for (size_t i = 0; i < juceEvents.size(); ++i)
    {
        const auto& e = juceEvents[i];
        const auto& v = events->getReference ((int) i);
        const auto type = v["type"].toString();
        // The type is taken from the status alone and not from isNoteOn, because the reader
        // reports a note-on with velocity 0 by its status as well.
        const auto expectedType = e.isCc() ? "control_change" : ((e.status & 0xf0) == 0x90 ? "note_on" : "note_off");

        EXPECT_EQ (type, juce::String (expectedType)) << i;
        EXPECT_EQ ((int) v["tick"], juce::roundToInt (e.tick)) << i;
        EXPECT_EQ ((int) v["track"], 0) << i;
        // Channels are counted from 0 here, as in the status byte; JUCE counts them from 1, so
        // noteOn (1, ...) gives channel 0.
        EXPECT_EQ ((int) v["channel"], (e.status & 0x0f)) << i;
        EXPECT_EQ ((int) v[e.isCc() ? "control" : "note"], e.data1) << i;
        EXPECT_EQ ((int) v[e.isCc() ? "value" : "velocity"], e.data2) << i;
    }
}

TEST (MidiFileGeneratorFile, EachInstanceHasItsOwnExportFileNamedFileMid)
{
    GlobalData gd;
    MidiFileGenerator a (gd);
    MidiFileGenerator b (gd);

    const auto fileA = a.getExportFile();
    const auto fileB = b.getExportFile();

    EXPECT_EQ (fileA.getFileName(), juce::String ("file.mid"));
    EXPECT_EQ (fileB.getFileName(), juce::String ("file.mid"));
    // As the file names are equal, the folders have to differ, or two instances would overwrite
    // each other's export. Asking the same instance again must give the same path.
    EXPECT_NE (fileA, fileB);
    EXPECT_EQ (fileA, a.getExportFile());

    const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);
    EXPECT_EQ (fileA.getParentDirectory().getParentDirectory(), temp);
    EXPECT_TRUE (fileA.getParentDirectory().getFileName().startsWith ("tamsel-voro-"));
}

TEST (MidiFileGeneratorFile, WritingReplacesAnOldExportAndCreatesTheFolder)
{
    GlobalData gd;
    MidiFileGenerator gen (gd);
    const auto file = gen.getExportFile();
    const auto folder = file.getParentDirectory();
    // Starts without the folder, so that the first write has to create it.
    folder.deleteRecursively();

    renderRichPattern (gd, gen, 1);
    ASSERT_TRUE (gen.writeMidiFile (file));
    EXPECT_TRUE (file.existsAsFile());

    // A stale, longer file from an earlier export must not leave bytes behind.
    juce::MemoryBlock junk (1 << 16);
    junk.fillWith (0x7f);
    ASSERT_TRUE (file.replaceWithData (junk.getData(), junk.getSize()));

    gen.reset();
    gen.generateMidiFile (1);
    ASSERT_TRUE (gen.writeMidiFile (file));
    EXPECT_LT (file.getSize(), (juce::int64) junk.getSize());

    juce::MidiFile midi;
    juce::FileInputStream in (file);
    ASSERT_TRUE (midi.readFrom (in));
    EXPECT_EQ (midi.getNumTracks(), 1);

    folder.deleteRecursively();
}

TEST (MidiFileGeneratorFile, UnwritableLocationReportsFailure)
{
    GlobalData gd;
    MidiFileGenerator gen (gd);
    renderRichPattern (gd, gen, 1);

    TempFolder temp;
    const auto blocker = temp.folder.getChildFile ("plain-file");
    // A plain file used as a parent folder makes the path impossible to create. Unlike missing
    // permissions, this also works when the tests run with administrator rights.
    ASSERT_TRUE (blocker.replaceWithText ("x"));

    EXPECT_FALSE (gen.writeMidiFile (blocker.getChildFile ("file.mid")));
}

// Every instance that exports leaves a folder of its own under the temporary folder: it
// goes with the renderer, never before (a drop target may still read the file).
TEST (MidiFileGeneratorFile, TheExportFolderGoesWithTheRendererAndNotBefore)
{
    // Declared before the generators and so destroyed after them: their cleanup still finds the
    // folder in place.
    TempFolder temp;
    GlobalData gd;
    auto first = std::make_unique<MidiFileGenerator> (gd);
    MidiFileGenerator second (gd);
    renderRichPattern (gd, *first, 1);

    const auto file = first->writeExportFile (temp.folder);
    ASSERT_EQ (file, first->getExportFileIn (temp.folder));
    ASSERT_TRUE (file.existsAsFile());

    // A second export replaces the file in the same folder.
    ASSERT_EQ (first->writeExportFile (temp.folder), file);
    const auto other = second.writeExportFile (temp.folder);
    ASSERT_TRUE (other.existsAsFile());
    // Three exports by two generators leave two entries, as the count does not go into subfolders:
    // one folder per instance, not one per export.
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);

    // This resets the unique_ptr and so destroys the generator; it is not the generator's own
    // reset. The destructor removes its folder and must leave the other instance's alone.
    first.reset();
    EXPECT_FALSE (file.getParentDirectory().exists());
    EXPECT_TRUE (other.existsAsFile());

    // A folder that holds anything besides the export stays, with that.
    const auto kept = second.getExportFileIn (temp.folder).getSiblingFile ("notes.txt");
    ASSERT_TRUE (kept.replaceWithText ("x"));
    // Removes the export itself but not a folder with foreign content, so a user's file placed
    // beside the export survives the cleanup.
    second.removeExportFolders();
    EXPECT_FALSE (other.exists());
    EXPECT_TRUE (kept.existsAsFile());
}

TEST (MidiFileGeneratorFile, AnExportThatCannotBeWrittenLeavesNoFolder)
{
    TempFolder temp;
    const auto blocker = temp.folder.getChildFile ("plain-file");
    ASSERT_TRUE (blocker.replaceWithText ("x"));

    {
        GlobalData gd;
        MidiFileGenerator gen (gd);
        renderRichPattern (gd, gen, 1);
        // An empty File reports the failure. The inner scope destroys the generator before the
        // checks, so they also cover what its destructor cleans up.
        EXPECT_EQ (gen.writeExportFile (blocker), juce::File());
    }

    EXPECT_TRUE (blocker.existsAsFile());
    // The one entry is the blocker: the failed export left nothing behind, and the cleanup did not
    // delete the location it was given.
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}
