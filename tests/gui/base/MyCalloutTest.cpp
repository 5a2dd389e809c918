#include "gui/FakeDesktopServices.h"
#include "gui/GuiTestSupport.h"
#include "gui/base/MyCallout.h"

namespace
{
    using gui_test::pump;
    using gui_test::pumpUntil;

    // Positions worked out by hand from the centre-line rule: each side's line keeps the
    // box 16 units off the target, clamped into the area shrunk by half the box; the
    // nearest side wins, one whose line misses that area counting 1000 more.
    struct BoxSize
    {
        int width, height;
    };

    struct PlacementCase
    {
        const char* name;
        juce::Rectangle<int> target;
        BoxSize box;
        juce::Point<int> position;
        juce::Point<float> targetPoint;
    };

    const juce::Rectangle<int> parentArea { 0, 0, 1205, 574 };

    const PlacementCase placementCases[] = {
        // Below and above both lie 46 away: the tie keeps "below".
        { "wide box opens below", { 100, 100, 40, 20 }, { 200, 60 }, { 20, 136 }, { 120.0f, 120.0f } },
        // Right 141 away; below and above miss the area, left misses it too.
        { "tall box opens right", { 100, 100, 40, 300 }, { 250, 400 }, { 156, 50 }, { 140.0f, 250.0f } },
        // At the bottom right corner below and right miss; above (79.6) beats left (116.2).
        { "box near the corner opens above", { 1150, 540, 40, 20 }, { 200, 60 }, { 1005, 464 }, { 1170.0f, 540.0f } },
        // Right misses the area: left, 141 away.
        { "tall box near the right edge opens left", { 1100, 100, 40, 300 }, { 250, 400 }, { 834, 50 }, { 1100.0f, 250.0f } },
    };

    // The content of a box: a plain component of a fixed size.
    std::unique_ptr<juce::Component> makeContent (BoxSize size)
    {
        auto content = std::make_unique<juce::Component>();
        content->setSize (size.width, size.height);
        return content;
    }

    class MyCalloutTest : public gui_test::GuiTest
    {
    protected:
        MyCalloutTest()
        {
            parent.setBounds (parentArea);
        }

        ~MyCalloutTest() override
        {
            // Closes a box a test left open and lets the modal manager delete it.
            while (auto* modal = juce::Component::getCurrentlyModalComponent())
                modal->exitModalState (0);
            pump (20);
        }

        MyCallout& launch (juce::Rectangle<int> target = { 100, 100, 40, 20 }, BoxSize size = { 200, 60 })
        {
            return MyCallout::launchAsynchronously (makeContent (size), target, &parent);
        }

        bool boxIsGone()
        {
            return pumpUntil ([this] { return parent.getNumChildComponents() == 0; });
        }

        gui_test::FakeDesktopServices desktop;
        juce::Component parent;
    };
}

TEST_F (MyCalloutTest, PlacesTheBoxOnTheNearestSideWithTiesInCandidateOrder)
{
    for (const auto& c : placementCases)
    {
        SCOPED_TRACE (c.name);
        const auto placement = MyCallout::place (c.target, parentArea, c.box.width, c.box.height);
        EXPECT_TRUE (placement.found);
        EXPECT_EQ (placement.position, c.position);
        EXPECT_EQ (placement.targetPoint, c.targetPoint);

        juce::Component content;
        content.setSize (c.box.width, c.box.height);
        MyCallout box (content, c.target, &parent);
        EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (c.position.x, c.position.y, c.box.width, c.box.height));
        EXPECT_EQ (content.getPosition(), juce::Point<int>());
    }
}

