#include "host/HostFixture.h"

#include "EditorWindow.h"

// The editor as a host shows it: created through the bundle's VST3 view in a window of
// its own on the Xvfb desktop, sized by the plug-in, resized by the host, and pictured
// from the screen.
namespace
{
    using host_test::haveWindowManager;
    using tamsel_snap::EditorWindow;

    juce::File savePicture (const juce::Image& image, const juce::String& name)
    {
        return host_test::savePicture (image, "host-editor-" + name);
    }

    bool near (juce::Colour a, juce::Colour b, int tolerance)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
    }

    juce::Rectangle<int> sizeOf (const EditorWindow& window)
    {
        return window.get()->getLocalBounds();
    }

    // What the window shows once the picture passes the test (the plug-in paints on its
    // own message thread, later on a busy machine); the last picture if it never does.
    juce::Image grabWhen (const EditorWindow& window, const std::function<bool (const juce::Image&)>& shows)
    {
        juce::Image picture;
        EditorWindow::pumpUntil ([&] { picture = window.grab(); return picture.isValid() && shows (picture); });
        return picture;
    }

    bool ratioNear (const juce::Component& c, double ratio)
    {
        return c.getHeight() > 0 && std::abs ((double) c.getWidth() / c.getHeight() - ratio) <= 0.02;
    }
}

class EditorOnDesktopInHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! haveWindowManager())
            GTEST_SKIP() << "needs a window manager: run through scripts/test or scripts/with-window-manager";

        ASSERT_HOSTED (seq);
    }

    // The state's fold state restored, the editor opened, and waited for at its size.
    std::unique_ptr<EditorWindow> openAt (bool folded, juce::Rectangle<int> size)
    {
        EXPECT_TRUE (seq.restoreWithModelProperty ("A_z", folded ? 1 : 0));
        auto window = std::make_unique<EditorWindow> (seq.plugin());
        EXPECT_NE (window->get(), nullptr);

        if (window->get() != nullptr)
        {
            EXPECT_TRUE (EditorWindow::pumpUntil ([&] { return sizeOf (*window) == size; }))
                << sizeOf (*window).toString();
        }

        return window;
    }

    host_test::HostedSeq seq;
};

TEST_F (EditorOnDesktopInHost, OpensFoldedAtTheBaseSizeAndShowsTheLanes)
{
    const auto window = openAt (true, { 1205, 413 });
    ASSERT_FALSE (HasFailure());

    // Past the start-up sync of the bottom area: the height stays.
    EditorWindow::pumpUntil ([] { return false; }, 600);
    EXPECT_EQ (sizeOf (*window), juce::Rectangle<int> (1205, 413));

    // The gate lane's left strip and the empty middle of the header, once painted.
    const auto picture = grabWhen (*window, [] (const juce::Image& p)
    {
        return near (p.getPixelAt (120, 90), juce::Colour (0xff27282c), 8) && near (p.getPixelAt (250, 30), juce::Colour (0xff0d0d0d), 4);
    });
    ASSERT_TRUE (picture.isValid());
    savePicture (picture, "folded");
    EXPECT_EQ (picture.getWidth(), 1205);

    // The gate lane's left strip and the empty middle of the header.
    EXPECT_TRUE (near (picture.getPixelAt (120, 90), juce::Colour (0xff27282c), 8)) << picture.getPixelAt (120, 90).toString();
    EXPECT_TRUE (near (picture.getPixelAt (250, 30), juce::Colour (0xff0d0d0d), 4)) << picture.getPixelAt (250, 30).toString();
}

TEST_F (EditorOnDesktopInHost, GrowsToTheOpenHeightWhenTheStateHasTheBottomAreaOpen)
{
    const auto window = openAt (false, { 1205, 574 });
    ASSERT_FALSE (HasFailure());

    const auto picture = grabWhen (*window, [] (const juce::Image& p) { return p.getHeight() == 574; });
    ASSERT_TRUE (picture.isValid());
    savePicture (picture, "open");
    EXPECT_EQ (picture.getHeight(), 574);
}

TEST_F (EditorOnDesktopInHost, OpensAndClosesRepeatedlyWhileItsWorkIsPending)
{
    // Folded, so that the plug-in does not resize its window while the host closes it:
    // JUCE 7's host side (XEmbedComponent) answers a resize of the embedded window with an
    // unguarded asynchronous call, which a window closed in between does not survive. The
    // in-process lifetime tests close the editor at any moment.
    ASSERT_TRUE (seq.restoreWithModelProperty ("A_z", 1));

    // Closed at once, and within the start-up delays of 100, 200 and 2000 ms.
    for (auto delayMs : { 0, 60, 150, 250, 400, 700 })
    {
        EditorWindow window (seq.plugin());
        ASSERT_NE (window.get(), nullptr);
        EditorWindow::pumpUntil ([] { return false; }, delayMs);
    }

    EditorWindow window (seq.plugin());
    EXPECT_TRUE (EditorWindow::pumpUntil ([&] { return sizeOf (window) == juce::Rectangle<int> (1205, 413); }));

    juce::MidiBuffer midi;
    seq.processBlock (seq.getBlockSize(), midi);
}

TEST_F (EditorOnDesktopInHost, TheHostResizesItAtItsRatioWithinItsLimits)
{
    const auto window = openAt (true, { 1205, 413 });
    ASSERT_FALSE (HasFailure());
    EditorWindow::pumpUntil ([] { return false; }, 300);

    auto& editor = *window->get();
    const auto baseRatio = 1205.0 / 413.0;

    editor.setSize (1446, 600);
    EXPECT_TRUE (EditorWindow::pumpUntil ([&] { return editor.getWidth() > 1205 && ratioNear (editor, baseRatio); }));
    EXPECT_GT (editor.getWidth(), 1205);
    EXPECT_NEAR ((double) editor.getWidth() / editor.getHeight(), baseRatio, 0.02) << sizeOf (*window).toString();

    savePicture (window->grab(), "larger");

    editor.setSize (300, 100);
    EXPECT_TRUE (EditorWindow::pumpUntil ([&] { return editor.getWidth() >= 662 && editor.getHeight() >= 226
                                                       && ratioNear (editor, baseRatio); }));
    EXPECT_GE (editor.getWidth(), 662);
    EXPECT_GE (editor.getHeight(), 226);
    EXPECT_NEAR ((double) editor.getWidth() / editor.getHeight(), baseRatio, 0.02) << sizeOf (*window).toString();
}
