/*
 * Turns the timed MIDI events collected from a run into text lines and into a standard MIDI file.
 * Both work from absolute sample positions: the text prints them as they are, while the file
 * converts them to ticks with the sample rate and one fixed tempo. The events passed in are never
 * changed.
 */
#include "MidiReport.h"

namespace tamsel_play
{
    juce::String formatMidiEvent (const TimedMidi& event)
    {
        const auto& m = event.message;
        // Padding only aligns the columns; a position of more than nine digits makes the line
        // wider and is not cut.
        auto line = juce::String (event.samplePosition).paddedLeft (' ', 9) + "  ";
        const auto channel = ("ch" + juce::String (m.getChannel())).paddedRight (' ', 4);

        // The true here and the false below keep a note-on with velocity 0 listed as a note-on, so
        // the listing shows the message as it was sent and not as a receiver would read it.
        if (m.isNoteOn (true))
            return line + "note-on   " + channel + juce::String (m.getNoteNumber()).paddedLeft (' ', 4)
                   + "  vel " + juce::String (m.getVelocity()).paddedLeft (' ', 3);

        if (m.isNoteOff (false))
            return line + "note-off  " + channel + juce::String (m.getNoteNumber()).paddedLeft (' ', 4)
                   + "  vel " + juce::String (m.getVelocity()).paddedLeft (' ', 3);

        if (m.isController())
            return line + "cc        " + channel + juce::String (m.getControllerNumber()).paddedLeft (' ', 4)
                   + "  val " + juce::String (m.getControllerValue()).paddedLeft (' ', 3);

        if (m.isPitchWheel())
            return line + "pitch-bend " + channel + juce::String (m.getPitchWheelValue());

        // Whatever is left, such as program changes or SysEx, is shown as its raw bytes in hex.
        return line + "other     " + juce::String::toHexString (m.getRawData(), m.getRawDataSize());
    }

    bool writeMidiFile (const std::vector<TimedMidi>& events, double sampleRate, double bpm,
                        const juce::File& file, juce::String& error)
    {
        constexpr int ticksPerQuarter = 960;
        // At 120 bpm and 48000 Hz this is 2 * 960 / 48000 = 0.04, so sample 12000 lands on tick
        // 480, an eighth note.
        const auto ticksPerSample = bpm / 60.0 * ticksPerQuarter / sampleRate;

        juce::MidiMessageSequence track;
        // The tempo is stored as microseconds per quarter note: 500000 at 120 bpm.
        track.addEvent (juce::MidiMessage::tempoMetaEvent (juce::roundToInt (60.0e6 / bpm)), 0.0);
        // Written by hand: JUCE's timeSignatureMetaEvent stores 1 MIDI clock per metronome click
        // and 96 thirty-second notes per quarter, where readers expect 24 and 8.
        const juce::uint8 fourFour[] = { 0xff, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08 };
        track.addEvent (juce::MidiMessage (fourFour, (int) sizeof (fourFour), 0.0));

        // addEvent keeps events of one tick in the order the plug-in sent them.
        for (const auto& e : events)
        {
            auto message = e.message;
            // Ticks are whole numbers in the file. At 0.04 ticks per sample, 25 samples share one
            // tick, so close events can end up with equal times.
            message.setTimeStamp (std::round ((double) e.samplePosition * ticksPerSample));
            track.addEvent (message);
        }

        // Must come before addTrack(), which copies the sequence. JUCE also adds a note-off where
        // a key is struck again before its release, so the file can hold an event that the listing
        // does not.
        track.updateMatchedPairs();

        juce::MidiFile midiFile;
        midiFile.setTicksPerQuarterNote (ticksPerQuarter);
        midiFile.addTrack (track);

        // FileOutputStream appends to an existing file, so the old one is removed first.
        file.deleteFile();
        juce::FileOutputStream out (file);

        if (! out.openedOk())
        {
            error = "cannot write " + file.getFullPathName() + ": " + out.getStatus().getErrorMessage();
            return false;
        }

        const auto written = midiFile.writeTo (out, 1);
        // Buffered bytes may fail to reach the disk only now, so the status is read after the
        // flush.
        out.flush();

        if (! written || out.getStatus().failed())
        {
            error = "cannot write " + file.getFullPathName();
            return false;
        }

        return true;
    }
}
