#pragma once

#include "engine/NoteInfo.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// Turns triggered notes into sample-accurate note-ons and note-offs and tracks the notes
// that sound. Monophonic: a new note cuts the one before it one sample ahead of its
// note-on, unless the earlier note slides (overlap, or a tie on the same pitch).
class NoteHandler
{
public:
    // Room reserved for sounding notes; a note that finds the list full is not started,
    // so the audio thread never allocates and never leaves a note hanging.
    static constexpr size_t maxSoundingNotes = 32;

    NoteHandler();

    // Audio thread: ends or merges sounding notes as the new notes require, then starts
    // the new notes. Changes sampleOffset, merged and note of the records in newNotes.
    void handleNoteOn (juce::MidiBuffer& midiOut, std::vector<NoteInfo>& newNotes, int numSamples);

    // Audio thread: counts the gates down by one block and sends the note-offs due in it.
    void processGate (juce::MidiBuffer& midiOut, int numSamples);

    // Audio thread: ends every sounding note within this block.
    void forceToNoteOffIfNes (juce::MidiBuffer& midiOut, int numSamples);

    // Velocity 0 to 1 as a MIDI byte: ties round to even, NaN gives 0.
    static int velocityByte (float velocity) noexcept;

    // Status bytes for a MIDI channel, limited to 1 to 16.
    static juce::uint8 noteOnStatus (int channel) noexcept;
    static juce::uint8 noteOffStatus (int channel) noexcept;

    // The gate of a note not yet started: its length less its offset and the sample
    // after the gate.
    static int gateOf (const NoteInfo& newNote) noexcept;

    std::vector<NoteInfo> soundingNotes;

private:
    static void addNoteOff (juce::MidiBuffer& midiOut, const NoteInfo& note, int position, int numSamples);

    JUCE_DECLARE_NON_COPYABLE (NoteHandler)
};
