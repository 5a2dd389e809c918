#pragma once

#include "gui/base/ZyCLAF_Base.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// Helpers for the editor's widget tests: the editor's look-and-feel set up as it is in
// a host, rendering into images, pixel probes, PNGs for a person to look at, synthetic
// mouse events and a graphics context that records what a painter draws.
namespace gui_test
{
    using message_loop::pump;
    using message_loop::pumpUntil;

    //==============================================================================
    // Makes the shared ZyCLAF_Base JUCE's default look-and-feel for the scope, as the
    // editor does, so that face names resolve to the embedded font. JUCE 7 caches
    // typefaces by name and does not clear that cache when the default changes: it is
    // cleared on both ends.
    class ScopedBaseLookAndFeel
    {
    public:
        ScopedBaseLookAndFeel();
        ~ScopedBaseLookAndFeel();

        ZyCLAF_Base& get() noexcept  { return *lookAndFeel; }

    private:
        juce::SharedResourcePointer<ZyCLAF_Base> lookAndFeel;
        JUCE_DECLARE_NON_COPYABLE (ScopedBaseLookAndFeel)
    };

    // A fixture whose tests run under the editor's look-and-feel.
    class GuiTest : public ::testing::Test
    {
    protected:
        ScopedBaseLookAndFeel baseLookAndFeel;
    };

    //==============================================================================
    // The component and its children painted at 1:1 into a fresh ARGB image (no desktop
    // window needed), over the given background.
    juce::Image render (juce::Component&, juce::Colour background = juce::Colours::transparentBlack);

    // What a painter draws into a fresh ARGB image of the given size.
    juce::Image paint (int width, int height, const std::function<void (juce::Graphics&)>& painter,
                       juce::Colour background = juce::Colours::transparentBlack);

    //==============================================================================
    // Pixel probes. Keep probes away from anti-aliased edges; check regions, colours
    // and relations, never glyph widths.
    using PixelTest = std::function<bool (juce::Colour)>;

    juce::Colour pixel (const juce::Image&, int x, int y);
    int countPixels (const juce::Image&, juce::Rectangle<int> area, const PixelTest&);
    juce::Rectangle<int> boundsOfPixels (const juce::Image&, const PixelTest&);  // empty when none
    bool sameImage (const juce::Image&, const juce::Image&);

    // Every channel within the tolerance.
    bool nearColour (juce::Colour a, juce::Colour b, int tolerance = 1);
    PixelTest near (juce::Colour target, int tolerance = 1);
    PixelTest notTransparent();
    PixelTest differsFrom (juce::Colour background, int tolerance = 8);

    //==============================================================================
    // Where test images go: $TAMSEL_TEST_IMAGES, else Testing/gui-images in the build
    // tree, beside CTest's logs.
    juce::File imageFolder();

    // Writes name.png (the current test's name in front) and returns the file.
    juce::File savePng (const juce::Image&, const juce::String& name);

    // Writes the image when the test has failed by the end of the scope, or always when
    // TAMSEL_KEEP_TEST_IMAGES is set, so that a person can look at it.
    class ImageOnFailure
    {
    public:
        ImageOnFailure (const juce::Image& image, juce::String name);
        ~ImageOnFailure();

    private:
        juce::Image image;
        juce::String name;
        JUCE_DECLARE_NON_COPYABLE (ImageOnFailure)
    };

    //==============================================================================
    // A mouse event on the component at a local position, from the main mouse source.
    juce::MouseEvent mouseEvent (juce::Component&, juce::Point<float> position, juce::ModifierKeys = {},
                                 int numberOfClicks = 1);

    // The component's own handlers with an event at its centre; the component does not
    // have to be on the desktop.
    void enter (juce::Component&);
    void leave (juce::Component&);

    // Pumps until a one-shot delay of delayMs started now has run. JUCE runs its timers in
    // the order they fall due, so every delay of at most delayMs started before this call
    // (a dialog's focus release, say) has run by then too.
    bool waitOutDelays (int delayMs);

    // A click as the button delivers it: triggerClick posts it and the loop runs it.
    // Returns once the button has handled it or is gone, however long a busy machine
    // takes; a disabled button ignores it.
    void deliverClick (juce::Button&);

    //==============================================================================
    // One drawing operation, in the coordinates of the image it would land in.
    struct DrawOp
    {
        enum class Kind { rect, path, glyph, image };

        Kind kind = Kind::rect;
        juce::Colour colour;            // the solid fill colour with the context's opacity
        juce::Rectangle<float> bounds;  // of the rectangle, path or glyph transform's origin
        juce::Path path;                // rect and path: the filled area
        juce::Font font { 12.0f };      // glyph: the font it is drawn in
        int glyph = 0;
        juce::Point<float> origin;      // glyph: where its baseline starts
    };

    class Recording
    {
    public:
        std::vector<DrawOp> ops;

        std::vector<DrawOp> where (const std::function<bool (const DrawOp&)>&) const;
        std::vector<DrawOp> ofKind (DrawOp::Kind) const;
        std::vector<DrawOp> inColour (juce::Colour) const;
        std::vector<DrawOp> glyphs() const  { return ofKind (DrawOp::Kind::glyph); }

        // The union of the bounds of the given operations.
        static juce::Rectangle<float> unionOf (const std::vector<DrawOp>&);
    };

    // Runs the painter on a context that records every fill and glyph (the clip is the
    // given area and nothing is rendered).
    Recording record (const std::function<void (juce::Graphics&)>& painter,
                      juce::Rectangle<int> clip = { 0, 0, 4000, 4000 });

    // The component and its children, recorded.
    Recording record (juce::Component&);

    // The glyph numbers of a text in a font, to compare with recorded glyphs.
    std::vector<int> glyphNumbers (const juce::Font&, const juce::String&);

    //==============================================================================
    // Installed as a component's cached image (the component owns it), it notes the areas
    // the component is asked to repaint instead of painting.
    struct RepaintRecorder : juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override                              { whole = true; return true; }
        bool invalidate (const juce::Rectangle<int>& area) override { areas.add (area); return true; }
        void releaseResources() override {}

        bool covers (juce::Rectangle<int> area) const  { return whole || areas.containsRectangle (area); }
        void clear()                                  { areas.clear(); whole = false; }

        juce::RectangleList<int> areas;
        bool whole = false;
    };
}
