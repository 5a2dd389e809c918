#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

// The table of the 12 host parameters. Ids, ranges and order are what every saved
// state and every host automation lane knows the parameters by: never reorder them.
struct VeskSeq_ParamProfile
{
    static constexpr int numParams = 12;

    juce::Array<juce::String> prmIds;
    juce::Array<juce::String> prmNames;
    juce::Array<juce::NormalisableRange<float>> prmRanges;
    juce::Array<float> prmDefaults;
    std::vector<std::function<juce::String (float, int)>> prmTextFuncs;
    juce::Array<int> nonAutomatableIdx;
    juce::Array<int> discreteIdx;
    juce::Array<int> versionHints;

    void makeMyParamProfiles();

    // The parameter layout built from the table: one group "Global" holding the 12
    // parameters in index order.
    juce::AudioProcessorValueTreeState::ParameterLayout createLayout() const;
};
