/*
 * Checks the area below the main view: its layout, the boxes that active lanes disable, the
 * properties it creates and its life through folding. setFolded only records the wanted state;
 * bottomFoldBtnClicked then brings the view in line with it, so tests call them in that order once
 * the editor is open. The view needs an editor around it to build the area at all.
 */
#include "gui/editor/EditorTestSupport.h"

using namespace editor_test;

class BottomArea : public EditorTest
{
protected:
    BottomPanel& area()  { return *main().bottomPanel; }

    bool boxEnabled (const char* name)
    {
        auto* box = area().findValueBox (name);
        // A name that is not found counts as disabled instead of being dereferenced.
        return box != nullptr && box->isEnabled();
    }
};

TEST_F (BottomArea, PlacesItsThreePanelsSideBySide)
{
    setFolded (false);
    openSettled();

    struct Case { int width; juce::Rectangle<int> controls, scale, patterns; };
    // With 8 units of margin at each side and gaps of 4, width 1205 gives 8 + 454 + 4 = 466, then
    // 466 + 378 + 4 = 848, and 1197 - 848 = 349 remain. At 500 the right limit is 492, so the
    // scale panel keeps 26 and the last panel gets nothing.
    const Case cases[] = {
        { 1205, { 8, 0, 454, 153 }, { 466, 0, 378, 153 }, { 848, 0, 349, 153 } },
        { 500, { 8, 0, 454, 153 }, { 466, 0, 26, 153 }, { 492, 0, 0, 153 } },
    };

    for (const auto& c : cases)
    {
        area().setSize (c.width, 153);
        EXPECT_EQ (area().seqCtrlPanel.getBounds(), c.controls) << c.width;
        EXPECT_EQ (area().scalePanel.getBounds(), c.scale) << c.width;
        EXPECT_EQ (area().patternPanel.getBounds(), c.patterns) << c.width;
    }

    // A width of 16 is used up by the margins and 10 is less than them; the panels must end at
    // zero, never below.
    for (auto width : { 16, 10 })
    {
        area().setSize (width, 153);
        for (auto* panel : { (juce::Component*) &area().seqCtrlPanel, (juce::Component*) &area().scalePanel,
                             (juce::Component*) &area().patternPanel })
            EXPECT_EQ (panel->getWidth(), 0) << width;
    }
}

TEST_F (BottomArea, ActiveLanesGreyTheGlobalBoxesTheyOverride)
{
    setFolded (false);
    openSettled();

    struct Case { std::vector<int> lanes; bool length, octave, transpose; };
    // Lanes 5 and 7 together disable length and transpose, lane 6 disables octave, and 4 and 9
    // disable nothing. The empty list at the end shows that the boxes are enabled again.
    const Case cases[] = { { {}, true, true, true }, { { 5, 7 }, false, true, false }, { { 4 }, true, true, true },
                           { { 9 }, true, true, true }, { { 6 }, true, false, true }, { {}, true, true, true } };

    for (const auto& c : cases)
    {
        area().prmRowChanged (c.lanes);
        EXPECT_EQ (boxEnabled ("length"), c.length) << c.lanes.size();
        EXPECT_EQ (boxEnabled ("octave"), c.octave) << c.lanes.size();
        EXPECT_EQ (boxEnabled ("transpose"), c.transpose) << c.lanes.size();
    }
}

TEST_F (BottomArea, OpeningCreatesTheMissingPatternPropertiesAtZero)
{
    // Removed before the editor opens, because opening is what has to recreate them.
    processor->modelTree.removeProperty ("Y_b", nullptr);
    processor->modelTree.removeProperty ("Y_c", nullptr);
    setFolded (false);
    openSettled();

    EXPECT_EQ ((int) processor->modelTree["Y_b"], 0);
    EXPECT_EQ ((double) processor->modelTree["Y_c"], 0.0);
    EXPECT_FALSE (area().patternPanel.midiKeyButton.getToggleState());
    EXPECT_EQ (area().patternPanel.barSizeBox.getMaximum(), 7.0);
}

TEST_F (BottomArea, FoldingTwiceIsHarmlessAndReopeningBuildsAFreshArea)
{
    setFolded (false);
    openSettled();
    // Kept for an identity check: an unchanged pointer means that the area was not rebuilt.
    auto* first = main().bottomPanel.get();

    main().bottomFoldBtnClicked();
    EXPECT_EQ (main().bottomPanel.get(), first);

    setFolded (true);
    main().bottomFoldBtnClicked();
    // The second call finds the area already gone and must change nothing.
    main().bottomFoldBtnClicked();
    EXPECT_FALSE (hasBottomArea());
    EXPECT_EQ (editor->getHeight(), 413);

    setFolded (false);
    main().bottomFoldBtnClicked();
    ASSERT_TRUE (hasBottomArea());
    // The last child is the frontmost in JUCE, so the new area lies above its siblings.
    EXPECT_EQ (main().getIndexOfChildComponent (main().bottomPanel.get()), main().getNumChildComponents() - 1);
    EXPECT_EQ (editor->getHeight(), 574);
}

TEST_F (BottomArea, WithoutAnEditorTheViewBuildsNothing)
{
    auto& p = *processor;
    // 0 asks for an open area, so only the lack of an editor can keep it from being built.
    p.modelTree.setProperty ("A_z", 0, nullptr);
    MainPanel view (p.prmTreeState, p.globalData, p.modelTree, p.undoManager);

    view.bottomFoldBtnClicked();
    view.delRowPanel (4);
    // Gives delayed work started by the two calls time to run before the check.
    pump (150);
    EXPECT_EQ (view.bottomPanel, nullptr);
}
