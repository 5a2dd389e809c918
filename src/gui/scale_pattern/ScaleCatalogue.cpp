/*
 * Names scales and converts between the forms a scale takes: a list of intervals above the root,
 * twelve on/off switches, and absolute pitch classes. One table feeds both the name list and the
 * set list, so an index means the same scale in both. Reading the switches gives an ascending list
 * of intervals, the form in which the table is written and which the lookup needs, since it
 * compares lists element by element. The lookup tries the built-in scales first and the user's
 * after them. The only state is the constant tables, each built at its first use.
 */
#include "gui/scale_pattern/ScaleCatalogue.h"

#include "model/TextNumber.h"

#include <algorithm>

namespace ScaleCatalogue
{
    namespace
    {
        struct Scale
        {
            const char* name;
            NoteSet notes;
        };

        const std::array<Scale, numScales>& table()
        {
            // Keep each set ascending and without repeats, or recognise will not find it.
            // numScales must match the number of rows: one row too many does not compile, and one
            // too few leaves an entry with a null name and an empty set.
            static const std::array<Scale, numScales> scales { {
                { "Chromatic", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
                { "Major", { 0, 2, 4, 5, 7, 9, 11 } },
                { "Minor", { 0, 2, 3, 5, 7, 8, 10 } },
                { "Dorian", { 0, 2, 3, 5, 7, 9, 10 } },
                { "Mixolydian", { 0, 2, 4, 5, 7, 9, 10 } },
                { "Lydian", { 0, 2, 4, 6, 7, 9, 11 } },
                { "Phrygian", { 0, 1, 3, 5, 7, 8, 10 } },
                { "Locrian", { 0, 1, 3, 5, 6, 8, 10 } },
                { "Whole Tone", { 0, 2, 4, 6, 8, 10 } },
                { "Half-whole Dim", { 0, 1, 3, 4, 6, 7, 9, 10 } },
                { "Whole-half Dim", { 0, 2, 3, 5, 6, 8, 9, 11 } },
                { "Minor Blues", { 0, 3, 5, 6, 7, 10 } },
                { "Minor Pentatonic", { 0, 3, 5, 7, 10 } },
                { "Major Pentatonic", { 0, 2, 4, 7, 9 } },
                { "Harmonic Minor", { 0, 2, 3, 5, 7, 8, 11 } },
                { "Harmonic Major", { 0, 2, 4, 5, 7, 8, 11 } },
                { "Dorian #4", { 0, 2, 3, 6, 7, 9, 10 } },
                { "Phrygian Dominant", { 0, 1, 4, 5, 7, 8, 10 } },
                { "Melodic Minor", { 0, 2, 3, 5, 7, 9, 11 } },
                { "Lydian Augmented", { 0, 2, 4, 6, 8, 9, 11 } },
                { "Lydian Dominant", { 0, 2, 4, 6, 7, 9, 10 } },
                { "Super Locrian", { 0, 1, 3, 4, 6, 8, 10 } },
                { "8-Tone Spanish", { 0, 1, 3, 4, 5, 6, 8, 10 } },
                { "Bhairav", { 0, 1, 4, 5, 7, 8, 11 } },
                { "Hungarian Minor", { 0, 2, 3, 6, 7, 8, 11 } },
                { "Hirajoshi", { 0, 2, 3, 7, 8 } },
                { "In-Sen", { 0, 1, 5, 7, 10 } },
                { "Iwato", { 0, 1, 5, 6, 10 } },
                { "Kumoi", { 0, 2, 3, 7, 9 } },
                { "Pelog Selisir", { 0, 1, 3, 7, 8 } },
                { "Pelog Tembung", { 0, 1, 5, 7, 8 } },
                { "Messiaen 3", { 0, 2, 3, 4, 6, 7, 8, 10, 11 } },
                { "Messiaen 4", { 0, 1, 2, 5, 6, 7, 8, 11 } },
                { "Messiaen 5", { 0, 1, 5, 6, 7, 11 } },
                { "Messiaen 6", { 0, 2, 4, 5, 6, 8, 10, 11 } },
                { "Messiaen 7", { 0, 1, 2, 3, 5, 6, 7, 8, 9, 11 } },
            } };
            return scales;
        }
    }

