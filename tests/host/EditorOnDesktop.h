#pragma once

#include "host/HostFixture.h"
#include "host/PointerInput.h"

#include "EditorWindow.h"
#include "WindowGrab.h"

#include <algorithm>

// The editor of the built bundle driven as a user drives it: pointer moves, presses and
// key taps through the window system (XTEST) on the Xvfb desktop with openbox, what the
// user sees read back from the screen and what the plug-in holds from its state.
//
// Positions are those of the window at scale 1: the main view's layout in base units.
namespace host_test
{
    // One connection for the whole run: the events sent through it keep their order.
    inline PointerInput& screen()
    {
        static PointerInput input;
        return input;
    }

    inline void pump (int milliseconds)
    {
        tamsel_snap::EditorWindow::pumpUntil ([] { return false; }, milliseconds);
    }

    inline bool pumpUntil (const std::function<bool()>& condition, int limitMs = 3000)
    {
        return tamsel_snap::EditorWindow::pumpUntil (condition, limitMs);
    }

    class EditorOnDesktop : public ::testing::Test
    {
    protected:
        using WindowOnScreen = PointerInput::WindowOnScreen;

        void SetUp() override
        {
            if (! haveWindowManager())
                GTEST_SKIP() << "needs a window manager: run through scripts/test or scripts/with-window-manager";

            ASSERT_HOSTED (seq);
        }

        void TearDown() override
        {
            window.reset();
        }

        std::unique_ptr<juce::XmlElement> stateXml()
        {
            const auto blob = seq.saveBlob();
            return juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
        }

        juce::String modelProperty (const char* id)
        {
            const auto xml = stateXml();
            auto* tree = xml != nullptr ? xml->getChildByName ("maintree") : nullptr;
            return tree != nullptr ? tree->getStringAttribute (id) : juce::String();
        }

        // The name of the current preset, as the state holds it.
        juce::String presetName()
        {
            const auto xml = stateXml();
            return xml != nullptr ? xml->getStringAttribute ("pname") : juce::String();
        }

        // The state's fold state restored, the editor opened and waited for at its size.
        void openEditor (bool folded)
        {
            ASSERT_TRUE (seq.restoreWithModelProperty ("A_z", folded ? 1 : 0));
            window = std::make_unique<tamsel_snap::EditorWindow> (seq.plugin());
            ASSERT_NE (window->get(), nullptr);
            ASSERT_TRUE (pumpUntil ([&] { return height() == (folded ? 413 : 574); }))
                << window->get()->getBounds().toString();

            // Past the start-up work of the view (the lanes re-read their steps at 500 ms).
            pump (600);
            windowsAtOpening = screen().mappedWindows();
        }

        int height() const { return window->get()->getHeight(); }

        void moveTo (int x, int y)
        {
            ASSERT_TRUE (screen().moveTo (window->nativeWindow(), x, y));
            pump (40);
        }

        void click (int x, int y)
        {
            moveTo (x, y);
            pressAndRelease();
        }

        juce::Colour pixelAt (int x, int y) const
        {
            const auto picture = window->grab();
            return picture.isValid() ? picture.getPixelAt (x, y) : juce::Colour();
        }

        // Presses and releases the left button where the pointer is.
        void pressAndRelease()
        {
            ASSERT_TRUE (screen().press());
            pump (40);
            ASSERT_TRUE (screen().release());
            pump (40);
        }

        // Types the keys (X key-symbol names) one after the other.
        void type (std::initializer_list<const char*> keys)
        {
            for (const auto* key : keys)
            {
                ASSERT_TRUE (screen().tapKey (key)) << key;
                pump (30);
            }
        }

        // A window that appeared on the screen since the editor opened (a menu, a dialog),
        // at least this large; id 0 when there is none.
        WindowOnScreen newWindow (int minWidth, int minHeight) const
        {
            for (const auto& w : screen().mappedWindows())
            {
                const auto known = std::any_of (windowsAtOpening.begin(), windowsAtOpening.end(),
                                                [&] (const auto& old) { return old.id == w.id; });
                if (! known && w.width >= minWidth && w.height >= minHeight)
                    return w;
            }

            return {};
        }

        static bool isMapped (unsigned long id)
        {
            const auto windows = screen().mappedWindows();
            return std::any_of (windows.begin(), windows.end(), [&] (const auto& w) { return w.id == id; });
        }

