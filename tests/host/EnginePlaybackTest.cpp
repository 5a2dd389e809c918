#include "host/HostFixture.h"

// The sequence as a host hears it: the built bundle loaded through VST3 hosting, a preset
// applied as a host restores state, and the output MIDI checked against positions derived
// by hand from the clock: at 120 bpm, 48 kHz and "1/16" a clock value advances 1/96000
// per sample and is scaled to 3839.78 ticks a cycle, so step k begins at the first sample
// s with s * 3839.78 / 96000 >= 240 k, that is s >= k * 6000.34.

namespace
{
    using host_test::HostedSeq;
    using host_test::TimedMidi;

    using SnapshotProps = std::vector<std::pair<juce::String, juce::String>>;

    // A preset whose first pattern holds the given snapshot properties (lane letter, "_stp"
    // and the step number), on the chromatic scale.
    juce::String presetWith (const SnapshotProps& snapshotProps)
    {
        juce::XmlElement root ("TAMSELVO");
        root.setAttribute ("pluginVersion", 1.02);
        root.setAttribute ("pname", "Playback");

        auto* tree = root.createNewChildElement ("maintree");
        tree->setAttribute ("Y_a", "0");
        auto* snapMain = tree->createNewChildElement ("snapmain");
        for (int p = 1; p <= 12; ++p)
        {
            auto* snap = snapMain->createNewChildElement ("snap" + juce::String (p));
            if (p == 1)
                for (const auto& [id, value] : snapshotProps)
                    snap->setAttribute (id, value);
        }

        auto* scale = tree->createNewChildElement ("scaletree");
        for (int k = 1; k <= 7; ++k)
            scale->setAttribute ("Z_e" + juce::String (k), 1);
        for (int k = 1; k <= 5; ++k)
            scale->setAttribute ("Z_f" + juce::String (k), 1);

        return root.toString();
    }

    juce::String allStepsOn()
    {
        juce::String props;
        return presetWith ({
            { "B_stp1", "1" }, { "B_stp2", "1" }, { "B_stp3", "1" }, { "B_stp4", "1" },
            { "B_stp5", "1" }, { "B_stp6", "1" }, { "B_stp7", "1" }, { "B_stp8", "1" },
            { "B_stp9", "1" }, { "B_stp10", "1" }, { "B_stp11", "1" }, { "B_stp12", "1" },
            { "B_stp13", "1" }, { "B_stp14", "1" }, { "B_stp15", "1" }, { "B_stp16", "1" } });
    }

    juce::int64 stepStart (int k) { return (juce::int64) std::ceil (k * 6000.0 * 3840.0 / 3839.78); }

    // The note step k (from 0) of pitchedSteps plays.
    int noteOfStep (int k) { return 40 + k; }

    // Step k (from 0) plays note 40 + k: on the chromatic scale at octave 2 a pitch value p
    // plays degree trunc (47.5 p) above note 24, so each value is set in the middle of its
    // degree. The steps in on sound, those in held slide into the next note.
    juce::String pitchedSteps (const std::vector<int>& on, const std::vector<int>& held = {})
    {
        const auto contains = [] (const std::vector<int>& steps, int k)
        {
            return std::find (steps.begin(), steps.end(), k) != steps.end();
        };

        SnapshotProps props;
        for (int k = 0; k < 16; ++k)
        {
            const auto step = juce::String (k + 1);
            props.push_back ({ "C_stp" + step, juce::String ((noteOfStep (k) - 24 + 0.5) / 47.5, 6) });
            props.push_back ({ "B_stp" + step, contains (on, k) ? "1" : "0" });
            props.push_back ({ "J_stp" + step, contains (held, k) ? "1" : "0" });
        }
        return presetWith (props);
    }

    std::vector<int> everyStep()
    {
        std::vector<int> steps;
        for (int k = 0; k < 16; ++k)
            steps.push_back (k);
        return steps;
    }