    const std::array<juce::String, numScales>& names()
    {
        // A static inside the function is built on the first call, whatever the order in which
        // other globals are set up, and the returned reference stays valid afterwards.
        static const auto list = []
        {
            std::array<juce::String, numScales> result;
            for (size_t i = 0; i < result.size(); ++i)
                result[i] = table()[i].name;
            return result;
        }();
        return list;
    }

    const std::array<NoteSet, numScales>& sets()
    {
        static const auto list = []
        {
            std::array<NoteSet, numScales> result;
            for (size_t i = 0; i < result.size(); ++i)
                result[i] = table()[i].notes;
            return result;
        }();
        return list;
    }

    const std::array<juce::Identifier, 12>& noteIds()
    {
        // The position is the interval in semitones and does not follow the numbers in the names:
        // interval 5 is "Z_e4" and interval 6 is "Z_f3". Reordering the list would make stored
        // scales read differently.
        static const std::array<juce::Identifier, 12> ids { "Z_e1", "Z_f1", "Z_e2", "Z_f2", "Z_e3", "Z_e4",
                                                            "Z_f3", "Z_e5", "Z_f4", "Z_e6", "Z_f5", "Z_e7" };
        return ids;
    }

    bool switchIsOn (const juce::var& value)
    {
        // Going through the text reads a number and a string holding that number alike. Only 1 is
        // on; 2 is as much off as 0.
        return text_number::leadingInt (value.toString()) == 1;
    }

    NoteSet switchedOnIntervals (const juce::ValueTree& scaleTree)
    {
        NoteSet on;
        // A missing property counts as on, so an empty or invalid tree gives all 12 intervals, the
        // chromatic scale.
        for (int interval = 0; interval < 12; ++interval)
            if (switchIsOn (scaleTree.getProperty (noteIds()[(size_t) interval], 1)))
                on.push_back (interval);
        return on;
    }

    std::array<int, 12> switchesFor (const NoteSet& set)
    {
        std::array<int, 12> switches {};
        // Entries outside 0 to 11 are skipped and repeats have no effect. { 0, 2, 4, 7, 9 } sets
        // switches 0, 2, 4, 7 and 9 and leaves the other seven at 0.
        for (auto interval : set)
            if (juce::isPositiveAndBelow (interval, 12))
                switches[(size_t) interval] = 1;
        return switches;
    }

    juce::String recognise (const NoteSet& intervals, const std::vector<juce::String>& userNames,
                            const std::vector<NoteSet>& userSets)
    {
        // Returned early so that an empty list cannot match an empty user set and take its name.
        if (intervals.empty())
            return customScaleName;

        // The match is exact, order included: { 0, 4, 2 } would not be found as { 0, 2, 4 }. A
        // user set equal to a built-in one gets the built-in name.
        for (size_t i = 0; i < sets().size(); ++i)
            if (sets()[i] == intervals)
                return names()[i];

        // The two user lists may differ in length; a matching set with no name at its index is
        // reported under the custom name.
        for (size_t k = 0; k < userSets.size(); ++k)
            if (userSets[k] == intervals)
                return k < userNames.size() ? userNames[k] : juce::String (customScaleName);

        return customScaleName;
    }

    std::vector<int> litPitchClasses (int root, const std::array<int, 12>& targets)
    {
        std::array<bool, 12> lit {};
        // Adding 12 before the second remainder brings negative sums into range: root 9 with
        // target 7 gives 16, so 4, and root 0 with target -1 gives 11. Targets that meet on one
        // pitch class light it once.
        for (auto target : targets)
            lit[(size_t) (((root + target) % 12 + 12) % 12)] = true;

        std::vector<int> result;
        // Collecting in pitch order gives an ascending list without repeats, whatever the order of
        // the targets. With twelve targets it holds at least one note.
        for (int p = 0; p < 12; ++p)
            if (lit[(size_t) p])
                result.push_back (p);
        return result;
    }

    std::array<int, 12> switchesFromKeys (const std::array<bool, 12>& keysOn, int root)
    {
        std::array<int, 12> switches {};
        // Turns absolute keys into intervals above the root. With root 2 and keys 2, 6 and 9 on,
        // switches 0, 4 and 7 are set. The double remainder lets a negative root work too.
        for (int i = 0; i < 12; ++i)
            switches[(size_t) i] = keysOn[(size_t) (((i + root) % 12 + 12) % 12)] ? 1 : 0;
        return switches;
    }
}
