/*
 * Works out the display name of every MIDI note once, at construction: the host type picks an
 * octave offset, which then goes into each entry of the table.
 */
#include "gui/scale_pattern/NoteDispHandler.h"

#include "gui/base/DesktopServices.h"

NoteDispHandler::NoteDispHandler()
{
    const auto offset = octaveOffsetFor (DesktopServices::get().getHostType());

    for (size_t n = 0; n < noteNames.size(); ++n)
        noteNames[n] = nameOf ((int) n, offset);
}

int NoteDispHandler::octaveOffsetFor (juce::PluginHostType::HostType host) noexcept
{
    using Host = juce::PluginHostType;

    struct HostOffset
    {
        Host::HostType host;
        int offset;
    };

    static constexpr HostOffset offsets[] = { { Host::CakewalkSonar8, 0 }, { Host::CakewalkSonarGeneric, 0 },
                                              { Host::CakewalkByBandlab, 0 }, { Host::FruityLoops, 0 },
                                              { Host::Reaper, -1 } };

    for (const auto& entry : offsets)
        if (entry.host == host)
            return entry.offset;

    return -2;
}

juce::String NoteDispHandler::nameOf (int note, int octaveOffset)
{
    static const char* const pitchNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    const auto n = juce::jlimit (0, 127, note);
    const auto octave = n / 12 + octaveOffset;
    // With offset -2, note 61 gives 61 / 12 - 2 = 3 and 61 % 12 = 1, so "C#3". Note 0 gives octave
    // -2, and its sign goes in front of the pitch: "-C2".
    return (octave < 0 ? "-" : "") + juce::String (pitchNames[n % 12]) + juce::String (std::abs (octave));
}
