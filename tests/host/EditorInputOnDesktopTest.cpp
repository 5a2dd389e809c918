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
namespace
{
    using host_test::haveWindowManager;
    using tamsel_snap::EditorWindow;
    // One connection for the whole run: the events sent through it keep their order.
    host_test::PointerInput& screen()
    {
        static host_test::PointerInput input;
        return input;
    }

    using WindowOnScreen = host_test::PointerInput::WindowOnScreen;

    juce::File savePicture (const juce::Image& image, const juce::String& name)
    {
        return host_test::savePicture (image, "host-input-" + name);
    }

    void pump (int milliseconds)
    {
        EditorWindow::pumpUntil ([] { return false; }, milliseconds);
    }

    bool pumpUntil (const std::function<bool()>& condition, int limitMs = 3000)
    {
        return EditorWindow::pumpUntil (condition, limitMs);
    }
}

class EditorInputOnDesktopInHost : public ::testing::Test
{
protected:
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

    // The state's fold state restored, the editor opened and waited for at its size.
    void openEditor (bool folded)
    {
        ASSERT_TRUE (seq.restoreWithModelProperty ("A_z", folded ? 1 : 0));
        window = std::make_unique<EditorWindow> (seq.plugin());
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
        ASSERT_TRUE (screen().press());
        pump (40);
        ASSERT_TRUE (screen().release());
        pump (40);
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

    // Clicks a point of another window: a menu's row, a dialog's button.
    void clickIn (const WindowOnScreen& target, int x, int y)
    {
        ASSERT_TRUE (screen().moveTo (target.id, x, y));
        pump (60);
        pressAndRelease();
    }

    // What the screen shows over the editor's window, windows above it included (a
    // window's own picture lacks what covers it); in the window's coordinates.
    juce::Image screenOverWindow() const
    {
        tamsel_snap::Pixels pixels;
        if (! tamsel_snap::grabWindow (screen().rootWindow(), pixels))
            return {};

        const auto origin = window->get()->getScreenPosition();
        juce::Image image (juce::Image::RGB, window->get()->getWidth(), window->get()->getHeight(), true);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (juce::isPositiveAndBelow (origin.x + x, pixels.width) && juce::isPositiveAndBelow (origin.y + y, pixels.height))
                    image.setPixelAt (x, y, juce::Colour (pixels.argb[(size_t) ((origin.y + y) * pixels.width + origin.x + x)]));

        return image;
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

    host_test::HostedSeq seq;
    std::unique_ptr<EditorWindow> window;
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
    constexpr int renameRow = 5;

    // The rename dialog: 292 x 136 at (550, 60) of the window, its name field, "Cancel"
    // and "OK" in its own coordinates.
    const juce::Rectangle<int> renameArea { 550, 60, 292, 136 };
    constexpr int fieldX = 146, fieldY = 64;
    constexpr int cancelX = 46, okX = 192, buttonsY = 112;
}

namespace look
{
    // The undo and redo icons: grey (about 61) while disabled, about 180 while enabled.
    constexpr int enabledAbove = 120;
    constexpr int disabledBelow = 100;

    // A step's background at rest; hovered it is 0xff303135.
    const juce::Colour stepAtRest (0xff27282c);
}

TEST_F (EditorInputOnDesktopInHost, UndoAfterAFoldUndoesTheLastEditAndLeavesTheFoldAlone)
{
    openEditor (false);
    ASSERT_FALSE (HasFailure());

    click (layout::gateCentreX (2), layout::gateY);
    ASSERT_TRUE (pumpUntil ([&] { return modelProperty ("B_c2") == "1"; })) << modelProperty ("B_c2");

    // Apart from the edit by more than the 50 ms within which edits make one undo step.
    pump (300);
    click (layout::foldX, height() - layout::foldFromBottom);
    ASSERT_TRUE (pumpUntil ([&] { return height() == 413; })) << height();
    EXPECT_EQ (modelProperty ("A_z"), "1");

    pump (300);
    click (layout::undoX, layout::barY);
    EXPECT_TRUE (pumpUntil ([&] { return modelProperty ("B_c2") == "0"; })) << modelProperty ("B_c2");
    EXPECT_EQ (modelProperty ("A_z"), "1");
    EXPECT_EQ (height(), 413);
    savePicture (window->grab(), "fold-then-undo");

    // One click on the fold button opens the area again.
    click (layout::foldX, height() - layout::foldFromBottom);
    EXPECT_TRUE (pumpUntil ([&] { return height() == 574; })) << height();
    EXPECT_EQ (modelProperty ("A_z"), "0");
}

TEST_F (EditorInputOnDesktopInHost, UndoAndRedoShowWhetherTheyCanActWithoutAHover)
{
    openEditor (true);
    ASSERT_FALSE (HasFailure());

    const juce::Rectangle<int> undoIcon (layout::undoX - 12, layout::barY - 12, 24, 24);
    const juce::Rectangle<int> redoIcon (layout::redoX - 12, layout::barY - 12, 24, 24);
    const auto looks = [&] (bool undoEnabled, bool redoEnabled)
    {
        const auto shows = [] (int level, bool enabled)
        {
            return enabled ? level > look::enabledAbove : level >= 0 && level < look::disabledBelow;
        };

        return pumpUntil ([&] { return shows (brightestIn (undoIcon), undoEnabled) && shows (brightestIn (redoIcon), redoEnabled); });
    };

    moveTo (layout::idleX, layout::idleY);
    EXPECT_TRUE (looks (false, false));

    // A gate edit, the pointer back over the empty header: undo shows it can act.
    click (layout::gateCentreX (2), layout::gateY);
    moveTo (layout::idleX, layout::idleY);
    EXPECT_TRUE (looks (true, false)) << "undo " << brightestIn (undoIcon) << ", redo " << brightestIn (redoIcon);

    pump (300);
    click (layout::undoX, layout::barY);
    moveTo (layout::idleX, layout::idleY);
    EXPECT_TRUE (looks (false, true)) << "undo " << brightestIn (undoIcon) << ", redo " << brightestIn (redoIcon);
    EXPECT_EQ (modelProperty ("B_c2"), "0");

    // A state loaded by the host clears the history: redo has nothing left to do.
    const auto blob = seq.saveBlob();
    seq.restoreBlob (blob);
    EXPECT_TRUE (looks (false, false)) << "undo " << brightestIn (undoIcon) << ", redo " << brightestIn (redoIcon);
    savePicture (window->grab(), "undo-redo-after-load");
}

// On the gate lane (step toggles) and on the pitch lane (step bars) alike.
TEST_F (EditorInputOnDesktopInHost, StepsStopLookingHoveredOnceThePointerHasLeftThem)
{
    openEditor (true);
    ASSERT_FALSE (HasFailure());

    struct Lane
    {
        const char* name;
        int y;              // the middle of the lane
        int backgroundY;    // where a step's background shows beside what it draws
        const char* paintedStep;
    };

    // Folded: gate 48 to 100, pitch 161 to 229.
    const Lane lanes[] = { { "gate", layout::gateY, layout::gateBackgroundY, "B_c5" }, { "pitch", 195, 165, nullptr } };

    for (const auto& lane : lanes)
    {
        SCOPED_TRACE (lane.name);

        // A drag from step 2 to step 5, released there; the pointer's first move after the
        // release lands on step 8, then it leaves the lanes.
        moveTo (layout::gateCentreX (2), lane.y);
        ASSERT_TRUE (screen().press());
        pump (40);
        for (int x = layout::gateCentreX (2); x <= layout::gateCentreX (5); x += 10)
            moveTo (x, lane.y);
        ASSERT_TRUE (screen().release());
        pump (40);
        moveTo (layout::gateCentreX (8), lane.y);

        const auto litSteps = [&]
        {
            juce::String lit;
            const auto picture = window->grab();
            for (int step = 1; step < 16; ++step)
                if (picture.isValid() && picture.getPixelAt (layout::gateBackgroundX (step), lane.backgroundY) != look::stepAtRest)
                    lit << step << " ";
            return lit.trim();
        };

        // Under the pointer only step 8 looks hovered; once it has left, none.
        EXPECT_TRUE (pumpUntil ([&] { return litSteps() == "8"; })) << litSteps();
        moveTo (layout::idleX, layout::idleY);
        EXPECT_TRUE (pumpUntil ([&] { return litSteps().isEmpty(); })) << litSteps();
        savePicture (window->grab(), juce::String ("after-drag-") + lane.name);

        if (lane.paintedStep != nullptr)
        {
            EXPECT_EQ (modelProperty (lane.paintedStep), "1");
        }
    }
}

namespace
{
    // Two presets in the default preset folder of the sandboxed home, the one to rename
    // and the one whose name a rename may take.
    void writeTwoPresets()
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                                .getChildFile ("Orvane/Tamsel Voro/Tamsel Voro Presets");
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());

        const auto demo = host_test::sourceDir().getChildFile ("presets/Demo.tamselvo");
        ASSERT_TRUE (demo.copyFileTo (folder.getChildFile ("alpha.tamselvo")));
        ASSERT_TRUE (demo.copyFileTo (folder.getChildFile ("beta.tamselvo")));
    }
}