    // Where step k begins when the transport plays from quarter 0, exactly: the clock value
    // at sample s is (s + 1) / 96000, scaled to 3839.78 ticks a cycle, and step k begins where
    // it reaches 240 k ticks; step 0 sounds one sample into the first block.
    juce::int64 exactStepStart (int k)
    {
        return k == 0 ? 1 : (juce::int64) std::ceil (k * 240.0 * 96000.0 / 3839.78) - 1;
    }

    struct Note
    {
        bool on;
        int note;
        juce::int64 sample;
    };

    std::ostream& operator<< (std::ostream& os, const Note& n)
    {
        return os << (n.on ? "on " : "off ") << n.note << " at " << n.sample;
    }

    std::vector<Note> notesOf (const std::vector<TimedMidi>& events)
    {
        std::vector<Note> notes;
        for (const auto& e : events)
            if (e.message.isNoteOnOrOff())
                notes.push_back ({ e.message.isNoteOn(), e.message.getNoteNumber(), e.samplePosition });
        return notes;
    }

    // The same notes in the same order, each within tolerance samples of where it is due.
    void expectNotes (const std::vector<TimedMidi>& events, const std::vector<Note>& expected,
                      juce::int64 tolerance, const std::string& where)
    {
        const auto notes = notesOf (events);
        ASSERT_EQ (notes.size(), expected.size()) << where << "\n" << host_test::describe (events);

        for (size_t i = 0; i < notes.size(); ++i)
        {
            EXPECT_EQ (notes[i].on, expected[i].on) << where << ", event " << i << ": " << notes[i];
            EXPECT_EQ (notes[i].note, expected[i].note) << where << ", event " << i << ": " << notes[i];
            EXPECT_NEAR ((double) notes[i].sample, (double) expected[i].sample, (double) tolerance)
                << where << ", event " << i << ": " << notes[i];
        }
    }

    // Every step of the list from quarter 0: its note from its start for 3001 samples (master
    // length 0.5 of a 6000-sample step, plus one), shifted by offset samples.
    std::vector<Note> ordinaryNotes (int firstStep, int lastStep, juce::int64 offset = 0)
    {
        std::vector<Note> notes;
        for (int k = firstStep; k <= lastStep; ++k)
        {
            notes.push_back ({ true, noteOfStep (k), offset + exactStepStart (k) });
            notes.push_back ({ false, noteOfStep (k), offset + exactStepStart (k) + 3001 });
        }
        return notes;
    }

    enum class Kind { noteOn, noteOff, controller };

    std::vector<TimedMidi> only (const std::vector<TimedMidi>& events, Kind kind)
    {
        std::vector<TimedMidi> result;
        for (const auto& e : events)
            if ((kind == Kind::noteOn && e.message.isNoteOn())
                || (kind == Kind::noteOff && e.message.isNoteOff())
                || (kind == Kind::controller && e.message.isController()))
                result.push_back (e);
        return result;
    }

    // One stopped block, then the transport starts at the second quarter note.
    void startAtSecondQuarter (HostedSeq& seq)
    {
        seq.transport().playing = false;
        seq.run (seq.getBlockSize());
        seq.transport().ppq = 1.0;
        seq.transport().playing = true;
    }
}

