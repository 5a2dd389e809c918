/*
 * These tests drive the sequencer control panel inside the real editor, opened folded or unfolded,
 * and check its value texts, its layout, its two menus and its effect on the gate lane. Changes
 * enter as parameter values, as menu selections or through the model tree, and the results are
 * read from the components. The advance mode links the panel to the gate lane: mode 2, "Midi
 * Trig", disables the lane, other modes enable it. Part of this happens later on the message loop,
 * so tests set the fold state, open the editor, make a change, then pump until the result shows.
 */
#include "gui/editor/EditorTestSupport.h"

using namespace editor_test;

namespace
{
    class SeqCtrlPanelTest : public EditorTest
    {
    protected:
        // Dereferences the bottom panel, so it needs an unfolded editor. The folding test calls it
        // only after hasBottomArea() has turned true.
        SeqCtrlPanel& controls() const  { return main().bottomPanel->seqCtrlPanel; }

        void setAdvanceMode (float mode)  { setParameter ("A_g", mode); }
        bool gateLaneEnabled() const      { return main().gateLane.isEnabled(); }
    };
}

TEST_F (SeqCtrlPanelTest, ValueTextsShowTheValuesAsTheBoxesMeanThem)
{
    struct Case
    {
        juce::String (*text) (double);
        double value;
        const char* expected;
    };

    // Clock values are indices into the divisions, swing and length are fractions shown as
    // percent, and octave and transpose are offset so that their middle reads 0: octave 4 gives 4
    // - 2 = "+2", transpose 0 gives "-12". Swing -0.004 is -0.4 percent and must read "-1", so
    // negative values go down to the next whole percent instead of to the nearest.
    const Case cases[] = {
        { SeqCtrlPanel::clockText, 0.0, "1/1" }, { SeqCtrlPanel::clockText, 7.0, "1/16" },
        { SeqCtrlPanel::clockText, 13.0, "1/128" }, { SeqCtrlPanel::clockText, 4.0, "1/6" },
        { SeqCtrlPanel::swingText, 0.25, "+25" }, { SeqCtrlPanel::swingText, 0.0, "0" },
        { SeqCtrlPanel::swingText, -0.004, "-1" }, { SeqCtrlPanel::swingText, -1.0, "-100" },
        { SeqCtrlPanel::lengthText, 0.5, "50" }, { SeqCtrlPanel::lengthText, 1.0, "100" },
        { SeqCtrlPanel::octaveText, 0.0, "-2" }, { SeqCtrlPanel::octaveText, 2.0, "0" },
        { SeqCtrlPanel::octaveText, 4.0, "+2" },
        { SeqCtrlPanel::transposeText, 0.0, "-12" }, { SeqCtrlPanel::transposeText, 12.0, "0" },
        { SeqCtrlPanel::transposeText, 24.0, "+12" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.text (c.value), c.expected) << c.value;

    // The bound boxes report them.
    setFolded (false);
    openSettled();

    struct Bound
    {
        const char* box;
        const char* parameter;
        float value;
        const char* expected;
    };

    const Bound bound[] = { { "clock", "A_b", 13.0f, "1/128" }, { "length", "A_d", 0.5f, "50" },
                            { "swing", "A_f", 0.25f, "+25" }, { "octave", "A_h", 0.0f, "-2" },
                            { "transpose", "A_i", 24.0f, "+12" } };

    // Setting the parameter and reading the text back from the box covers the whole path: the
    // value must reach the box, and the box must use the matching text function.
    for (const auto& b : bound)
    {
        setParameter (b.parameter, b.value);
        auto* box = dynamic_cast<juce::Slider*> (main().bottomPanel->findValueBox (b.box));
        // Ends the test on an unknown name or a box that is not a slider, before the pointer is
        // used.
        ASSERT_NE (box, nullptr) << b.box;
        EXPECT_EQ (box->getTextFromValue (box->getValue()), b.expected) << b.box;
    }
}

TEST_F (SeqCtrlPanelTest, LaysTheBoxesAndControlsOutAt454By153)
{
    setFolded (false);
    openSettled();
    auto& panel = controls();
    // The bounds below are relative to the panel and hold for this size only, so a different size
    // ends the test here.
    ASSERT_EQ (panel.getBounds().getWidth(), 454);
    ASSERT_EQ (panel.getBounds().getHeight(), 153);

    struct Case
    {
        // A pointer to member, so that one loop can check each box of the panel instance.
        AniSlider SeqCtrlPanel::* box;
        const char* name;
        int prmid;
        juce::Rectangle<int> bounds;
        const char* tooltip;
    };

    // Columns start at 4, 118 and 232, 114 apart, and rows at 27 and 104, 77 apart. The ids are
    // not consecutive: 3 belongs to none of these boxes.
    const Case cases[] = {
        { &SeqCtrlPanel::clockBox, "clock", 0, { 4, 27, 105, 43 }, "Adjust the speed by defining the clock division. " },
        { &SeqCtrlPanel::swingBox, "swing", 1, { 118, 27, 105, 43 },
          "Adjust the swing. Functions also with negative values for a reverse swing effect." },
        { &SeqCtrlPanel::lengthBox, "length", 2, { 4, 104, 105, 43 }, "Adjust the global gate length." },
        { &SeqCtrlPanel::octaveBox, "octave", 4, { 118, 104, 105, 43 }, "Adjust the global octave." },
        { &SeqCtrlPanel::transposeBox, "transpose", 5, { 232, 104, 105, 43 }, "Adjust the global transposition." },
    };

    for (const auto& c : cases)
    {
        auto& box = panel.*c.box;
        EXPECT_EQ (box.getName(), c.name);
        EXPECT_EQ ((int) box.getProperties()["prmid"], c.prmid) << c.name;
        EXPECT_EQ (box.getBounds(), c.bounds) << c.name;
        EXPECT_EQ (box.getTooltip(), c.tooltip) << c.name;
        EXPECT_EQ (box.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag) << c.name;
        EXPECT_EQ (box.findColour (juce::Slider::backgroundColourId), juce::Colour (0xff121212)) << c.name;
        // Compares addresses: the lookup by name must return this very box, not another one with
        // the same name.
        EXPECT_EQ (main().bottomPanel->findValueBox (c.name), &box) << c.name;
    }

    EXPECT_EQ (panel.advModeCombo.getBounds(), juce::Rectangle<int> (239, 34, 202, 24));
    EXPECT_EQ (panel.scaleOrderCombo.getBounds(), juce::Rectangle<int> (338, 116, 100, 24));

    // Six boxes; every caption inside its caption rectangle.
    const juce::Rectangle<float> captions[] = { { 8, 8, 41, 9 }, { 122, 8, 41, 9 }, { 237, 8, 63, 9 },
                                                { 8, 85, 46, 9 }, { 122, 85, 47, 9 }, { 236, 85, 69, 9 } };
    // An empty rectangle adds nothing to a union, so the origin is not pulled in. The result spans
    // 8 to 305 across and 8 to 94 down.
    auto area = juce::Rectangle<float>();
    for (const auto& r : captions)
        area = area.getUnion (r);

    const auto captionBounds = panel.captionPath.getPath().getBounds();
    // The margin only absorbs float rounding of the path's bounds.
    EXPECT_TRUE (area.expanded (0.01f).contains (captionBounds)) << captionBounds.toString();
    // Lying inside the area is not enough: the captions must also begin within a pixel of its left
    // edge at 8.
    EXPECT_LT (captionBounds.getX(), 9.0f);
    EXPECT_EQ (panel.boxPath.getPath().getBounds(), juce::Rectangle<float> (0, 0, 454, 153));
    // Index 0 is the rearmost child, so the box outlines are painted behind the controls.
    EXPECT_EQ (panel.getIndexOfChildComponent (&panel.boxPath), 0);
}

TEST_F (SeqCtrlPanelTest, TheMenusListTheModesAndTheScaleOrder)
{
    // Removed before the editor opens, so that the binding meets a tree without the property. The
    // null undo manager keeps the removal out of the undo history.
    processor->modelTree.removeProperty ("Z_b", nullptr);
    setFolded (false);
    openSettled();
    auto& panel = controls();

    EXPECT_EQ (panel.advModeCombo.getNumItems(), 3);
    EXPECT_EQ (panel.advModeCombo.getItemText (2), "Midi Trig");
    EXPECT_EQ (panel.scaleOrderCombo.getItemText (0), "Before Scale");
    EXPECT_EQ (panel.scaleOrderCombo.getItemText (1), "After Scale");

    // A tree without "Z_b": the binding writes 1.
    EXPECT_EQ ((int) processor->modelTree["Z_b"], 1);
    ASSERT_TRUE (pumpUntil ([&] { return panel.scaleOrderCombo.getText() == "Before Scale"; }));

    // Ids count from 1 while item indices count from 0, so id 2 is the item at index 1, "After
    // Scale". The tree is read without pumping, so the selection must be written at once.
    panel.scaleOrderCombo.setSelectedId (2);
    EXPECT_EQ ((int) processor->modelTree["Z_b"], 2);
    EXPECT_TRUE (processor->undoManager.canUndo());
}

TEST_F (SeqCtrlPanelTest, MidiTrigGreysTheGateLaneAndNamesTheModeInTheTooltip)
{
    setFolded (false);
    openSettled();
    auto& panel = controls();
    // The start tooltip disappears with the panel's first synchronisation. Waiting for that keeps
    // it from mixing with the changes made below.
    ASSERT_TRUE (pumpUntil ([&] { return panel.advModeCombo.getTooltip() != SeqCtrlPanel::advModeStartTooltip; }));

    struct Case
    {
        bool byHost;
        int mode;
    };

    // Chosen in the menu and automated by the host alike.
    const Case cases[] = { { false, 2 }, { false, 1 }, { true, 2 }, { true, 0 }, { false, 2 }, { false, 0 } };

    // The modes run 2, 1, 2, 0, 2, 0, so from the second case on each one must flip the lane's
    // state, and a change that was missed cannot pass on the state left by the one before.
    for (const auto& c : cases)
    {
        if (c.byHost)
            setAdvanceMode ((float) c.mode);
        else
            panel.advModeCombo.setSelectedItemIndex (c.mode);

        EXPECT_TRUE (pumpUntil ([&] { return gateLaneEnabled() == (c.mode != 2)
                                             && panel.advModeCombo.getTooltip() == SeqCtrlPanel::advModeTooltips[c.mode]; }));
        // Repeats the awaited conditions one by one, so that a timeout shows which of them failed
        // and for which case.
        EXPECT_EQ (gateLaneEnabled(), c.mode != 2) << c.byHost << c.mode;
        EXPECT_EQ (panel.advModeCombo.getTooltip(), SeqCtrlPanel::advModeTooltips[c.mode]) << c.byHost << c.mode;
        EXPECT_EQ (panel.advModeCombo.getSelectedItemIndex(), c.mode);
    }
}

TEST_F (SeqCtrlPanelTest, TheGateLaneFollowsTheAdvanceModeWhileTheBottomAreaIsFolded)
{
    // Set before opening, so the lane must take its state from the stored parameter with no bottom
    // area present.
    setAdvanceMode (2.0f);
    setFolded (true);
    openSettled();
    EXPECT_FALSE (gateLaneEnabled());

    // Automation while folded.
    setAdvanceMode (0.0f);
    EXPECT_TRUE (pumpUntil ([&] { return gateLaneEnabled(); }));
    setAdvanceMode (2.0f);
    EXPECT_TRUE (pumpUntil ([&] { return ! gateLaneEnabled(); }));

    // Unfolded: greyed at once, and still after the panel's first synchronisation.
    main().tooltipPanel.foldButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return hasBottomArea(); }));
    // Checked before any further pumping: unfolding must not enable the lane even briefly. The
    // mode 2 tooltip then marks the synchronisation as done, and the lane is checked again.
    EXPECT_FALSE (gateLaneEnabled());
    ASSERT_TRUE (pumpUntil ([&] { return controls().advModeCombo.getTooltip() == SeqCtrlPanel::advModeTooltips[2]; }));
    EXPECT_FALSE (gateLaneEnabled());

    // Folded with "Midi Trig", then the host goes back to "Clock".
    main().tooltipPanel.foldButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return ! hasBottomArea(); }));
    setAdvanceMode (0.0f);
    EXPECT_TRUE (pumpUntil ([&] { return gateLaneEnabled(); }));
}

