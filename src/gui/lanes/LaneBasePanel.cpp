/*
 * Lays out one lane and runs the handle that marks its last step. resized() is the source of the
 * geometry: it fills the step rectangles from which the handle's position, its drag limits and the
 * hover test are all taken. A step message or a length change shows the handle and starts the
 * hover timer, which polls the mouse until it has left the steps. A drag moves only the handle;
 * the commit timer then writes the step it hit to the length box, whose notification carries the
 * change on.
 */
#include "gui/lanes/LaneBasePanel.h"
#include "engine/PluginProcessor.h"
#include "gui/base/DesktopServices.h"
#include "gui/lanes/StepEditing.h"

namespace
{
    struct Corners
    {
        bool leftTop, leftBottom, rightTop, rightBottom;
    };

    Corners cornersOf (int cornerMode)
    {
        switch (cornerMode)
        {
            // The order is left top, left bottom, right top, right bottom. Mode 1 rounds the two
            // upper corners of the lane and mode 2 the two lower ones, so stacked lanes read as
            // one block; any mode outside 1 to 3 rounds the left strip only.
            case 1:  return { true, false, true, false };   // top lane of a section
            case 2:  return { false, true, false, true };   // bottom lane of a section
            case 3:  return { true, true, true, true };
            default: return { true, true, false, false };
        }
    }

    constexpr float outlineCorner = 2.0f;
}

LaneBasePanel::LaneBasePanel (GlobalData& globalData, juce::ValueTree tree, bool hasSliderSteps, bool second)
    : rightCtrlPanel (globalData, hasSliderSteps, second),
      modelTree (tree)
{
    addAndMakeVisible (leftCtrlPanel);
    addAndMakeVisible (rightCtrlPanel);
    addAndMakeVisible (outlinePath);
    outlinePath.setFill (outlineColour);
    outlinePath.toBack();

    addAndMakeVisible (stepSizeFlag);
    stepSizeFlag.setAlwaysOnTop (true);
    stepSizeFlag.setVisible (false);
    stepSizeFlag.setSize (StepSizeFlag::size, StepSizeFlag::size);
}

LaneBasePanel::~LaneBasePanel()
{
    stopTimer (hoverTimer);
    stopTimer (commitTimer);
}

void LaneBasePanel::setAttachmentForStep (juce::ValueTree&, int) {}
void LaneBasePanel::resizeChildComps (juce::Rectangle<int>) {}
void LaneBasePanel::setCcNumber (int) {}
void LaneBasePanel::showHideLockBtns (bool) {}
void LaneBasePanel::initValChanged() {}

//==============================================================================
void LaneBasePanel::resized()
{
    // Each part takes what it needs from the width still left, so a narrow frame shrinks the right
    // strip first and no width turns negative. At width 1200, 1184 remain inside the margins: 160
    // for the left strip, 912 for the steps, 1 for the gap and 111 for the right strip, which
    // starts at x = 1081 and ends at 1192.
    auto a = juce::jmax (getWidth(), 2 * margin) - 2 * margin;
    const auto h = juce::jmax (getHeight(), 0);

    const auto leftW = juce::jmin (a, maxLeftWidth);
    a -= leftW;
    const auto midW = juce::jmin (a, numCells * cellWidth);
    a -= midW;
    const auto gap = juce::jmin (a, 1);
    const auto rightW = a - gap;
    const auto rightX = margin + leftW + midW + gap;

    leftArea = juce::Rectangle<int> (margin, 0, leftW, h).toFloat();
    rightArea = juce::Rectangle<int> (rightX, 0, rightW, h).toFloat();
    leftCtrlPanel.setBounds (margin, 0, leftW, h);
    rightCtrlPanel.setBounds (rightX, 0, rightW, h);

    resizeChildComps ({ leftW + margin, 0, midW, h });

    // Always 57 wide, whatever room the steps were given.
    stepRects.clear();
    for (int i = 0; i < numCells; ++i)
        stepRects.add ({ leftW + margin + cellWidth * i, 0, cellWidth, h });

    // A RectangleList drops empty rectangles, so at height 0 the count is 0 and the constrainer
    // keeps its previous snap positions.
    if (stepRects.getNumRectangles() == numCells)
    {
        auto& c = stepSizeFlag.constrainer;
        c.snapRects.clearQuick();
        for (int i = 0; i < numCells; ++i)
            c.snapRects.add (stepRects.getRectangle (i));
        // The handle's right edge travels from the end of the first step to the end of the last,
        // so a lane keeps at least one step. With a full left strip these edges lie at 225 and
        // 1080.
        c.minX = stepRects.getRectangle (0).getRight() - StepSizeFlag::size;
        c.maxX = juce::jmax (stepRects.getRectangle (numCells - 1).getRight() - StepSizeFlag::size, c.minX);
        c.posY = stepRects.getRectangle (0).getY();
    }

    updateDrawpath();
}

void LaneBasePanel::updateDrawpath()
{
    // Before the first real layout there is nothing to outline, and the path stays as it was.
    if (leftArea.getWidth() <= 0.0f)
        return;

    const auto corners = cornersOf (cornerMode);
    juce::Path path;
    path.addRoundedRectangle (leftArea.getX(), leftArea.getY(), leftArea.getWidth(), leftArea.getHeight(),
                              outlineCorner, outlineCorner, corners.leftTop, false, corners.leftBottom, false);
    path.addRoundedRectangle (rightArea.getX(), rightArea.getY(), rightArea.getWidth(), rightArea.getHeight(),
                              outlineCorner, outlineCorner, false, corners.rightTop, false, corners.rightBottom);
    outlinePath.setPath (path);
}

