#include "gui/lanes/StepSizeFlag.h"
#include "gui/lanes/LaneBasePanel.h"

void MyConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                 const juce::Rectangle<int>&, bool, bool, bool, bool)
{
    if (bounds.getWidth() <= 0 || bounds.getHeight() <= 0)
        return;

    const auto limitX = [this] (int x) { return x < minX ? minX : juce::jmin (x, maxX); };
    const auto x = bounds.getX();

    auto matched = false;
    auto candidate = 0;
    for (int i = 0; i < snapRects.size(); ++i)
    {
        const auto& r = snapRects.getReference (i);
        if (r.getX() + 5 <= x && x < r.getX() + juce::jmax (r.getWidth(), 10) - 5 && r.getHeight() > 0)
        {
            // The last matching step wins.
            candidate = r.getRight() - StepSizeFlag::size;
            hitIndex = i;
            matched = true;
        }
    }

    if (! matched)
    {
        candidate = previousBounds.getX();
        hitIndex = -1;
    }

    bounds.setPosition (limitX (candidate), posY);
}

//==============================================================================
StepSizeFlag::StepSizeFlag (LaneBasePanel& frame)
    : owner (&frame)
{
    addAndMakeVisible (triangle);
    addAndMakeVisible (line);
    triangle.setFill (juce::Colour (0x00dddddd));
    line.setFill (juce::Colour (lineColour));
    setTooltip ("Adjust the amount of steps in the corresponding lane to create polyrhythms and non-linearities.");
}

StepSizeFlag::~StepSizeFlag()
{
    stopTimer();
}

float StepSizeFlag::fadeAlpha() const noexcept
{
    const auto g = direction != 0 ? 1.0f - fade : fade;
    return g < 0.0000001f ? 0.0000001f : juce::jmin (g, 0.9999999f);
}

void StepSizeFlag::setLaneColour (juce::Colour laneColour)
{
    flagColour = laneColour;
    triangle.setFill (laneColour.withAlpha (0.0f));
    line.setFill (juce::Colour (lineColour));
}

void StepSizeFlag::startFade (int fadeDirection)
{
    direction = fadeDirection;
    if (direction == 0)
        setVisible (true);
    fade = 0.0f;
    startTimer (tickMs);
}

void StepSizeFlag::timerCallback()
{
    if (fade >= 1.0f)
    {
        stopTimer();
        if (direction == 1)
            setVisible (false);
        return;
    }

    fade += 0.1f;
    const auto g = fadeAlpha();
    const auto k = isMouseOverOrDragging() ? 1.0f : 0.7f;
    triangle.setFill (flagColour.withAlpha (k * g));
    line.setFill (juce::Colour (lineColour).withAlpha (g));
}

void StepSizeFlag::mouseEnter (const juce::MouseEvent&)
{
    triangle.setFill (flagColour.withAlpha (fadeAlpha()));
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
}

void StepSizeFlag::mouseExit (const juce::MouseEvent&)
{
    if (! pressed)
        triangle.setFill (flagColour.withAlpha (0.7f * fadeAlpha()));
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

void StepSizeFlag::mouseDown (const juce::MouseEvent& e)
{
    owner->mouseDown (e.getEventRelativeTo (owner));
    pressed = true;
}

void StepSizeFlag::mouseDrag (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        parent->mouseDrag (e.getEventRelativeTo (parent));
}

void StepSizeFlag::mouseUp (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        parent->mouseUp (e.getEventRelativeTo (parent));
    pressed = false;
}

void StepSizeFlag::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    juce::Path t;
    t.addTriangle (0.0f, 0.0f, w, 0.0f, w, h);
    triangle.setPath (t);

    juce::Path l;
    l.addLineSegment ({ 0.0f, 0.0f, w, h }, 0.5f);
    line.setPath (l);
}
