#include "gui/scale_pattern/ChromaticSwitch.h"

#include "engine/PluginProcessor.h"
#include "model/TextNumber.h"

#include <array>
#include <cmath>
#include <cstring>

namespace
{
    constexpr int numPatterns = 12;
    constexpr int numSteps = 16;

    // The chromatic step unit as the stored presets have it: the float of bit pattern
    // 0x3CAAAAA9, a little below 1/48 (0x3CAAAAAB), so that k units plus one land inside
    // position k's slot.
    float stepUnit() noexcept
    {
        const std::uint32_t bits = 0x3CAAAAA9u;
        float unit = 0.0f;
        std::memcpy (&unit, &bits, sizeof (unit));
        return unit;
    }

    using LaneSteps = std::array<std::array<float, numSteps>, numPatterns>;

    LaneSteps copySteps (const RowParamDataBase<float>& lane)
    {
        LaneSteps steps {};
        for (int p = 0; p < numPatterns; ++p)
            for (int s = 0; s < numSteps; ++s)
                steps[(size_t) p][(size_t) s] = lane.stepVal[p][s].get();
        return steps;
    }
}

namespace ChromaticSwitch
{
    bool convertsFrom (const std::vector<int>& oldScale) noexcept
    {
        return ! oldScale.empty() && oldScale.size() < 12;
    }

    float convertStep (float value, const std::vector<int>& oldScale) noexcept
    {
        if (! convertsFrom (oldScale))
            return value;

        const auto n = (int) oldScale.size();

        // In this order and in double precision, as the engine computes a position.
        auto t = (double) n * 4.0;
        t = t + 0.5;
        t = t + (-1.0);
        t = t * (double) value;
        t = t + 1.0;

        const auto position = text_number::saturatingTrunc (t, 1, 4 * n, 1) - 1;
        const auto octave = position / n;
        const auto pitchClass = juce::jlimit (0, 11, oldScale[(size_t) (position % n)]);

        // The model's pitch-class map is the identity: the class is its own chromatic key.
        const auto k = pitchClass + 12 * octave;
        if (k < 1)
            return 0.0f;

        const auto unit = stepUnit();
        const auto scaled = (float) k * unit;
        return scaled + unit;
    }

    void convertSequence (VeskSeqAudioProcessor& processor, const std::vector<int>& oldScale)
    {
        if (! convertsFrom (oldScale))
            return;

        auto& data = processor.globalData;
        auto* undo = &processor.undoManager;

        // Every value converts from the steps as they were before the first write.
        const auto pitchSteps = copySteps (data.pitchRow);
        const auto pitch2Steps = copySteps (data.pitch2Row);

        const auto snapMain = processor.modelTree.getChildWithName ("snapmain");

        for (int p = 0; p < numPatterns; ++p)
        {
            auto snapshot = snapMain.getChildWithName ("snap" + juce::String (p + 1));
            if (! snapshot.isValid())
                continue;

            for (int s = 0; s < numSteps; ++s)
            {
                const auto number = juce::String (s + 1);
                snapshot.setProperty ("C_stp" + number, (double) convertStep (pitchSteps[(size_t) p][(size_t) s], oldScale), undo);
                snapshot.setProperty ("D_stp" + number, (double) convertStep (pitch2Steps[(size_t) p][(size_t) s], oldScale), undo);
            }
        }

        // A pattern without a snapshot keeps its steps: reading a missing node would
        // reset them to the lane default.
        for (int p = 0; p < numPatterns; ++p)
        {
            const auto snapshot = snapMain.getChildWithName ("snap" + juce::String (p + 1));
            if (snapshot.isValid())
            {
                data.pitchRow.loadPatternStpDataFromVt (snapshot, p, "C");
                data.pitch2Row.loadPatternStpDataFromVt (snapshot, p, "D");
            }
        }

        // The live steps belong to the pattern on screen, which the model's current
        // pattern passes ahead of for a moment while a pattern switch is pending.
        const auto current = juce::jlimit (0, numPatterns - 1, processor.shownPattern);
        for (int s = 0; s < numSteps; ++s)
        {
            const auto index = juce::String (s);
            processor.modelTree.setProperty ("C_c" + index, (double) convertStep (pitchSteps[(size_t) current][(size_t) s], oldScale), undo);
            processor.modelTree.setProperty ("D_c" + index, (double) convertStep (pitch2Steps[(size_t) current][(size_t) s], oldScale), undo);
        }

        processor.startTimer (12, 10);
    }
}
