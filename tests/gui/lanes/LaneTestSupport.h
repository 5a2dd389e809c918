#pragma once

#include "engine/PluginProcessor.h"
#include "gui/GuiTestSupport.h"
#include "gui/lanes/CcLanePanel.h"
#include "gui/lanes/LaneHost.h"
#include "gui/lanes/PanelCcSec.h"
#include "gui/lanes/PitchLanePanel.h"
#include "gui/lanes/SlideLanePanel.h"
#include "gui/lanes/StepOnOffLanePanel.h"
#include "gui/lanes/VeloLanePanel.h"

#include <memory>
#include <vector>

// Stand-ins for the editor and its main view, which the lanes find above themselves, and
// a fixture that builds lanes as the main view does: added to the view, then bound.
namespace lane_test
{
    using gui_test::mouseEvent;
    using gui_test::pump;
    using gui_test::pumpUntil;

    inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
    inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };
    inline const juce::ModifierKeys altLeft { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier };

    struct ViewStandIn : juce::Component, LaneViewHost
    {
        void restartLaneLengthCheck() override  { ++lengthChecks; }
        CcSecTopPanel* getCcSectionHeader() override  { return &ccHeader; }
        void glbSize (int lastStep) override  { glbSizeCalls.push_back (lastStep); }
        std::array<LaneBasePanel*, 5> lanesInOrder() noexcept override  { return lanes; }

        int lengthChecks = 0;
        std::vector<int> glbSizeCalls;
        std::array<LaneBasePanel*, 5> lanes {};  // filled by makeFiveLanes
        CcSecTopPanel ccHeader { juce::ValueTree() };
    };

    struct EditorStandIn : juce::Component, LaneEditorHost
    {
        explicit EditorStandIn (VeskSeqAudioProcessor& p) : processor (p)  { setSize (1205, 413); }

        juce::Component& getLaneOverlayParent() override  { return *this; }
        VeskSeqAudioProcessor& getLaneProcessor() override  { return processor; }
        void setStepLockMode (bool on) override  { stepLockMode = on; }
        float getEditorScale() const override  { return (float) getWidth() / 1205.0f; }

        VeskSeqAudioProcessor& processor;
        bool stepLockMode = false;
    };

    //==============================================================================
    // Pointer events handed straight to a step editor (Mbutton or Mslider), for the hover
    // tables of both; a press and a drag hold the left button. Step i's middle is at
    // x = 57 i + 28 in both; y 26 lies on either row, -30 and 80 off it.
    struct PointerEvent
    {
        enum Kind { move, enter, exit, down, drag, up };

        Kind kind;
        float x;
        float y = 26.0f;
    };

    inline float stepCentreX (int step)  { return (float) (57 * step + 28); }

    template <typename StepEditor>
    void send (StepEditor& editor, const std::vector<PointerEvent>& events)
    {
        for (const auto& e : events)
        {
            const auto held = e.kind == PointerEvent::down || e.kind == PointerEvent::drag;
            const auto event = mouseEvent (editor, { e.x, e.y }, held ? leftButton : juce::ModifierKeys());

            switch (e.kind)
            {
                case PointerEvent::move:   editor.mouseMove (event); break;
                case PointerEvent::enter:  editor.mouseEnter (event); break;
                case PointerEvent::exit:   editor.mouseExit (event); break;
                case PointerEvent::down:   editor.mouseDown (event); break;
                case PointerEvent::drag:   editor.mouseDrag (event); break;
                case PointerEvent::up:     editor.mouseUp (event); break;
            }
        }
    }

    // The steps that look hovered, as 0 and 1 from step 0.
    template <typename StepEditor>
    juce::String hoveredSteps (const StepEditor& editor)
    {
        juce::String s;
        for (const auto& step : editor.steps)
            s << (step.isOver ? "1" : "0");
        return s;
    }

    struct HoverCase
    {
        const char* name;
        std::vector<PointerEvent> events;
        const char* hovered;  // the steps that look hovered afterwards
    };

    // Orders of events after which both step editors show the hover on the step under the
    // pointer only, or on none once it has left.
    inline std::vector<HoverCase> hoverCasesOfBothStepEditors()
    {
        using P = PointerEvent;
        const auto x = stepCentreX;

        return {
            { "drag across, release, first move already on another step",
              { { P::move, x (2) }, { P::down, x (2) }, { P::drag, x (3) }, { P::drag, x (5) }, { P::up, x (5) },
                { P::move, x (8) } },
              "0000000010000000" },
            { "drag above the row, release and leave there",
              { { P::move, x (3) }, { P::down, x (3) }, { P::drag, x (7), -30.0f }, { P::up, x (7), -30.0f },
                { P::exit, x (7), -30.0f } },
              "0000000000000000" },
            { "leave during the drag, release outside, come back on another step",
              { { P::move, x (3) }, { P::down, x (3) }, { P::drag, x (5) }, { P::exit, x (5), 80.0f },
                { P::up, x (5), 80.0f }, { P::enter, x (9) } },
              "0000000001000000" },
            { "press where the last move did not go",
              { { P::move, x (1) }, { P::down, x (6) } },
              "0000001000000000" },
            { "release, then press another step without a move between",
              { { P::move, x (2) }, { P::down, x (2) }, { P::up, x (2) }, { P::down, x (11) } },
              "0000000000010000" },
            { "a second enter without a leave between",
              { { P::enter, x (2) }, { P::enter, x (6) } },
              "0000001000000000" },
            { "release, then leave at once",
              { { P::move, x (4) }, { P::down, x (4) }, { P::up, x (4) }, { P::exit, x (4), 80.0f } },
              "0000000000000000" },
        };
    }

    inline double number (const juce::ValueTree& tree, const juce::String& id)
    {
        return tree.getProperty (juce::Identifier (id)).toString().getDoubleValue();
    }

    // The call-out box open on a component (the editor), or null.
    inline juce::CallOutBox* findCallOut (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
            if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
                return box;
        return nullptr;
    }

    // What the open call-out box shows, when it is of that type.
    template <typename Content>
    Content* callOutContent (juce::Component& parent)
    {
        auto* box = findCallOut (parent);
        if (box == nullptr || box->getNumChildComponents() == 0)
            return nullptr;
        return dynamic_cast<Content*> (box->getChildComponent (0));
    }

    // Ends every modal state a test left open and waits until the boxes are deleted.
    inline void closeCallOuts (juce::Component& parent)
    {
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState (0);
        pumpUntil ([&] { return findCallOut (parent) == nullptr; });
    }

    // A processor for its parameter state, binder and undo manager; a bare model tree that
    // the processor does not listen to; an editor 1205 x 413 holding the view at (0, 48).
    struct LaneFixture : gui_test::GuiTest
    {
        LaneFixture()
        {
            // The history clearing that follows construction must not swallow later edits.
            pumpUntil ([this] { return ! processor.isTimerRunning (9) && ! processor.isTimerRunning (7); });
            editor.addAndMakeVisible (view);
            view.setBounds (0, 48, 1205, 333);
        }

        // Built with an empty tree, added to the view, bound, then placed.
        template <typename Lane>
        std::unique_ptr<Lane> makeLane (const juce::String& letter, int laneKind, int y, int height)
        {
            auto lane = std::make_unique<Lane> (processor.globalData, juce::ValueTree());
            view.addAndMakeVisible (*lane);
            lane->setAttachment (processor.prmTreeState, tree, letter + "_a", letter + "_b", laneKind);
            lane->setBounds (0, y, 1205, height);
            return lane;
        }

        // The main view's five lanes in its order and rows (gate and pitch 52 high, the
        // others 68), with its corner modes.
        struct Lanes
        {
            std::unique_ptr<StepOnOffLanePanel> gate;
            std::unique_ptr<PitchLanePanel> pitch;
            std::unique_ptr<SlideLanePanel> slide;
            std::unique_ptr<VeloLanePanel> velo;
            std::unique_ptr<CcLanePanel> cc;

            std::vector<LaneBasePanel*> all() const  { return { gate.get(), pitch.get(), slide.get(), velo.get(), cc.get() }; }
        };

        Lanes makeFiveLanes()
        {
            Lanes lanes { makeLane<StepOnOffLanePanel> ("B", 3, 0, 52), makeLane<PitchLanePanel> ("C", 0, 53, 52),
                          makeLane<SlideLanePanel> ("J", 8, 113, 68), makeLane<VeloLanePanel> ("F", 4, 189, 68),
                          makeLane<CcLanePanel> ("K", 9, 265, 68) };

            const int corners[] = { 1, 3, 2, 3, 3 };
            for (size_t i = 0; i < 5; ++i)
            {
                lanes.all()[i]->cornerMode = corners[i];
                lanes.all()[i]->updateDrawpath();
                view.lanes[i] = lanes.all()[i];
            }
            return lanes;
        }

        juce::UndoManager& undo()  { return processor.undoManager; }

        VeskSeqAudioProcessor processor;
        juce::ValueTree tree { "maintree" };
        EditorStandIn editor { processor };
        ViewStandIn view;
    };
}
