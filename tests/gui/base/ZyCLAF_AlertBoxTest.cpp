#include "gui/GuiTestSupport.h"

namespace
{
    using AlertBox = gui_test::GuiTest;

    // LookAndFeel_V4's orange red at 40 % over the window's dark grey: far redder than the
    // text, the button or the background.
    bool isWarningSign (juce::Colour c)
    {
        return (int) c.getRed() > (int) c.getGreen() + 40 && (int) c.getRed() > (int) c.getBlue() + 40;
    }
}

// The message and question windows the menus show, made and painted by the editor's
// look-and-feel: the warning sign shows whole, clear of every edge of the window, left of
// the text. A sign cut at the top ends at the window's top row.
TEST_F (AlertBox, TheWarningSignShowsWholeInsideTheWindow)
{
    struct Case
    {
        const char* title;
        const char* message;
        std::vector<const char*> buttons;
    };

    const Case cases[] = {
        { "Cannot show the folder", "Nothing could be started to show the folder \"/home/user/Documents/Orvane/Tamsel Voro/"
                                    "Tamsel Voro Presets\": this desktop has no program to open folders with (xdg-open).",
          { "OK" } },
        { "Replace preset?", "\"bass.tamselvo\" already exists in \"Presets\". Do you want to replace it?",
          { "Replace", "Cancel" } },
        { "Not saved", "x", { "OK" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        std::unique_ptr<juce::AlertWindow> alert (baseLookAndFeel.get().createAlertWindow (
            c.title, c.message, c.buttons[0], c.buttons.size() > 1 ? c.buttons[1] : "", {},
            juce::MessageBoxIconType::WarningIcon, (int) c.buttons.size(), nullptr));
        ASSERT_NE (alert, nullptr);

        const auto image = gui_test::render (*alert);
        const gui_test::ImageOnFailure keep (image, c.title);
        const auto sign = gui_test::boundsOfPixels (image, isWarningSign);

        ASSERT_FALSE (sign.isEmpty());
        EXPECT_TRUE (image.getBounds().reduced (3).contains (sign)) << sign.toString() << " in " << image.getBounds().toString();

        // A triangle standing on its base: one point at the top, the full width at the foot.
        const auto widthOfRow = [&] (int y) { return gui_test::countPixels (image, { sign.getX(), y, sign.getWidth(), 1 }, isWarningSign); };
        EXPECT_LT (widthOfRow (sign.getY()), sign.getWidth() / 4);
        EXPECT_GT (widthOfRow (sign.getBottom() - 2), sign.getWidth() * 3 / 4);

        // Left of the text, which starts at the title's first letter.
        const auto text = gui_test::boundsOfPixels (image, [] (juce::Colour p) { return p.getBrightness() > 0.8f; });
        EXPECT_LT (sign.getRight(), text.getX());
    }
}
