/*
 * Connects sliders, combo boxes and buttons to tree properties by making each widget's Value refer
 * to the property, after a missing property has been filled with its default. From then on widget
 * and tree share one value, and changes made through it go to the undo manager set at the time of
 * binding.
 */
#include "gui/base/ZyParamAttacher.h"
#include "model/TextNumber.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

double ZyParamAttacher::toDecimalDouble (float value)
{
    // NaN compares unequal even to itself, so the search below could not match it.
    if (! std::isfinite (value))
        return static_cast<double> (value);

    char text[32];
    // Nine significant digits identify any float. For 0.26f, one digit gives 0.3, which fails, and
    // two give 0.26, which converts back to the same float.
    for (int digits = 1; digits <= 9; ++digits)
    {
        std::snprintf (text, sizeof (text), "%.*g", digits, static_cast<double> (value));
        const auto parsed = std::strtod (text, nullptr);
        if (static_cast<float> (parsed) == value)
            return parsed;
    }

    return static_cast<double> (value);
}

void ZyParamAttacher::attachToSlider (juce::ValueTree tree, const juce::Identifier& id, float defaultValue,
                                      juce::NormalisableRange<double> range, juce::Slider& slider)
{
    const auto defaultAsDouble = toDecimalDouble (defaultValue);

    // The range is set while the slider still holds its own value; after the binding, clipping to
    // a new range could write into the property.
    slider.setNormalisableRange (range);
    slider.setDoubleClickReturnValue (true, defaultAsDouble);

    // Without a tree the slider keeps its own value and its changes go nowhere.
    if (! tree.isValid())
        return;

    if (! tree.hasProperty (id))
        tree.setProperty (id, defaultAsDouble, nullptr);

    slider.getValueObject().referTo (tree.getPropertyAsValue (id, undoManager));
}

void ZyParamAttacher::attachToComboBox (juce::ValueTree tree, const juce::Identifier& id, int defaultValue,
                                        juce::ComboBox& box)
{
    if (! tree.isValid())
        return;

    if (! tree.hasProperty (id))
        tree.setProperty (id, defaultValue, nullptr);

    box.getSelectedIdAsValue().referTo (tree.getPropertyAsValue (id, undoManager));
    // The box shows the text of the item with this id, so its items have to be added before it is
    // attached.
    box.setSelectedId (text_number::leadingInt (tree.getProperty (id)), juce::sendNotification);
}

void ZyParamAttacher::attachToButton (juce::ValueTree tree, const juce::Identifier& id, bool defaultValue,
                                      juce::Button& button)
{
    if (! tree.isValid())
        return;

    if (! tree.hasProperty (id))
        tree.setProperty (id, defaultValue ? 1 : 0, nullptr);

    button.getToggleStateValue().referTo (tree.getPropertyAsValue (id, undoManager));
}