// The rename dialog is a window of its own over the editor; whichever way it closes, the
// area it covered shows the editor again, also while the question that may follow shows.
TEST_F (EditorInputOnDesktopInHost, TheRenameDialogLeavesNoBlackAreaBehind)
{
    writeTwoPresets();
    ASSERT_FALSE (HasFailure());
    openEditor (true);
    ASSERT_FALSE (HasFailure());

    // "alpha" from the preset list: the current preset, so that it can be renamed.
    click (layout::presetNameX, layout::barY);
    ASSERT_TRUE (pumpUntil ([&] { return newWindow (100, 60).id != 0; }));
    pump (300);
    clickIn (newWindow (100, 60), 40, layout::firstRowY);
    ASSERT_TRUE (pumpUntil ([&] { auto xml = stateXml(); return xml != nullptr && xml->getStringAttribute ("pname") == "alpha"; }));
    ASSERT_TRUE (pumpUntil ([&] { return height() == 574; }));
    pump (300);

    enum class Close { cancel, okWithoutName, okOntoAnotherPreset };

    for (const auto close : { Close::cancel, Close::okWithoutName, Close::okOntoAnotherPreset })
    {
        SCOPED_TRACE ((int) close);

        click (layout::menuButtonX, layout::barY);
        ASSERT_TRUE (pumpUntil ([&] { return newWindow (100, 200).id != 0; }));
        pump (300);
        clickIn (newWindow (100, 200), 40, layout::firstRowY + layout::renameRow * layout::rowHeight);

        ASSERT_TRUE (pumpUntil ([&] { return newWindow (290, 130).id != 0; }));
        const auto dialog = newWindow (290, 130);
        pump (300);

        if (close == Close::okOntoAnotherPreset)
        {
            clickIn (dialog, layout::fieldX, layout::fieldY);
            pump (100);
            for (const auto* key : { "b", "e", "t", "a" })
            {
                ASSERT_TRUE (screen().tapKey (key));
                pump (30);
            }
            pump (100);
        }

        // The pointer stays where it clicked, over the area the dialog covered.
        clickIn (dialog, close == Close::cancel ? layout::cancelX : layout::okX, layout::buttonsY);

        const auto uncovered = [&, id = dialog.id]
        {
            const auto windows = screen().mappedWindows();
            return std::none_of (windows.begin(), windows.end(), [&] (const auto& w) { return w.id == id; });
        };
        ASSERT_TRUE (pumpUntil (uncovered));

        // Under the question too, whose window may lie over part of the area.
        if (close == Close::okOntoAnotherPreset)
        {
            ASSERT_TRUE (pumpUntil ([&] { return newWindow (300, 150).id != 0; }));
        }

        const auto area = layout::renameArea;
        EXPECT_TRUE (pumpUntil ([&] { return blackPixelsIn (area) == 0; }, 2000)) << blackPixelsIn (area) << " black";
        savePicture (screenOverWindow(), "after-rename-" + juce::String ((int) close));

        if (close == Close::okOntoAnotherPreset)
        {
            // "Cancel" keeps both files; the question's area shows the editor again too.
            const auto question = newWindow (300, 150);
            ASSERT_TRUE (screen().tapKey ("Escape"));
            ASSERT_TRUE (pumpUntil ([&, id = question.id]
            {
                const auto windows = screen().mappedWindows();
                return std::none_of (windows.begin(), windows.end(), [&] (const auto& w) { return w.id == id; });
            }));

            const auto questionArea = juce::Rectangle<int> (question.x, question.y, question.width, question.height)
                                          .translated (-window->get()->getScreenX(), -window->get()->getScreenY())
                                          .getIntersection (window->get()->getLocalBounds());
            EXPECT_TRUE (pumpUntil ([&] { return blackPixelsIn (questionArea) == 0; }, 2000)) << blackPixelsIn (questionArea) << " black";
            savePicture (screenOverWindow(), "after-replace-question");
        }

        pump (200);
    }

    const auto folder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                            .getChildFile ("Orvane/Tamsel Voro/Tamsel Voro Presets");
    EXPECT_TRUE (folder.getChildFile ("alpha.tamselvo").existsAsFile());
    EXPECT_TRUE (folder.getChildFile ("beta.tamselvo").existsAsFile());
}
