#include "engine/PluginProcessor.h"
#include "gui/scale_pattern/ChromaticSwitch.h"
#include "model/TextNumber.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    const std::vector<int> major { 0, 2, 4, 5, 7, 9, 11 };
    const std::vector<int> majorPentatonic { 0, 2, 4, 7, 9 };

    double stepOf (const juce::ValueTree& tree, const juce::String& id)
    {
        return text_number::readDouble (tree.getProperty (id));
    }
}

TEST (ChromaticSwitch, StepsKeepTheirPitchClassAndOctave)
{
    // k is the chromatic position of the step's note: (its degree's pitch class) + 12 x
    // (its octave), worked out by hand for a position among 4n.
    struct Case { const std::vector<int>* scale; float value; float expected; };
    const Case cases[] = {
        { &major, 0.0f, 0.0f },
        { &major, 0.26f, 0.2708333f },   // position 7: C one octave up, k = 12
        { &major, 0.5f, 0.49999994f },   // position 13: B, k = 23
        { &major, 1.0f, 0.9999998f },    // position 27: B three octaves up, k = 47
        { &majorPentatonic, 0.5f, 0.45833328f },  // position 9: A, k = 21
        { &majorPentatonic, 1.0f, 0.9583332f },   // position 19: A, k = 45
        { &majorPentatonic, 0.01f, 0.0f },        // position 0 gives exactly 0, k = 0
    };

    for (const auto& c : cases)
        EXPECT_EQ (ChromaticSwitch::convertStep (c.value, *c.scale), c.expected) << c.value;
}

TEST (ChromaticSwitch, OnlyScalesOfOneToElevenNotesConvertAndOddInputStaysInRange)
{
    const std::vector<int> all { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
    EXPECT_FALSE (ChromaticSwitch::convertsFrom ({}));
    EXPECT_FALSE (ChromaticSwitch::convertsFrom (all));
    EXPECT_TRUE (ChromaticSwitch::convertsFrom ({ 4 }));
    EXPECT_EQ (ChromaticSwitch::convertStep (0.37f, {}), 0.37f);
    EXPECT_EQ (ChromaticSwitch::convertStep (0.37f, all), 0.37f);

    // Loaded states can hold anything; a step outside 0 to 1 reads as the nearest end.
    const float odd[] = { -3.0f, 7.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() };
    for (auto v : odd)
    {
        const auto converted = ChromaticSwitch::convertStep (v, major);
        EXPECT_GE (converted, 0.0f) << v;
        EXPECT_LE (converted, 1.0f) << v;
    }

    // A list entry outside 0 to 11 is held to the octave.
    EXPECT_EQ (ChromaticSwitch::convertStep (1.0f, { -4, 30 }), ChromaticSwitch::convertStep (1.0f, { 0, 11 }));
}

TEST (ChromaticSwitch, RewritesBothPitchLanesOfEveryPatternAndTheLiveSteps)
{
    VeskSeqAudioProcessor processor;
    auto& tree = processor.modelTree;
    auto& data = processor.globalData;
    const auto snapMain = tree.getChildWithName ("snapmain");

    // Pattern p's steps: 0.5 on lane C (B, k = 23), 1.0 on lane D (k = 47); step 16
    // of pattern 3 lies beyond a lane length of 4 and converts all the same.
    for (int p = 0; p < 12; ++p)
    {
        auto snapshot = snapMain.getChildWithName ("snap" + juce::String (p + 1));
        for (int s = 1; s <= 16; ++s)
        {
            snapshot.setProperty ("C_stp" + juce::String (s), 0.5, nullptr);
            snapshot.setProperty ("D_stp" + juce::String (s), 1.0, nullptr);
        }
        data.pitchRow.loadPatternStpDataFromVt (snapshot, p, "C");
        data.pitch2Row.loadPatternStpDataFromVt (snapshot, p, "D");
    }
    snapMain.getChildWithName ("snap3").setProperty ("C_size", 3, nullptr);
    for (int s = 0; s < 16; ++s)
    {
        tree.setProperty ("C_c" + juce::String (s), 0.5, nullptr);
        tree.setProperty ("D_c" + juce::String (s), 1.0, nullptr);
    }

    processor.undoManager.beginNewTransaction();
    ChromaticSwitch::convertSequence (processor, major);

    for (int p = 0; p < 12; ++p)
    {
        const auto snapshot = snapMain.getChildWithName ("snap" + juce::String (p + 1));
        for (int s = 1; s <= 16; ++s)
        {
            EXPECT_EQ ((float) stepOf (snapshot, "C_stp" + juce::String (s)), 0.49999994f) << p << " " << s;
            EXPECT_EQ ((float) stepOf (snapshot, "D_stp" + juce::String (s)), 0.9999998f) << p << " " << s;
            EXPECT_EQ (data.pitchRow.stepVal[p][s - 1].get(), 0.49999994f);
            EXPECT_EQ (data.pitch2Row.stepVal[p][s - 1].get(), 0.9999998f);
        }
    }

    for (int s = 0; s < 16; ++s)
    {
        EXPECT_EQ ((float) stepOf (tree, "C_c" + juce::String (s)), 0.49999994f);
        EXPECT_EQ ((float) stepOf (tree, "D_c" + juce::String (s)), 0.9999998f);
    }
    EXPECT_TRUE (processor.isTimerRunning (12));

    // All of it undoes at once.
    processor.undoManager.undo();
    EXPECT_EQ (stepOf (snapMain.getChildWithName ("snap7"), "C_stp5"), 0.5);
    EXPECT_EQ (stepOf (tree, "D_c0"), 1.0);
}

TEST (ChromaticSwitch, NothingIsWrittenWithoutAScaleToConvertFrom)
{
    VeskSeqAudioProcessor processor;
    processor.modelTree.setProperty ("C_c0", 0.3, nullptr);
    processor.undoManager.clearUndoHistory();

    for (const auto& scale : { std::vector<int>(), std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } })
    {
        ChromaticSwitch::convertSequence (processor, scale);
        EXPECT_EQ (stepOf (processor.modelTree, "C_c0"), 0.3);
        EXPECT_FALSE (processor.undoManager.canUndo());
        EXPECT_FALSE (processor.isTimerRunning (12));
    }
}

TEST (ChromaticSwitch, APatternWithoutSnapshotKeepsItsSteps)
{
    VeskSeqAudioProcessor processor;
    auto snapMain = processor.modelTree.getChildWithName ("snapmain");
    snapMain.removeChild (snapMain.getChildWithName ("snap5"), nullptr);
    processor.globalData.pitchRow.stepVal[4][0] = 0.5f;

    ChromaticSwitch::convertSequence (processor, major);

    EXPECT_FALSE (snapMain.getChildWithName ("snap5").isValid());
    EXPECT_EQ (processor.globalData.pitchRow.stepVal[4][0].get(), 0.5f);
}
