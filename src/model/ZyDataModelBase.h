#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The common tree-listener base of the model classes; every operation is a no-op here.
class ZyDataModelBase : public juce::ValueTree::Listener
{
public:
    ~ZyDataModelBase() override = default;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override {}
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override {}
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override {}
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override {}
    void valueTreeParentChanged (juce::ValueTree&) override {}
    void valueTreeRedirected (juce::ValueTree&) override {}

    virtual void setParamVal (const juce::String&, float) {}
};
