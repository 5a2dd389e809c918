#pragma once

#include "gui/base/ZyCLAF_Base.h"

// Label skins. Each paints only the label's text (or, for ZyCLAF_InfoSvgLabel, an icon)
// from what the label carries: its text, size, justification, enabled state, text colour
// and component properties. None fills a background, draws an outline or uses the
// label's own font. Held through juce::SharedResourcePointer.

// Text at "fontsize" (default 0.6) of the label's height in "fontface" (default
// "Regular"); dimmed to alpha 0.38 when disabled, opaque otherwise.
class ZyCLAF_Label : public ZyCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

// Text at point height 13 in "font" (default "Regular"), in a box "size" (default 12)
// high centred on the label; the text colour as set.
class ZyCLAF_Label2 : public ZyCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

// A 1-pixel line at each side in 0xffd0d0d0, then text as ZyCLAF_Label without dimming.
class ZyCLAF_MidiMapLabel : public ZyCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

// The info icon fitted into the label, in the text colour at alpha 0.9; no text.
class ZyCLAF_InfoSvgLabel : public ZyCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

// A tooltip: one run of text, or a name and a description joined by one "_" in two
// columns (138 pixels, a 16-pixel gap, the rest). Other counts of "_" show nothing.
class ZyCLAF_TooltipLabel : public ZyCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    static constexpr float nameColumnWidth = 138.0f;
    static constexpr float columnGap = 16.0f;
};

// A lane name at point height 18, slightly darkened, dimmed to alpha 0.38 when disabled.
class ZyCLAF_NameLabel : public ZyCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
