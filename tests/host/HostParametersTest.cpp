/*
 * Compares the parameter list that the loaded bundle shows a host with a table of expected ids,
 * names, defaults, step counts and texts. An entry's index in parameterCases is also its index in
 * the host's list, so the tests walk both side by side. Each test loads an instance of its own and
 * therefore starts from fresh values. The size of the list is asserted before it is indexed, so a
 * short list ends the test there.
 */
#include "host/HostFixture.h"

#include <limits>

// The parameters as a host sees them through the VST3 edit controller.

namespace
{
    // JUCE's VST3 wrapper turns each parameter id into a 31-bit VST3 id by hashing the
    // text; the host sees only that number.
    juce::String vst3IdFor (const char* parameterId)
    {
        // The mask clears the sign bit, so a negative hash still gives a positive id. "A_a" hashes
        // to 65 x 961 + 95 x 31 + 97 = 65507, and the host sees the text "65507".
        return juce::String (juce::String (parameterId).hashCode() & 0x7fffffff);
    }

    // JUCE gives this largest int as the step count of a parameter without steps.
    constexpr int continuous = std::numeric_limits<int>::max();

    struct ParameterCase
    {
        const char* id;
        const char* name;
        // For example, A_f has its default 0 in -1..1, which gives (0 + 1) / 2 = 0.5.
        float defaultNormalised;    // the default in its range, mapped to 0..1 by hand
        const char* defaultText;
        // Counts values, not the intervals between them: 0..13 in steps of 1 has 14.
        int numSteps;
    };

    // Ranges: A_a 0..1, A_b 0..13, A_d 0..1, A_f -1..1, A_h 0..4, A_i 0..24, A_g 0..2,
    // F_h F_i 0..1, K_y 0..128, K_h K_i 0..1; discrete ones step by 1.
    const ParameterCase parameterCases[] =
    {
        { "A_a", "Device Power",   1.0f,          "ON",    2 },
        { "A_b", "Master Clock",   7.0f / 13.0f,  "1/16",  14 },
        { "A_d", "Master Length",  0.5f,          "50",    continuous },
        { "A_f", "Swing",          0.5f,          "0%",    continuous },
        { "A_h", "Global Octave",  0.5f,          "0 oct", 5 },
        { "A_i", "Global TP",      0.5f,          "0",     25 },
        { "A_g", "Advance Mode",   0.0f,          "Clock", 3 },
        { "F_h", "Velo Row Min",   0.0f,          "0",     continuous },
        { "F_i", "Velo Row Max",   1.0f,          "127",   continuous },
        { "K_y", "CC Row CC Numb", 0.0f,          "CC --", 129 },
        { "K_h", "CC Row Min",     0.0f,          "0",     continuous },
        { "K_i", "CC Row Max",     1.0f,          "127",   continuous },
    };

    // A parameter that is not a hosted one gives an empty text, which cannot equal the digits from
    // vst3IdFor(), so the comparison fails instead of crashing.
    juce::String idOf (juce::AudioProcessorParameter* p)
    {
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p);
        return hosted != nullptr ? hosted->getParameterID() : juce::String();
    }
}

// The order is checked as well as the content, because the other tests here and
// HostedSeq::setParameter() reach parameters by index.
TEST (HostParameters, TwelveParametersInProfileOrderThenTheBypass)
{
    host_test::HostedSeq seq;
    ASSERT_HOSTED (seq);

    const auto& params = seq.plugin().getParameters();
    ASSERT_EQ (params.size(), 13);

    for (int i = 0; i < 12; ++i)
    {
        SCOPED_TRACE (parameterCases[i].id);
        EXPECT_EQ (idOf (params[i]), vst3IdFor (parameterCases[i].id));
        EXPECT_EQ (params[i]->getName (1024), parameterCases[i].name);
    }

    // Compares pointers: the bypass must be the very object at index 12, after the twelve of the
    // table.
    EXPECT_EQ (seq.plugin().getBypassParameter(), params[12]);
}

