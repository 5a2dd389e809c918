#include "gui/editor/PresetTestSupport.h"

using namespace preset_test;

namespace
{
    // The pointer, as the window system reports it to the peer of the component's window:
    // moved to a point of the component, then pressed and released there.
    void sendPointer (juce::Component& target, juce::Point<int> local, juce::ModifierKeys buttons)
    {
        auto* peer = target.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto position = peer->getComponent().getLocalPoint (&target, local.toFloat());

        // The window system's code sets the held buttons before it reports the event;
        // the pop-up menus read them there.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons()
                                                                                  .withFlags (buttons.getRawFlags());
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }

    void clickAt (juce::Component& target, juce::Point<int> local)
    {
        sendPointer (target, local, {});
        pump (30);
        sendPointer (target, local, juce::ModifierKeys::leftButtonModifier);
        pump (30);
        sendPointer (target, local, {});
        pump (30);
    }

    // The open pop-up menu: the desktop window that is neither the editor nor a dialog.
    juce::Component* openMenuWindow (const juce::Component& editor)
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* c = desktop.getComponent (i); c != &editor && c->isVisible()
                                                     && dynamic_cast<juce::AlertWindow*> (c) == nullptr)
                return c;

        return nullptr;
    }

    // The menu's items top to bottom (one column here).
    juce::Component* menuItem (juce::Component& menu, int row)
    {
        juce::Array<juce::Component*> items;
        for (auto* child : menu.getChildren())
            if (child->isVisible() && child->getHeight() > 0)
                items.add (child);

        std::sort (items.begin(), items.end(), [] (auto* a, auto* b) { return a->getY() < b->getY(); });
        return items[row];
    }

    class PresetBarOnDesktop : public PresetTest
    {
    protected:
        void SetUp() override
        {
            if (! haveWindowManager())
                GTEST_SKIP() << "needs a window manager: run through scripts/test or scripts/with-window-manager";

            setFolded (true);
            ASSERT_TRUE (pumpUntil ([&] { return ratio() > 0.0 && ! hasBottomArea(); }));
            putOnDesktop();
            editor->grabKeyboardFocus();
        }

        void TearDown() override
        {
            // Menus close asynchronously.
            juce::PopupMenu::dismissAllActiveMenus();
            if (editor != nullptr)
                pumpUntil ([&] { return openMenuWindow (*editor) == nullptr; }, 2000);
        }

        // Opens a menu with a real click on the bar's button and returns its window, which
        // goes when the menu closes.
        juce::Component::SafePointer<juce::Component> openMenuWith (juce::Button& button)
        {
            clickAt (button, button.getLocalBounds().getCentre());
            juce::Component::SafePointer<juce::Component> menu;
            EXPECT_TRUE (pumpUntil ([&] { return (menu = openMenuWindow (*editor)) != nullptr; }));

            // A menu takes clicks a quarter of a second after it opened.
            pump (300);
            return menu;
        }
    };
}

TEST_F (PresetBarOnDesktop, ThePresetNameOpensTheListBelowItAndAClickLoadsThePreset)
{
    writePreset ("Bass/Sub Bass.tamselvo", 2.0f);
    const auto keys = writePreset ("Keys.tamselvo", 9.0f);
    const auto pads = writePreset ("Pads.tamselvo", 4.0f);
    editor->loadPresetWithFile (pads);
    ASSERT_TRUE (pumpUntil ([&] { return main().menuPanel.presetNameButton.getButtonText() == "Pads"; }));

    auto& nameButton = main().menuPanel.presetNameButton;
    auto menu = openMenuWith (nameButton);
    ASSERT_NE (menu, nullptr);

    const auto picture = menu->createComponentSnapshot (menu->getLocalBounds());
    gui_test::savePng (picture, "preset-list-menu");

    // At least 180 wide, its top near the button's, on the button's left edge.
    const auto buttonArea = nameButton.getScreenBounds();
    EXPECT_GE (menu->getWidth(), 180);
    EXPECT_NEAR (menu->getScreenX(), buttonArea.getX(), 8);

    // Rows: "Bass" (sub-menu), "Keys", "Pads" (ticked). A click on "Keys" loads it.
    auto* keysItem = menuItem (*menu, 1);
    ASSERT_NE (keysItem, nullptr);
    clickAt (*keysItem, keysItem->getLocalBounds().getCentre());

    ASSERT_TRUE (pumpUntil ([&] { return processor->curPresetPath == keys.getFullPathName(); }));
    EXPECT_FLOAT_EQ (clock(), 9.0f);
    EXPECT_TRUE (pumpUntil ([&] { return nameButton.getButtonText() == "Keys"; }));
}

TEST_F (PresetBarOnDesktop, TheMenuButtonOpensTheCommandsAndSaveAsAsksForAFile)
{
    auto menu = openMenuWith (main().menuPanel.menuButton);
    ASSERT_NE (menu, nullptr);
    gui_test::savePng (menu->createComponentSnapshot (menu->getLocalBounds()), "global-menu");

    // "Save Preset as..." is the fourth row.
    auto* saveAsItem = menuItem (*menu, 3);
    ASSERT_NE (saveAsItem, nullptr);
    clickAt (*saveAsItem, saveAsItem->getLocalBounds().getCentre());

    ASSERT_TRUE (pumpUntil ([&] { return ! desktop.choosers.empty(); }));
    EXPECT_EQ (desktop.choosers.back().request.title, "Save preset as...");

    answerChooser (presets.getChildFile ("From The Menu"));
    EXPECT_TRUE (presets.getChildFile ("From The Menu.tamselvo").existsAsFile());
}

TEST_F (PresetBarOnDesktop, TheRenameDialogTakesTypedTextAndOk)
{
    const auto bass = writePreset ("Bass.tamselvo", 3.0f);
    editor->loadPresetWithFile (bass);

    editor->menuHandler (VeskSeqAudioProcessorEditor::renamePresetId);
    ASSERT_NE (editor->renameWindow, nullptr);
    auto& dialog = *editor->renameWindow;
    ASSERT_TRUE (pumpUntil ([&] { return dialog.isShowing(); }));

    clickAt (dialog.nameField, { 20, 12 });
    dialog.nameField.insertTextAtCaret ("Lead");
    pump (50);
    gui_test::savePng (dialog.createComponentSnapshot (dialog.getLocalBounds()), "rename-dialog");

    clickAt (dialog.okButton, dialog.okButton.getLocalBounds().getCentre());
    ASSERT_TRUE (pumpUntil ([&] { return editor->renameWindow == nullptr; }));

    EXPECT_FALSE (bass.existsAsFile());
    EXPECT_EQ (storedName (presets.getChildFile ("Lead.tamselvo")), "Lead");
    EXPECT_TRUE (pumpUntil ([&] { return main().menuPanel.presetNameButton.getButtonText() == "Lead"; }));

    // The dialog's focus release, so that no timer outlives the test.
    gui_test::waitOutDelays (RenameWindow::focusReleaseDelayMs);
}