TEST (EnginePlayback, StepsOnPlayNotesAtTheirStepStarts)
{
    HostedSeq seq;
    ASSERT_HOSTED (seq);
    ASSERT_TRUE (seq.loadPresetText (allStepsOn()));

    const auto out = seq.runQuarters (4.0);
    const auto ons = only (out, Kind::noteOn);
    const auto offs = only (out, Kind::noteOff);

    ASSERT_GE (ons.size(), 15u) << host_test::describe (out);

    // Step 0 starts on the first sample of a cycle and sounds one sample later.
    EXPECT_EQ (ons[0].samplePosition, 1);

    // Every later step where it begins.
    for (size_t k = 1; k < ons.size(); ++k)
        EXPECT_NEAR ((double) ons[k].samplePosition, (double) stepStart ((int) k), 1.0) << "step " << k;

    // Default pitch 0.26 on the chromatic scale: degree trunc(47.5 * 0.26) = 12, note 24 + 12.
    // Default velocity 0.79: round (100.33) = 100.
    for (const auto& on : ons)
    {
        EXPECT_EQ (on.message.getNoteNumber(), 36);
        EXPECT_EQ (on.message.getVelocity(), 100);
        EXPECT_EQ (on.message.getChannel(), 1);
    }

    // Master length 0.5 of a 6000-sample step: the gate is 3000 samples plus the offset and
    // one sample, counted from the start of the block.
    ASSERT_GE (offs.size(), 2u);
    for (size_t k = 2; k + 1 < offs.size() && k < ons.size(); ++k)
        EXPECT_EQ (offs[k].samplePosition, ons[k].samplePosition + 3001) << "step " << k;
}

TEST (EnginePlayback, StoppingTheTransportEndsTheSoundingNoteOnTheLastSampleOfTheBlock)
{
    HostedSeq seq;
    ASSERT_HOSTED (seq);
    ASSERT_TRUE (seq.loadPresetText (allStepsOn()));
    startAtSecondQuarter (seq);

    // A note starts near 4 * 6000 samples in; stop 1000 samples later, while it sounds.
    auto playing = seq.run (12 * seq.getBlockSize());
    ASSERT_FALSE (only (playing, Kind::noteOn).empty());

    const auto stopAt = seq.position();
    seq.transport().playing = false;
    const auto stopped = seq.run (seq.getBlockSize());

    std::vector<TimedMidi> sounding;
    for (const auto& e : playing)
        if (e.message.isNoteOn())
            sounding.push_back (e);
    for (const auto& e : playing)
        if (e.message.isNoteOff())
            sounding.erase (std::remove_if (sounding.begin(), sounding.end(), [&] (const TimedMidi& on)
                                            { return on.message.getNoteNumber() == e.message.getNoteNumber()
                                                  && on.samplePosition <= e.samplePosition; }),
                            sounding.end());

    ASSERT_EQ (sounding.size(), 1u) << host_test::describe (playing);
    ASSERT_EQ (stopped.size(), 1u) << host_test::describe (stopped);
    EXPECT_TRUE (stopped[0].message.isNoteOff());
    EXPECT_EQ (stopped[0].message.getNoteNumber(), sounding[0].message.getNoteNumber());
    EXPECT_EQ (stopped[0].samplePosition, stopAt + seq.getBlockSize() - 1);

    EXPECT_TRUE (seq.run (8 * seq.getBlockSize()).empty());
}

TEST (EnginePlayback, CountInIsSilentAndTheSequenceStartsAtTheDownbeat)
{
    HostedSeq seq;
    ASSERT_HOSTED (seq);
    ASSERT_TRUE (seq.loadPresetText (allStepsOn()));

    seq.transport().ppq = -2.0;
    const auto countIn = seq.run (48000);                 // two quarter notes at 120 bpm
    EXPECT_TRUE (countIn.empty()) << host_test::describe (countIn);

    const auto afterCountIn = only (seq.run (12000), Kind::noteOn);
    ASSERT_FALSE (afterCountIn.empty());
    EXPECT_EQ (afterCountIn[0].samplePosition, 48000 + 1);
}

