#include "engine/NoteHandler.h"

#include "model/MidiValues.h"
#include "model/TextNumber.h"

#include <algorithm>
#include <cmath>

NoteHandler::NoteHandler()
{
    soundingNotes.reserve (maxSoundingNotes);
}

int NoteHandler::velocityByte (float velocity) noexcept
{
    return midi_values::velocity (velocity);
}

juce::uint8 NoteHandler::noteOnStatus (int channel) noexcept
{
    return static_cast<juce::uint8> (0x90 + juce::jlimit (1, 16, channel) - 1);
}

juce::uint8 NoteHandler::noteOffStatus (int channel) noexcept
{
    return static_cast<juce::uint8> (0x80 + juce::jlimit (1, 16, channel) - 1);
}

void NoteHandler::addNoteOff (juce::MidiBuffer& midiOut, const NoteInfo& note, int position, int numSamples)
{
    const juce::uint8 bytes[] = { noteOffStatus (note.channel), static_cast<juce::uint8> (note.note & 0x7f), 0 };
    midiOut.addEvent (bytes, 3, juce::jlimit (0, juce::jmax (numSamples - 1, 0), position));
}

int NoteHandler::gateOf (const NoteInfo& newNote) noexcept
{
    // A new note's length counts from the block start: its offset, the gate and one sample.
    return juce::jmax (newNote.length - juce::jmax (newNote.sampleOffset, 0) - 1, 0);
}

// Audio thread.
void NoteHandler::handleNoteOn (juce::MidiBuffer& midiOut, std::vector<NoteInfo>& newNotes, int numSamples)
{
    if (newNotes.empty())
        return;

    // Ending and merging.
    for (size_t i = 0; i < soundingNotes.size();)
    {
        auto& sounding = soundingNotes[i];

        if (! sounding.slide)
        {
            for (auto& incoming : newNotes)
            {
                // Make room for the note-off one sample ahead of the note-on.
                if (incoming.sampleOffset == 0)
                    incoming.sampleOffset = 1;

                const auto position = sounding.length < 0 ? 0 : juce::jmin (incoming.sampleOffset - 1, sounding.length);
                addNoteOff (midiOut, sounding, position, numSamples);
            }

            soundingNotes.erase (soundingNotes.begin() + static_cast<std::ptrdiff_t> (i));
            continue;
        }

        for (auto& incoming : newNotes)
        {
            if (incoming.note != sounding.note)
            {
                // Overlap: the sliding note ends a quarter of the new note's gate after the
                // new note-on (at least 16 samples), counted from this block's start. Measured
                // from the note-on, it falls on the same sample whatever the block size.
                sounding.endPending = true;
                sounding.pendingLength = juce::jmax (incoming.sampleOffset, 0) + juce::jmax (gateOf (incoming) / 4, 16);
                continue;
            }

            incoming.merged = true;

            if (! incoming.slide)
            {
                sounding.endPending = true;
                sounding.pendingLength = incoming.length;
            }
            else
            {
                sounding.endPending = false;
            }

            break;
        }

        ++i;
    }

    // Dropping merged notes.
    for (auto& incoming : newNotes)
        if (incoming.merged)
            incoming.note = -1;

    // Applying new ends.
    for (auto& sounding : soundingNotes)
    {
        if (sounding.endPending)
        {
            sounding.endPending = false;
            sounding.slide = false;
            sounding.length = sounding.pendingLength;
        }
    }

    // Removing duplicates: the new note-on takes their place.
    soundingNotes.erase (std::remove_if (soundingNotes.begin(), soundingNotes.end(),
                                         [&newNotes] (const NoteInfo& sounding)
                                         {
                                             for (const auto& incoming : newNotes)
                                                 if (incoming.note == sounding.note && incoming.channel == sounding.channel)
                                                     return true;
                                             return false;
                                         }),
                         soundingNotes.end());

    // Starting new notes.
    for (const auto& incoming : newNotes)
    {
        if (incoming.note < 0)
            continue;

        // A note that could not be tracked would never get its note-off: skip it instead.
        if (soundingNotes.size() >= maxSoundingNotes)
            continue;

        const juce::uint8 bytes[] = { noteOnStatus (incoming.channel),
                                      static_cast<juce::uint8> (incoming.note & 0x7f),
                                      static_cast<juce::uint8> (velocityByte (incoming.velocity)) };
        midiOut.addEvent (bytes, 3, juce::jlimit (0, juce::jmax (numSamples - 1, 0), incoming.sampleOffset));
        soundingNotes.push_back (incoming);
    }
}

// Audio thread.
void NoteHandler::processGate (juce::MidiBuffer& midiOut, int numSamples)
{
    for (size_t i = 0; i < soundingNotes.size();)
    {
        auto& sounding = soundingNotes[i];

        if (sounding.slide)
        {
            ++i;
            continue;
        }

        const auto remaining = sounding.length;

        // A note due at the block length ends at sample 0 of the next block, where that
        // length points; ending it on this block's last sample would make it depend on
        // where the host cuts its blocks.
        if (remaining >= numSamples)
        {
            sounding.length = remaining - numSamples;
            ++i;
            continue;
        }

        addNoteOff (midiOut, sounding, remaining, numSamples);
        soundingNotes.erase (soundingNotes.begin() + static_cast<std::ptrdiff_t> (i));
    }
}

// Audio thread.
void NoteHandler::forceToNoteOffIfNes (juce::MidiBuffer& midiOut, int numSamples)
{
    const auto lastSample = juce::jmax (numSamples - 1, 0);

    for (const auto& sounding : soundingNotes)
    {
        const auto dueInBlock = ! sounding.slide && sounding.length <= numSamples;
        addNoteOff (midiOut, sounding, dueInBlock ? sounding.length : lastSample, numSamples);
    }

    soundingNotes.clear();
}
