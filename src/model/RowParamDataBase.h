#pragma once

#include "model/PublishedFlag.h"
#include "model/RelaxedAtomic.h"
#include "model/TextNumber.h"

#include <juce_data_structures/juce_data_structures.h>

#include <type_traits>

// One lane's block of the model: its settings and, for each of the 12 patterns, its
// last step, play direction, 16 step values and 16 step locks, plus the step that the
// live engine plays. Every element is one word read and written whole.
template <typename T>
struct RowParamDataBase
{
    static_assert (std::is_same_v<T, int> || std::is_same_v<T, float>, "int or float lanes only");

    static constexpr int numPatterns = 12;
    static constexpr int numSteps = 16;

    RelaxedAtomic<bool> enabled { false };
    RelaxedAtomic<int> option { 0 };
    RelaxedAtomic<float> minVal { 0.0f };
    RelaxedAtomic<float> maxVal { 1.0f };
    RelaxedAtomic<T> defaultVal { T {} };
    RelaxedAtomic<int> lastStep[numPatterns];
    RelaxedAtomic<int> direction[numPatterns];
    RelaxedAtomic<T> stepVal[numPatterns][numSteps];
    RelaxedAtomic<int> stepLock[numPatterns][numSteps];
    RelaxedAtomic<int> curStep { 0 };
    PublishedFlag stepChanged { true };

    RowParamDataBase() noexcept
    {
        for (int p = 0; p < numPatterns; ++p)
        {
            lastStep[p] = 15;
            direction[p] = 0;
            for (int s = 0; s < numSteps; ++s)
            {
                stepVal[p][s] = T {};
                stepLock[p][s] = 0;
            }
        }
    }

    static int clampPattern (int pattern) noexcept { return juce::jlimit (0, numPatterns - 1, pattern); }

    // A stored step value of this lane's type; NaN and infinities give the lane default.
    T toStepValue (double v) const noexcept
    {
        if constexpr (std::is_same_v<T, int>)
            return std::isfinite (v) ? text_number::truncToInt (v) : defaultVal.get();
        else
            return text_number::finiteOr (v, defaultVal.get());
    }

    void setDefaultVal (T value) noexcept
    {
        defaultVal = value;
        for (int p = 0; p < numPatterns; ++p)
            for (int s = 0; s < numSteps; ++s)
                stepVal[p][s] = value;
    }

    // May run on the audio thread (host-parameter settings): no allocation, no lock.
    void setParamVal (int code, float value, int pattern) noexcept
    {
        pattern = clampPattern (pattern);

        if (code >= 0 && code < 16)
            stepVal[pattern][code] = toStepValue (value);
        else if (code >= 16 && code < 32)
            stepLock[pattern][code - 16] = text_number::truncToInt (value);
        else if (code == 'a')
            lastStep[pattern] = text_number::saturatingTrunc (value, 0, 15, 15);
        else if (code == 'b')
            direction[pattern] = text_number::truncToInt (value);
        else if (code == 'h')
            minVal = text_number::finiteOr (value, 0.0f);
        else if (code == 'i')
            maxVal = text_number::finiteOr (value, 1.0f);
        else if (code == 'y')
            option = text_number::truncToInt (value);
        else if (code == 'z')
            enabled = value > 0.5f;
    }

    void loadPatternDataFromVt (juce::ValueTree snapshot, int pattern, juce::String prefix)
    {
        pattern = clampPattern (pattern);

        lastStep[pattern] = juce::jlimit (0, 15, text_number::leadingInt (read (snapshot, prefix + "_size", 15)));
        direction[pattern] = text_number::leadingInt (read (snapshot, prefix + "_dir", 0));

        T values[numSteps];
        int locks[numSteps];
        for (int s = 0; s < numSteps; ++s)
        {
            const auto k = juce::String (s + 1);
            values[s] = readStep (snapshot, prefix + "_stp" + k);
            locks[s] = text_number::truncToInt (static_cast<float> (text_number::readDouble (read (snapshot, prefix + "_stpl" + k, 0))));
        }

        for (int s = 0; s < numSteps; ++s)
        {
            stepVal[pattern][s] = values[s];
            stepLock[pattern][s] = locks[s];
        }
    }

    void loadPatternStpDataFromVt (juce::ValueTree snapshot, int pattern, juce::String prefix)
    {
        pattern = clampPattern (pattern);
        for (int s = 0; s < numSteps; ++s)
            stepVal[pattern][s] = readStep (snapshot, prefix + "_stp" + juce::String (s + 1));
    }

    void loadPatternStpDataFromVt2 (juce::ValueTree tree, int pattern, juce::String prefix)
    {
        pattern = clampPattern (pattern);
        for (int s = 0; s < numSteps; ++s)
            stepVal[pattern][s] = readStep (tree, prefix + juce::String (s));
    }

    void updatePatternVt (juce::ValueTree snapshot, int pattern, juce::String prefix)
    {
        if (! snapshot.isValid())
            return;

        pattern = clampPattern (pattern);
        snapshot.setProperty (prefix + "_size", lastStep[pattern].get(), nullptr);
        snapshot.setProperty (prefix + "_dir", direction[pattern].get(), nullptr);

        for (int s = 0; s < numSteps; ++s)
        {
            const auto k = juce::String (s + 1);
            if constexpr (std::is_same_v<T, int>)
                snapshot.setProperty (prefix + "_stp" + k, stepVal[pattern][s].get(), nullptr);
            else
                snapshot.setProperty (prefix + "_stp" + k, static_cast<double> (stepVal[pattern][s].get()), nullptr);

            snapshot.setProperty (prefix + "_stpl" + k, stepLock[pattern][s].get(), nullptr);
        }
    }

private:
    static juce::var read (const juce::ValueTree& tree, const juce::String& id, const juce::var& fallback)
    {
        if (! tree.isValid())
            return fallback;
        return tree.getProperty (juce::Identifier (id), fallback);
    }

    T readStep (const juce::ValueTree& tree, const juce::String& id) const
    {
        if (! tree.isValid() || ! tree.hasProperty (juce::Identifier (id)))
            return defaultVal.get();

        // Through single precision first, as every float lane stores its steps.
        const auto asFloat = text_number::finiteOr (text_number::readDouble (tree.getProperty (juce::Identifier (id))),
                                                    static_cast<float> (defaultVal.get()));
        return toStepValue (asFloat);
    }
};
