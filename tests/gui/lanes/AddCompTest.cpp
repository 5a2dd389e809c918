#include "gui/base/MyCallout.h"
#include "gui/lanes/AddComp.h"
#include "gui/lanes/LaneTestSupport.h"

namespace
{
    using namespace lane_test;

    // The button on the editor stand-in, 1205 wide.
    struct AddMenu : LaneFixture
    {
        AddMenu()
        {
            editor.addAndMakeVisible (button);
            button.setBounds (600, 390, 24, 20);
        }

        ~AddMenu() override  { closeCallOuts (editor); }

        AddMenuContent* press()
        {
            button.mouseDown (mouseEvent (button, { 12.0f, 10.0f }, leftButton));
            pumpUntil ([this] { return content() != nullptr; });
            return content();
        }

        AddMenuContent* content()  { return callOutContent<AddMenuContent> (editor); }

        // Everything the toggles could reach.
        juce::String stateText()
        {
            auto text = processor.modelTree.toXmlString() + tree.toXmlString();
            for (auto* p : processor.getParameters())
                text << p->getValue() << " ";
            return text;
        }

        AddComp button;
    };

    juce::Colour fillOf (const juce::DrawablePath& d)  { return d.getFill().colour; }
}

TEST_F (AddMenu, APressOpensNineLaneTogglesSizedFromTheEditorWidth)
{
    auto* c = press();
    ASSERT_NE (c, nullptr);
    EXPECT_EQ (c->getWidth(), 144);   // 0.12 x 1205 = 144.6
    EXPECT_EQ (c->getHeight(), 241);  // 0.2 x 1205

    const char* captions[] = { "Velocity", "Step Length", "Octave", "Transpose", "Slide", "Trig Chance", "CC1", "CC2", "CC3" };
    for (int i = 0; i < AddMenuContent::numLanes; ++i)
    {
        const auto& t = c->laneToggles[(size_t) i];
        EXPECT_EQ (t.getButtonText(), captions[i]);
        EXPECT_FALSE (t.getToggleState()) << i;
        EXPECT_TRUE (t.getClickingTogglesState()) << i;
        // m 7, rows 20 high with gaps of 4 from y 14 (a 227-high inner area).
        EXPECT_EQ (t.getBounds(), juce::Rectangle<int> (7, 14 + 24 * i, 130, 20)) << i;
        EXPECT_EQ (c->laneToggleAttachments[(size_t) i], nullptr) << i;
    }
    EXPECT_EQ (c->laneToggles[0].findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xff656565));
    EXPECT_EQ (c->laneToggles[8].findColour (juce::TextButton::textColourOffId), juce::Colour (0xffffffff));
    EXPECT_EQ (c->addComp, &button);

    const auto image = gui_test::render (editor, juce::Colour (0xff0d0d0d));
    gui_test::ImageOnFailure keep (image, "add-menu");
    const auto panel = editor.getLocalPoint (c, juce::Point<int> (72, 8));
    EXPECT_TRUE (gui_test::nearColour (gui_test::pixel (image, panel.x, panel.y), juce::Colour (0xff707070), 2));
}

TEST_F (AddMenu, TurningAToggleOnClosesTheMenuAndChangesNothing)
{
    const auto before = stateText();
    undo().clearUndoHistory();

    for (int row : { 0, 4, 8 })
    {
        auto* c = press();
        ASSERT_NE (c, nullptr) << row;
        for (const auto& t : c->laneToggles)
            EXPECT_FALSE (t.getToggleState()) << row;

        c->laneToggles[(size_t) row].triggerClick();
        EXPECT_TRUE (pumpUntil ([this] { return findCallOut (editor) == nullptr; })) << row;
    }

    EXPECT_EQ (stateText(), before);
    EXPECT_FALSE (undo().canUndo());
}

// The editor closing takes the menu with it at once, as it does the lane menus.
TEST_F (AddMenu, ClosingTheEditorsCallOutsDeletesTheOpenMenuAtOnce)
{
    juce::Component::SafePointer<AddMenuContent> menu (press());
    ASSERT_NE (menu, nullptr);

    closeCallOutsIn (editor);
    EXPECT_EQ (menu, nullptr);
    EXPECT_EQ (findCallOut (editor), nullptr);
    EXPECT_TRUE (pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }));
}