juce::Rectangle<int> LaneBasePanel::stepRect (int n) const
{
    // Callers may pass an index taken straight from a message or a length; the check keeps it from
    // reading past the list, which is empty until the frame has a height.
    return juce::isPositiveAndBelow (n, stepRects.getNumRectangles()) ? stepRects.getRectangle (n)
                                                                       : juce::Rectangle<int>();
}

//==============================================================================
void LaneBasePanel::setStepSize (int lastStep)
{
    const auto r = stepRect (lastStep);
    stepSizeFlag.setBounds (r.getRight() - StepSizeFlag::size, r.getY() + 1, StepSizeFlag::size, StepSizeFlag::size);

    // A handle already on screen just moves; starting the fade again would make it flicker with
    // each change of length.
    if (! stepSizeFlag.isVisible())
        stepSizeFlag.startFade (0);

    startTimer (hoverTimer, hoverMs);
}

void LaneBasePanel::handleCommandMessage (int commandId)
{
    if (commandId > 1999)
        return;

    const auto r = stepRect (commandId - 1000);
    stepSizeFlag.setBounds (r.getRight() - StepSizeFlag::size, r.getY(), StepSizeFlag::size, StepSizeFlag::size);

    // A visible handle whose own timer is still running is started again too, so a mouse that
    // returns in the middle of a fade brings it back.
    if (! stepSizeFlag.isVisible() || stepSizeFlag.isTimerRunning())
    {
        stepSizeFlag.startFade (0);
        if (step_editing::isLockModeOn (modelTree))
            showHideLockBtns (true);
    }

    startTimer (hoverTimer, hoverMs);
}

void LaneBasePanel::mouseDown (const juce::MouseEvent& e)
{
    dragger.startDraggingComponent (&stepSizeFlag, e);
}

void LaneBasePanel::mouseDrag (const juce::MouseEvent& e)
{
    dragger.dragComponent (&stepSizeFlag, e, &stepSizeFlag.constrainer);
    // Each drag event restarts the 10 ms countdown, so the commit waits for a pause in the
    // movement.
    startTimer (commitTimer, commitMs);
}

juce::Point<int> LaneBasePanel::mousePosition() const
{
    // Through the desktop services: the hover watch also runs in a host without a display.
    return getLocalPoint (nullptr, DesktopServices::get().getMousePosition()).roundToInt();
}

bool LaneBasePanel::isAnyMouseButtonDown() const
{
    return juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown();
}

void LaneBasePanel::timerCallback (int timerId)
{
    if (timerId == commitTimer)
    {
        stopTimer (commitTimer);
        const auto i = stepSizeFlag.constrainer.hitIndex;
        auto& box = rightCtrlPanel.stepSizeBox;
        // The box holds the index of the last step, 0 to 15. Comparing first keeps a drag that
        // ends on the same step from sending a change.
        if (juce::isPositiveAndBelow (i, numCells) && box.getValue() != (double) i)
            box.setValue ((double) i, juce::sendNotification);
        return;
    }

    if (timerId != hoverTimer)
        return;

    const auto p = mousePosition();
    const auto n = stepRects.getNumRectangles();
    auto xMin = n > 0 ? stepRects.getRectangle (0).getX() - 1 : -1;
    // With a full left strip the watched range is 167 <= x < 1081, one pixel beyond the steps on
    // each side.
    const auto xMax = n >= numCells ? stepRects.getRectangle (numCells - 1).getRight() + 1 : 1;

    // A held handle keeps the watch running even when the pointer has left the lane; the next tick
    // after the release decides.
    if (stepSizeFlag.pressed)
        return;

    xMin = juce::jmin (xMin, xMax);
    const auto inside = xMin <= p.x && p.x < xMax && 0 <= p.y && p.y < getHeight();
    if (inside || isAnyMouseButtonDown())
        return;

    stepSizeFlag.startFade (1);
    stopTimer (hoverTimer);
    showHideLockBtns (false);
}

//==============================================================================
void LaneBasePanel::setAttachment (juce::AudioProcessorValueTreeState& params, juce::ValueTree& tree,
                                   juce::String, juce::String directionId, int laneKind)
{
    // A ValueTree is a handle to shared data, so the lane, both strips and the steps all work on
    // the same node from here on.
    modelTree = tree;

    // Each processor owns one binder, which records through its undo manager.
    auto* processor = dynamic_cast<VeskSeqAudioProcessor*> (&params.processor);
    binder = processor != nullptr ? &processor->paramAttacher : nullptr;

    const auto colour = theme->getLaneColour (laneKind);

    // Each strip gets its binder before its setAttachment call, and the lane menu later copies the
    // pointer from the right strip. laneLetter has to be set before this method runs, as the right
    // strip is bound by it.
    leftCtrlPanel.binder = binder;
    leftCtrlPanel.setAttachment (modelTree, directionId, laneKind, colour);

    rightCtrlPanel.binder = binder;
    rightCtrlPanel.setAttachment (modelTree, laneLetter, laneKind, colour);

    stepSizeFlag.setLaneColour (colour);

    setAttachmentForStep (modelTree, laneKind);
}
