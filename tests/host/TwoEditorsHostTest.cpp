#include "host/HostFixture.h"

#include "EditorWindow.h"
#include "PointerInput.h"

// Two instances of the bundle in one host, both editors open: the plug-ins share the
// host's run loop, through which all their windows get their events and timers.
namespace
{
    using host_test::haveWindowManager;
    using tamsel_snap::EditorWindow;

    juce::File savePicture (const juce::Image& image, const juce::String& name)
    {
        return host_test::savePicture (image, "host-two-editors-" + name);
    }

    // Gate step n (1 to 16) of the first pattern as the state holds it.
    juce::String gateStep (host_test::HostedSeq& seq, int step)
    {
        const auto blob = seq.saveBlob();
        auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());

        if (xml == nullptr)
            return {};

        if (auto* snaps = xml->getChildByName ("maintree") != nullptr ? xml->getChildByName ("maintree")->getChildByName ("snapmain") : nullptr)
            if (auto* first = snaps->getChildByName ("snap1"))
                return first->getStringAttribute ("B_stp" + juce::String (step));

        return {};
    }

    // The middle of gate step n in the editor at scale 1.
    juce::Point<int> gateCell (int step)
    {
        return { 197 + 57 * (step - 1), 74 };
    }

    // A click on the point of the window, with the host's loop running in between as it
    // does between a user's movements.
    void clickAt (host_test::PointerInput& pointer, const EditorWindow& window, juce::Point<int> point)
    {
        ASSERT_TRUE (pointer.moveTo (window.nativeWindow(), point.x, point.y));
        EditorWindow::pumpUntil ([] { return false; }, 60);
        pointer.press();
        EditorWindow::pumpUntil ([] { return false; }, 60);
        pointer.release();
    }

    // How many pixels of the area differ between the pictures.
    int changedPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        if (! a.isValid() || ! b.isValid())
            return -1;

        int n = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    ++n;

        return n;
    }
}

class TwoEditorsOnDesktopInHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! haveWindowManager())
            GTEST_SKIP() << "needs a window manager: run through scripts/test or scripts/with-window-manager";

        ASSERT_TRUE (pointer.isAvailable()) << "no display with the XTest extension";
        ASSERT_HOSTED (first);
        ASSERT_HOSTED (second);
        // The bottom area folded, so that no window resizes itself on the way.
        ASSERT_TRUE (first.restoreWithModelProperty ("A_z", 1));
        ASSERT_TRUE (second.restoreWithModelProperty ("A_z", 1));
    }

    // Open and shown at its size, below the other one.
    static bool waitUntilShown (const EditorWindow& window)
    {
        return EditorWindow::pumpUntil ([&]
        {
            return window.get() != nullptr && window.get()->getLocalBounds() == juce::Rectangle<int> (1205, 413)
                && window.grab().isValid();
        }, 5000);
    }

    // A click on gate step n switches it, as the state shows.
    bool clickSwitchesGate (const EditorWindow& window, host_test::HostedSeq& seq, int step)
    {
        const auto before = gateStep (seq, step);
        clickAt (pointer, window, gateCell (step));
        return EditorWindow::pumpUntil ([&] { return gateStep (seq, step) != before; }, 3000);
    }

    host_test::PointerInput pointer;
    host_test::HostedSeq first, second;
};

TEST_F (TwoEditorsOnDesktopInHost, TheSecondStillRepaintsAndTakesClicksWhenTheFirstCloses)
{
    auto window1 = std::make_unique<EditorWindow> (first.plugin());
    EditorWindow window2 (second.plugin());
    ASSERT_NE (window2.get(), nullptr);
    window2.get()->setTopLeftPosition (0, 560);

    ASSERT_TRUE (waitUntilShown (*window1));
    ASSERT_TRUE (waitUntilShown (window2));

    // Both take clicks while both are open.
    EXPECT_TRUE (clickSwitchesGate (*window1, first, 3));
    EXPECT_TRUE (clickSwitchesGate (window2, second, 5));

    window1.reset();
    EditorWindow::pumpUntil ([] { return false; }, 200);

    const auto cell = juce::Rectangle<int> (0, 0, 44, 44).withCentre (gateCell (9));
    const auto before = window2.grab();
    savePicture (before, "before-click");

    EXPECT_TRUE (clickSwitchesGate (window2, second, 9)) << "the second editor no longer takes clicks";

    juce::Image after;
    const auto repainted = EditorWindow::pumpUntil ([&]
    {
        after = window2.grab();
        return changedPixels (before, after, cell) > 20;
    }, 3000);

    savePicture (after, "after-click");
    EXPECT_TRUE (repainted) << "the second editor no longer repaints";

    // Work of its own timers: a state the host restores (the first one's, gate 3 on)
    // reaches the window.
    const auto cell3 = juce::Rectangle<int> (0, 0, 44, 44).withCentre (gateCell (3));
    const auto beforeRestore = window2.grab();
    second.restoreBlob (first.saveBlob());

    const auto followed = EditorWindow::pumpUntil ([&]
    {
        after = window2.grab();
        return changedPixels (beforeRestore, after, cell3) > 20;
    }, 3000);

    savePicture (after, "after-restore");
    EXPECT_TRUE (followed) << "the second editor does not show the restored state";
}
