#pragma once

#include "HostTransport.h"

namespace tamsel_play
{
    // One line per event, whitespace-separated, position first:
    //   "    12000  note-on   ch1   60  vel 100"
    juce::String formatMidiEvent (const TimedMidi& event);

    // A type 1 MIDI file at 960 ticks per quarter note with the tempo and a 4/4 time signature.
    bool writeMidiFile (const std::vector<TimedMidi>& events, double sampleRate, double bpm,
                        const juce::File& file, juce::String& error);
}
