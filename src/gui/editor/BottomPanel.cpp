/*
 * Places the three panels of the strip, ties two controls of the pattern panel to the model tree
 * and switches global value boxes on or off as the set of active lanes changes.
 */
#include "gui/editor/BottomPanel.h"

#include "engine/PluginProcessor.h"

#include <algorithm>

namespace
{
    // Pairs a lane with the component name of the box it overrides. The name has to match exactly,
    // as a box that is not found is skipped silently.
    struct GreyedBox
    {
        int laneId;
        const char* boxName;
    };

    constexpr GreyedBox greyedBoxes[] = { { 5, "length" }, { 6, "octave" }, { 7, "transpose" } };
}

BottomPanel::BottomPanel (juce::AudioProcessorValueTreeState& params, GlobalData& data, juce::ValueTree tree,
                          juce::UndoManager& undo)
    : seqCtrlPanel (tree),
      scalePanel (params, data, tree, undo),
      patternPanel (tree, data, dynamic_cast<VeskSeqAudioProcessor&> (params.processor).paramAttacher)
{
    addAndMakeVisible (seqCtrlPanel);
    seqCtrlPanel.setAttachment (params);
    addAndMakeVisible (scalePanel);
    addAndMakeVisible (patternPanel);

    // The processor's binder, so that these toggles record through its undo manager.
    auto& binder = patternPanel.attacher;
    binder.attachToButton (patternPanel.modelTree, "Y_b", false, patternPanel.midiKeyButton);
    // Binding does not click the button, so the handler is called once by hand, after the stored
    // toggle state is in place.
    patternPanel.midiKeyBtnClicked();
    binder.attachToSlider (patternPanel.modelTree, "Y_c", 0.0f, { 0.0, 7.0, 1.0 }, patternPanel.barSizeBox);
}

BottomPanel::~BottomPanel() = default;

void BottomPanel::resized()
{
    // Every cut takes at most what is left, so a narrow strip gives the later panels
    // nothing rather than negative widths.
    auto area = getLocalBounds().withTrimmedLeft (sideMargin).withTrimmedRight (sideMargin);

    // At a width of 1000, the margins leave 984; after 454, 4, 378 and 4 the pattern panel gets
    // the remaining 144.
    seqCtrlPanel.setBounds (area.removeFromLeft (seqCtrlWidth));
    area.removeFromLeft (gap);
    scalePanel.setBounds (area.removeFromLeft (scaleWidth));
    area.removeFromLeft (gap);
    patternPanel.setBounds (area);
}

juce::Component* BottomPanel::findValueBox (const juce::String& name) const
{
    for (auto* child : seqCtrlPanel.getChildren())
        if (child->getName() == name)
            return child;

    return nullptr;
}

void BottomPanel::prmRowChanged (std::vector<int> lanes)
{
    // Every box is set on each call, so the list must hold all active lanes, not just the changed
    // ones: { 5, 9 } disables "length" and enables the other two, and an empty list enables all
    // three.
    for (const auto& box : greyedBoxes)
    {
        const auto overridden = std::find (lanes.begin(), lanes.end(), box.laneId) != lanes.end();

        if (auto* valueBox = findValueBox (box.boxName))
            valueBox->setEnabled (! overridden);
    }
}
