#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

class GlobalData;

// Stand-in for the scale editor until the scale issue replaces this file: it keeps the
// model tree it is bound to and runs the timers 0 and 1 that the editor starts after a
// state load and an undo (each stops itself). It shows nothing.
class ScaleType1Panel : public juce::Component,
                        public juce::MultiTimer
{
public:
    ScaleType1Panel (juce::AudioProcessorValueTreeState& params, GlobalData& data, juce::ValueTree tree,
                     juce::UndoManager& undo);
    ~ScaleType1Panel() override;

    // Rebinds the note switches and the scale lock to the "scaletree" child of the tree.
    void setValueTree (juce::ValueTree tree);

    // Reads root key, scale and scale name again from the model.
    void initialize() {}

    void timerCallback (int timerId) override;

    juce::ValueTree scaleTree;
    std::vector<int> litNotes;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaleType1Panel)
};

// Stand-in for the scale frame (378 x 153 of the bottom area) around the scale editor.
class ScalePanel : public juce::Component
{
public:
    ScalePanel (juce::AudioProcessorValueTreeState& params, GlobalData& data, juce::ValueTree tree,
                juce::UndoManager& undo);
    ~ScalePanel() override;

    void resized() override;

    ScaleType1Panel editor;
    juce::ValueTree modelTree;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScalePanel)
};
