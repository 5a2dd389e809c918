#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class CcSecTopPanel;
class LaneBasePanel;
class VeskSeqAudioProcessor;

// What the lanes need of the main view and of the editor above them. The lane components
// look these up with findParentComponentOfClass at the moment they need them and keep no
// pointer; when there is none, the action that needs it does nothing.

// Implemented by the main view that holds the lanes.
class LaneViewHost
{
public:
    virtual ~LaneViewHost() = default;

    // A lane's length was set from its own controls (or pushed by its binding): restart,
    // with 500 ms, the main view's check that all lanes still have the same length.
    virtual void restartLaneLengthCheck() = 0;

    // The CC section header, which shows the CC lanes' controller numbers; may be null.
    virtual CcSecTopPanel* getCcSectionHeader() = 0;

    // Sets every lane whose length differs to lastStep (0 to 15): the general lane length.
    virtual void glbSize (int lastStep) = 0;

    // The five lanes in the order every operation on all of them takes: gate, pitch,
    // slide, velocity, CC.
    virtual std::array<LaneBasePanel*, 5> lanesInOrder() noexcept = 0;
};

// Implemented by the editor window.
class LaneEditorHost
{
public:
    virtual ~LaneEditorHost() = default;

    // The editor component: the play-mode chooser becomes its child and the lane menus'
    // call-outs are placed on it, in its coordinates.
    virtual juce::Component& getLaneOverlayParent() = 0;

    // The processor the editor shows (parameter state, model tree, bottom-area state).
    virtual VeskSeqAudioProcessor& getLaneProcessor() = 0;

    // The editor's step-lock flag, which the lane menu button copies from "A_x".
    virtual void setStepLockMode (bool on) = 0;

    // The editor's width divided by its base width 1205.
    virtual float getEditorScale() const = 0;
};
