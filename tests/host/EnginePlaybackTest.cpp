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

    // A preset whose first pattern has every step on; lanes given by letter and values.
    juce::String presetWith (std::initializer_list<std::pair<juce::String, juce::String>> snapshotProps)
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

    // The clock restarts its ramp at the first running block, so the run begins at the
    // second quarter note, where every block starts at the host position.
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

    // From the third block on, every block starts at the host position.
    for (size_t k = 2; k < ons.size(); ++k)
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
// step 1 (from about sample 6000, 3001 samples long) sounds: it ends at the first bypassed
// sample, the input passes through untouched, and when the bypass ends the sequence starts
// afresh, step 0 one sample into the first block, every note ended before the next.
TEST (EnginePlayback, HostBypassEndsTheSoundingNoteAndPassesTheInputThrough)
{
    HostedSeq seq;
    ASSERT_HOSTED (seq);
    ASSERT_TRUE (seq.loadPresetText (allStepsOn()));
    auto* bypass = seq.plugin().getBypassParameter();
    ASSERT_NE (bypass, nullptr);

    const auto before = seq.run (6656);
    ASSERT_FALSE (before.empty());
    ASSERT_TRUE (before.back().message.isNoteOn()) << host_test::describe (before);
    EXPECT_NEAR ((double) before.back().samplePosition, (double) stepStart (1), 1.0);

    bypass->setValueNotifyingHost (1.0f);
    const auto during = seq.run (22016 - 6656, { host_test::noteOnAt (10000, 70, 90), host_test::noteOffAt (12000, 70) });

    ASSERT_EQ (during.size(), 3u) << host_test::describe (during);
    EXPECT_TRUE (during[0].message.isNoteOff());
    EXPECT_EQ (during[0].message.getNoteNumber(), 36);
    EXPECT_EQ (during[0].samplePosition, 6656);
    EXPECT_TRUE (during[1].message.isNoteOn());
    EXPECT_EQ (during[1].message.getNoteNumber(), 70);
    EXPECT_EQ (during[1].message.getVelocity(), 90);
    EXPECT_EQ (during[1].samplePosition, 10000);
    EXPECT_TRUE (during[2].message.isNoteOff());
    EXPECT_EQ (during[2].message.getNoteNumber(), 70);
    EXPECT_EQ (during[2].samplePosition, 12000);

    bypass->setValueNotifyingHost (0.0f);
    const auto after = seq.run (24000);

    const auto ons = only (after, Kind::noteOn);
    ASSERT_GE (ons.size(), 3u) << host_test::describe (after);
    EXPECT_EQ (ons[0].samplePosition, 22016 + 1);

    bool sounding = false;
    for (const auto& e : after)
    {
        if (e.message.isNoteOn())
        {
            EXPECT_FALSE (sounding) << "note-on at " << e.samplePosition << " while a note sounds";
            sounding = true;
        }
        else if (e.message.isNoteOff())
        {
            EXPECT_TRUE (sounding) << "note-off at " << e.samplePosition << " without a note";
            sounding = false;
        }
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
