/*
 * Checks the scale catalogue: the built-in names and interval sets, the conversion between sets,
 * piano keys and the twelve switches of a scale tree, and the naming of a set read back from such
 * a tree. Intervals count semitones above the root, from 0 to 11, while keys are pitch classes, so
 * the root matters only where one is turned into the other. The helpers build a tree from a set,
 * which then goes through switchedOnIntervals and recognise; the test of the lit keys takes its
 * targets from ScaleData instead.
 */
#include "gui/scale_pattern/ScaleCatalogue.h"
#include "model/ScaleData.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
    using ScaleCatalogue::NoteSet;

    // A scale tree with the given switch values by interval; a missing value leaves the
    // switch out.
    juce::ValueTree scaleTreeWith (const std::vector<std::pair<int, juce::var>>& values)
    {
        juce::ValueTree tree ("scaletree");
        // The interval is the index into noteIds, so it must lie between 0 and 11; interval 2
        // writes "Z_e2".
        for (const auto& [interval, value] : values)
            tree.setProperty (ScaleCatalogue::noteIds()[(size_t) interval], value, nullptr);
        return tree;
    }

    // Writes all twelve switches, the off ones as 0, because a missing switch reads as on: { 0, 7
    // } written with its two entries alone would read back as the full chromatic set.
    juce::ValueTree scaleTreeOf (const NoteSet& on)
    {
        std::vector<std::pair<int, juce::var>> values;
        for (int i = 0; i < 12; ++i)
            values.push_back ({ i, std::find (on.begin(), on.end(), i) != on.end() ? 1 : 0 });
        return scaleTreeWith (values);
    }

    // Passes no user scales, so the answer is a built-in name or "Custom Scale".
    juce::String nameOf (const NoteSet& on)
    {
        return ScaleCatalogue::recognise (ScaleCatalogue::switchedOnIntervals (scaleTreeOf (on)), {}, {});
    }
}

TEST (ScaleCatalogue, HoldsThirtySixDistinctAscendingScalesWithOnlyChromaticComplete)
{
    const auto& names = ScaleCatalogue::names();
    const auto& sets = ScaleCatalogue::sets();

    // Two built-in scales with the same notes could not both be named back, since the notes alone
    // decide the name.
    std::set<NoteSet> distinct (sets.begin(), sets.end());
    EXPECT_EQ (distinct.size(), 36u);

    for (size_t i = 0; i < sets.size(); ++i)
    {
        // Sets are compared in order, so { 0, 7, 4 } would not equal { 0, 4, 7 } although the
        // notes are the same.
        EXPECT_TRUE (std::is_sorted (sets[i].begin(), sets[i].end())) << names[i];
        EXPECT_EQ (sets[i].front(), 0) << names[i];
        // Compares two truth values: twelve notes are required at index 0 and ruled out at all
        // other places.
        EXPECT_EQ (sets[i].size() == 12, i == 0) << names[i];
    }
}

// The factory scales in menu order, as the design lists them.
TEST (ScaleCatalogue, EveryFactoryScaleHasItsNameAndIntervalsAndIsNamedBack)
{
    struct Entry { const char* name; NoteSet intervals; };
    const Entry factory[] = {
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
    };

    const auto& names = ScaleCatalogue::names();
    const auto& sets = ScaleCatalogue::sets();
    // Has to stop the test on a mismatch, because the loop below indexes both lists by the length
    // of this table.
    ASSERT_EQ (std::size (factory), names.size());

    for (size_t i = 0; i < std::size (factory); ++i)
    {
        const auto& e = factory[i];
        SCOPED_TRACE (e.name);
        EXPECT_EQ (names[i], juce::String (e.name)) << "index " << i;
        EXPECT_EQ (sets[i], e.intervals) << "index " << i;

        // Written into the switches it reads back as the same notes and the same name.
        const auto switches = ScaleCatalogue::switchesFor (e.intervals);
        std::vector<std::pair<int, juce::var>> values;
        for (int k = 0; k < 12; ++k)
            values.push_back ({ k, switches[(size_t) k] });
        const auto written = ScaleCatalogue::switchedOnIntervals (scaleTreeWith (values));
        EXPECT_EQ (written, e.intervals);
        EXPECT_EQ (ScaleCatalogue::recognise (written, {}, {}), juce::String (e.name));
    }
}