TEST (EnginePlayback, MidiTrigModePlaysOnInputNotes)
{
    HostedSeq seq;
    ASSERT_HOSTED (seq);
    ASSERT_TRUE (seq.loadPresetText (presetWith ({})));   // every step off: the clock plays nothing
    seq.setParameter (6, 1.0f);                           // "Advance Mode" = "Midi Trig"

    const std::vector<TimedMidi> input = {
        host_test::noteOnAt (1000, 60), host_test::noteOffAt (1500, 60),
        host_test::noteOnAt (30100, 64), host_test::noteOffAt (30600, 64),
        host_test::noteOnAt (5000, 30),                       // pattern window: never a trigger
    };

    const auto ons = only (seq.run (48000, input), Kind::noteOn);
    ASSERT_EQ (ons.size(), 2u) << host_test::describe (ons);
    EXPECT_EQ (ons[0].samplePosition, 1000);
    EXPECT_EQ (ons[1].samplePosition, 30100);
}

TEST (EnginePlayback, CcLaneSendsItsControllerAtEachStep)
{
    HostedSeq seq;
    ASSERT_HOSTED (seq);
    ASSERT_TRUE (seq.loadPresetText (presetWith ({
        { "B_stp1", "1" }, { "B_stp2", "1" }, { "B_stp3", "0" }, { "B_stp4", "1" },
        { "K_stp1", "0" }, { "K_stp2", "64" }, { "K_stp3", "100" }, { "K_stp4", "127" },
        { "B_size", "3" }, { "K_size", "3" } })));
    seq.setParameter (9, 8.0f / 128.0f);                  // "CC Row CC Numb" 8: controller 7

    const auto out = seq.runQuarters (2.0);
    const auto ccs = only (out, Kind::controller);

    // Steps 0, 1 and 3 sound; the CC follows the sounding steps only. With min 0 and max 1
    // the value is trunc (v / 127 * 127.5): 0, 64, 127.
    ASSERT_GE (ccs.size(), 3u) << host_test::describe (out);
    const int expected[] = { 0, 64, 127 };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (ccs[i].message.getControllerNumber(), 7);
        EXPECT_EQ (ccs[i].message.getControllerValue(), expected[i]) << "cc " << i;
        EXPECT_EQ (ccs[i].message.getChannel(), 1);
    }
}

// The host bypasses the plug-in through the wrapper's bypass parameter while the note of
// step 1 (from 6001, 3001 samples long) sounds: it ends at the first bypassed sample and
// the input passes through untouched. The bypass ends at 24064, inside step 4 (from 24001):
// the lanes start afresh there, with that step's note at the first sample, and step 5
// follows on time at 30001, every note ended before the next.
TEST (EnginePlayback, HostBypassEndsTheSoundingNoteAndPassesTheInputThrough)
{
    HostedSeq seq;
    ASSERT_HOSTED (seq);
    ASSERT_TRUE (seq.loadPresetText (pitchedSteps (everyStep())));
    auto* bypass = seq.plugin().getBypassParameter();
    ASSERT_NE (bypass, nullptr);

    const auto before = seq.run (6656);
    ASSERT_FALSE (before.empty());
    ASSERT_TRUE (before.back().message.isNoteOn()) << host_test::describe (before);
    EXPECT_EQ (before.back().message.getNoteNumber(), noteOfStep (1));
    EXPECT_EQ (before.back().samplePosition, exactStepStart (1));

    bypass->setValueNotifyingHost (1.0f);
    const auto during = seq.run (24064 - 6656, { host_test::noteOnAt (10000, 70, 90), host_test::noteOffAt (12000, 70) });

    ASSERT_EQ (during.size(), 3u) << host_test::describe (during);
    EXPECT_TRUE (during[0].message.isNoteOff());
    EXPECT_EQ (during[0].message.getNoteNumber(), noteOfStep (1));
    EXPECT_EQ (during[0].samplePosition, 6656);
    EXPECT_TRUE (during[1].message.isNoteOn());
    EXPECT_EQ (during[1].message.getNoteNumber(), 70);
    EXPECT_EQ (during[1].message.getVelocity(), 90);
    EXPECT_EQ (during[1].samplePosition, 10000);
    EXPECT_TRUE (during[2].message.isNoteOff());
    EXPECT_EQ (during[2].message.getNoteNumber(), 70);
    EXPECT_EQ (during[2].samplePosition, 12000);

    bypass->setValueNotifyingHost (0.0f);
    expectNotes (seq.run (36000 - 24064),
                 { { true, noteOfStep (4), 24064 }, { false, noteOfStep (4), 24064 + 3001 },
                   { true, noteOfStep (5), exactStepStart (5) }, { false, noteOfStep (5), exactStepStart (5) + 3001 } },
                 0, "after the bypass");
}

