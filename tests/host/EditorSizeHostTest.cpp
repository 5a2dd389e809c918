#include "host/HostFixture.h"
#include "host/PointerInput.h"

#include "EditorWindow.h"
#include "model/PluginSettingState.h"
#include "support/FileWriteCounter.h"

// The editor's window size on the real screen, through the bundle as a host opens it: the
// fit to the screen at opening, and the settings written when the user has resized it.
namespace
{
    using host_test::haveWindowManager;
    using tamsel_snap::EditorWindow;

    juce::File settingsFile()
    {
        return PluginSettingState::getSettingsOptions().getDefaultFile();
    }

    // The scale the next instance reads at start-up.
    void storeScale (double scale)
    {
        juce::PropertiesFile settings (PluginSettingState::getSettingsOptions());
        settings.setValue ("window_scalefactor", scale);
        ASSERT_TRUE (settings.save());
    }

    double storedScale()
    {
        return juce::PropertiesFile (PluginSettingState::getSettingsOptions()).getDoubleValue ("window_scalefactor");
    }

    juce::Rectangle<int> sizeOf (const EditorWindow& window)
    {
        return window.get() != nullptr ? window.get()->getLocalBounds() : juce::Rectangle<int>();
    }

    void pumpFor (int ms)
    {
        EditorWindow::pumpUntil ([] { return false; }, ms);
    }

    juce::File savePicture (const juce::Image& image, const juce::String& name)
    {
        return host_test::savePicture (image, "host-editor-size-" + name);
    }
}

class EditorSizeOnDesktopInHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! haveWindowManager())
            GTEST_SKIP() << "needs a window manager: run through scripts/test or scripts/with-window-manager";
    }
};

// Closed at 3 times the base size, opened on this screen with the bottom area open: 3615
// x 1239 at opening is wider than any screen of the usual proportions, so the width is
// fitted (to the usable width less 32), the height with it, and the fitted scale stored.
TEST_F (EditorSizeOnDesktopInHost, OpensWithinTheScreenAfterClosingAtALargerScale)
{
    storeScale (3.0);
    host_test::HostedSeq seq;
    ASSERT_HOSTED (seq);
    ASSERT_TRUE (seq.restoreWithModelProperty ("A_z", 0));

    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    const auto usable = display->userArea;
    ASSERT_LT (usable.getWidth() - 32, 3615) << usable.toString();

    EditorWindow window (seq.plugin());
    ASSERT_NE (window.get(), nullptr);

    // The fitted width (the host's confirmation of the size may take a pixel off to keep
    // the ratio), and the open height at the fitted scale.
    const auto fittedWidth = usable.getWidth() - 32;
    const auto fitted = [&]
    {
        const auto size = sizeOf (window);
        const auto openHeight = (int) ((float) size.getWidth() / 1205.0f * 574.0f);
        return std::abs (size.getWidth() - fittedWidth) <= 1 && std::abs (size.getHeight() - openHeight) <= 1;
    };

    EXPECT_TRUE (EditorWindow::pumpUntil (fitted, 5000)) << sizeOf (window).toString() << " on " << usable.toString();
    pumpFor (300);
    EXPECT_TRUE (fitted()) << sizeOf (window).toString();

    EXPECT_LE (sizeOf (window).getWidth() + 32, usable.getWidth());
    EXPECT_LE (sizeOf (window).getHeight() + 32, usable.getHeight());
    savePicture (window.grab(), "fitted");

    const auto width = sizeOf (window).getWidth();
    EXPECT_TRUE (EditorWindow::pumpUntil ([&] { return std::abs (storedScale() - width / 1205.0) < 1.0e-3; }, 5000))
        << storedScale() << " for " << width;
}

// The corner dragged in steps, held still for longer than the pause that ends a host's
// resize, then released: the settings file is written once, after the release.
TEST_F (EditorSizeOnDesktopInHost, ACornerDragWritesTheSettingsOnceWhenItEnds)
{
    storeScale (1.0);
    host_test::HostedSeq seq;
    ASSERT_HOSTED (seq);
    ASSERT_TRUE (seq.restoreWithModelProperty ("A_z", 1));

    host_test::PointerInput pointer;
    ASSERT_TRUE (pointer.isAvailable()) << "no display with the XTest extension";

    EditorWindow window (seq.plugin());
    ASSERT_NE (window.get(), nullptr);
    ASSERT_TRUE (EditorWindow::pumpUntil ([&] { return sizeOf (window) == juce::Rectangle<int> (1205, 413)
                                                       && window.grab().isValid(); }, 5000));
    pumpFor (100);

    FileWriteCounter writes (settingsFile());
    ASSERT_TRUE (writes.isWatching());

    // The corner handle: the last 18 pixels of the window.
    ASSERT_TRUE (pointer.moveTo (window.nativeWindow(), 1200, 408));
    pumpFor (50);
    pointer.press();
    pumpFor (50);

    for (int step = 1; step <= 10; ++step)
    {
        ASSERT_TRUE (pointer.moveTo (window.nativeWindow(), 1200 + 30 * step, 408 + 10 * step));
        pumpFor (30);
    }

    ASSERT_TRUE (EditorWindow::pumpUntil ([&] { return sizeOf (window).getWidth() > 1400; }, 3000))
        << sizeOf (window).toString();

    // Held still: the resize is not over.
    pumpFor (800);
    EXPECT_EQ (writes.count(), 0);

    pointer.release();
    EXPECT_TRUE (EditorWindow::pumpUntil ([&] { return writes.count() > 0; }, 5000));
    pumpFor (800);
    EXPECT_EQ (writes.count(), 1);

    const auto width = sizeOf (window).getWidth();
    EXPECT_NEAR (storedScale(), width / 1205.0, 1.0e-6) << width;
    EXPECT_NEAR ((double) width / sizeOf (window).getHeight(), 1205.0 / 413.0, 0.02);
}