TEST_F (MyCalloutTest, OutlineCoversTheWholeBoxWithASpikeOnlyTowardsTheTarget)
{
    for (const auto& c : placementCases)
    {
        SCOPED_TRACE (c.name);
        juce::Component content;
        content.setSize (c.box.width, c.box.height);
        MyCallout box (content, c.target, &parent);

        // The body reaches 4.5 past the content, so every point of the box takes clicks;
        // a spike on the target's side runs outside the box. A box to the right of its
        // target wider than 184 units had a notch here where the right spike came back in.
        const auto w = c.box.width;
        const auto h = c.box.height;
        const juce::Point<int> probes[] = { { 0, 0 }, { w - 1, 0 }, { 0, h - 1 }, { w - 1, h - 1 },
                                            { w / 2, h / 2 }, { w - 40, h / 2 }, { w - 2, h / 2 } };
        for (const auto p : probes)
            EXPECT_TRUE (box.hitTest (p.x, p.y)) << p.toString();

        const auto tip = box.targetPoint - box.getPosition().toFloat();
        const auto outline = box.outline.getBounds();
        const auto boxArea = box.getLocalBounds().toFloat();
        EXPECT_EQ (outline.getX() < -4.5f, tip.x < 0.0f);
        EXPECT_EQ (outline.getRight() > boxArea.getRight() + 4.5f, tip.x > boxArea.getRight());
        EXPECT_EQ (outline.getY() < -4.5f, tip.y < 0.0f);
        EXPECT_EQ (outline.getBottom() > boxArea.getBottom() + 4.5f, tip.y > boxArea.getBottom());
    }
}

TEST_F (MyCalloutTest, ShowsAsAPlainPanelBehindItsContent)
{
    auto content = std::make_unique<juce::Label> (juce::String(), "Copy Snapshot from 1 ?");
    content->setColour (juce::Label::textColourId, juce::Colours::white);
    content->setSize (200, 60);
    auto& box = MyCallout::launchAsynchronously (std::move (content), { 100, 100, 40, 20 }, &parent);

    const auto image = gui_test::render (parent, juce::Colour (0xff0d0d0d));
    gui_test::ImageOnFailure keep (image, "callout");

    EXPECT_TRUE (box.isCurrentlyModal());
    for (const auto p : { juce::Point<int> (22, 138), juce::Point<int> (217, 193), juce::Point<int> (120, 140) })
        EXPECT_TRUE (gui_test::nearColour (gui_test::pixel (image, p.x, p.y), juce::Colour (0xff40434a), 2)) << p.toString();

    // No arrow shows: the spike above the box lies outside it.
    EXPECT_TRUE (gui_test::nearColour (gui_test::pixel (image, 120, 130), juce::Colour (0xff0d0d0d), 2));
}

TEST_F (MyCalloutTest, ClickOnTheTargetWithinTheGraceTimeKeepsTheBoxLaterClickClosesIt)
{
    auto& box = launch();
    const auto* created = &box;

    box.handleOutsideInput ({ 110, 105 });
    pump (50);
    ASSERT_EQ (parent.getNumChildComponents(), 1);
    EXPECT_TRUE (created->isVisible());

    ASSERT_TRUE (pumpUntil ([&] { return (juce::Time::getCurrentTime() - created->creationTime).inMilliseconds() > 210; }));
    box.handleOutsideInput ({ 110, 105 });
    EXPECT_TRUE (box.isVisible());  // closes when the posted dismissal arrives
    EXPECT_TRUE (boxIsGone());
}

TEST_F (MyCalloutTest, ClickElsewhereClosesAtOnce)
{
    auto& box = launch();
    box.handleOutsideInput ({ 600, 400 });
    EXPECT_FALSE (box.isVisible());
    EXPECT_TRUE (boxIsGone());
}