//==============================================================================
// A start in the middle of the bar plays the step the host position lies in, from where it
// begins, and none of the steps before it. Steps 1, 3, 5, ... are on. At quarter 1.0 the
// clock starts at 0.25 and step 5 (from 0: step 4) begins at tick 960, clock value
// 960 / 3839.78 = 0.2500143, which the clock passes at sample 1: the sample at which it
// begins when the song plays from quarter 0 (24001). At 1.1 the step is under way and
// sounds at sample 0; at 0.9 the position lies in the off step 4 and step 5 comes on time.
TEST (EnginePlayback, StartMidBarPlaysOnlyTheStepUnderThePosition)
{
    struct Case
    {
        double startPpq;
        std::vector<int> steps;     // the steps whose notes sound in the first quarter note
    };

    const Case cases[] = {
        { 1.0, { 4, 6 } },
        { 1.1, { 4, 6, 8 } },
        { 0.9, { 4, 6 } },
    };

    for (const auto& c : cases)
    {
        HostedSeq seq;
        ASSERT_HOSTED (seq);
        ASSERT_TRUE (seq.loadPresetText (pitchedSteps ({ 0, 2, 4, 6, 8, 10, 12, 14 })));
        seq.transport().ppq = c.startPpq;

        const auto start = (juce::int64) std::llround (c.startPpq * 24000.0);
        const auto ons = only (seq.run (24000), Kind::noteOn);

        const auto where = "start at quarter " + std::to_string (c.startPpq);
        ASSERT_EQ (ons.size(), c.steps.size()) << where << "\n" << host_test::describe (ons);

        for (size_t i = 0; i < ons.size(); ++i)
        {
            const auto k = c.steps[i];
            EXPECT_EQ (ons[i].message.getNoteNumber(), noteOfStep (k)) << where << ", note " << i;
            EXPECT_EQ (ons[i].samplePosition, juce::jmax ((juce::int64) 0, exactStepStart (k) - start))
                << where << ", step " << k;
        }
    }
}

// 120 bpm from quarter 0, then 90 bpm from quarter 1.024 (sample 24576), while the note of
// step 4 (from 24001) sounds: the tempo change neither ends nor restarts it. Step 5 begins
// at tick 1200, clock value 0.3125180: at 90 bpm the clock advances 1/128000 a sample from
// 1.024 / 4 = 0.256, so it arrives 7234 samples later, at 31810, with a gate of half an
// 8000-sample step.
TEST (EnginePlayback, TempoChangeKeepsTheSoundingStep)
{
    HostedSeq seq;
    ASSERT_HOSTED (seq);
    ASSERT_TRUE (seq.loadPresetText (pitchedSteps (everyStep())));

    auto out = seq.run (24576);
    seq.transport().bpm = 90.0;
    const auto after = seq.run (36576 - 24576);
    out.insert (out.end(), after.begin(), after.end());

    auto expected = ordinaryNotes (0, 4);
    expected.push_back ({ true, noteOfStep (5), 31810 });
    expected.push_back ({ false, noteOfStep (5), 31810 + 4001 });
    expectNotes (out, expected, 1, "tempo change at 24576");
}

// Gates 1 and 3 on, step 1 held into step 3 with another pitch: the held note hands over
// with an overlap of a quarter of the new note's 3000-sample gate, counted from the new
// note-on at 12000, so it ends at 12750 whatever the block size; an ordinary pattern's notes
// do not depend on it either.
class BlockSizePlayback : public ::testing::TestWithParam<int> {};