TEST (ScaleCatalogue, BuiltInScalesWriteTheirIntervalsIntoTheSwitches)
{
    // By switch "Z_e1" .. "Z_e7", "Z_f1" .. "Z_f5".
    struct Case { int index; const char* e; const char* f; };
    // Minor as an example: 0, 2, 5 and 7 are "Z_e1", "Z_e2", "Z_e4" and "Z_e5", giving "1101100",
    // and 3, 8 and 10 are "Z_f2", "Z_f4" and "Z_f5", giving "01011".
    const Case cases[] = { { 1, "1111111", "00000" },   // Major: 0 2 4 5 7 9 11
                           { 2, "1101100", "01011" },   // Minor: 0 2 3 5 7 8 10
                           { 12, "1001100", "01001" },  // Minor Pentatonic: 0 3 5 7 10
                           { 0, "1111111", "11111" } };

    for (const auto& c : cases)
    {
        const auto switches = ScaleCatalogue::switchesFor (ScaleCatalogue::sets()[(size_t) c.index]);
        juce::String e, f;
        // keyOrder turns a place in switch order into an interval. Its first seven places are the
        // "Z_e" switches, so k < 7 picks the string.
        for (int k = 0; k < 12; ++k)
            (k < 7 ? e : f) << switches[(size_t) ScaleCatalogue::keyOrder[(size_t) k]];

        EXPECT_EQ (e, c.e) << ScaleCatalogue::names()[(size_t) c.index];
        EXPECT_EQ (f, c.f) << ScaleCatalogue::names()[(size_t) c.index];
        // Holds the split at 7 in place: a keyOrder that began the "Z_f" switches elsewhere would
        // mix the two strings.
        EXPECT_EQ (ScaleCatalogue::noteIds()[(size_t) ScaleCatalogue::keyOrder[7]].toString(), "Z_f1");
    }
}

TEST (ScaleCatalogue, NamesTheSwitchedOnIntervalsWhateverTheRoot)
{
    EXPECT_EQ (nameOf ({ 0, 2, 3, 5, 7, 9, 11 }), "Melodic Minor");
    EXPECT_EQ (nameOf ({ 0, 2, 4, 7, 9 }), "Major Pentatonic");
    EXPECT_EQ (nameOf ({ 0, 2, 4, 6 }), "Custom Scale");
    // Here all switches are present and off, the opposite of the missing ones below, and no
    // built-in scale is empty.
    EXPECT_EQ (nameOf ({}), "Custom Scale");

    // Every switch missing reads as on.
    EXPECT_EQ (ScaleCatalogue::recognise (ScaleCatalogue::switchedOnIntervals (juce::ValueTree ("scaletree")), {}, {}),
               "Chromatic");
    // An invalid tree has no properties, so it reads like a valid one that lacks every switch.
    EXPECT_EQ (ScaleCatalogue::recognise (ScaleCatalogue::switchedOnIntervals (juce::ValueTree()), {}, {}), "Chromatic");
}

TEST (ScaleCatalogue, ASwitchIsOnOnlyWhenItsTextReadsAsOne)
{
    struct Case { juce::var value; bool on; };
    // The results fit a whole number read from the front of the text up to the first character
    // that does not belong: "1e3" gives 1 and not 1000, "1.0" gives 1, and "true" and the empty
    // text give 0.
    const Case cases[] = { { 1, true }, { "1", true }, { "1.0", true }, { " 1", true }, { 1.0, true },
                           { 2, false }, { "2", false }, { "true", false }, { "", false }, { 0, false },
                           { "-1", false }, { "01", true }, { "1e3", true } };

    for (const auto& c : cases)
    {
        EXPECT_EQ (ScaleCatalogue::switchIsOn (c.value), c.on) << c.value.toString();

        // Interval 2 ("Z_e2") of an otherwise major scale.
        auto tree = scaleTreeOf ({ 0, 2, 4, 5, 7, 9, 11 });
        // Interval 2 is on in this scale beforehand, so the off cases show that the written value
        // really switches it off.
        tree.setProperty ("Z_e2", c.value, nullptr);
        const auto on = ScaleCatalogue::switchedOnIntervals (tree);
        EXPECT_EQ (std::find (on.begin(), on.end(), 2) != on.end(), c.on) << c.value.toString();
    }
}

