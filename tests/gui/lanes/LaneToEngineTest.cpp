#include "gui/lanes/LaneTestSupport.h"
#include "support/TestPlayHead.h"

namespace
{
    using namespace lane_test;

    // The lanes bound to the processor's own model tree, as the editor binds them.
    struct LaneToEngine : LaneFixture
    {
        LaneToEngine()
        {
            processor.setPlayHead (&playHead);
            processor.prepareToPlay (48000.0, blockSize);
            tree = processor.modelTree;
            gate = makeLane<StepOnOffLanePanel> ("B", 3, 0, 52);
            pitch = makeLane<PitchLanePanel> ("C", 0, 53, 52);
        }

        ~LaneToEngine() override  { processor.setPlayHead (nullptr); }

        // Plays blocks until a note-on comes out; its note number, or -1 after a bar.
        int nextNote()
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            for (int block = 0; block < 200; ++block)
            {
                juce::MidiBuffer midi;
                processor.processBlock (buffer, midi);
                playHead.ppq += blockSize / (48000.0 * 60.0 / 120.0);
                for (const auto m : midi)
                    if (m.getMessage().isNoteOn())
                        return m.getMessage().getNoteNumber();
            }
            return -1;
        }

        static constexpr int blockSize = 512;
        TestPlayHead playHead;
        std::unique_ptr<StepOnOffLanePanel> gate;
        std::unique_ptr<PitchLanePanel> pitch;
    };
}

// With the chromatic default scale, the root C and no octave shift or transposition, a
// pitch value v plays degree trunc (47.5 v + 1) - 1 of a 12-note scale from octave 2:
// 0.26 gives degree 12 (note 36), 0.75 gives degree 35 (note 59).
TEST_F (LaneToEngine, APitchStepDrawnWithTheMouseChangesTheNextNote)
{
    // One-step lanes, so that every step plays step 0.
    tree.setProperty ("B_a", 0, nullptr);
    tree.setProperty ("C_a", 0, nullptr);

    auto& gateSteps = gate->stepPanel.stepEditor;
    gateSteps.mouseDown (mouseEvent (gateSteps, { 28.0f, 26.0f }, leftButton));
    gateSteps.mouseUp (mouseEvent (gateSteps, { 28.0f, 26.0f }));
    ASSERT_EQ (processor.globalData.stepOnOffRow.stepVal[0][0].get(), 1);

    EXPECT_EQ (nextNote(), 36);

    // Three quarters up the 52-high bar: y = 1 + 50 x 0.25.
    auto& pitchSteps = pitch->stepPanel.stepEditor;
    pitchSteps.mouseDown (mouseEvent (pitchSteps, { 28.0f, 13.5f }, leftButton));
    pitchSteps.mouseUp (mouseEvent (pitchSteps, { 28.0f, 13.5f }));
    EXPECT_FLOAT_EQ (processor.globalData.pitchRow.stepVal[0][0].get(), 0.75f);

    EXPECT_EQ (nextNote(), 59);
}
