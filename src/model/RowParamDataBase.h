/*
 * Holds one lane's values as separate atomics, so one thread can change a value while another
 * reads it, but a group of values is not updated as a unit. Single changes come in through
 * setParamVal and whole patterns through the load methods, while updatePatternVt copies a pattern
 * back into a tree. The methods that take a pattern number clamp it before it indexes an array.
 * setDefaultVal overwrites every step, so it has to run before stored patterns are loaded, not
 * after.
 */
#pragma once

#include "model/LaneIds.h"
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
    // The if constexpr branches below treat whatever is not int as float, so another type must not
    // get this far.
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
    // Starts raised, so the first take() reports a change even if no step has been written yet.
    PublishedFlag stepChanged { true };

    RowParamDataBase() noexcept
    {
        for (int p = 0; p < numPatterns; ++p)
        {
            // Step indices run from 0 to 15, so 15 covers the whole pattern; the atomic's own
            // default of 0 would leave one step.
            lastStep[p] = 15;
            direction[p] = 0;
            for (int s = 0; s < numSteps; ++s)
            {
                stepVal[p][s] = T {};
                stepLock[p][s] = 0;
            }
        }
    }

    // Keeps array indices in range: 12 becomes 11 and -1 becomes 0.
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
        // The default goes first, then all 12 x 16 steps take it; locks, last steps and directions
        // stay. A reader on another thread can meet a half-filled pattern.
        defaultVal = value;
        for (int p = 0; p < numPatterns; ++p)
            for (int s = 0; s < numSteps; ++s)
                stepVal[p][s] = value;
    }

    // May run on the audio thread (host-parameter settings): no allocation, no lock.
    void setParamVal (int code, float value, int pattern) noexcept
    {
        pattern = clampPattern (pattern);

        // Codes 0 to 31 are positions: 5 is step 5, and 20 is the lock of step 20 - 16 = 4. The
        // letters start at 97 ('a'), so the two ranges cannot collide. 'h', 'i', 'y' and 'z' set
        // values of the whole lane and ignore the pattern; a code outside these is dropped.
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
        withIds (prefix, [&] (const LaneIds& ids) { loadPatternDataFromVt (snapshot, pattern, ids); });
    }

    void loadPatternDataFromVt (const juce::ValueTree& snapshot, int pattern, const LaneIds& ids)
    {
        pattern = clampPattern (pattern);

        // Used as a step index, so a stored 20 is cut to 15; an absent property also gives 15.
        lastStep[pattern] = juce::jlimit (0, 15, text_number::leadingInt (read (snapshot, ids.storedLastStep, 15)));
        direction[pattern] = text_number::leadingInt (read (snapshot, ids.storedDirection, 0));

        // All tree lookups and number parsing finish before the first step is stored, which keeps
        // short the time in which another thread can see old and new steps mixed.
        T values[numSteps];
        int locks[numSteps];
        for (int s = 0; s < numSteps; ++s)
        {
            values[s] = readStep (snapshot, ids.storedSteps[s]);
            locks[s] = text_number::truncToInt (static_cast<float> (text_number::readDouble (read (snapshot, ids.storedLocks[s], 0))));
        }

        for (int s = 0; s < numSteps; ++s)
        {
            stepVal[pattern][s] = values[s];
            stepLock[pattern][s] = locks[s];
        }
    }

    void loadPatternStpDataFromVt (juce::ValueTree snapshot, int pattern, juce::String prefix)
    {
        withIds (prefix, [&] (const LaneIds& ids)
        {
            // Only the steps are replaced; the pattern's last step, direction and locks keep their
            // values.
            const auto p = clampPattern (pattern);
            for (int s = 0; s < numSteps; ++s)
                stepVal[p][s] = readStep (snapshot, ids.storedSteps[s]);
        });
    }

    // Reads the ids prefix followed by the step index 0 to 15 ("C_c" reads the live steps).
    void loadPatternStpDataFromVt2 (juce::ValueTree tree, int pattern, juce::String prefix)
    {
        pattern = clampPattern (pattern);
        // Each round builds a string and an Identifier, which can allocate and lock, so this does
        // not belong on the audio thread.
        for (int s = 0; s < numSteps; ++s)
            stepVal[pattern][s] = readStep (tree, juce::Identifier (prefix + juce::String (s)));
    }

    // A ValueTree is a handle to shared data, so writing through this copy changes the caller's
    // tree.
    void updatePatternVt (juce::ValueTree snapshot, int pattern, juce::String prefix)
    {
        withIds (prefix, [&] (const LaneIds& ids) { updatePatternVt (snapshot, pattern, ids); });
    }

    void updatePatternVt (juce::ValueTree& snapshot, int pattern, const LaneIds& ids)
    {
        // Setting a property on an invalid tree trips a JUCE assertion.
        if (! snapshot.isValid())
            return;

        pattern = clampPattern (pattern);
        snapshot.setProperty (ids.storedLastStep, lastStep[pattern].get(), nullptr);
        snapshot.setProperty (ids.storedDirection, direction[pattern].get(), nullptr);

        for (int s = 0; s < numSteps; ++s)
        {
            // Widening a float to double is exact, so no precision is lost in the tree.
            if constexpr (std::is_same_v<T, int>)
                snapshot.setProperty (ids.storedSteps[s], stepVal[pattern][s].get(), nullptr);
            else
                snapshot.setProperty (ids.storedSteps[s], static_cast<double> (stepVal[pattern][s].get()), nullptr);

            snapshot.setProperty (ids.storedLocks[s], stepLock[pattern][s].get(), nullptr);
        }
    }

private:
    template <typename Fn>
    static void withIds (const juce::String& prefix, Fn&& fn)
    {
        // Without a ready table for the prefix, one is built that lives only during this call, so
        // fn must not keep the reference.
        if (const auto* ids = LaneIds::forPrefix (prefix))
            fn (*ids);
        else
            fn (LaneIds (prefix));
    }

    static juce::var read (const juce::ValueTree& tree, const juce::Identifier& id, const juce::var& fallback)
    {
        // An invalid tree also gives a null pointer here, so loading from one resets the pattern
        // to its fallbacks.
        if (const auto* value = tree.getPropertyPointer (id))
            return *value;
        return fallback;
    }

    T readStep (const juce::ValueTree& tree, const juce::Identifier& id) const
    {
        const auto* value = tree.getPropertyPointer (id);
        if (value == nullptr)
            return defaultVal.get();

        // Through single precision first, as every float lane stores its steps.
        const auto asFloat = text_number::finiteOr (text_number::readDouble (*value), static_cast<float> (defaultVal.get()));
        // For int lanes the detour through float keeps whole numbers exact only up to 16777216 in
        // magnitude.
        return toStepValue (asFloat);
    }
};
