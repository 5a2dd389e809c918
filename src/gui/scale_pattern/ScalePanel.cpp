#include "gui/scale_pattern/ScalePanel.h"

ScaleType1Panel::ScaleType1Panel (juce::AudioProcessorValueTreeState&, GlobalData&, juce::ValueTree tree,
                                  juce::UndoManager&)
{
    setValueTree (tree);
}

ScaleType1Panel::~ScaleType1Panel()
{
    stopTimer (0);
    stopTimer (1);
}

void ScaleType1Panel::setValueTree (juce::ValueTree tree)
{
    scaleTree = tree.getChildWithName ("scaletree");
}

void ScaleType1Panel::timerCallback (int timerId)
{
    stopTimer (timerId);
}

ScalePanel::ScalePanel (juce::AudioProcessorValueTreeState& params, GlobalData& data, juce::ValueTree tree,
                        juce::UndoManager& undo)
    : editor (params, data, tree, undo),
      modelTree (tree)
{
    addAndMakeVisible (editor);
}

ScalePanel::~ScalePanel() = default;

void ScalePanel::resized()
{
    editor.setBounds (getLocalBounds());
}
