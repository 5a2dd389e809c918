#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// The display names of the 128 MIDI notes: sharps only, the octave after the pitch name
// and its sign in front ("-C2" for note 0 where C3 is middle C). The octave numbering
// follows the host: Cakewalk and FL Studio count from C0, REAPER from C-1 and every other
// host (JUCE 7 on Linux recognises few) from C-2. Built once per holder generation and
// read only; held through juce::SharedResourcePointer.
class NoteDispHandler
{
public:
    // Asks the desktop services for the host type and fills the table.
    NoteDispHandler();

    // The octave added to note / 12 in a host: 0, -1 or -2.
    static int octaveOffsetFor (juce::PluginHostType::HostType) noexcept;

    // The name of a note 0 to 127 with an octave offset.
    static juce::String nameOf (int note, int octaveOffset);

    std::array<juce::String, 128> noteNames;
};
