/*
 * Feeds MIDI to the hosted sequencer and checks that none of it comes back and that the audio
 * stays at zero. One helper builds a stream of events the demo preset doesn't send, and another
 * recognises the same events in the output, so an echo can be told from the sequencer's own notes.
 * The tests cover playing, stopped and zero-sample blocks; the last kind must still consume its
 * MIDI and leave the play position where it was.
 */
#include "host/HostFixture.h"

// Incoming MIDI controls the sequencer and never reaches the host's output; the audio
// output is silence.

namespace
{
    juce::File demoPreset() { return host_test::sourceDir().getChildFile ("presets/Demo.tamselvo"); }

    // Events the engine never sends: a note far above the demo's riff, controllers other
    // than the demo's CC lane, pitch bend, program change and pressure.
    std::vector<host_test::TimedMidi> foreignInput (juce::int64 from, juce::int64 span)
    {
        std::vector<host_test::TimedMidi> input;

        // 997 has no common factor with a 512-sample block, so over a long span the bursts fall at
        // shifting offsets in such blocks: 0, then 485, then 458.
        for (juce::int64 pos = from; pos < from + span; pos += 997)
        {
            input.push_back (host_test::noteOnAt (pos, 100, 90));
            input.push_back ({ pos, juce::MidiMessage::controllerEvent (1, 1, 99) });
            input.push_back ({ pos, juce::MidiMessage::pitchWheel (1, 12000) });
            input.push_back ({ pos, juce::MidiMessage::programChange (2, 5) });
            input.push_back ({ pos, juce::MidiMessage::channelPressureChange (1, 40) });
            // 400 is less than the 997 step, so a note ends before the next begins. The last
            // note-off can lie past the span: for 96000 samples the last burst is at 95712 and its
            // note-off at 96112.
            input.push_back (host_test::noteOffAt (pos + 400, 100));
        }

        // Stable, so events at one position keep the order they were pushed in, the note-on first.
        std::stable_sort (input.begin(), input.end(),
                          [] (const auto& a, const auto& b) { return a.samplePosition < b.samplePosition; });
        return input;
    }

    // Mirrors foreignInput: an event kind added there needs a match here, or its echo would go
    // unnoticed. Channels are ignored, so an echo moved to another channel still counts.
    bool isForeign (const juce::MidiMessage& m)
    {
        return ((m.isNoteOn() || m.isNoteOff()) && m.getNoteNumber() == 100)
            || (m.isController() && m.getControllerNumber() == 1)
            || m.isPitchWheel() || m.isProgramChange() || m.isChannelPressure();
    }

    // Compares exactly with zero, with no tolerance for faint noise. A buffer without channels or
    // samples counts as silent.
    bool isSilent (const juce::AudioBuffer<float>& buffer)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (buffer.getSample (ch, i) != 0.0f)
                    return false;

        return true;
    }
}

TEST (MidiInput, IncomingEventsAreConsumedWhileTheSequencePlays)
{
    host_test::HostedSeq seq;
    ASSERT_HOSTED (seq);
    ASSERT_TRUE (seq.loadPresetFile (demoPreset()));

    const auto out = seq.runQuarters (4.0, foreignInput (0, 96000));

    // Without this check an output with no events at all would pass the loop below.
    ASSERT_FALSE (host_test::onlyNoteOns (out).empty()) << "the demo riff should play";

    for (const auto& e : out)
        EXPECT_FALSE (isForeign (e.message)) << "echoed at " << e.samplePosition << ": "
                                             << e.message.getDescription().toStdString();
}

TEST (MidiInput, IncomingEventsAreConsumedWhileStopped)
{
    host_test::HostedSeq seq;
    ASSERT_HOSTED (seq);
    ASSERT_TRUE (seq.loadPresetFile (demoPreset()));
    seq.transport().playing = false;

    const auto out = seq.runQuarters (2.0, foreignInput (0, 48000));

    // Stopped, the sequencer has no notes of its own to send, so the whole output must be empty
    // and no filter is needed.
    EXPECT_TRUE (out.empty()) << host_test::describe (out);
}

TEST (MidiInput, ZeroSampleBlockPassesNothingThrough)
{
    host_test::HostedSeq seq;
    ASSERT_HOSTED (seq);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 64), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 24, (juce::uint8) 100), 0);

    // The buffer is both input and output, so events left in it would go on to the host.
    seq.processBlock (0, midi);

    EXPECT_TRUE (midi.isEmpty()) << midi.getNumEvents() << " events came back from a 0-sample block";
}

TEST (MidiInput, ZeroSampleBlocksDoNotAdvanceTheSequence)
{
    host_test::HostedSeq plain, interrupted;
    ASSERT_HOSTED (plain);
    ASSERT_HOSTED (interrupted);
    ASSERT_TRUE (plain.loadPresetFile (demoPreset()));
    ASSERT_TRUE (interrupted.loadPresetFile (demoPreset()));

    std::vector<host_test::TimedMidi> expected, got;

    for (int block = 0; block < 200; ++block)
    {
        const auto a = plain.run (512);
        expected.insert (expected.end(), a.begin(), a.end());

        juce::MidiBuffer empty;
        // The only difference between the two instances: an empty block before each of the 200
        // real ones. If it moved the position, the notes of this instance would drift from the
        // other's.
        interrupted.processBlock (0, empty);

        const auto b = interrupted.run (512);
        got.insert (got.end(), b.begin(), b.end());
    }

    ASSERT_FALSE (expected.empty());
    EXPECT_EQ (host_test::describe (got), host_test::describe (expected));
}

TEST (MidiInput, AudioOutputIsSilentInEveryBlock)
{
    host_test::HostedSeq seq;
    ASSERT_HOSTED (seq);
    ASSERT_TRUE (seq.loadPresetFile (demoPreset()));

    // The runner fills the buffer with noise before each block, as a host may leave it.
    for (const auto playing : { true, false })
    {
        seq.transport().playing = playing;

        for (int block = 0; block < 100; ++block)
        {
            // The span is shorter than the 997 step, so each call gives one burst at the block's
            // start, with its note-off 400 samples in.
            seq.run (512, foreignInput (seq.position(), 512));
            ASSERT_TRUE (isSilent (seq.lastAudio())) << (playing ? "playing" : "stopped") << ", block " << block;
        }
    }
}
