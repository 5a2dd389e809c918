#include "host/HostFixture.h"
#include "host/PointerInput.h"

#include "EditorWindow.h"

// A host that deletes the processor right after its editor, with a lane menu open in it.
// The sanitizer builds run this too (tests/CMakeLists.txt): a menu that outlived the
// editor would unregister its attachments from the freed parameters.
namespace
{
    using host_test::haveWindowManager;
    using tamsel_snap::EditorWindow;

    unsigned long windowOf (const EditorWindow& window)
    {
        auto* peer = window.get() != nullptr ? window.get()->getPeer() : nullptr;
        return peer != nullptr ? (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
    }

    bool waitUntilShown (const EditorWindow& window)
    {
        return EditorWindow::pumpUntil ([&]
        {
            return window.get() != nullptr && window.get()->getLocalBounds() == juce::Rectangle<int> (1205, 413)
                && window.grab().isValid();
        }, 5000);
    }

    // Pixels of the lane menu's panel colour in the area.
    int menuPixels (const juce::Image& image, juce::Rectangle<int> area)
    {
        int n = 0;

        if (image.isValid())
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    if (image.getPixelAt (x, y) == juce::Colour (0xff40434a))
                        ++n;

        return n;
    }

    // The menu button (three dots) of the velocity and CC lanes at scale 1, folded, and
    // where their menus open: left of the button.
    struct LaneMenu
    {
        const char* name;
        const char* lane;
        juce::Point<int> button;
        juce::Rectangle<int> menuArea;
    };

    void PrintTo (const LaneMenu& menu, std::ostream* out)
    {
        *out << menu.lane << " lane menu";
    }

    const LaneMenu laneMenus[] = {
        { "Velocity", "velocity", { 1172, 271 }, { 950, 240, 200, 60 } },
        { "Cc", "CC", { 1172, 347 }, { 950, 300, 200, 60 } },
    };
}

class EditorClosingOnDesktopInHost : public ::testing::TestWithParam<LaneMenu>
{
protected:
    void SetUp() override
    {
        if (! haveWindowManager())
            GTEST_SKIP() << "needs a window manager: run through scripts/test or scripts/with-window-manager";

        ASSERT_TRUE (pointer.isAvailable()) << "no display with the XTest extension";
        ASSERT_HOSTED (*first);
        ASSERT_HOSTED (second);
        // The bottom area folded, so that no window resizes itself on the way.
        ASSERT_TRUE (first->restoreWithModelProperty ("A_z", 1));
        ASSERT_TRUE (second.restoreWithModelProperty ("A_z", 1));
    }

    host_test::PointerInput pointer;
    std::unique_ptr<host_test::HostedSeq> first = std::make_unique<host_test::HostedSeq>();
    host_test::HostedSeq second;
};

TEST_P (EditorClosingOnDesktopInHost, AnOpenLaneMenuGoesWithItsEditorBeforeTheProcessor)
{
    const auto& menu = GetParam();
    auto window1 = std::make_unique<EditorWindow> (first->plugin());
    auto window2 = std::make_unique<EditorWindow> (second.plugin());
    ASSERT_NE (window2->get(), nullptr);
    window2->get()->setTopLeftPosition (0, 560);

    ASSERT_TRUE (waitUntilShown (*window1));
    ASSERT_TRUE (waitUntilShown (*window2));

    ASSERT_TRUE (pointer.moveTo (windowOf (*window1), menu.button.x, menu.button.y));
    EditorWindow::pumpUntil ([] { return false; }, 60);
    pointer.press();
    EditorWindow::pumpUntil ([] { return false; }, 60);
    pointer.release();

    ASSERT_TRUE (EditorWindow::pumpUntil ([&] { return menuPixels (window1->grab(), menu.menuArea) > 2000; }, 3000))
        << "the " << menu.lane << " lane menu did not open";

    // The host deletes the view, then at once the instance; the loop runs on.
    window1.reset();
    first.reset();
    EditorWindow::pumpUntil ([] { return false; }, 300);

    // The other instance is untouched and closes as usual.
    juce::MidiBuffer midi;
    second.processBlock (second.getBlockSize(), midi);
    window2.reset();
    EditorWindow::pumpUntil ([] { return false; }, 100);
}

INSTANTIATE_TEST_SUITE_P (LaneMenus, EditorClosingOnDesktopInHost, ::testing::ValuesIn (laneMenus),
                          [] (const ::testing::TestParamInfo<LaneMenu>& p) { return std::string (p.param.name); });
