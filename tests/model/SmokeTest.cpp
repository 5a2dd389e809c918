/*
 * Constructs the whole processor once and checks its reported name.
 */
#include <gtest/gtest.h>
#include "engine/PluginProcessor.h"

TEST (Smoke, ProcessorConstructs)
{
    VeskSeqAudioProcessor p;
    EXPECT_EQ (p.getName(), juce::String ("Tamsel Voro"));
}