TEST_P (BlockSizePlayback, NotesDoNotDependOnTheBlockSize)
{
    const auto blockSize = GetParam();
    const auto where = "blocks of " + std::to_string (blockSize);

    {
        HostedSeq seq (48000.0, blockSize);
        ASSERT_HOSTED (seq);
        ASSERT_TRUE (seq.loadPresetText (pitchedSteps ({ 0, 2 }, { 0 })));

        expectNotes (seq.run (24000),
                     { { true, noteOfStep (0), 1 }, { true, noteOfStep (2), 12000 },
                       { false, noteOfStep (0), 12750 }, { false, noteOfStep (2), 12000 + 3001 } },
                     2, "held note, " + where);
    }

    {
        HostedSeq seq (48000.0, blockSize);
        ASSERT_HOSTED (seq);
        ASSERT_TRUE (seq.loadPresetText (pitchedSteps (everyStep())));

        expectNotes (seq.run (48000), ordinaryNotes (0, 7), 2, "ordinary pattern, " + where);
    }
}

INSTANTIATE_TEST_SUITE_P (EnginePlayback, BlockSizePlayback, ::testing::Values (64, 256, 480, 512, 1000, 1024, 1501));

// The host loops quarters 0 to 3 (72000 samples, steps 0 to 11). A host that runs a block
// across the loop end (512-sample blocks: 71680 to 72192) plays as one that ends the block
// there (480-sample blocks end at 72000): step 12 never sounds, and step 0 starts the next
// lap one sample after the loop end, as the cycle does at a block's first sample.
TEST (EnginePlayback, LoopEndInsideABlockPlaysNothingPastIt)
{
    struct Case
    {
        int blockSize;
        bool splits;
    };

    for (const auto& c : { Case { 512, false }, Case { 480, false }, Case { 512, true } })
    {
        HostedSeq seq (48000.0, c.blockSize);
        ASSERT_HOSTED (seq);
        ASSERT_TRUE (seq.loadPresetText (pitchedSteps (everyStep())));

        auto& transport = seq.transport();
        transport.looping = true;
        transport.loopStart = 0.0;
        transport.loopEnd = 3.0;
        transport.splitsBlocksAtLoopEnd = c.splits;

        auto expected = ordinaryNotes (0, 11);
        const auto secondLap = ordinaryNotes (0, 11, 72000);
        expected.insert (expected.end(), secondLap.begin(), secondLap.end());

        expectNotes (seq.run (2 * 72000), expected, 1,
                     "blocks of " + std::to_string (c.blockSize) + (c.splits ? ", split at the loop end" : ""));
    }
}

// The host loops 48000 samples from three samples before quarter 1: from song sample 23997,
// in step 3, to 71997, before step 12 (from 72004). From the loop start the clock runs as
// the song's does from sample 23997, so step k (4 to 11) begins exactStepStart (k) - 23997
// samples into every lap: step 4 begins at clock value 960 / 3839.78 = 24001.375 / 96000,
// which sample s of the lap, at (23997 + s + 1) / 96000, reaches at s = 4. The rest of step 3
// sounds no note: the first block of a lap runs on into step 4. Blocks of 480 end at the loop
// end; blocks of 512 are cut there or run 128, 256 and 384 samples past it, blocks of 1501
// 32, 64 and 96 samples, and the jump inside them lands as the host's own does.
TEST (EnginePlayback, LoopStartInsideAStepPlaysEachLapOnTheClockFromTheLoopStart)
{
    struct Case
    {
        int blockSize;
        bool splits;
    };

    const auto loopStart = 1.0 - 3.0 / 24000.0;
    constexpr juce::int64 lapStart = 23997;
    constexpr juce::int64 lapLength = 48000;
    constexpr int laps = 4;

    for (const auto& c : { Case { 480, true }, Case { 512, true }, Case { 512, false }, Case { 1501, false } })
    {
        HostedSeq seq (48000.0, c.blockSize);
        ASSERT_HOSTED (seq);
        ASSERT_TRUE (seq.loadPresetText (pitchedSteps (everyStep())));

        auto& transport = seq.transport();
        transport.looping = true;
        transport.loopStart = loopStart;
        transport.loopEnd = loopStart + 2.0;
        transport.splitsBlocksAtLoopEnd = c.splits;
        transport.ppq = loopStart;

        std::vector<Note> expected;
        for (int lap = 0; lap < laps; ++lap)
        {
            const auto notes = ordinaryNotes (4, 11, lap * lapLength - lapStart);
            expected.insert (expected.end(), notes.begin(), notes.end());
        }

        expectNotes (seq.run (laps * lapLength), expected, 0,
                     "blocks of " + std::to_string (c.blockSize) + (c.splits ? ", split at the loop end" : ", across the loop end"));
    }
}