TEST (ScaleCatalogue, BuiltInNamesWinOverUserScalesAndTheFirstUserMatchWins)
{
    // Names and sets belong together by index. The first set equals the built-in Dorian, the next
    // two equal each other, and the last is empty, so each entry serves one of the checks below.
    const std::vector<juce::String> userNames { "My Dorian", "Odd", "Odd Too", "Empty" };
    const std::vector<NoteSet> userSets { { 0, 2, 3, 5, 7, 9, 10 }, { 0, 1, 6 }, { 0, 1, 6 }, {} };

    EXPECT_EQ (ScaleCatalogue::recognise ({ 0, 2, 3, 5, 7, 9, 10 }, userNames, userSets), "Dorian");
    EXPECT_EQ (ScaleCatalogue::recognise ({ 0, 1, 6 }, userNames, userSets), "Odd");
    // An empty set keeps the fallback name even though the user scale "Empty" holds just that set.
    EXPECT_EQ (ScaleCatalogue::recognise ({}, userNames, userSets), "Custom Scale");

    // A names list shorter than the sets names the unnamed match "Custom Scale".
    EXPECT_EQ (ScaleCatalogue::recognise ({ 0, 1, 6 }, {}, userSets), "Custom Scale");
}

TEST (ScaleCatalogue, LitKeysAreTheScaleModelsTargetsMovedUpByTheRoot)
{
    // The scale model's key targets for the switches, as the engine builds them.
    auto targetsOf = [] (const NoteSet& on)
    {
        // The tree has to be in place before the update, which fills keyMap from it. The targets
        // are copied out because the model dies with the call.
        ScaleData scale;
        scale.scaleTree = scaleTreeOf (on);
        scale.updateType1ScaleList();
        std::array<int, 12> targets {};
        std::copy (std::begin (scale.keyMap), std::end (scale.keyMap), targets.begin());
        return targets;
    };

    struct Case { NoteSet on; int root; std::vector<int> lit; };
    // Each target moves up by the root and wraps at 12. Major on root 2 turns 11 into 13 and so
    // into 1, which is why that list begins with 1; on root 9 the intervals 0, 3, 5, 7 and 10
    // become 9, 0, 2, 4 and 7. The results come out in ascending order.
    const Case cases[] = {
        { { 0, 2, 4, 5, 7, 9, 11 }, 2, { 1, 2, 4, 6, 7, 9, 11 } },  // Major on D: D E F# G A B C#
        { { 0, 2, 4, 5, 7, 9, 11 }, 0, { 0, 2, 4, 5, 7, 9, 11 } },
        { { 0, 3, 5, 7, 10 }, 9, { 0, 2, 4, 7, 9 } },             // A minor pentatonic
        { {}, 5, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },         // nothing on lights every key
    };

    for (const auto& c : cases)
        EXPECT_EQ (ScaleCatalogue::litPitchClasses (c.root, targetsOf (c.on)), c.lit) << c.root;
}

TEST (ScaleCatalogue, KeysBecomeIntervalsAboveTheRoot)
{
    // The keys C D E F G A B.
    std::array<bool, 12> keys {};
    for (auto p : { 0, 2, 4, 5, 7, 9, 11 })
        keys[(size_t) p] = true;

    // Above D: 0, 2, 3, 5, 7, 9, 10.
    const auto aboveD = ScaleCatalogue::switchesFromKeys (keys, 2);
    const std::pair<const char*, int> expected[] = { { "Z_e1", 1 }, { "Z_f1", 0 }, { "Z_e2", 1 }, { "Z_f2", 1 },
                                                     { "Z_e3", 0 }, { "Z_e4", 1 }, { "Z_f3", 0 }, { "Z_e5", 1 },
                                                     { "Z_f4", 0 }, { "Z_e6", 1 }, { "Z_f5", 1 }, { "Z_e7", 0 } };
    for (int i = 0; i < 12; ++i)
    {
        // Fixes the order of the ids as well: place i belongs to interval i, which the tree
        // helpers above rely on.
        EXPECT_EQ (ScaleCatalogue::noteIds()[(size_t) i].toString(), expected[i].first);
        EXPECT_EQ (aboveD[(size_t) i], expected[i].second) << expected[i].first;
    }

    // On C every key is the switch of its own pitch class.
    const auto aboveC = ScaleCatalogue::switchesFromKeys (keys, 0);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (aboveC[(size_t) i], keys[(size_t) i] ? 1 : 0) << i;
}
