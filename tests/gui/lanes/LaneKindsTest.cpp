/*
 * Checks what sets the five lane kinds apart: their letters and row ids, the text and tooltip of a
 * step value, how randomising treats the range, and how the playing step is shown. Lanes are bound
 * to the shared tree by makeLane or makeFiveLanes, and the tests then act on the tree, a parameter
 * or the lane itself. Tree and parameter changes reach the controls through the message loop, so a
 * test waits for the control before it goes on. Calls made on a lane itself take effect at once.
 */
#include "gui/lanes/LaneTestSupport.h"

namespace
{
    using namespace lane_test;

    template <typename Lane>
    juce::String textOf (Lane& lane, double v)
    {
        auto& s = lane.stepPanel.stepEditor.steps[0];
        // Calls the text function directly, so neither the step's value nor the tree changes.
        return s.textFromValueFunction (v);
    }

    // The tooltip while the pointer rests on a step.
    juce::String tooltipOver (Mslider& editor, int step)
    {
        // Twenty pixels into the column: step 3 spans 171 to 228 and the pointer is at 191. The
        // tooltip depends on this move, as the editor works out from it which step is meant.
        editor.mouseMove (mouseEvent (editor, { (float) (57 * step + 20), 10.0f }));
        return editor.getTooltip();
    }
}

TEST_F (LaneFixture, LaneKindsHaveTheirLettersRowIdsAndFrameFlags)
{
    const auto lanes = makeFiveLanes();
    // The names follow the order in which makeFiveLanes returns the lanes; the letters below would
    // expose a mix-up.
    const auto& [gate, pitch, slide, velo, cc] = lanes;

    struct Expect { LaneBasePanel* lane; const char* letter; int rowId; bool sliderSteps; };
    for (const auto& e : { Expect { gate.get(), "B", 0, false }, Expect { pitch.get(), "C", 0, true },
                           Expect { slide.get(), "J", 8, false }, Expect { velo.get(), "F", 4, true },
                           Expect { cc.get(), "K", 9, true } })
    {
        EXPECT_EQ (e.lane->laneLetter, e.letter);
        EXPECT_EQ (e.lane->rowId, e.rowId) << e.letter;
        EXPECT_EQ (e.lane->rightCtrlPanel.hasSliderSteps, e.sliderSteps) << e.letter;
    }

    EXPECT_TRUE (tree.hasProperty ("K_c15"));
    EXPECT_TRUE (tree.hasProperty ("J_c15"));
    EXPECT_TRUE (cc->leftCtrlPanel.ccFlag);
    EXPECT_TRUE (cc->stepPanel.stepEditor.randomToMidiRange);
    EXPECT_TRUE (gate->stepPanel.isTimerRunning());
    EXPECT_TRUE (cc->stepPanel.isTimerRunning());
}

TEST_F (LaneFixture, ValueTextsOfTheValueLanes)
{
    auto pitch = makeLane<PitchLanePanel> ("C", 0, 0, 52);
    auto velo = makeLane<VeloLanePanel> ("F", 4, 60, 68);
    auto cc = makeLane<CcLanePanel> ("K", 9, 130, 68);

    // The velocity as it plays, v x 127 in floats rounded: 0.79f x 127 = 100.33.
    EXPECT_EQ (textOf (*velo, 0.0), "0");
    EXPECT_EQ (textOf (*velo, 0.79), "100");
    EXPECT_EQ (textOf (*velo, 1.0), "127");
    // CC steps hold the MIDI value itself, 0 to 127, while velocity steps hold 0 to 1 and are
    // scaled for display.
    EXPECT_EQ (textOf (*cc, 63.0), "63");
    EXPECT_EQ (textOf (*cc, 64.0), "64");
    // Compared with the scale data's own answer, because the note name depends on the scale in
    // use.
    EXPECT_EQ (textOf (*pitch, 0.26), processor.globalData.scaleData.getScaledPitch (0.26f));
    EXPECT_EQ (textOf (*pitch, 0.9), processor.globalData.scaleData.getScaledPitch (0.9f));
}