TEST_F (AddMenu, HoverLookAndItsClearingAfterThePress)
{
    EXPECT_EQ (button.getTooltip(), "Click to insert an audio effect module here");
    EXPECT_EQ (fillOf (button.frameDrawable), juce::Colour (0xff707070));
    EXPECT_EQ (fillOf (button.plusDrawable), juce::Colour (0xffe0e0e0));

    button.mouseEnter (mouseEvent (button, { 12.0f, 10.0f }));
    EXPECT_EQ (fillOf (button.frameDrawable), juce::Colour (0xffe0e0e0));

    // The modal call-out keeps the exit from the button; the timer sees the pointer gone.
    ASSERT_NE (press(), nullptr);
    EXPECT_TRUE (button.isTimerRunning (AddComp::hoverTimer));
    EXPECT_TRUE (pumpUntil ([&] { return fillOf (button.frameDrawable) == juce::Colour (0xff707070); }));
    EXPECT_FALSE (button.hover);
    EXPECT_FALSE (button.isTimerRunning (AddComp::hoverTimer));

    // The plus stays on top of the frame.
    ASSERT_EQ (button.iconComposite.getNumChildComponents(), 2);
    EXPECT_EQ (button.iconComposite.getChildComponent (1), &button.plusDrawable);
}

TEST_F (AddMenu, ButtonLayoutAtItsSizeAndAtNone)
{
    // 24 x 24: anchor 24 - 2 x 7 wide in the middle; the plus (14 x 14 of a 24 box) fitted
    // into the bounds less 0.2, less 0.2 x 23.6 again: 14.16 square at 4.92.
    button.setSize (24, 24);
    EXPECT_EQ (button.calloutAnchor.getBounds(), juce::Rectangle<int> (7, 0, 10, 24));
    const auto plus = button.plusPath.getBounds();
    EXPECT_NEAR (plus.getX(), 4.92f, 1e-3f);
    EXPECT_NEAR (plus.getY(), 4.92f, 1e-3f);
    EXPECT_NEAR (plus.getWidth(), 14.16f, 1e-3f);
    EXPECT_NEAR (plus.getHeight(), 14.16f, 1e-3f);

    // The frame: a 1-unit line around (1.2, 1.2, 21.6, 21.6).
    const auto frame = button.framePath.getBounds();
    EXPECT_NEAR (frame.getX(), 0.7f, 1e-3f);
    EXPECT_NEAR (frame.getRight(), 23.3f, 1e-3f);
    EXPECT_FALSE (button.framePath.contains (12.0f, 12.0f));
    EXPECT_TRUE (button.framePath.contains (12.0f, 1.2f));

    button.setSize (0, 0);
    EXPECT_EQ (button.calloutAnchor.getBounds(), juce::Rectangle<int>());
    EXPECT_EQ (button.plusPath.getBounds(), juce::Rectangle<float> (5.0f, 5.0f, 14.0f, 14.0f));
}

TEST (AddMenuContent, RowsFillTheInnerHeightCentred)
{
    struct Case
    {
        int height;
        int margin, firstY, rowHeight, pitch;
    };

    // m = trunc (0.03 H), at least 2; h = H - 2m; row trunc (0.092 h), gap trunc (0.022 h);
    // y0 = trunc ((h - 8 gap - 9 row) / 2) + m.
    const Case cases[] = {
        { 241, 7, 14, 20, 24 },
        { 99, 2, 5, 8, 10 },   // h 95: rows 8, gaps 2, (95 - 16 - 72) / 2 = 3.5
        { 0, 2, 2, 0, 0 },     // no inner height: nine empty rows at the margin
    };

    for (const auto& c : cases)
    {
        AddMenuContent content (nullptr);
        content.setSize (144, c.height);
        for (int i = 0; i < AddMenuContent::numLanes; ++i)
            EXPECT_EQ (content.laneToggles[(size_t) i].getBounds(),
                       juce::Rectangle<int> (c.margin, c.firstY + c.pitch * i, 144 - 2 * c.margin, c.rowHeight))
                << c.height << " row " << i;
    }
}

TEST (AddComp, WithoutAnEditorAPressOpensNothing)
{
    juce::Component parent;
    AddComp button;
    parent.addAndMakeVisible (button);
    button.setBounds (0, 0, 24, 24);

    button.mouseDown (lane_test::mouseEvent (button, { 12.0f, 12.0f }, lane_test::leftButton));
    EXPECT_TRUE (message_loop::flush());
    EXPECT_EQ (parent.getNumChildComponents(), 1);
    EXPECT_TRUE (button.isTimerRunning (AddComp::hoverTimer));
}
