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
