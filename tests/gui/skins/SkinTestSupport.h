#pragma once

#include "gui/GuiTestSupport.h"
#include "gui/skins/ZyCLAF_VeskSeq.h"

// Plain JUCE widgets wearing a skin, for the skin tests: the skins read only what a
// widget carries, so no widget of the editor is needed.
namespace skin_test
{
    template <typename Skin, typename Widget>
    struct Skinned
    {
        template <typename... Args>
        explicit Skinned (int w, int h, Args&&... args) : widget (std::forward<Args> (args)...)
        {
            widget.setLookAndFeel (&skin.get());
            widget.setSize (w, h);
        }

        ~Skinned()  { widget.setLookAndFeel (nullptr); }

        juce::Image render()  { return gui_test::render (widget); }

        Widget* operator->() noexcept  { return &widget; }
        juce::NamedValueSet& properties()  { return widget.getProperties(); }

        juce::SharedResourcePointer<Skin> skin;
        Widget widget;
    };

    // A slider without a text box, painted by the skin's slider method.
    template <typename Skin>
    struct SkinnedSlider : Skinned<Skin, juce::Slider>
    {
        SkinnedSlider (int w, int h, juce::Slider::SliderStyle style, double start, double end, double value)
            : Skinned<Skin, juce::Slider> (w, h, style, juce::Slider::NoTextBox)
        {
            this->widget.setRange (start, end);
            this->widget.setValue (value, juce::dontSendNotification);
        }
    };

    template <typename Skin>
    struct SkinnedButton : Skinned<Skin, juce::TextButton>
    {
        SkinnedButton (int w, int h, const juce::String& text) : Skinned<Skin, juce::TextButton> (w, h, text) {}

        // The button's background painter with the given hover flag, as JUCE calls it.
        juce::Image paintBackground (bool highlighted)
        {
            auto& b = this->widget;
            return gui_test::paint (b.getWidth(), b.getHeight(), [&] (juce::Graphics& g)
            {
                this->skin->drawButtonBackground (g, b, b.findColour (juce::TextButton::buttonColourId), highlighted, false);
            });
        }
    };

    // The colour of a pixel well inside a filled area, and of an untouched one.
    inline ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected,
                                               int tolerance = 2)
    {
        const auto actual = image.getPixelAt (x, y);
        if (gui_test::nearColour (actual, expected, tolerance))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual.toDisplayString (true)
                                             << ", expected " << expected.toDisplayString (true);
    }

    inline ::testing::AssertionResult pixelIsClear (const juce::Image& image, int x, int y)
    {
        return pixelIs (image, x, y, juce::Colours::transparentBlack, 0);
    }

    inline void expectBounds (juce::Rectangle<float> actual, juce::Rectangle<float> expected, float tolerance)
    {
        EXPECT_NEAR (actual.getX(), expected.getX(), tolerance);
        EXPECT_NEAR (actual.getY(), expected.getY(), tolerance);
        EXPECT_NEAR (actual.getWidth(), expected.getWidth(), tolerance);
        EXPECT_NEAR (actual.getHeight(), expected.getHeight(), tolerance);
    }
}
