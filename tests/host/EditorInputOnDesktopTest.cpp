#include "host/EditorOnDesktop.h"

// The editor of the built bundle in a host, driven with the window system's pointer and keys.
using namespace host_test;

class EditorInputOnDesktopInHost : public EditorOnDesktop
{
};

namespace
{
    juce::File saveInputPicture (const juce::Image& image, const juce::String& name)
    {
        return host_test::savePicture (image, "host-input-" + name);
    }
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
    saveInputPicture (window->grab(), "fold-then-undo");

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
    saveInputPicture (window->grab(), "undo-redo-after-load");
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
        saveInputPicture (window->grab(), juce::String ("after-drag-") + lane.name);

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
    ASSERT_TRUE (pumpUntil ([&] { return presetName() == "alpha"; }));
    ASSERT_TRUE (pumpUntil ([&] { return height() == 574; }));
    pump (300);

    enum class Close { cancel, okWithoutName, okOntoAnotherPreset };

    for (const auto close : { Close::cancel, Close::okWithoutName, Close::okOntoAnotherPreset })
    {
        SCOPED_TRACE ((int) close);

        click (layout::menuButtonX, layout::barY);
        ASSERT_TRUE (pumpUntil ([&] { return newWindow (100, 200).id != 0; }));
        pump (300);
        clickIn (newWindow (100, 200), 40, layout::rowY (layout::renameRow));

        ASSERT_TRUE (pumpUntil ([&] { return newWindow (290, 130).id != 0; }));
        const auto dialog = newWindow (290, 130);
        pump (300);

        if (close == Close::okOntoAnotherPreset)
        {
            clickIn (dialog, layout::fieldX, layout::fieldY);
            pump (100);
            type ({ "b", "e", "t", "a" });
            pump (100);
        }

        // The pointer stays where it clicked, over the area the dialog covered.
        clickIn (dialog, close == Close::cancel ? layout::cancelX : layout::okX, layout::buttonsY);

        const auto uncovered = [id = dialog.id] { return ! isMapped (id); };
        ASSERT_TRUE (pumpUntil (uncovered));

        // Under the question too, whose window may lie over part of the area.
        if (close == Close::okOntoAnotherPreset)
        {
            ASSERT_TRUE (pumpUntil ([&] { return newWindow (300, 150).id != 0; }));
        }

        const auto area = layout::renameArea;
        EXPECT_TRUE (pumpUntil ([&] { return blackPixelsIn (area) == 0; }, 2000)) << blackPixelsIn (area) << " black";
        saveInputPicture (screenOverWindow(), "after-rename-" + juce::String ((int) close));

        if (close == Close::okOntoAnotherPreset)
        {
            // "Cancel" keeps both files; the question's area shows the editor again too.
            const auto question = newWindow (300, 150);
            ASSERT_TRUE (screen().tapKey ("Escape"));
            ASSERT_TRUE (pumpUntil ([id = question.id] { return ! isMapped (id); }));

            const auto questionArea = juce::Rectangle<int> (question.x, question.y, question.width, question.height)
                                          .translated (-window->get()->getScreenX(), -window->get()->getScreenY())
                                          .getIntersection (window->get()->getLocalBounds());
            EXPECT_TRUE (pumpUntil ([&] { return blackPixelsIn (questionArea) == 0; }, 2000)) << blackPixelsIn (questionArea) << " black";
            saveInputPicture (screenOverWindow(), "after-replace-question");
        }

        pump (200);
    }

    const auto folder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                            .getChildFile ("Orvane/Tamsel Voro/Tamsel Voro Presets");
    EXPECT_TRUE (folder.getChildFile ("alpha.tamselvo").existsAsFile());
    EXPECT_TRUE (folder.getChildFile ("beta.tamselvo").existsAsFile());
}
