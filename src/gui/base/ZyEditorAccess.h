#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class GlbSizePopPanel;
class MidiFileGenerator;

// What the widgets and small windows of the GUI foundation need of the editor
// (VeskSeqAudioProcessorEditor implements it). A widget finds it as the first ancestor
// in its parent chain that implements it; without one, what needs the editor does nothing.
class ZyEditorAccess
{
public:
    virtual ~ZyEditorAccess() = default;

    // The renderer of the processor that owns the editor.
    virtual MidiFileGenerator& getMidiFileGenerator() = 0;

    // The slot that owns the general lane-length pop-up, empty when none is open. The
    // editor deletes what it holds on the commands GlbSizePopPanel::yesCommandId and
    // noCommandId (lowering the main view knob's needConfirm on the first) and in its
    // destructor.
    virtual std::unique_ptr<GlbSizePopPanel>& getGlbSizePopSlot() = 0;

    // Removes and destroys the about overlay, stops the pending backdrop show and takes
    // the backdrop out of the editor (it keeps its image).
    virtual void closeMessageWindow() = 0;

    // The editor as a component: the pop-up's parent and the target of its commands.
    juce::Component& getEditorComponent()  { return dynamic_cast<juce::Component&> (*this); }

    static ZyEditorAccess* find (const juce::Component& component)
    {
        return component.findParentComponentOfClass<ZyEditorAccess>();
    }
};
