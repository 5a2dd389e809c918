/*
 * Launches modal call-out boxes inside a parent component, places them beside a target, shapes
 * their outline and takes them down again. A launch creates a CallOutBoxCallback, which builds the
 * box around the content, joins the openCallOuts list and enters the modal state. For MyCallout,
 * updatePosition asks place for a side, stores targetPoint and sets the bounds; the resulting
 * moved or resized call rebuilds the outline that paint and hitTest share. A box normally closes
 * by leaving its modal state, after which the manager deletes the callback, while closeCallOutsIn
 * destroys box and content on the spot.
 */
#include "gui/base/MyCallout.h"

#include "gui/base/DesktopServices.h"
#include "gui/base/ZyCLAF_Base.h"

#include <algorithm>
#include <vector>

namespace
{
    // An open call-out box, for closeCallOutsIn.
    class OpenCallOut
    {
    public:
        virtual ~OpenCallOut() = default;
        virtual bool liesIn (const juce::Component& parent) const = 0;
        virtual void closeNow() = 0;
    };

    // Every box launched and not yet deleted. Message thread only.
    std::vector<OpenCallOut*>& openCallOuts()
    {
        static std::vector<OpenCallOut*> boxes;
        return boxes;
    }

    // Owns the box and its content while the box is modal; the modal manager deletes it
    // when the modal state ends, the box first, then the content. closeNow deletes both
    // at once, which ends the modal state; the manager then deletes only this.
    template <typename Box>
    class CallOutBoxCallback : public juce::ModalComponentManager::Callback,
                               public juce::Timer,
                               public OpenCallOut
    {
    public:
        CallOutBoxCallback (std::unique_ptr<juce::Component> c, juce::Rectangle<int> area, juce::Component* parent)
            : content (std::move (c)),
              callout (std::make_unique<Box> (*content, area, parent))
        {
            openCallOuts().push_back (this);
            callout->setVisible (true);
            // From here the modal manager owns this object, which is why the launchers use a plain
            // new. The true asks for keyboard focus, so that the box can receive Escape.
            callout->enterModalState (true, this);
            hostWasActive = DesktopServices::get().isForegroundProcess();
            startTimer (MyCallout::foregroundPollMs);
        }

        ~CallOutBoxCallback() override
        {
            auto& boxes = openCallOuts();
            boxes.erase (std::remove (boxes.begin(), boxes.end(), static_cast<OpenCallOut*> (this)), boxes.end());
            closeNow();
        }

        // Empty because the result is not used: the manager deletes this object after the call,
        // and the destructor does the closing.
        void modalStateFinished (int) override {}

        // Closes the box when the host stops being the active application. On Linux JUCE
        // only knows the host is active while one of its own windows has the focus: under
        // Xvfb and in embedded plug-in windows that is often never, and a box closed by a
        // probe that never reported the host active would vanish within 200 ms.
        void timerCallback() override
        {
            if (callout == nullptr)
                return;

            // The flag latches. If the host is inactive at launch, readings of inactive, active,
            // inactive dismiss the box only on the third tick.
            if (DesktopServices::get().isForegroundProcess())
                hostWasActive = true;
            else if (hostWasActive)
                callout->dismiss();
        }

        bool liesIn (const juce::Component& parent) const override
        {
            // After closeNow the callback stays listed with a null callout until the manager
            // deletes it. isParentOf follows the whole chain of parents, so a box nested deeper
            // counts too.
            return callout != nullptr && parent.isParentOf (callout.get());
        }

        void closeNow() override
        {
            // The box refers to the content, so it goes first. A second call finds both pointers
            // empty, which lets the destructor run this after an earlier closeNow.
            stopTimer();
            callout.reset();
            content.reset();
        }

        // Declared before callout: members initialise in this order, and the box's constructor
        // needs the content.
        std::unique_ptr<juce::Component> content;
        std::unique_ptr<Box> callout;
        bool hostWasActive = false;

        JUCE_DECLARE_NON_COPYABLE (CallOutBoxCallback)
    };
}

