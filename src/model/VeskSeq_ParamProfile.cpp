/*
 * Turns a constant table of twelve parameters into the parameter layout that a JUCE
 * AudioProcessorValueTreeState is built from. makeMyParamProfiles copies the table into parallel
 * lists, in which one index means the same parameter everywhere, and adds a value-to-text function
 * for each. createLayout then reads those lists to build the parameters, so it has to run second.
 * The text functions affect only what is displayed, not the stored value.
 */
#include "model/VeskSeq_ParamProfile.h"

#include "model/MidiValues.h"
#include "model/TextNumber.h"

#include <cmath>

namespace
{
    struct ParamRow
    {
        const char* id;
        const char* name;
        float start, end, interval, defaultValue;
        bool discrete;
    };

    // Row order matters: the text functions are assigned by row number, so a row moved or inserted
    // here needs the same change there. An interval of 0 leaves a value continuous; 1 snaps it to
    // whole steps.
    constexpr ParamRow rows[VeskSeq_ParamProfile::numParams] = {
        { "A_a", "Device Power",   0.0f, 1.0f,   1.0f, 1.0f,  true },
        { "A_b", "Master Clock",   0.0f, 13.0f,  1.0f, 7.0f,  true },
        { "A_d", "Master Length",  0.0f, 1.0f,   0.0f, 0.5f,  false },
        { "A_f", "Swing",         -1.0f, 1.0f,   0.0f, 0.0f,  false },
        { "A_h", "Global Octave",  0.0f, 4.0f,   1.0f, 2.0f,  true },
        { "A_i", "Global TP",      0.0f, 24.0f,  1.0f, 12.0f, true },
        { "A_g", "Advance Mode",   0.0f, 2.0f,   1.0f, 0.0f,  true },
        { "F_h", "Velo Row Min",   0.0f, 1.0f,   0.0f, 0.0f,  false },
        { "F_i", "Velo Row Max",   0.0f, 1.0f,   0.0f, 1.0f,  false },
        { "K_y", "CC Row CC Numb", 0.0f, 128.0f, 1.0f, 0.0f,  true },
        { "K_h", "CC Row Min",     0.0f, 1.0f,   0.0f, 0.0f,  false },
        { "K_i", "CC Row Max",     0.0f, 1.0f,   0.0f, 1.0f,  false },
    };

    // floor, kept inside int so a wild host value cannot overflow the conversion.
    int floorToInt (float v) noexcept { return text_number::truncToInt (std::floor (v)); }
    int truncToInt (float v) noexcept { return text_number::truncToInt (v); }

    juce::String whole (int n) { return juce::String (n); }

    // The lane bounds as the MIDI values they give, as the engine sends them.
    juce::String velocityText (float v, int) { return whole (midi_values::velocity (v)); }
    juce::String ccLowerText (float v, int)  { return whole (midi_values::controllerAtLowerBound (v)); }
    juce::String ccUpperText (float v, int)  { return whole (midi_values::controllerAtUpperBound (v)); }
}

// Clears every list before filling it, so a repeated call does not append a second set.
void VeskSeq_ParamProfile::makeMyParamProfiles()
{
    prmIds.clearQuick();
    prmNames.clearQuick();
    prmRanges.clearQuick();
    prmDefaults.clearQuick();
    versionHints.clearQuick();
    nonAutomatableIdx.clearQuick();
    discreteIdx.clearQuick();
    // Sized up front because the functions are assigned by index below, and createLayout indexes
    // the list without a check.
    prmTextFuncs.assign (numParams, {});

    for (int i = 0; i < numParams; ++i)
    {
        const auto& row = rows[i];
        prmIds.add (row.id);
        prmNames.add (row.name);
        prmRanges.add (juce::NormalisableRange<float> (row.start, row.end, row.interval, 1.0f));
        prmDefaults.add (row.defaultValue);
        versionHints.add (1);

        if (row.discrete)
            discreteIdx.add (i);
    }

    // Fourteen labels for the range 0 to 13; the default 7 reads "1/16".
    const juce::StringArray clockLabels { "1/1", "1/2", "1/3", "1/4", "1/6", "1/8", "1/12",
                                          "1/16", "1/24", "1/32", "1/48", "1/64", "1/96", "1/128" };
    const juce::StringArray modeLabels { "Clock", "Gate", "Midi Trig" };

    prmTextFuncs[0] = [] (float v, int) { return juce::String (v > 0.5f ? "ON" : "OFF"); };
    // The labels are captured by value because the local array is gone when the host asks for
    // text.
    prmTextFuncs[1] = [clockLabels] (float v, int) { return clockLabels[juce::jlimit (0, 13, truncToInt (v))]; };
    prmTextFuncs[2] = [] (float v, int) { return whole (floorToInt (v * 100.0f)); };
    // Floor rounds negative swing away from zero: -0.255 reads "-26%".
    prmTextFuncs[3] = [] (float v, int) { return whole (floorToInt (v * 100.0f)) + "%"; };
    // The stored 0 to 4 reads -2 to 2, so the default 2 is "0 oct".
    prmTextFuncs[4] = [] (float v, int) { return whole (floorToInt (v) - 2) + " oct"; };
    prmTextFuncs[5] = [] (float v, int) { return whole (truncToInt (v) - 12); };
    prmTextFuncs[6] = [modeLabels] (float v, int) { return modeLabels[juce::jlimit (0, 2, truncToInt (v))]; };
    prmTextFuncs[7] = velocityText;
    prmTextFuncs[8] = velocityText;
    // Value 0 means no controller, which shifts the numbers by one: 1 reads "CC 0" and 128 reads
    // "CC 127".
    prmTextFuncs[9] = [] (float v, int) { return v == 0.0f ? juce::String ("CC --") : "CC " + whole (floorToInt (v - 1.0f)); };
    prmTextFuncs[10] = ccLowerText;
    prmTextFuncs[11] = ccUpperText;
}

juce::AudioProcessorValueTreeState::ParameterLayout VeskSeq_ParamProfile::createLayout() const
{
    auto group = std::make_unique<juce::AudioProcessorParameterGroup> ("global", "Global", " | ");

    for (int i = 0; i < numParams; ++i)
    {
        const int hint = i < versionHints.size() ? versionHints[i] : 0;
        // The list holds exceptions: an index missing from it is automatable.
        const bool automatable = nonAutomatableIdx.isEmpty() || ! nonAutomatableIdx.contains (i);

        auto attributes = juce::AudioProcessorValueTreeStateParameterAttributes()
                              .withStringFromValueFunction (prmTextFuncs[(size_t) i])
                              .withDiscrete (discreteIdx.contains (i))
                              .withAutomatable (automatable);

        group->addChild (std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (
            juce::ParameterID { prmIds[i], hint }, prmNames[i], prmRanges[i], prmDefaults[i], attributes));
    }

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The layout takes ownership of the group and, through it, of the parameters.
    layout.add (std::move (group));
    return layout;
}