TEST_F (SeqCtrlPanelTest, APanelGoneBeforeItsFirstSynchronisationLeavesTheGateLaneAlone)
{
    setFolded (true);
    openSettled();

    {
        // The panel lives only in this block and is destroyed before the message loop runs again.
        // Adding it as a child passes no ownership, and its destructor takes it out of the parent.
        SeqCtrlPanel panel (processor->modelTree);
        panel.setAttachment (processor->prmTreeState);
        main().addChildComponent (panel);
        // Disabled directly, not through the mode, so that a late callback enabling the lane would
        // show.
        main().gateLane.setEnabled (false);
    }

    // Gives callbacks left over from the destroyed panel time to run. They must neither touch it
    // nor change the lane.
    pump (700);
    EXPECT_FALSE (gateLaneEnabled());
}

TEST_F (SeqCtrlPanelTest, TheGreyedGateLaneIsDrawnDimmed)
{
    setFolded (false);
    openSettled();

    // Waits for the lane to reach the state that belongs to the mode before rendering, as an
    // earlier picture could still show the previous one.
    auto picture = [&] (float mode)
    {
        setAdvanceMode (mode);
        EXPECT_TRUE (pumpUntil ([&] { return gateLaneEnabled() == (mode != 2.0f); }));
        pump (50);
        return gui_test::render (main(), juce::Colours::black);
    };

    const auto clock = picture (0.0f);
    const auto midiTrig = picture (2.0f);
    gui_test::ImageOnFailure keepClock (clock, "clock"), keepMidiTrig (midiTrig, "midi-trig");

    // The gate lane's step numbers and rings: bright while it works, dim in Midi Trig.
    const auto gateSteps = main().gateLane.getBounds().withTrimmedLeft (160).withTrimmedRight (120);
    const auto bright = [] (juce::Colour c) { return c.getPerceivedBrightness() > 0.5f; };
    // The first count proves that the region holds bright pixels at all. Without it, the zero
    // expected for the dimmed lane would also pass on an empty region.
    EXPECT_GT (gui_test::countPixels (clock, gateSteps, bright), 100);
    EXPECT_EQ (gui_test::countPixels (midiTrig, gateSteps, bright), 0);

    // The global controls read "Midi Trig".
    EXPECT_EQ (controls().advModeCombo.getText(), "Midi Trig");
}
