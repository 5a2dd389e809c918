#include "gui/lanes/LaneCtrlPanel.h"
#include "gui/lanes/LaneTestSupport.h"
#include "support/TestPlayHead.h"

#include <optional>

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

        // Plays blocks until a message of the kind comes out; it, or nothing after a bar.
        std::optional<juce::MidiMessage> nextMessage (const std::function<bool (const juce::MidiMessage&)>& isWanted)
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            for (int block = 0; block < 200; ++block)
            {
                juce::MidiBuffer midi;
                processor.processBlock (buffer, midi);
                playHead.ppq += blockSize / (48000.0 * 60.0 / 120.0);
                for (const auto m : midi)
                    if (isWanted (m.getMessage()))
                        return m.getMessage();
            }
            return std::nullopt;
        }

        // The note number of the next note-on, or -1 after a bar.
        int nextNote()
        {
            const auto m = nextMessage ([] (const auto& message) { return message.isNoteOn(); });
            return m.has_value() ? m->getNoteNumber() : -1;
        }

        // The next note-on's velocity (0 included), or -1 after a bar.
        int nextVelocity()
        {
            const auto m = nextMessage ([] (const auto& message) { return message.isNoteOn (true); });
            return m.has_value() ? (int) m->getVelocity() : -1;
        }

        // The value of the next control change, or -1 after a bar.
        int nextController()
        {
            const auto m = nextMessage ([] (const auto& message) { return message.isController(); });
            return m.has_value() ? m->getControllerValue() : -1;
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

namespace
{
    // The lanes and menus whose texts show MIDI values, bound to the processor's tree, with
    // one-step lanes and the gate on, so that every step plays step 0.
    struct ValueTexts : LaneToEngine
    {
        ValueTexts()
        {
            velo = makeLane<VeloLanePanel> ("F", 4, 189, 68);
            cc = makeLane<CcLanePanel> ("K", 9, 265, 68);

            for (const auto* id : { "B_a", "F_a", "K_a" })
                tree.setProperty (id, 0, nullptr);
            tree.setProperty ("B_c0", 1, nullptr);

            // "CC Row CC Numb" 8: controller 7.
            setParameter ("K_y", 8.0f);
        }

        std::unique_ptr<LaneCtrlPanel> menuOf (LaneBasePanel& lane, const char* letter, int kind)
        {
            auto& strip = lane.rightCtrlPanel;
            auto menu = std::make_unique<LaneCtrlPanel> (strip, processor.globalData, strip.laneColour, kind, false);
            menu->setAttachment (processor.prmTreeState, tree, letter);
            return menu;
        }

        void setParameter (const char* id, float plain)
        {
            auto* parameter = processor.prmTreeState.getParameter (id);
            ASSERT_NE (parameter, nullptr) << id;
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
        }

        static juce::String textOf (juce::Slider& slider, double value)  { return slider.getTextFromValue (value); }

        std::unique_ptr<VeloLanePanel> velo;
        std::unique_ptr<CcLanePanel> cc;
    };
}

// A velocity step of value v plays v x 127 rounded to the nearest whole number, halves to
// the even one: the step's text, the lane menu's default box and its randomise-range boxes
// (a step randomised between two equal bounds takes that bound) read the same number.
TEST_F (ValueTexts, VelocityTextsShowTheVelocityThatPlays)
{
    struct Case
    {
        double value;
        int velocity;  // v x 127 by hand
    };

    const Case cases[] = {
        { 0.816, 104 },  // 103.63
        { 0.666, 85 },   // 84.58
        { 0.439, 56 },   // 55.75
        { 0.21, 27 },    // 26.67
        { 0.5, 64 },     // 63.5, a half: the even neighbour
        { 0.79, 100 },   // 100.33
        { 1.0, 127 },
        { 0.0, 0 },
    };

    const auto menu = menuOf (*velo, "F", 4);
    auto& steps = velo->stepPanel.stepEditor;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        const auto expected = juce::String (c.velocity);

        tree.setProperty ("F_c0", c.value, nullptr);
        EXPECT_EQ (nextVelocity(), c.velocity);
        EXPECT_EQ (textOf (steps.steps[0], c.value), expected);
        EXPECT_EQ (textOf (menu->valueBoxes[LaneCtrlPanel::defaultBox], c.value), expected);

        tree.setProperty ("F_c0", 0.3, nullptr);
        steps.trigRndRst (0, 1.0f, { c.value, c.value });
        EXPECT_EQ (nextVelocity(), c.velocity);
        EXPECT_EQ (textOf (menu->valueBoxes[LaneCtrlPanel::highBox], c.value), expected);
        EXPECT_EQ (textOf (menu->valueBoxes[LaneCtrlPanel::lowBox], c.value), expected);
    }
}

