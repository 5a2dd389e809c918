#include "gui/editor/EditorTestSupport.h"

#include "model/TextNumber.h"
#include "support/FileWriteCounter.h"

using namespace editor_test;

namespace
{
    // Minimum and maximum sizes of the corner and the host, as one rectangle
    // (min width, min height, max width, max height).
    juce::Rectangle<int> limitsOf (juce::AudioProcessorEditor& editor)
    {
        auto* c = editor.getConstrainer();
        return { c->getMinimumWidth(), c->getMinimumHeight(), c->getMaximumWidth(), c->getMaximumHeight() };
    }

    std::unique_ptr<juce::PropertiesFile> readSettingsFile()
    {
        return std::make_unique<juce::PropertiesFile> (PluginSettingState::getSettingsOptions());
    }
}

class EditorWindow : public EditorTest {};

TEST_F (EditorWindow, CreateEditorReturnsThePluginEditorUnderTheBaseLookAndFeel)
{
    open();

    ASSERT_NE (editor, nullptr);
    EXPECT_NE (dynamic_cast<ZyCLAF_Base*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    EXPECT_EQ (processor->getActiveEditor(), editor.get());
}

TEST_F (EditorWindow, OpensAtTheStoredScaleOfTheFoldedBaseSize)
{
    // (int) (1205 s) x (int) (413 s), with s at least 0.4.
    struct Case { float scale; int width, height; };
    const Case cases[] = { { 1.0f, 1205, 413 }, { 2.0f, 2410, 826 }, { 0.5f, 602, 206 }, { 0.25f, 482, 165 } };

    for (const auto& c : cases)
    {
        processor->scaleFactor = c.scale;
        setFolded (false);
        open();

        EXPECT_EQ (editor->getWidth(), c.width) << c.scale;
        EXPECT_EQ (editor->getHeight(), c.height) << c.scale;
        EXPECT_FALSE (hasBottomArea());
        editor.reset();
    }
}

TEST_F (EditorWindow, GrowsToTheOpenHeightWhenTheSavedStateHasTheBottomAreaOpen)
{
    setFolded (false);
    open();

    ASSERT_TRUE (pumpUntil ([&] { return hasBottomArea(); }));
    EXPECT_EQ (editor->getBounds().withZeroOrigin(), juce::Rectangle<int> (0, 0, 1205, 574));
    EXPECT_EQ (main().getBounds(), juce::Rectangle<int> (0, 0, 1205, 574));

    EXPECT_EQ (limitsOf (*editor), juce::Rectangle<int> (662, 315, 4820, 2296));
    EXPECT_DOUBLE_EQ (ratio(), (double) (1205.0f / 574.0f));
    EXPECT_TRUE (editor->isResizable());
}

TEST_F (EditorWindow, StaysAtTheFoldedHeightWithTheFoldedLimits)
{
    setFolded (true);
    openSettled();

    EXPECT_EQ (editor->getBounds().withZeroOrigin(), juce::Rectangle<int> (0, 0, 1205, 413));
    EXPECT_EQ (main().getBounds(), juce::Rectangle<int> (0, 0, 1205, 413));

    EXPECT_EQ (limitsOf (*editor), juce::Rectangle<int> (662, 227, 4820, 1652));
    EXPECT_DOUBLE_EQ (ratio(), (double) (1205.0f / 413.0f));
}

TEST_F (EditorWindow, OpeningAtHalfScaleGivesTheOpenHeightAtThatScale)
{
    processor->scaleFactor = 0.5f;
    setFolded (false);
    open();

    // The window is 602 wide; its own layout stored 602 / 1205. With the scale 0.5 stored
    // again: (int) (0.5 x 574) = 287 high, 602 wide, the view at base size.
    processor->scaleFactor = 0.5f;
    main().bottomFoldBtnClicked();

    EXPECT_EQ (editor->getWidth(), 602);
    EXPECT_EQ (editor->getHeight(), 287);
    EXPECT_DOUBLE_EQ (ratio(), (double) (602.0f / 287.0f));
    EXPECT_EQ (main().getBounds(), juce::Rectangle<int> (0, 0, 1205, 574));
    EXPECT_NEAR (main().getTransform().mat00, 602.0f / 1205.0f, 1.0e-6f);
}

TEST_F (EditorWindow, ShrinksToAMonitorOf400AndStoresTheNewScale)
{
    desktop.monitor = { 0, 0, 1920, 400 };
    setFolded (true);
    open();

    // 1205 x 413 scaled by 368 / 413.
    EXPECT_EQ (editor->getWidth(), 1074);
    EXPECT_EQ (editor->getHeight(), 368);
    EXPECT_NEAR (processor->scaleFactor, 1205.0f * 368.0f / 413.0f / 1205.0f, 1.0e-4f);

    // Written once the resize is over.
    EXPECT_TRUE (pumpUntil ([] { return std::abs (readSettingsFile()->getDoubleValue ("window_scalefactor") - 0.891) < 0.001; }))
        << readSettingsFile()->getDoubleValue ("window_scalefactor");
}

// Closed at a large scale and opened on a smaller monitor: width and height both fit, the
// proportions stay, the scale is that of the fitted width, and the smallest size of the
// limits (662 wide) is kept.
TEST_F (EditorWindow, FitsWidthAndHeightToTheMonitorAtItsProportions)
{
    struct Case
    {
        float storedScale;
        bool folded;
        juce::Rectangle<int> monitor;
        int width, height;
    };

    const Case cases[] = {
        // 2410 x 826 opens 1568 (1600 - 32) wide, 826 x 1568 / 2410 = 537 high; unfolded at
        // scale 1568 / 1205: (int) (574 x 1568 / 1205) = 746.
        { 2.0f, false, { 0, 0, 1600, 1000 }, 1568, 746 },
        { 2.0f, true, { 0, 0, 1600, 1000 }, 1568, 537 },
        // Height the tighter side: 568 / 826 of 2410 x 826.
        { 2.0f, true, { 0, 0, 2000, 600 }, 1657, 568 },
        // Only the height: 1205 x 413 by 368 / 413.
        { 1.0f, true, { 0, 0, 1920, 400 }, 1074, 368 },
        // A monitor below the smallest size: 662 x 413 x 662 / 1205 = 227.
        { 1.0f, true, { 0, 0, 600, 400 }, 662, 227 },
        // A monitor that fits leaves the window as it is.
        { 2.0f, true, { 0, 0, 2442, 858 }, 2410, 826 },
    };

    for (const auto& c : cases)
    {
        const auto label = juce::String (c.storedScale) + (c.folded ? " folded on " : " open on ") + c.monitor.toString();
        desktop.monitor = c.monitor;
        processor->scaleFactor = c.storedScale;
        setFolded (c.folded);
        openSettled();

        EXPECT_EQ (editor->getWidth(), c.width) << label;
        // The fit rounds the height and the lane-size pass truncates it (662 wide is 226.9
        // high): which of the two runs last depends on the order of the start-up timers,
        // which a busy machine can change.
        EXPECT_NEAR (editor->getHeight(), c.height, 1) << label;
        EXPECT_NEAR (processor->scaleFactor, (float) c.width / 1205.0f, 1.0e-3f) << label;
        EXPECT_NEAR (main().getTransform().mat00, (float) c.width / 1205.0f, 1.0e-3f) << label;
        editor.reset();

        EXPECT_NEAR (readSettingsFile()->getDoubleValue ("window_scalefactor"), c.width / 1205.0, 1.0e-3) << label;
    }
}

TEST_F (EditorWindow, TheCornerKeepsTheRatioWithinTheLimits)
{
    setFolded (true);
    openSettled();

    editor->setBoundsConstrained ({ 0, 0, 9000, 9000 });
    EXPECT_LE (editor->getWidth(), 4820);
    EXPECT_LE (editor->getHeight(), 1652);
    EXPECT_NEAR ((double) editor->getWidth() / editor->getHeight(), 1205.0 / 413.0, 0.01);

    editor->setBoundsConstrained ({ 0, 0, 100, 100 });
    EXPECT_GE (editor->getWidth(), 662);
    EXPECT_GE (editor->getHeight(), 226);
    EXPECT_NEAR ((double) editor->getWidth() / editor->getHeight(), 1205.0 / 413.0, 0.01);

    // The main view keeps its base size and only its scale follows.
    EXPECT_EQ (main().getWidth(), 1205);
    EXPECT_NEAR (main().getTransform().mat00, editor->getWidth() / 1205.0f, 1.0e-6f);
}

TEST_F (EditorWindow, InFruityLoopsOnlyTheCornerResizes)
{
    desktop.hostType = juce::PluginHostType::FruityLoops;
    setFolded (false);
    openSettled();

    EXPECT_FALSE (editor->isResizable());

    const auto children = editor->getChildren();
    EXPECT_TRUE (std::any_of (children.begin(), children.end(), [] (auto* c)
                              { return dynamic_cast<juce::ResizableCornerComponent*> (c) != nullptr; }));
}

TEST_F (EditorWindow, ClosingWritesTheWindowSettings)
{
    const auto file = PluginSettingState::getSettingsOptions().getDefaultFile();
    ASSERT_TRUE (file.getFullPathName().startsWith (juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                                                        .getFullPathName()));
    file.deleteFile();

    setFolded (true);
    openSettled();
    editor->setSize (1446, 496);  // scale 1.2
    editor.reset();

    ASSERT_TRUE (file.existsAsFile());
    const auto settings = readSettingsFile();
    EXPECT_EQ (settings->getIntValue ("window_width"), 1446);
    EXPECT_EQ (settings->getIntValue ("window_height"), 496);
    EXPECT_NEAR (settings->getDoubleValue ("window_scalefactor"), 1.2, 1.0e-6);

    // The next window of the same processor opens at that scale.
    open();
    EXPECT_EQ (editor->getWidth(), 1446);
}

// A host resizing the window step by step: nothing is written during the steps, once
// after them.
TEST_F (EditorWindow, ResizingWritesTheSettingsOnceWhenItEnds)
{
    setFolded (true);
    openSettled();

    FileWriteCounter writes (PluginSettingState::getSettingsOptions().getDefaultFile());
    ASSERT_TRUE (writes.isWatching());

    for (int step = 1; step <= 12; ++step)
        editor->setSize (1205 + 20 * step, 413 + 7 * step);

    EXPECT_EQ (writes.count(), 0);
    ASSERT_TRUE (pumpUntil ([&] { return writes.count() > 0; }));

    // Longer than the pause that ends a resize: no second write follows.
    pump (VeskSeqAudioProcessorEditor::settingsWriteDelayMs + 200);
    EXPECT_EQ (writes.count(), 1);
    EXPECT_NEAR (readSettingsFile()->getDoubleValue ("window_scalefactor"), editor->getWidth() / 1205.0, 1.0e-6);

    // Closing without a further change writes no second copy of the same settings.
    editor.reset();
    EXPECT_EQ (writes.count(), 1);
}

TEST_F (EditorWindow, ClosingRightAfterAResizeWritesTheSettingsOnce)
{
    setFolded (true);
    openSettled();

    FileWriteCounter writes (PluginSettingState::getSettingsOptions().getDefaultFile());
    ASSERT_TRUE (writes.isWatching());

    editor->setSize (1446, 496);  // scale 1.2
    editor.reset();

    EXPECT_EQ (writes.count(), 1);
    const auto settings = readSettingsFile();
    EXPECT_EQ (settings->getIntValue ("window_width"), 1446);
    EXPECT_NEAR (settings->getDoubleValue ("window_scalefactor"), 1.2, 1.0e-6);
}

TEST_F (EditorWindow, ClosingAfterAHeightOnlyChangeKeepsTheStoredHeight)
{
    processor->windowSize = { 1205, 413 };
    setFolded (false);
    openSettled();
    editor.reset();

    EXPECT_EQ (processor->windowSize.width, 1205);
    EXPECT_EQ (processor->windowSize.height, 413);
    EXPECT_EQ (readSettingsFile()->getIntValue ("window_height"), 413);
}

TEST_F (EditorWindow, FilesDraggedOntoTheWindowAreRefused)
{
    open();
    EXPECT_FALSE (editor->isInterestedInFileDrag ({ "/tmp/a.tamselvo" }));
}