void closeCallOutsIn (const juce::Component& parent)
{
    // Closing one changes the list.
    const auto boxes = openCallOuts();

    for (auto* box : boxes)
        if (box->liesIn (parent))
            box->closeNow();
}

MyCallout::MyCallout (juce::Component& c, juce::Rectangle<int> area, juce::Component* parent)
    : content (c)
{
    addAndMakeVisible (content);

    if (parent != nullptr)
    {
        // Added hidden and shown only once placed, so the box does not appear at a wrong position
        // first.
        parent->addChildComponent (this);
        updatePosition (area, parent->getLocalBounds());
        setVisible (true);
    }

    creationTime = juce::Time::getCurrentTime();
}

MyCallout::~MyCallout() = default;

MyCallout& MyCallout::launchAsynchronously (std::unique_ptr<juce::Component> content, juce::Rectangle<int> area,
                                            juce::Component* parent)
{
    jassert (content != nullptr && parent != nullptr);
    return *(new CallOutBoxCallback<MyCallout> (std::move (content), area, parent))->callout;
}

//==============================================================================
MyCallout::Placement MyCallout::place (juce::Rectangle<int> target, juce::Rectangle<int> available,
                                       int width, int height, float arrow)
{
    const auto hw = width / 2;
    const auto hh = height / 2;
    const auto halfW = (float) hw;
    const auto halfH = (float) hh;
    // With borderSize 0 and an arrow of 16 this is -16; subtracting it moves the box 16 away from
    // the target, which leaves room for the spike.
    const auto indent = (float) borderSize - arrow;

    const juce::Point<float> anchors[4] = { { (float) target.getCentreX(), (float) target.getBottom() },
                                            { (float) target.getRight(),   (float) target.getCentreY() },
                                            { (float) target.getX(),       (float) target.getCentreY() },
                                            { (float) target.getCentreX(), (float) target.getY() } };

    // Each line holds the centres the box may take on one side, so it can slide along that edge by
    // half its own size either way.
    const juce::Line<float> lines[4] = {
        { anchors[0].translated (-halfW, halfH - indent),    anchors[0].translated (halfW, halfH - indent) },
        { anchors[1].translated (halfW - indent, -halfH),    anchors[1].translated (halfW - indent, halfH) },
        { anchors[2].translated (-(halfW - indent), -halfH), anchors[2].translated (-(halfW - indent), halfH) },
        { anchors[3].translated (-halfW, -(halfH - indent)), anchors[3].translated (halfW, -(halfH - indent)) }
    };

    // The centres that keep the whole box inside the available area. For a box larger than the
    // area, the size stops at zero and the centres clamp to a single coordinate.
    const auto centreArea = available.reduced (hw, hh).toFloat();
    const auto targetCentre = target.getCentre().toFloat();

    Placement result;
    auto best = initialBestDistance;

    for (int i = 0; i < 4; ++i)
    {
        const juce::Line<float> clamped (centreArea.getConstrainedPoint (lines[i].getStart()),
                                         centreArea.getConstrainedPoint (lines[i].getEnd()));

        const auto centre = clamped.findNearestPointTo (targetCentre);
        auto distance = centre.getDistanceFrom (anchors[i]);

        if (! centreArea.intersects (lines[i]))
            distance += missedAreaPenalty;

        // Strictly less, so a tie keeps the earlier side. Target (100, 100, 40, 20), area 400 x
        // 300, box 100 x 60: below and above score 46, right 66, and left 1050 because its line at
        // x = 34 misses the centre area. Below wins, with the box at (70, 136).
        if (distance < best)
        {
            best = distance;
            result.found = true;
            result.targetPoint = anchors[i];
            result.position = { (int) (centre.x - halfW), (int) (centre.y - halfH) };
        }
    }

    return result;
}

