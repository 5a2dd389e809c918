#include "gui/editor/EditorTestSupport.h"
#include "gui/lanes/LaneCtrlPanel.h"
#include "gui/lanes/LaneTestSupport.h"

namespace
{
    using namespace editor_test;
    using lane_test::callOutContent;
    using lane_test::findCallOut;

    // The real editor with its bottom area open, a lane menu opened from a lane's button.
    class LaneMenuInEditor : public EditorTest
    {
    protected:
        ~LaneMenuInEditor() override
        {
            while (auto* modal = juce::Component::getCurrentlyModalComponent())
                modal->exitModalState (0);
            pump (20);
        }

        LaneCtrlPanel* openMenu (LaneBasePanel& lane)
        {
            lane.rightCtrlPanel.menuButton.triggerClick();
            pumpUntil ([&] { return menu() != nullptr; });
            return menu();
        }

        LaneCtrlPanel* menu()  { return editor != nullptr ? callOutContent<LaneCtrlPanel> (*editor) : nullptr; }

        // A press and release at a point of a component on the desktop, delivered to its
        // window as the window system delivers them. The screen's own pointer stays where
        // it is: other tests share the display.
        static void clickAt (juce::Component& target, juce::Point<int> local)
        {
            auto* peer = target.getPeer();
            ASSERT_NE (peer, nullptr);
            const auto position = peer->getComponent().getLocalPoint (&target, local.toFloat());

            for (const auto mods : { juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
                peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                        juce::MouseInputSource::defaultPressure,
                                        juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
        }
    };

    class LaneMenuOnDesktop : public LaneMenuInEditor {};
}

TEST_F (LaneMenuInEditor, TheVelocityMenuOpensBesideItsButtonAtTheEditorsScale)
{
    setFolded (false);
    openSettled();
    auto& button = main().veloLane.rightCtrlPanel.menuButton;

    auto* m = openMenu (main().veloLane);
    ASSERT_NE (m, nullptr);
    EXPECT_FLOAT_EQ (editor->getEditorScale(), (float) editor->getWidth() / 1205.0f);
    EXPECT_EQ (m->getTransform(), juce::AffineTransform::scale (editor->getEditorScale()));

    // The call-out sits inside the editor, left of the button's left edge that it points at.
    auto* box = findCallOut (*editor);
    const auto buttonArea = editor->getLocalArea (&button, button.getLocalBounds());
    EXPECT_TRUE (editor->getLocalBounds().contains (box->getBounds()));
    EXPECT_LE (box->getRight(), buttonArea.getX() + 1);
    EXPECT_GT (box->getRight(), buttonArea.getX() - 4);

    const auto image = gui_test::render (*editor);
    gui_test::savePng (image, "lane-menu");

    // The menu's panel between the nudge and Randomize rows, and its lane-coloured
    // Randomize text against the button fill.
    const auto panelPoint = editor->getLocalPoint (m, juce::Point<int> (100, 68));
    EXPECT_TRUE (gui_test::nearColour (gui_test::pixel (image, panelPoint.x, panelPoint.y), juce::Colour (0xff40434a), 2));
    const auto randomize = editor->getLocalArea (m, m->randomizeButton.getBounds());
    EXPECT_GT (gui_test::countPixels (image, randomize, gui_test::near (juce::Colour (0xfff6c481), 40)), 20);
}

// The call-out belongs to no lane: the host may close the editor while it is open.
TEST_F (LaneMenuInEditor, ClosingTheEditorWithAMenuOpenLeavesNothingBehind)
{
    setFolded (false);
    openSettled();
    ASSERT_NE (openMenu (main().pitchLane), nullptr);
    ASSERT_NE (juce::Component::getCurrentlyModalComponent(), nullptr);

    editor.reset();
    EXPECT_TRUE (pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }));
    pump (300);

    // The next editor takes clicks, and its menus open again.
    openSettled();
    EXPECT_FALSE (main().pitchLane.rightCtrlPanel.menuButton.isCurrentlyBlockedByAnotherModalComponent());
    EXPECT_NE (openMenu (main().pitchLane), nullptr);
}

// The velocity and CC menus hold attachments to "F_i"/"F_h" and "K_i"/"K_h": a host may
// delete the processor right after the editor, so the menu must not outlive the editor.
TEST_F (LaneMenuInEditor, ClosingTheEditorDeletesAnOpenMenuAtOnce)
{
    setFolded (false);

    const std::function<LaneBasePanel& (MainPanel&)> lanes[] = {
        [] (MainPanel& m) -> LaneBasePanel& { return m.veloLane; },
        [] (MainPanel& m) -> LaneBasePanel& { return m.ccLane; },
        [] (MainPanel& m) -> LaneBasePanel& { return m.pitchLane; },
    };

    for (const auto& lane : lanes)
    {
        openSettled();
        juce::Component::SafePointer<LaneCtrlPanel> menu (openMenu (lane (main())));
        ASSERT_NE (menu, nullptr);

        editor.reset();
        EXPECT_EQ (menu, nullptr);
        EXPECT_TRUE (pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }));
    }
}

// Two instances, the velocity menu open in the first: its editor is deleted and its
// processor at once, as some hosts do; the other instance's editor goes on and closes.
TEST_F (LaneMenuInEditor, AProcessorDeletedRightAfterItsEditorWithAMenuOpenLeavesNothingBehind)
{
    auto secondProcessor = std::make_unique<VeskSeqAudioProcessor>();
    std::unique_ptr<juce::AudioProcessorEditor> secondEditor (secondProcessor->createEditorIfNeeded());
    ASSERT_NE (secondEditor, nullptr);

    setFolded (false);
    openSettled();
    juce::Component::SafePointer<LaneCtrlPanel> menu (openMenu (main().veloLane));
    ASSERT_NE (menu, nullptr);

    editor.reset();
    processor.reset();
    EXPECT_EQ (menu, nullptr);

    pump (300);
    secondEditor.reset();
    pump (50);
    secondProcessor.reset();

    processor = std::make_unique<VeskSeqAudioProcessor>();
}

// Run with a window manager (scripts/test picks the suites named OnDesktop for that).
TEST_F (LaneMenuOnDesktop, AClickOnTheButtonOpensTheMenuAndAClickBesideItClosesIt)
{
    if (! haveWindowManager())
        GTEST_SKIP() << "needs a window manager: run through scripts/test or scripts/with-window-manager";

    setFolded (true);
    openSettled();
    putOnDesktop();

    // At 0.6 of the base size, clear of the windows the other desktop tests open.
    editor->setSize (723, 248);
    editor->setTopLeftPosition (1500, 250);
    ASSERT_FLOAT_EQ (editor->getEditorScale(), 0.6f);
    pump (50);
    auto& button = main().ccLane.rightCtrlPanel.menuButton;

    clickAt (button, { 16, 24 });
    ASSERT_TRUE (pumpUntil ([&] { return menu() != nullptr; }));
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (menu()->getTransform(), juce::AffineTransform::scale (0.86f * 0.6f));

    // Far from the call-out and its target: closes at once; the button follows 200 ms later.
    clickAt (main(), { 300, 300 });
    EXPECT_TRUE (pumpUntil ([&] { return findCallOut (*editor) == nullptr; }));
    EXPECT_TRUE (pumpUntil ([&] { return ! button.getToggleState(); }));
}