// What the host plays and what it shows for the velocity lane agree: the steps play their
// value x 127 rounded (halves to even), and the parameter texts of the lane's bounds read
// the velocity that the lowest and the highest step play at that bound. The numbers are
// worked out by hand.
TEST (EnginePlayback, VelocitiesAndTheBoundTextsReadWhatPlays)
{
    HostedSeq seq;
    ASSERT_HOSTED (seq);

    const std::pair<const char*, int> steps[] = {
        { "0.816", 104 }, { "0.666", 85 }, { "0.439", 56 }, { "0.21", 27 },  // 103.63, 84.58, 55.75, 26.67
        { "0.5", 64 },    { "0.79", 100 }, { "1", 127 },    { "0.3", 38 },   // 63.5 (the even 64), 100.33, 127, 38.1
    };

    // Nine steps: the eight above and a ninth at 0, which the first run does not reach.
    ASSERT_TRUE (seq.loadPresetText (presetWith ({
        { "B_size", "8" }, { "F_size", "8" },
        { "B_stp1", "1" }, { "B_stp2", "1" }, { "B_stp3", "1" }, { "B_stp4", "1" }, { "B_stp5", "1" },
        { "B_stp6", "1" }, { "B_stp7", "1" }, { "B_stp8", "1" }, { "B_stp9", "1" },
        { "F_stp1", steps[0].first }, { "F_stp2", steps[1].first }, { "F_stp3", steps[2].first },
        { "F_stp4", steps[3].first }, { "F_stp5", steps[4].first }, { "F_stp6", steps[5].first },
        { "F_stp7", steps[6].first }, { "F_stp8", steps[7].first }, { "F_stp9", "0" } })));

    const auto ons = only (seq.runQuarters (2.0), Kind::noteOn);
    ASSERT_GE (ons.size(), 8u) << host_test::describe (ons);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ (ons[i].message.getVelocity(), steps[i].second) << "step " << i << " at " << steps[i].first;

    // "Velo Row Min" 0.5 and "Velo Row Max" 0.816: the step at 0 plays 0.5 x 127 = 63.5,
    // the even 64, and the step at 1 plays 103.63, 104; every other step lies between
    // (0.5 + 0.316 v). The host shows the bounds as those numbers.
    EXPECT_EQ (seq.parameter (7)->getText (0.5f, 16), "64");
    EXPECT_EQ (seq.parameter (8)->getText (0.816f, 16), "104");

    seq.setParameter (7, 0.5f);
    seq.setParameter (8, 0.816f);
    std::vector<int> velocities;
    for (const auto& on : only (seq.runQuarters (3.0), Kind::noteOn))
        velocities.push_back (on.message.getVelocity());

    ASSERT_FALSE (velocities.empty());
    EXPECT_EQ (*std::min_element (velocities.begin(), velocities.end()), 64);
    EXPECT_EQ (*std::max_element (velocities.begin(), velocities.end()), 104);
}