TEST_F (LaneFixture, TooltipsNameTheLaneTheValueAndWhatTheStepsDo)
{
    const auto lanes = makeFiveLanes();
    const auto& [gate, pitch, slide, velo, cc] = lanes;

    tree.setProperty ("F_c3", 0.5, nullptr);
    // The step takes the value from the tree later. As text, 0.5 x 127 = 63.5 is rounded to 64.
    ASSERT_TRUE (pumpUntil ([&] { return velo->stepPanel.stepEditor.steps[3].getValue() == 0.5; }));

    // Without a pointer over a step there is no value to name, so a value lane has no tooltip yet.
    EXPECT_EQ (velo->stepPanel.stepEditor.getTooltip(), "");
    EXPECT_EQ (tooltipOver (velo->stepPanel.stepEditor, 3),
               "Velocity Value: 64_ Adjust the velocity. Global settings apply when the lane is disabled.");
    EXPECT_EQ (tooltipOver (pitch->stepPanel.stepEditor, 0),
               "Pitch  Value: " + processor.globalData.scaleData.getScaledPitch (0.26)
                   + "_ Adjust the pitch. Notes can only be heard when a gate step is active.");
    EXPECT_EQ (tooltipOver (cc->stepPanel.stepEditor, 1), "CC -- Value: 0_ Adjust the corresponding Midi CC value.");
    // The on/off lanes have a fixed tooltip that needs no pointer position.
    EXPECT_EQ (gate->stepPanel.stepEditor.getTooltip(), "Enable steps to generate notes according to the pitch correspondence.");
    EXPECT_EQ (slide->stepPanel.stepEditor.getTooltip(), "Enable steps to hold note until the next active gate.");
}

TEST_F (LaneFixture, TheCcNumberParameterNamesTheLaneAndTheSectionHeader)
{
    auto cc = makeLane<CcLanePanel> ("K", 9, 0, 68);
    cc->leftCtrlPanel.setAttachment2 (processor.prmTreeState, "K");
    EXPECT_EQ (cc->stepPanel.stepEditor.tooltipName, "CC --");
    EXPECT_EQ (view.ccHeader.laneButtons[0].getButtonText(), "Midi CC --");

    struct Case { float value; const char* lane; const char* header; };
    // The parameter is one above the CC number, because 0 stands for no CC: 1 gives CC 0 and 128
    // gives CC 127.
    for (const auto& c : { Case { 1.0f, "CC 0", "Midi CC 0" }, Case { 128.0f, "CC 127", "Midi CC 127" },
                           Case { 0.0f, "CC --", "Midi CC --" } })
    {
        auto* p = processor.prmTreeState.getParameter ("K_y");
        // The host interface takes values from 0 to 1, so the plain value is converted first.
        p->setValueNotifyingHost (p->convertTo0to1 (c.value));
        EXPECT_TRUE (pumpUntil ([&] { return cc->stepPanel.stepEditor.tooltipName == c.lane; })) << c.value;
        EXPECT_EQ (view.ccHeader.laneButtons[0].getButtonText(), c.header);
    }
    // The second button belongs to another lane and must keep its text.
    EXPECT_EQ (view.ccHeader.laneButtons[1].getButtonText(), "Midi CC --");
}

