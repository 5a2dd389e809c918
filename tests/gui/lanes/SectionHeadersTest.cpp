/*
 * Checks the header rows of two lane sections: the captions of their toggles, the bounds these get
 * at several widths, and what a click changes. Each test builds its own headers and reads their
 * toggles directly. The click test hands one tree to both headers, to show that neither writes to
 * it.
 */
#include "gui/GuiTestSupport.h"
#include "gui/lanes/PanelCcSec.h"
#include "gui/lanes/PanelOctSec.h"

namespace
{
    // A template, as it needs no more of a header than its laneButtons.
    template <typename Header>
    std::vector<juce::Rectangle<int>> toggleBounds (Header& h)
    {
        std::vector<juce::Rectangle<int>> out;
        for (auto& b : h.laneButtons)
            out.push_back (b.getBounds());
        return out;
    }

    using Bounds = std::vector<juce::Rectangle<int>>;
}

TEST (SectionHeaders, CcHeaderShowsTheControllerNumbers)
{
    CcSecTopPanel header { juce::ValueTree() };
    for (auto& b : header.laneButtons)
    {
        EXPECT_EQ (b.getButtonText(), "Midi CC --");
        EXPECT_EQ (b.getTooltip(), "Show/Hide the corresponding parameter lane.");
    }

    // The value is one above the controller number, which leaves 0 for "none": 1 shows as CC 0 and
    // 128 as CC 127.
    struct Case { int index, value; const char* text; };
    for (const auto& c : { Case { 0, 0, "Midi CC --" }, Case { 0, 1, "Midi CC 0" }, Case { 0, 128, "Midi CC 127" },
                           Case { 1, 5, "Midi CC 4" } })
    {
        header.setCcNumb (c.index, c.value);
        EXPECT_EQ (header.laneButtons[(size_t) c.index].getButtonText(), c.text) << c.value;
    }
    // Toggle 0 keeps its last text although toggle 1 was set after it.
    EXPECT_EQ (header.laneButtons[0].getButtonText(), "Midi CC 127");
    EXPECT_EQ (header.laneButtons[2].getButtonText(), "Midi CC --");

    header.setCcNumb (3, 9);  // no such toggle
    header.setCcNumb (-1, 9);
    EXPECT_EQ (header.laneButtons[2].getButtonText(), "Midi CC --");
}

TEST (SectionHeaders, LayoutsAtTheirWidths)
{
    CcSecTopPanel cc { juce::ValueTree() };
    OctSecTopPanel oct { juce::ValueTree() };
    cc.roundBottomCorners = true;

    cc.setSize (400, 24);
    oct.setSize (400, 24);
    EXPECT_EQ (toggleBounds (cc), (Bounds { { 24, 2, 90, 20 }, { 146, 2, 90, 20 }, { 265, 2, 90, 20 } }));
    EXPECT_EQ (toggleBounds (oct), (Bounds { { 24, 2, 66, 20 }, { 122, 2, 79, 20 }, { 231, 2, 69, 20 } }));
    // The background keeps 8 free on either side: 400 - 16 = 384.
    EXPECT_EQ (cc.background.getPath().getBounds(), juce::Rectangle<float> (8.0f, 0.0f, 384.0f, 24.0f));
    EXPECT_EQ (oct.laneButtons[1].getButtonText(), "Transpose");

    // 100 wide leaves 68 for the toggles.
    cc.setSize (100, 24);
    oct.setSize (100, 24);
    // The 68 go to the toggles from the left. The first CC toggle wants 90 and takes them all; the
    // first of the other header takes 66 and leaves 2. The x positions stay as they were at full
    // width.
    EXPECT_EQ (toggleBounds (cc), (Bounds { { 24, 2, 68, 20 }, { 146, 2, 0, 20 }, { 265, 2, 0, 20 } }));
    EXPECT_EQ (toggleBounds (oct), (Bounds { { 24, 2, 66, 20 }, { 122, 2, 2, 20 }, { 231, 2, 0, 20 } }));

    // Too small both ways: the sizes have to stop at 0 and not turn negative.
    cc.setSize (30, 3);
    for (auto& b : cc.laneButtons)
        EXPECT_TRUE (b.getWidth() == 0 && b.getHeight() == 0);
}

TEST (SectionHeaders, ClickingAToggleChangesOnlyItsOwnLook)
{
    juce::ValueTree tree ("maintree");
    OctSecTopPanel oct { tree };
    CcSecTopPanel cc { tree };

    for (auto* b : { &oct.laneButtons[0], &cc.laneButtons[2] })
    {
        // triggerClick() only posts the click, so the new state is there after the message loop
        // has run.
        b->triggerClick();
        ASSERT_TRUE (gui_test::pumpUntil ([&] { return b->getToggleState(); }));
    }
    EXPECT_EQ (tree.getNumProperties(), 0);

    // The toggles are no radio group: the others stay off.
    for (auto* b : { &oct.laneButtons[1], &oct.laneButtons[2], &cc.laneButtons[0], &cc.laneButtons[1] })
        EXPECT_FALSE (b->getToggleState()) << b->getButtonText();
}
