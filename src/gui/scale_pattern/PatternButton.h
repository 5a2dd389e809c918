#pragma once

#include "gui/scale_pattern/SnapButtonBase.h"
#include "gui/skins/ZyCLAF_VeskSeq.h"

#include <array>

class ZyParamAttacher;

// A row of the 12 pattern slots, a radio group over the current pattern "Y_a": a click
// on a slot writes "Y_a" through the undo manager, and every change of "Y_a" (a click in
// either row, a MIDI-selected pattern, undo, a load) shows in the row 100 ms later. The
// two rows differ only in skin and layout.
class PatternRow : public juce::Component,
                   public juce::Slider::Listener,
                   public juce::Button::Listener,
                   public juce::Value::Listener,
                   public juce::MultiTimer
{
public:
    ~PatternRow() override;

    void resized() override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void timerCallback (int timerId) override;
    void valueChanged (juce::Value&) override;

    // Binds the hidden slider to "Y_a" of the model tree (created as 0 when missing) and
    // selects the slot of its value, truncated and limited to 0 to 11.
    void bind (juce::ValueTree modelTree, ZyParamAttacher&);

    static constexpr int followTimer = 0;
    static constexpr int followMs = 100;
    static constexpr int radioGroupId = 1000;
    static constexpr int laneCheckMs = 300;
    static constexpr const char* slotTooltip = "Select active pattern. Right click to access editing features.";

    int currentIndex = 0;
    juce::Slider hiddenSlider;
    std::array<SnapButtonBase, 12> slots { SnapButtonBase (0), SnapButtonBase (1), SnapButtonBase (2),
                                           SnapButtonBase (3), SnapButtonBase (4), SnapButtonBase (5),
                                           SnapButtonBase (6), SnapButtonBase (7), SnapButtonBase (8),
                                           SnapButtonBase (9), SnapButtonBase (10), SnapButtonBase (11) };

protected:
    PatternRow();

    // The skin of every slot; the row that owns the skin calls it with null before it goes.
    void setSlotSkin (juce::LookAndFeel*);

    virtual juce::Rectangle<int> slotBounds (int slot) const = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatternRow)
};

// The grid row: two rows of six rectangles, only the block's outer corners round.
class PatternButton : public PatternRow
{
public:
    PatternButton();
    ~PatternButton() override;

    static constexpr int width = 317;
    static constexpr int height = 65;

private:
    juce::Rectangle<int> slotBounds (int slot) const override;

    juce::SharedResourcePointer<ZyCLAF_PatternButton> skin;
};

// The keyboard row: round slots on the places of the keys of one octave from C, so that
// each slot sits on the note that selects its pattern.
class PatternButton2 : public PatternRow
{
public:
    PatternButton2();
    ~PatternButton2() override;

    static constexpr int width = 286;
    static constexpr int height = 68;

private:
    juce::Rectangle<int> slotBounds (int slot) const override;

    juce::SharedResourcePointer<ZyCLAF_PatternButton2> skin;
};

// A keyboard picture; the pattern panel holds one without bounds, so it shows nothing.
class PatternKeyPanel : public juce::Component
{
public:
    PatternKeyPanel();

    void resized() override;

    juce::DrawablePath frame;
    juce::DrawablePath keys;
    juce::DrawableComposite composite;
};
