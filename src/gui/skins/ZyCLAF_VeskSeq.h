#pragma once

#include "gui/base/ZyCLAF_Base.h"

#include <array>

// The widget skins. Each paints one kind of control from what the control carries: its
// size, state, colour ids, text, value and component properties. Every skin is held
// through juce::SharedResourcePointer, so all widgets of the process that use one skin
// class share one instance; a skin never changes after construction.
//
// Button skins replace drawButtonBackground and drawButtonText. Where the text is part
// of the picture, drawButtonBackground draws it and drawButtonText draws nothing. Step-bar
// skins replace drawLinearSlider, value-box skins drawRotarySlider. Painters draw in the
// control's local bounds and read the value from the control, not from the arguments.

//==============================================================================
// Button skins

// MIDI-key toggle: a small keyboard glyph.
class ZyCLAF_MidiKeyButton : public ZyCLAF_Base
{
public:
    ZyCLAF_MidiKeyButton();
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    // 14 x 14, even-odd: a one-unit frame, two black keys, a separator under each and a
    // one-unit gap in the bottom edge below each separator.
    const juce::Path iconPath;
};

// Step cell of an on/off lane: a ring or disc with the step number (gate cells) or the
// right arrow (slide cells).
class ZyCLAF_StepGateButton2 : public ZyCLAF_Base
{
public:
    ZyCLAF_StepGateButton2();
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    const juce::Path iconPath;                  // the right arrow moved into (18, 18)-(38, 34)
    const std::array<juce::Path, 16> numGlyphs; // element k - 1 outlines the number k
};

class ZyCLAF_ScalePresetButton : public ZyCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

class ZyCLAF_GlobalSettingButton : public ZyCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

class ZyCLAF_DirButton : public ZyCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;
};

class ZyCLAF_ScaleNoteButton : public ZyCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

class ZyCLAF_PowerButton : public ZyCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

class ZyCLAF_StepGateButton : public ZyCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    // The painter reads the mouse; these take it as arguments.
    enum class Half { none, upper, lower };
    static Half hoveredHalf (float mouseY, int height) noexcept;
    static void drawSegments (juce::Graphics&, juce::Button&, Half hovered);
};

class ZyCLAF_PresetButton : public ZyCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;
};

class ZyCLAF_SecTopButton : public ZyCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

class ZyCLAF_IconButton : public ZyCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

class ZyCLAF_IconMenuButton : public ZyCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

class ZyCLAF_DirSvgButton : public ZyCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

class ZyCLAF_NudgeButton : public ZyCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

// Pattern slot of the two-row layout: a rounded rectangle with the pattern number.
class ZyCLAF_PatternButton : public ZyCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

// Pattern slot of the keyboard layout: a circle with the pattern number.
class ZyCLAF_PatternButton2 : public ZyCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

class ZyCLAF_GenButton : public ZyCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

class ZyCLAF_RndRstButton : public ZyCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

class ZyCLAF_RstLocksButton : public ZyCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

class ZyCLAF_ClkGateButton : public ZyCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

class ZyCLAF_OkButton : public ZyCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

// Step-lock toggle under a step: a filled disc, locked or unlocked.
class ZyCLAF_StpLckButton : public ZyCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

class ZyCLAF_StpLockButton : public ZyCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;
};

class ZyCLAF_NudgeButton3 : public ZyCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

//==============================================================================
// Step-bar skins: one step of a slider lane.

// A bar rising from the bottom with the value; the value text while the step is dragged.
class ZyCLAF_MSlider : public ZyCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics&, int, int, int, int, float, float, float,
                           juce::Slider::SliderStyle, juce::Slider&) override;
};

// A bar growing up or down from the middle line.
class ZyCLAF_MSliderTp : public ZyCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics&, int, int, int, int, float sliderPos, float, float,
                           juce::Slider::SliderStyle, juce::Slider&) override;
};

// Two opposed triangles about the middle line: the value above, its complement below.
class ZyCLAF_MSliderPrb : public ZyCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics&, int, int, int, int, float, float, float,
                           juce::Slider::SliderStyle, juce::Slider&) override;

    const juce::Colour accentColour { 0xfff6c481 };  // a triangle of exactly one half
};

// One more equal cell across the step than the whole value.
class ZyCLAF_MSliderRcht : public ZyCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics&, int, int, int, int, float, float, float,
                           juce::Slider::SliderStyle, juce::Slider&) override;
};

// One lit row of a five-row grid.
class ZyCLAF_MSliderOct : public ZyCLAF_Base
{
public:
    ZyCLAF_MSliderOct();
    void drawLinearSlider (juce::Graphics&, int, int, int, int, float, float, float,
                           juce::Slider::SliderStyle, juce::Slider&) override;

    // Five rows 52 x 12 at x 2, y 2 + 13 i: the grid in slider-local units.
    const juce::Path iconPath;
};

//==============================================================================
// Value-box skins: rotary sliders shown as boxes.

class ZyCLAF_FlatKnob : public ZyCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;
};

// Lane-menu value: the value text at the bottom, arrows that brighten on hover.
class ZyCLAF_Numbox2 : public ZyCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;
};

// Play direction: one of six icons over a hover highlight.
class ZyCLAF_Dirbox : public ZyCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;
};

// Global sequence setting: a label outline chosen by "prmid", or the value text.
class ZyCLAF_CtrlBox : public ZyCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;
};

// The value text with hover arrows.
class ZyCLAF_CtrlBoxCc : public ZyCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;
};

// A filled box with the value text in its middle and hover arrows at its right.
class ZyCLAF_Barbox : public ZyCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;
};

// Lane step count: the number outline with up and down arrows shown on hover.
class ZyCLAF_StepSizebox : public ZyCLAF_Base
{
public:
    ZyCLAF_StepSizebox();
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;

    const std::array<juce::Path, 16> numGlyphs;
};

// General lane length: the number outline between left and right arrows.
class ZyCLAF_StepSizebox2 : public ZyCLAF_Base
{
public:
    ZyCLAF_StepSizebox2();
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;

    const std::array<juce::Path, 16> numGlyphs;
};

// General lane length of the main view: light grey, over a faint backdrop on hover.
class ZyCLAF_StepSizebox3 : public ZyCLAF_Base
{
public:
    ZyCLAF_StepSizebox3();
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;

    const std::array<juce::Path, 16> numGlyphs;
};