juce::Path MyCallout::makeOutline (juce::Rectangle<float> contentBounds, juce::Rectangle<float> boxBounds,
                                   juce::Point<float> tip, float arrow)
{
    const auto body = contentBounds.expanded (bodyGap);
    const auto limit = boxBounds.expanded (outlineLimitMargin);
    const auto base = arrow * arrowBaseFactor;

    const auto halfW = body.getWidth() / 2.0f;
    const auto halfH = body.getHeight() / 2.0f;
    const auto cw = juce::jmin (cornerSize, halfW);
    const auto ch = juce::jmin (cornerSize, halfH);
    // Keeps the foot of a spike on the straight edge between the corners: 4 + 11.2 = 15.2 in from
    // each end. The jmin leaves a strip 2 wide when the body is too small for that.
    const auto inner = body.reduced (juce::jmin (halfW - 1.0f, cw + base), juce::jmin (halfH - 1.0f, ch + base));

    const auto tipAbove = juce::Rectangle<float> (inner.getX(), limit.getY(), inner.getWidth(), body.getY() - limit.getY());
    const auto tipRight = juce::Rectangle<float> (body.getRight(), inner.getY(), limit.getRight() - body.getRight(), inner.getHeight());
    const auto tipBelow = juce::Rectangle<float> (inner.getX(), body.getBottom(), inner.getWidth(), limit.getBottom() - body.getBottom());
    const auto tipLeft = juce::Rectangle<float> (limit.getX(), inner.getY(), body.getX() - limit.getX(), inner.getHeight());

    constexpr auto halfPi = juce::MathConstants<float>::halfPi;
    constexpr auto pi = juce::MathConstants<float>::pi;

    juce::Path p;
    // The path runs clockwise from the top left, and arc angles count clockwise from the top. The
    // bottom and left spikes therefore start at their right and lower foot.
    p.startNewSubPath (body.getX() + cw, body.getY());

    // For a box at (70, 136) pointing at (120, 120) the tip is (50, -16), and the spike stands on
    // the top edge from x = 38.8 to 61.2. A tip in none of the four zones gives an outline without
    // a spike.
    if (tipAbove.contains (tip))
    {
        p.lineTo (tip.x - base, body.getY());
        p.lineTo (tip);
        p.lineTo (tip.x + base, body.getY());
    }

    p.lineTo (body.getRight() - cw, body.getY());
    p.addArc (body.getRight() - 2.0f * cw, body.getY(), 2.0f * cw, 2.0f * ch, 0.0f, halfPi);

    // Only while the tip lies right of the body: a spike drawn on every side reached back
    // into boxes wider than its 200 units and cut a notch that took no clicks.
    if (tipRight.contains (tip))
    {
        p.lineTo (body.getRight(), tip.y - base);
        p.lineTo (tip.x + rightSpikeOffset, tip.y);
        p.lineTo (body.getRight(), tip.y + base);
    }

    p.lineTo (body.getRight(), body.getBottom() - ch);
    p.addArc (body.getRight() - 2.0f * cw, body.getBottom() - 2.0f * ch, 2.0f * cw, 2.0f * ch, halfPi, pi);

    if (tipBelow.contains (tip))
    {
        p.lineTo (tip.x + base, body.getBottom());
        p.lineTo (tip);
        p.lineTo (tip.x - base, body.getBottom());
    }

    p.lineTo (body.getX() + cw, body.getBottom());
    p.addArc (body.getX(), body.getBottom() - 2.0f * ch, 2.0f * cw, 2.0f * ch, pi, pi * 1.5f);

    if (tipLeft.contains (tip))
    {
        p.lineTo (body.getX(), tip.y + base);
        p.lineTo (tip);
        p.lineTo (body.getX(), tip.y - base);
    }

    p.lineTo (body.getX(), body.getY() + ch);
    p.addArc (body.getX(), body.getY(), 2.0f * cw, 2.0f * ch, pi * 1.5f, juce::MathConstants<float>::twoPi - 0.05f);
    p.closeSubPath();
    return p;
}