TEST_F (MyCalloutTest, EscapeActsLikeAClickWhereThePointerIs)
{
    {
        auto& box = launch();
        desktop.mousePosition = { 110.0f, 105.0f };  // over the target, within the grace time
        EXPECT_TRUE (box.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_FALSE (box.keyPressed (juce::KeyPress ('a')));
        pump (50);
        EXPECT_TRUE (box.isVisible());

        desktop.mousePosition = { 700.0f, 20.0f };
        box.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_FALSE (box.isVisible());
    }
    EXPECT_TRUE (boxIsGone());
}

// Ours and JUCE's own box, launched alike.
using BoxLauncher = std::function<juce::Component& (juce::Component& parent)>;

const std::pair<const char*, BoxLauncher> launchers[] = {
    { "MyCallout", [] (juce::Component& p) -> juce::Component&
      { return MyCallout::launchAsynchronously (makeContent ({ 200, 60 }), { 100, 100, 40, 20 }, &p); } },
    { "juce::CallOutBox", [] (juce::Component& p) -> juce::Component&
      { return launchCallOutBox (makeContent ({ 200, 60 }), { 100, 100, 40, 20 }, &p); } },
};

TEST_F (MyCalloutTest, ClosesWhenTheHostStopsBeingTheActiveApplication)
{
    for (const auto& [name, launchBox] : launchers)
    {
        SCOPED_TRACE (name);
        desktop.foreground = true;
        launchBox (parent);
        pump (450);
        ASSERT_EQ (parent.getNumChildComponents(), 1);

        desktop.foreground = false;
        EXPECT_TRUE (boxIsGone());
    }
}

// On Linux a plug-in window often never learns that the host is active; a box must not
// vanish within 200 ms because of it (JUCE's own launcher closes it).
TEST_F (MyCalloutTest, StaysOpenWhileTheProbeNeverReportedTheHostActive)
{
    desktop.foreground = false;
    for (const auto& [name, launchBox] : launchers)
    {
        SCOPED_TRACE (name);
        auto& box = launchBox (parent);
        pump (650);
        ASSERT_EQ (parent.getNumChildComponents(), 1);
        EXPECT_TRUE (box.isVisible());
        box.exitModalState (0);
        EXPECT_TRUE (boxIsGone());
    }
}

// The editor closing: its boxes and their contents go at once, not later from the loop,
// and boxes in other windows stay open.
TEST_F (MyCalloutTest, ClosingTheBoxesOfAParentDeletesThemAndTheirContentsAtOnce)
{
    juce::Component otherWindow;
    otherWindow.setBounds (parentArea);

    for (const auto& [name, launchBox] : launchers)
    {
        SCOPED_TRACE (name);
        launchBox (otherWindow);
        launchBox (parent);
        ASSERT_EQ (parent.getNumChildComponents(), 1);
        juce::Component::SafePointer<juce::Component> content (parent.getChildComponent (0)->getChildComponent (0));
        ASSERT_NE (content, nullptr);

        closeCallOutsIn (parent);
        EXPECT_EQ (content, nullptr);
        EXPECT_EQ (parent.getNumChildComponents(), 0);
        EXPECT_EQ (otherWindow.getNumChildComponents(), 1);

        // The modal manager forgets the deleted box, and only it.
        pump (20);
        EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 1);

        closeCallOutsIn (otherWindow);
        EXPECT_EQ (otherWindow.getNumChildComponents(), 0);
        EXPECT_TRUE (pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }, 1000));
    }
}

// A box that was dismissed waits for the modal manager to delete it; closing goes first.
TEST_F (MyCalloutTest, ClosingABoxAlreadyDismissedDeletesItOnce)
{
    for (const auto& [name, launchBox] : launchers)
    {
        SCOPED_TRACE (name);
        auto& box = launchBox (parent);
        box.exitModalState (0);
        ASSERT_EQ (parent.getNumChildComponents(), 1);

        closeCallOutsIn (parent);
        EXPECT_EQ (parent.getNumChildComponents(), 0);
        pump (50);
    }
}

TEST_F (MyCalloutTest, FollowsItsContentWhenItChangesSize)
{
    juce::Component content;
    content.setSize (200, 60);
    MyCallout box (content, { 100, 100, 40, 20 }, &parent);

    // Below: the centre line moves down by the extra half height, 186 - 50.
    content.setSize (200, 100);
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (20, 136, 200, 100));
}

TEST_F (MyCalloutTest, LeavesItsModalStateWhenItsParentGoesAway)
{
    auto owner = std::make_unique<juce::Component>();
    owner->setBounds (parentArea);
    auto& box = MyCallout::launchAsynchronously (makeContent ({ 200, 60 }), { 100, 100, 40, 20 }, owner.get());
    ASSERT_TRUE (box.isCurrentlyModal());

    owner.reset();
    EXPECT_TRUE (pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
}