// A CC step s between the bounds lo and hi sends trunc ((lo + (hi - lo) x s x 0.00787401)
// x 127.5) (0.00787401 is 1/127 as the engine has it, a hair below): with the bounds at 0
// and 1 every whole step sends itself. The step's text and the default box read that; the
// randomise-range boxes read the step that randomising at that fraction writes (the
// fraction x 127, rounded).
TEST_F (ValueTexts, CcTextsShowTheControllerValueThatIsSent)
{
    const auto menu = menuOf (*cc, "K", 9);
    auto& steps = cc->stepPanel.stepEditor;

    for (const auto step : { 0, 1, 63, 64, 100, 126, 127 })
    {
        SCOPED_TRACE (step);
        tree.setProperty ("K_c0", step, nullptr);
        EXPECT_EQ (nextController(), step);
        EXPECT_EQ (textOf (steps.steps[0], step), juce::String (step));
        EXPECT_EQ (textOf (menu->valueBoxes[LaneCtrlPanel::defaultBox], step), juce::String (step));
    }

    struct FractionCase
    {
        double fraction;
        int value;  // fraction x 127 by hand, rounded
    };

    const FractionCase fractions[] = { { 0.8, 102 }, { 0.5, 64 }, { 0.3, 38 }, { 1.0, 127 }, { 0.0, 0 } };

    for (const auto& c : fractions)
    {
        SCOPED_TRACE (c.fraction);
        tree.setProperty ("K_c0", 1, nullptr);
        steps.trigRndRst (0, 1.0f, { c.fraction, c.fraction });
        EXPECT_EQ (nextController(), c.value);
        EXPECT_EQ (textOf (menu->valueBoxes[LaneCtrlPanel::highBox], c.fraction), juce::String (c.value));
        EXPECT_EQ (textOf (menu->valueBoxes[LaneCtrlPanel::lowBox], c.fraction), juce::String (c.value));
    }
}

// The lane menus' minimum and maximum (host parameters, shown with the parameter's text)
// read what the lowest and the highest step send with that bound.
TEST_F (ValueTexts, MinimumAndMaximumTextsShowWhatTheBoundsPlay)
{
    struct Case
    {
        const char* letter;
        int kind;
        const char* id;
        float bound;
        double step;     // the step that plays at the bound
        int sent;        // by hand
    };

    const Case cases[] = {
        { "F", 4, "F_h", 0.5f, 0.0, 64 },     // velocity 0.5 + 0.5 x 0: 63.5, the even 64
        { "F", 4, "F_i", 0.816f, 1.0, 104 },  // velocity 0 + 0.816 x 1: 103.63
        { "F", 4, "F_i", 0.3f, 1.0, 38 },     // 38.1
        { "K", 9, "K_h", 0.55f, 0.0, 70 },    // CC 0.55 x 127.5 = 70.125 (0.55 x 127 is only 69.85)
        { "K", 9, "K_i", 0.55f, 127.0, 70 },  // CC 0.55 x 0.99999927 x 127.5 = 70.12
        { "K", 9, "K_i", 0.999f, 127.0, 127 },// CC 127.37 (0.999 x 127 is only 126.87)
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.bound));
        const auto isVelocity = juce::String (c.letter) == "F";
        const auto menu = isVelocity ? menuOf (*velo, c.letter, c.kind) : menuOf (*cc, c.letter, c.kind);
        auto& box = menu->valueBoxes[juce::String (c.id).endsWith ("_h") ? LaneCtrlPanel::minimumBox
                                                                          : LaneCtrlPanel::maximumBox];

        setParameter (c.id, c.bound);
        tree.setProperty (juce::String (c.letter) + "_c0", c.step, nullptr);
        EXPECT_EQ (isVelocity ? nextVelocity() : nextController(), c.sent);
        EXPECT_EQ (textOf (box, c.bound), juce::String (c.sent));

        setParameter (c.id, juce::String (c.id).endsWith ("_h") ? 0.0f : 1.0f);
    }
}