//==============================================================================
void MyCallout::updatePosition (const juce::Rectangle<int>& newAreaToPointTo, const juce::Rectangle<int>& newAreaToFitIn)
{
    targetArea = newAreaToPointTo;
    availableArea = newAreaToFitIn;

    auto bounds = getLocalArea (&content, juce::Rectangle<int> (content.getWidth() + 2 * borderSize,
                                                                content.getHeight() + 2 * borderSize));

    const auto placement = place (targetArea, availableArea, bounds.getWidth(), bounds.getHeight(), arrowSize);
    if (placement.found)
    {
        // Stored before setBounds, whose moved and resized calls read it in refreshPath.
        targetPoint = placement.targetPoint;
        bounds.setPosition (placement.position);
    }

    setBounds (bounds);
}

void MyCallout::refreshPath()
{
    repaint();
    // Emptied with the outline, so that paint does not pair the new shape with an image held from
    // before.
    background = {};
    outline = makeOutline (getLocalArea (&content, content.getLocalBounds().toFloat()), getLocalBounds().toFloat(),
                           targetPoint - getPosition().toFloat(), arrowSize);
}

void MyCallout::dismiss()
{
    postCommandMessage (dismissCommandId);
}

void MyCallout::handleCommandMessage (int commandId)
{
    if (commandId == dismissCommandId)
    {
        // The manager deletes the box later, from the message loop; hiding it makes it disappear
        // now.
        exitModalState (0);
        setVisible (false);
    }
}

void MyCallout::handleOutsideInput (juce::Point<int> pointerInParent)
{
    if (dismissalMouseClicksAreAlwaysConsumed || targetArea.contains (pointerInParent))
    {
        // Closing at once would let this click reach the target and open the box again;
        // the posted dismissal consumes it. Within the grace time the click is the one
        // that opened the box.
        if ((juce::Time::getCurrentTime() - creationTime).inMilliseconds() > clickGraceMs)
            dismiss();
    }
    else
    {
        // The modal state ends within the input attempt itself, so JUCE can still deliver this
        // click to the component under the pointer.
        exitModalState (0);
        setVisible (false);
    }
}

void MyCallout::inputAttemptWhenModal()
{
    // From screen to local coordinates, then to the parent's, in which targetArea is given.
    const auto pointer = getLocalPoint (nullptr, DesktopServices::get().getMousePosition()).roundToInt();
    handleOutsideInput (pointer + getPosition());
}

bool MyCallout::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        // Escape follows the rule for clicks: with the pointer over the target in the first 200 ms
        // the box stays open, yet the key is consumed.
        inputAttemptWhenModal();
        return true;
    }

    return false;
}

bool MyCallout::hitTest (int x, int y)
{
    return outline.contains ((float) x, (float) y);
}

void MyCallout::paint (juce::Graphics& g)
{
    ZyCLAF_Base::drawCallOutBackground (g, getWidth(), getHeight(), outline, background);
}

void MyCallout::resized()
{
    // Moving the content calls childBoundsChanged and so updatePosition again; that ends there, as
    // the content is then already in place.
    content.setTopLeftPosition (borderSize, borderSize);
    refreshPath();
}

void MyCallout::moved()
{
    refreshPath();
}

void MyCallout::childBoundsChanged (juce::Component*)
{
    // Content that changes its size resizes the box and may move it to another side of the same
    // target.
    updatePosition (targetArea, availableArea);
}

void MyCallout::lookAndFeelChanged()
{
    resized();
}

std::unique_ptr<juce::AccessibilityHandler> MyCallout::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::dialogWindow);
}

void MyCallout::timerCallback()
{
    toFront (true);
    stopTimer();
}

void MyCallout::parentHierarchyChanged()
{
    // The false also counts a box that lies beneath another modal component.
    if (getParentComponent() == nullptr && isCurrentlyModal (false))
        exitModalState (0);
}

//==============================================================================
juce::CallOutBox& launchCallOutBox (std::unique_ptr<juce::Component> content, juce::Rectangle<int> area,
                                    juce::Component* parent)
{
    jassert (content != nullptr && parent != nullptr);
    // The same wrapper serves both boxes: it needs a constructor taking content, area and parent,
    // and a dismiss method.
    return *(new CallOutBoxCallback<juce::CallOutBox> (std::move (content), area, parent))->callout;
}
