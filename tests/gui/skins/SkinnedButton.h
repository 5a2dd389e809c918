#pragma once

#include "gui/GuiTestSupport.h"
#include "gui/base/ZyFonts.h"
#include "gui/skins/ZyCLAF_VeskSeq.h"

// A button (or slider) painted by a skin, inside a panel that can be disabled, driven by
// the button's own mouse handlers.
namespace skin_test
{
    using gui_test::DrawOp;
    using gui_test::ImageOnFailure;
    using gui_test::nearColour;
    using gui_test::pixel;

    inline juce::Rectangle<float> corners (float x0, float y0, float x1, float y1)
    {
        return { x0, y0, x1 - x0, y1 - y0 };
    }

    inline void expectBounds (juce::Rectangle<float> actual, juce::Rectangle<float> expected, float tolerance)
    {
        EXPECT_NEAR (actual.getX(), expected.getX(), tolerance);
        EXPECT_NEAR (actual.getY(), expected.getY(), tolerance);
        EXPECT_NEAR (actual.getRight(), expected.getRight(), tolerance);
        EXPECT_NEAR (actual.getBottom(), expected.getBottom(), tolerance);
    }

    // Painted k times larger, so that a one-pixel stroke covers whole pixels in its middle.
    inline juce::Image renderScaled (juce::Component& c, float k, juce::Colour background = juce::Colours::transparentBlack)
    {
        return gui_test::paint (juce::roundToInt ((float) c.getWidth() * k), juce::roundToInt ((float) c.getHeight() * k),
                                [&] (juce::Graphics& g)
                                {
                                    g.addTransform (juce::AffineTransform::scale (k));
                                    c.paintEntireComponent (g, true);
                                },
                                background);
    }

    template <typename Skin, typename Widget = juce::TextButton>
    struct Skinned
    {
        Skinned (int w, int h, const juce::String& text = {})
        {
            if constexpr (std::is_base_of_v<juce::Button, Widget>)
                widget.setButtonText (text);
            widget.setLookAndFeel (&skin.get());
            panel.setBounds (0, 0, w, h);
            widget.setBounds (0, 0, w, h);
            panel.addAndMakeVisible (widget);
        }

        ~Skinned()  { widget.setLookAndFeel (nullptr); }

        // buttonColourId, buttonOnColourId, textColourOffId, textColourOnId.
        Skinned& colours (juce::uint32 off, juce::uint32 on, juce::uint32 textOff = 0xff808080, juce::uint32 textOn = 0xffffffff)
        {
            widget.setColour (juce::TextButton::buttonColourId, juce::Colour (off));
            widget.setColour (juce::TextButton::buttonOnColourId, juce::Colour (on));
            widget.setColour (juce::TextButton::textColourOffId, juce::Colour (textOff));
            widget.setColour (juce::TextButton::textColourOnId, juce::Colour (textOn));
            return *this;
        }

        // A void value leaves the property absent.
        Skinned& set (const char* property, const juce::var& value)
        {
            if (! value.isVoid())
                widget.getProperties().set (property, value);
            return *this;
        }

        Skinned& toggled (bool on = true)
        {
            widget.setToggleState (on, juce::dontSendNotification);
            return *this;
        }

        // The panel disabled, so the button with it.
        Skinned& disabled (bool isDisabled = true)
        {
            panel.setEnabled (! isDisabled);
            return *this;
        }

        // Button's handlers are protected; Component's are public.
        juce::Component& asComponent()  { return widget; }
        juce::MouseEvent eventAtCentre()  { return gui_test::mouseEvent (widget, widget.getLocalBounds().getCentre().toFloat()); }

        // The pointer over the button: JUCE's over state, which highlights it.
        Skinned& hover (bool isHovered = true)
        {
            if (isHovered)
                asComponent().mouseEnter (eventAtCentre());
            return *this;
        }

        // The mouse held on the button, not yet released.
        Skinned& press (bool isPressed = true)
        {
            if (isPressed)
            {
                asComponent().mouseEnter (eventAtCentre());
                asComponent().mouseDown (eventAtCentre());
            }
            return *this;
        }

        gui_test::Recording record()  { return gui_test::record (widget); }
        juce::Image image (juce::Colour background = juce::Colours::transparentBlack)  { return gui_test::render (widget, background); }
        juce::Image scaled (float k)  { return renderScaled (widget, k); }

        juce::SharedResourcePointer<Skin> skin;
        juce::Component panel;
        Widget widget;
    };

    // The recorded paths, fills and strokes alike (a stroke is recorded as its outline).
    inline std::vector<DrawOp> paths (const gui_test::Recording& r)  { return r.ofKind (DrawOp::Kind::path); }

    inline juce::uint32 argb (const DrawOp& op)  { return op.colour.getARGB(); }

    // The point height (em size) of a recorded glyph's font.
    inline float pointsOf (const DrawOp& glyph)  { return ZyFonts::getPointHeight (glyph.font); }

    // The recorded glyphs are the text laid out in the area as the base look-and-feel lays
    // out one line (the fitted layout of drawText and drawText3), blanks left out.
    inline void expectTextIn (const gui_test::Recording& r, const juce::String& text, const juce::String& face,
                              float pointHeight, juce::Rectangle<float> area, juce::Justification justification,
                              float minimumScale = ZyCLAF_Base::drawText3MinimumScale)
    {
        auto layout = ZyCLAF_Base::layoutText (text, ZyFonts::withPointHeight (face, pointHeight), area,
                                                     justification, minimumScale);
        std::vector<juce::PositionedGlyph> expected;
        for (int i = 0; i < layout.getNumGlyphs(); ++i)
            if (! layout.getGlyph (i).isWhitespace())
                expected.push_back (layout.getGlyph (i));

        const auto glyphs = r.glyphs();
        ASSERT_EQ (glyphs.size(), expected.size()) << text;
        for (size_t i = 0; i < glyphs.size(); ++i)
        {
            const auto character = juce::String::charToString (expected[i].getCharacter());
            EXPECT_EQ (glyphs[i].glyph, gui_test::glyphNumbers (glyphs[i].font, character).at (0)) << text << " " << i;
            EXPECT_NEAR (glyphs[i].origin.x, expected[i].getLeft(), 1e-3f) << text << " " << i;
            EXPECT_NEAR (glyphs[i].origin.y, expected[i].getBaselineY(), 1e-3f) << text << " " << i;
        }
    }
}
