/*
 * Checks the base class of the step areas through a subclass that records the calls it receives. A
 * published step position waits in the shared data until the area's timer polls it and passes it
 * to stepPosChanged(). The tests start that timer themselves and run the message loop for it.
 */
#include "gui/lanes/LaneTestSupport.h"
#include "gui/lanes/StepPanelBase.h"
#include "model/GlobalData.h"

namespace
{
    using namespace lane_test;

    struct Area : StepPanelBase
    {
        using StepPanelBase::StepPanelBase;

        // The cells are laid out here, so an area that was never given a size has none.
        void resized() override  { prepareStepRect(); }
        void trigRndRst (int, float) override {}
        void shiftStepValues (int) override {}
        void stepPosChanged (int step) override  { steps.push_back (step); }
        void initValChanged() override  { ++initCalls; }

        std::vector<int> steps;
        int initCalls = 0;
    };

    constexpr int pitchLane = 0;
}

TEST (StepArea, SixteenCellsOfFiftySevenWhateverTheWidth)
{
    GlobalData data;
    Area area (data, pitchLane);
    area.setSize (600, 80);
    ASSERT_EQ (area.stepRects.getNumRectangles(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (area.stepRects.getRectangle (i), juce::Rectangle<int> (57 * i, 0, 57, 80));
    EXPECT_EQ (area.stepRects.getBounds().getRight(), 912);

    area.setSize (600, 0);
    EXPECT_TRUE (area.stepRects.isEmpty());
}

TEST (StepArea, StepsPublishedWithinOnePollGiveOneCallWithTheLatest)
{
    GlobalData data;
    Area area (data, pitchLane);
    area.setSize (912, 52);
    // Drops a report that may already be waiting, so that only the steps below count.
    data.stepChangedOfLane (pitchLane)->take();

    data.setStepPos (4, pitchLane);
    data.setStepPos (5, pitchLane);
    data.setStepPos (6, pitchLane);
    // Started after all three steps were published, so that the first poll finds them together.
    area.startTimer (StepPanelBase::pollMs);
    ASSERT_TRUE (pumpUntil ([&] { return ! area.steps.empty(); }));
    // Time for several more polls, any of which would add a second entry if 4 or 5 had been
    // queued.
    pump (100);
    EXPECT_EQ (area.steps, std::vector<int> { 6 });

    data.setStepPos (7, pitchLane);
    ASSERT_TRUE (pumpUntil ([&] { return area.steps.size() == 2; }));
    EXPECT_EQ (area.steps.back(), 7);
}

TEST (StepArea, AnAreaWithoutCellsKeepsTheReportForItsFirstLayout)
{
    GlobalData data;
    Area area (data, pitchLane);
    data.setStepPos (9, pitchLane);
    area.startTimer (StepPanelBase::pollMs);
    // These polls must leave the report in place: step 9 is still expected after the layout below.
    pump (150);
    EXPECT_TRUE (area.steps.empty());

    area.setSize (912, 52);
    ASSERT_TRUE (pumpUntil ([&] { return ! area.steps.empty(); }));
    EXPECT_EQ (area.steps, std::vector<int> { 9 });

    Area unknown (data, 14);
    unknown.setSize (912, 52);
    unknown.startTimer (StepPanelBase::pollMs);
    pump (100);
    EXPECT_TRUE (unknown.steps.empty());
}

TEST (StepArea, TheLaneDefaultIsReReadOnceHalfASecondAfterConstruction)
{
    GlobalData data;
    Area kept (data, pitchLane);
    auto early = std::make_unique<Area> (data, pitchLane);

    pump (100);
    // Destroyed while its delayed call is still due; the call must not reach the deleted object.
    early.reset();
    ASSERT_TRUE (pumpUntil ([&] { return kept.initCalls == 1; }));
    // Longer than the half second, so a call that repeated would be counted.
    pump (600);
    EXPECT_EQ (kept.initCalls, 1);
}