TEST (HostParameters, DefaultsShowTheirTexts)
{
    host_test::HostedSeq seq;
    ASSERT_HOSTED (seq);

    const auto& params = seq.plugin().getParameters();
    ASSERT_GE (params.size(), 12);

    for (int i = 0; i < 12; ++i)
    {
        const auto& c = parameterCases[i];
        SCOPED_TRACE (c.id);
        auto* p = params[i];

        // The tolerance is there because values such as 7/13 have no exact float form.
        EXPECT_NEAR (p->getDefaultValue(), c.defaultNormalised, 1.0e-6f);
        EXPECT_EQ (p->getText (p->getDefaultValue(), 1024), c.defaultText);
        // The line above formats the default value; this one formats the value the parameter holds
        // now, so it also fails when a new instance starts elsewhere.
        EXPECT_EQ (p->getCurrentValueAsText(), c.defaultText) << "a new instance starts at its defaults";
    }
}

TEST (HostParameters, DiscreteParametersHaveOneStepPerValueAndAllAreAutomatable)
{
    host_test::HostedSeq seq;
    ASSERT_HOSTED (seq);

    const auto& params = seq.plugin().getParameters();
    ASSERT_GE (params.size(), 12);

    for (int i = 0; i < 12; ++i)
    {
        const auto& c = parameterCases[i];
        SCOPED_TRACE (c.id);
        EXPECT_EQ (params[i]->getNumSteps(), c.numSteps);
        EXPECT_EQ (params[i]->isDiscrete(), c.numSteps != continuous);
        EXPECT_TRUE (params[i]->isAutomatable());
    }
}

TEST (HostParameters, ValueTextsAcrossEachRange)
{
    // start and end repeat the range of the parameter at index, so plain can be written in the
    // parameter's own units.
    struct Case { int index; float start, end, plain; const char* text; };

    const Case cases[] =
    {
        { 0,  0.0f,  1.0f,  0.0f,    "OFF" },
        { 0,  0.0f,  1.0f,  1.0f,    "ON" },
        { 1,  0.0f, 13.0f,  0.0f,    "1/1" },
        { 1,  0.0f, 13.0f,  2.0f,    "1/3" },
        { 1,  0.0f, 13.0f,  12.0f,   "1/96" },
        { 1,  0.0f, 13.0f,  13.0f,   "1/128" },
        { 2,  0.0f,  1.0f,  0.0f,    "0" },
        { 2,  0.0f,  1.0f,  1.0f,    "100" },
        { 3, -1.0f,  1.0f, -1.0f,    "-100%" },
        { 3, -1.0f,  1.0f,  1.0f,    "100%" },
        { 4,  0.0f,  4.0f,  0.0f,    "-2 oct" },
        { 4,  0.0f,  4.0f,  4.0f,    "2 oct" },
        { 5,  0.0f, 24.0f,  0.0f,    "-12" },
        { 5,  0.0f, 24.0f,  11.0f,   "-1" },
        { 5,  0.0f, 24.0f,  24.0f,   "12" },
        { 6,  0.0f,  2.0f,  1.0f,    "Gate" },
        { 6,  0.0f,  2.0f,  2.0f,    "Midi Trig" },
        { 7,  0.0f,  1.0f,  0.5f,    "64" },    // 63.5 plays as the even 64
        { 8,  0.0f,  1.0f,  1.0f,    "127" },
        { 9,  0.0f, 128.0f, 1.0f,    "CC 0" },
        { 9,  0.0f, 128.0f, 128.0f,  "CC 127" },
        { 10, 0.0f,  1.0f,  0.5f,    "63" },    // trunc (0.5 x 127.5)
        { 11, 0.0f,  1.0f,  0.0f,    "0" },
    };

    host_test::HostedSeq seq;
    ASSERT_HOSTED (seq);

    const auto& params = seq.plugin().getParameters();
    ASSERT_GE (params.size(), 12);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (parameterCases[c.index].id) + " at " + juce::String (c.plain));
        // Maps the plain value to 0..1 as the host passes it: index 1 at 2 gives 2 / 13, about
        // 0.154, and index 3 at -1 gives (-1 + 1) / 2 = 0.
        const auto normalised = (c.plain - c.start) / (c.end - c.start);
        // getText() only formats the value it is given, so the cases leave the instance unchanged
        // and their order does not matter.
        EXPECT_EQ (params[c.index]->getText (normalised, 1024), c.text);
    }
}
