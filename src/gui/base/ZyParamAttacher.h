#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Binds widgets to properties of the model tree. Every change a bound widget makes is
// recorded by the undo manager of the processor that owns this binder; a missing
// property is created with the binding's default first, without undo.
class ZyParamAttacher
{
public:
    ZyParamAttacher() = default;
    explicit ZyParamAttacher (juce::UndoManager* um) noexcept : undoManager (um) {}

    void setUndoManager (juce::UndoManager* um) noexcept { undoManager = um; }
    juce::UndoManager* getUndoManager() const noexcept { return undoManager; }

    // Creates a missing property as the default (a double), gives the slider the range
    // and makes the default its double-click value (with Alt-click, JUCE's default
    // modifier; only when the default lies within the range). Changes of the property
    // reach the slider on a later turn of the message loop.
    void attachToSlider (juce::ValueTree tree, const juce::Identifier& id, float defaultValue,
                         juce::NormalisableRange<double> range, juce::Slider& slider);

    // Creates a missing property as the integer default, then selects the stored item
    // with an asynchronous change notification, even when it was already selected.
    void attachToComboBox (juce::ValueTree tree, const juce::Identifier& id, int defaultValue,
                           juce::ComboBox& box);

    // Creates a missing property as the integer 0 or 1.
    void attachToButton (juce::ValueTree tree, const juce::Identifier& id, bool defaultValue,
                         juce::Button& button);

    // The shortest decimal that reads back as the float, as a double: 0.26f becomes 0.26,
    // not 0.25999999046, so stored defaults read as the numbers they were written as.
    static double toDecimalDouble (float value);

private:
    juce::UndoManager* undoManager = nullptr;
};