TEST_F (LaneFixture, RandomiseUsesTheLaneRangeInEitherOrder)
{
    auto pitch = makeLane<PitchLanePanel> ("C", 0, 0, 52);
    auto cc = makeLane<CcLanePanel> ("K", 9, 60, 68);

    // Start above end on purpose: the lane has to treat 0.8 and 0.2 as the range 0.2 to 0.8.
    tree.setProperty ("C_f", 0.8, nullptr);
    tree.setProperty ("C_g", 0.2, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return pitch->rightCtrlPanel.rangeEndSlider.getValue() == 0.2; }));
    pitch->trigRndRst (0, 1.0f);
    for (int i = 0; i < 16; ++i)
    {
        const auto v = number (tree, "C_c" + juce::String (i));
        EXPECT_TRUE (v >= 0.2 && v <= 0.8) << i << ": " << v;
    }

    tree.setProperty ("C_f", 0.5, nullptr);
    tree.setProperty ("C_g", 0.5, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return pitch->rightCtrlPanel.rangeStartSlider.getValue() == 0.5
                                         && pitch->rightCtrlPanel.rangeEndSlider.getValue() == 0.5; }));
    // With both ends at 0.5 the range has no width, so the result is exact and can be compared as
    // such.
    pitch->trigRndRst (0, 1.0f);
    EXPECT_DOUBLE_EQ (number (tree, "C_c9"), 0.5);

    cc->trigRndRst (0, 1.0f);
    for (int i = 0; i < 16; ++i)
    {
        const auto v = number (tree, "K_c" + juce::String (i));
        // CC values must be whole numbers within the MIDI range, so a fraction counts as a
        // failure.
        EXPECT_TRUE (v == std::floor (v) && v >= 0.0 && v <= 127.0) << i << ": " << v;
    }

    // Mode 1 writes the given value and ignores the range, which is still 0.5 to 0.5. The
    // tolerance covers the float: 0.3f is about 0.300000012 as a double.
    pitch->trigRndRst (1, 0.3f);
    EXPECT_NEAR (number (tree, "C_c4"), 0.3, 1e-7);
}

TEST_F (LaneFixture, TheReportedStepFlashesAndTheGateLaneLetsGoWhenDisabled)
{
    auto velo = makeLane<VeloLanePanel> ("F", 4, 0, 68);
    auto gate = makeLane<StepOnOffLanePanel> ("B", 3, 70, 52);
    auto& steps = velo->stepPanel.stepEditor.steps;

    velo->stepPanel.stepPosChanged (5);
    // A new position releases the step lit before it, so a single step is lit at a time.
    velo->stepPanel.stepPosChanged (6);
    EXPECT_FALSE (steps[5].isTrig);
    EXPECT_TRUE (steps[6].isTrig);
    // A position of -1 means that no step is playing.
    velo->stepPanel.stepPosChanged (-1);
    EXPECT_FALSE (steps[6].isTrig);
    EXPECT_EQ (velo->stepPanel.stepEditor.playingStep, -1);

    auto& gateEditor = gate->stepPanel.stepEditor;
    gate->stepPanel.stepPosChanged (3);
    EXPECT_TRUE (gateEditor.steps[3].isTrig);
    gate->setEnabled (false);
    EXPECT_FALSE (gateEditor.steps[3].isTrig);
    EXPECT_EQ (gateEditor.playingStep, -1);
    // Enabling the lane again must not bring the old step back; it takes a new position to light
    // one.
    gate->setEnabled (true);
    EXPECT_FALSE (gateEditor.steps[3].isTrig);
}

TEST_F (LaneFixture, AFlatStepAreaKeepsItsButtonEditorButGivesItsSliderEditorNoRoom)
{
    auto gate = makeLane<StepOnOffLanePanel> ("B", 3, 0, 52);
    auto pitch = makeLane<PitchLanePanel> ("C", 0, 60, 52);

    // A height of 0 leaves the button editor at the lane's 52 pixels, while the slider editor
    // follows the panel down to 0.
    gate->stepPanel.setSize (912, 0);
    pitch->stepPanel.setSize (912, 0);
    EXPECT_EQ (gate->stepPanel.stepEditor.getBounds(), juce::Rectangle<int> (0, 0, 912, 52));
    EXPECT_EQ (pitch->stepPanel.stepEditor.getBounds(), juce::Rectangle<int> (0, 0, 912, 0));
}
