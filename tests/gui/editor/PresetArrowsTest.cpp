/*
 * Checks how the editor's previous and next arrows walk the preset files below the preset folder
 * and which preset ends up loaded. Each test writes small preset files, moves with presetArrow or
 * with a click on the bar's buttons, then reads the processor's current path. Where presets have
 * different clock values, the clock also shows that the content was loaded and not just the path
 * changed. The later tests cover folders with nothing to load and files that fail to load.
 */
#include "gui/editor/PresetTestSupport.h"

using namespace preset_test;

namespace
{
    class PresetArrowsTest : public PresetTest
    {
    protected:
        // The arrow, then the name of the preset it made current ("" for none).
        juce::String step (int direction)
        {
            // The path is read right after this call, so the load must finish before presetArrow
            // returns. A step that changes nothing yields the name that was already current, and
            // "" only if there was none.
            editor->presetArrow (direction);
            return processor->curPresetPath.isEmpty() ? juce::String()
                                                      : juce::File (processor->curPresetPath).getFileNameWithoutExtension();
        }
    };

    // Both values go to presetArrow unchanged, so they must stay in line with the directions it
    // expects.
    constexpr int previous = 0;
    constexpr int next = 1;
}

TEST_F (PresetArrowsTest, StepThroughTheListAndWrapAtBothEnds)
{
    // The clock tells the three states apart.
    writePreset ("Leads/Alpha.tamselvo", 1.0f);
    writePreset ("Leads/Beta.tamselvo", 2.0f);
    const auto gamma = writePreset ("Leads/Gamma.tamselvo", 3.0f);

    editor->loadPresetWithFile (gamma);
    EXPECT_EQ (step (next), "Alpha");
    EXPECT_FLOAT_EQ (clock(), 1.0f);
    EXPECT_EQ (step (previous), "Gamma");
    EXPECT_EQ (step (previous), "Beta");
    EXPECT_FLOAT_EQ (clock(), 2.0f);

    struct Case
    {
        const char* shownName;  // the name of a state whose file is not current
        int direction;
        const char* loaded;
    };

    // Without a current file the shown name gives the position: "Beta" leads on to Gamma or back
    // to Alpha. An unknown name starts at the first or last file. The match respects letter case,
    // so "beta" followed by next gives Alpha, not Gamma.
    const Case withoutPath[] = {
        { "", next, "Alpha" },
        { "", previous, "Gamma" },
        { "Nothing like it", next, "Alpha" },
        { "Nothing like it", previous, "Gamma" },
        { "Beta", next, "Gamma" },
        { "Beta", previous, "Alpha" },
        { "beta", next, "Alpha" },
    };

    for (const auto& c : withoutPath)
    {
        // The step of the previous round made a file current, and that path has to go before the
        // name can decide.
        processor->setCurPresetPath ({});
        processor->setPresetName (c.shownName);
        EXPECT_EQ (step (c.direction), c.loaded) << c.shownName << " " << c.direction;
    }
}

TEST_F (PresetArrowsTest, ThePresetFolderOwnPresetsAreInTheStepsToo)
{
    // After the sub-folders, as in the preset-list menu.
    const auto top = writePreset ("Top.tamselvo", 5.0f);
    writePreset ("Bass/Sub.tamselvo", 6.0f);

    editor->loadPresetWithFile (top);
    EXPECT_EQ (step (next), "Sub");
    EXPECT_EQ (step (next), "Top");
    EXPECT_EQ (step (previous), "Sub");

    // Without sub-folders the arrows still step and wrap.
    presets.getChildFile ("Bass").deleteRecursively();
    const auto other = writePreset ("Other.tamselvo", 7.0f);
    // The current file, Bass/Sub, was just deleted, so the step starts at the top of the list,
    // where Other sorts before Top.
    EXPECT_EQ (step (next), "Other");
    EXPECT_EQ (step (next), "Top");
    EXPECT_EQ (step (previous), "Other");
    EXPECT_FLOAT_EQ (clock(), 7.0f);
    EXPECT_EQ (processor->curPresetPath, other.getFullPathName());
}

TEST_F (PresetArrowsTest, AnEmptyOrMissingFolderDoesNothing)
{
    for (auto direction : { previous, next })
        EXPECT_EQ (step (direction), "");

    processor->presetFolder = presets.getChildFile ("missing").getFullPathName();
    EXPECT_EQ (step (next), "");
    EXPECT_TRUE (editor->presetPathList.empty());
}

TEST_F (PresetArrowsTest, ThePresetBarArrowsStep)
{
    writePreset ("Leads/Alpha.tamselvo", 1.0f);
    writePreset ("Leads/Beta.tamselvo", 2.0f);

    click (main().menuPanel.nextButton);
    EXPECT_EQ (juce::File (processor->curPresetPath).getFileName(), "Alpha.tamselvo");
    click (main().menuPanel.prevButton);
    EXPECT_EQ (juce::File (processor->curPresetPath).getFileName(), "Beta.tamselvo");
}

// Files with the preset extension that hold no preset: text, a preset cut off half-way,
// and a well-formed file of another kind.
TEST_F (PresetArrowsTest, TheArrowsPassOverFilesThatDoNotLoad)
{
    const auto eMinor = writePreset ("Scales/EMinor.tamselvo", 1.0f);
    const auto bassLine = writePreset ("BassLine.tamselvo", 2.0f);
    writeText ("Broken.tamselvo", "this is no preset");
    const auto text = bassLine.loadFileAsString();
    writeText ("Half.tamselvo", text.substring (0, text.length() / 2));
    writeText ("Other.tamselvo", "<?xml version=\"1.0\"?>\r\n<Preset Z_e1=\"1\"/>\r\n");

    editor->loadPresetWithFile (eMinor);
    // The list runs EMinor, BassLine, Broken, Half, Other. From BassLine, next passes over the
    // last three and wraps to EMinor.
    const char* const nexts[] = { "BassLine", "EMinor", "BassLine", "EMinor" };
    for (const auto* expected : nexts)
    {
        EXPECT_EQ (step (next), juce::String (expected));
        EXPECT_FLOAT_EQ (clock(), juce::String (expected) == "EMinor" ? 1.0f : 2.0f);
    }

    // The loop above ended on EMinor, so the first step back wraps and passes Other, Half and
    // Broken before it reaches BassLine.
    const char* const previouses[] = { "BassLine", "EMinor", "BassLine" };
    for (const auto* expected : previouses)
        EXPECT_EQ (step (previous), juce::String (expected));
}

TEST_F (PresetArrowsTest, WithoutAValidPresetTheArrowsDoNothing)
{
    writeText ("Broken.tamselvo", "this is no preset");
    writeText ("Sub/Empty.tamselvo", "");
    // Marks the unsaved state: failed load attempts must leave both clock and name untouched, and
    // the search must end although no file loads.
    setClock (4.0f);
    processor->setPresetName ("Mine");

    for (auto direction : { next, previous })
    {
        EXPECT_EQ (step (direction), "") << direction;
        EXPECT_FLOAT_EQ (clock(), 4.0f);
        EXPECT_EQ (processor->getPresetName(), "Mine");
    }
}