        // Clicks a point of another window: a menu's row, a dialog's button.
        void clickIn (const WindowOnScreen& target, int x, int y)
        {
            ASSERT_TRUE (screen().moveTo (target.id, x, y));
            pump (60);
            pressAndRelease();
        }

        // What the screen shows in the area (screen coordinates), every window included.
        static juce::Image screenArea (juce::Rectangle<int> area)
        {
            tamsel_snap::Pixels pixels;
            if (! tamsel_snap::grabWindow (screen().rootWindow(), pixels))
                return {};

            area = area.getIntersection ({ pixels.width, pixels.height });
            juce::Image image (juce::Image::RGB, juce::jmax (1, area.getWidth()), juce::jmax (1, area.getHeight()), true);

            for (int y = 0; y < area.getHeight(); ++y)
                for (int x = 0; x < area.getWidth(); ++x)
                    image.setPixelAt (x, y, juce::Colour (pixels.argb[(size_t) ((area.getY() + y) * pixels.width + area.getX() + x)]));

            return image;
        }

        static juce::Image screenOf (const WindowOnScreen& w)
        {
            return screenArea ({ w.x, w.y, w.width, w.height });
        }

        // What the screen shows over the editor's window, windows above it included (a
        // window's own picture lacks what covers it); in the window's coordinates.
        juce::Image screenOverWindow() const
        {
            return screenArea (window->get()->getScreenBounds());
        }

        // Pixels of an area of the window that the screen shows black (a channel sum below
        // 6): where nothing has painted. The editor, the dialogs and the question never
        // paint black.
        int blackPixelsIn (juce::Rectangle<int> area) const
        {
            const auto picture = screenOverWindow();
            if (! picture.isValid())
                return -1;

            int black = 0;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                {
                    const auto c = picture.getPixelAt (x, y);
                    black += c.getRed() + c.getGreen() + c.getBlue() < 6 ? 1 : 0;
                }

            return black;
        }

        // The brightest grey level (the mean of red, green and blue) within an area.
        int brightestIn (juce::Rectangle<int> area) const
        {
            const auto picture = window->grab();
            auto brightest = -1;

            if (picture.isValid())
                for (int y = area.getY(); y < area.getBottom(); ++y)
                    for (int x = area.getX(); x < area.getRight(); ++x)
                    {
                        const auto c = picture.getPixelAt (x, y);
                        brightest = juce::jmax (brightest, ((int) c.getRed() + c.getGreen() + c.getBlue()) / 3);
                    }

            return brightest;
        }

        HostedSeq seq;
        std::unique_ptr<tamsel_snap::EditorWindow> window;
        std::vector<WindowOnScreen> windowsAtOpening;
    };

    namespace layout
    {
        // The fold button ("Global Settings") in the status bar, at the foot of the view.
        constexpr int foldX = 1124;
        constexpr int foldFromBottom = 16;

        // The preset bar's undo and redo buttons and the empty header between them and the
        // general length.
        constexpr int undoX = 689, redoX = 737, barY = 24;
        constexpr int idleX = 860, idleY = 24;

        // Gate step i (0 to 15): 57 wide from x = 168, the gate lane from y = 48 to 100; its
        // background shows near the step's top left corner, beside the numbered circle.
        constexpr int gateCentreX (int step) { return 168 + 57 * step + 29; }
        constexpr int gateY = 74;
        constexpr int gateBackgroundX (int step) { return gateCentreX (step) - 24; }
        constexpr int gateBackgroundY = 52;

        // The preset-name button and the menu button of the preset bar; the menus' rows are
        // 35 high from 19 below their window's top to the first row's middle.
        constexpr int presetNameX = 509, menuButtonX = 636;
        constexpr int firstRowY = 19, rowHeight = 35;
        constexpr int rowY (int row) { return firstRowY + row * rowHeight; }

        // The rows of the preset bar's menu.
        enum GlobalRow { newPresetRow, openRow, saveRow, saveAsRow, saveAsDefaultRow, renameRow, openFolderRow, setFolderRow };

        // The rename dialog: 292 x 136 at (550, 60) of the window, its name field, "Cancel"
        // and "OK" in its own coordinates.
        const juce::Rectangle<int> renameArea { 550, 60, 292, 136 };
        constexpr int fieldX = 146, fieldY = 64;
        constexpr int cancelX = 46, okX = 192, buttonsY = 112;
    }
}
