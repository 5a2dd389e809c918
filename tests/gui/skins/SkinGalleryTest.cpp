/*
 * Builds one sheet of skinned sliders and buttons, renders it, saves the picture and then compares
 * and measures it. Gallery does the layout: slider, box and button create a widget and pass it to
 * add, which gives it a skin, places it at a running cursor and takes ownership, while newRow
 * moves the cursor down. Hover, drag and gate states are set as named component properties,
 * without a real mouse. Gallery keeps the skins alive and detaches them from the widgets before
 * either is destroyed.
 */
#include "gui/skins/SkinTestSupport.h"

// A gallery of the step, count, slot and value skins in their main states, written next to
// the test log (skin-gallery.png, and magnified three times) for a person to look at. The
// test itself checks that every widget received ink and that a repeated paint is the same.
namespace
{
    // Used both to fill the sheet and to decide what counts as ink, so the two uses must share one
    // value.
    const juce::Colour background { 0xff0d0d0d };
    const juce::Colour pink { 0xffffafe4 };
    const juce::Colour velocity { 0xfff6c481 };
    const juce::Colour grey { 0xffcccccc };

    struct Gallery
    {
        // Members are destroyed from last to first: skins, then widgets, then the sheet. The sheet
        // therefore outlives its children, which leave it in their own destructors.
        juce::Component sheet;
        std::vector<std::unique_ptr<juce::Component>> widgets;
        // shared_ptr<void> lets one vector keep holders of different skin types and still destroy
        // each through its real type.
        std::vector<std::shared_ptr<void>> skins;
        int x = 4, y = 4, rowHeight = 0;

        template <typename Skin>
        juce::LookAndFeel& skin()
        {
            // Each call stores another holder, so the returned reference stays valid as long as
            // the Gallery does. Calls for the same skin share one instance.
            auto holder = std::make_shared<juce::SharedResourcePointer<Skin>>();
            skins.push_back (holder);
            return holder->get();
        }

        template <typename Skin, typename Widget>
        Widget& add (std::unique_ptr<Widget> w, int width, int height)
        {
            w->setLookAndFeel (&skin<Skin>());
            w->setBounds (x, y, width, height);
            // With a gap of 6, bars 36 wide land at x = 4, 46 and 88. Nothing wraps here; the
            // caller must start a new row before the sheet's width runs out.
            x += width + 6;
            rowHeight = juce::jmax (rowHeight, height);
            sheet.addAndMakeVisible (*w);
            // Taken before the move, which leaves w null. The reference survives growth of the
            // vector, because that moves the pointers and not the widgets.
            auto& ref = *w;
            widgets.push_back (std::move (w));
            return ref;
        }

        template <typename Skin>
        juce::Slider& slider (int w, int h, juce::Slider::SliderStyle style, double end, double value)
        {
            auto s = std::make_unique<juce::Slider> (style, juce::Slider::NoTextBox);
            s->setRange (0.0, end);
            // The range has to come first because setValue clamps to it: under JUCE's default
            // range of 0 to 10, a value of 90 would become 10.
            s->setValue (value, juce::dontSendNotification);
            return add<Skin> (std::move (s), w, h);
        }

        // A rotary slider shown as a box: whole numbers, the text colour and the hover fade.
        template <typename Skin>
        juce::Slider& box (int w, int h, double end, double value, juce::Colour colour, double fade)
        {
            auto& s = slider<Skin> (w, h, juce::Slider::RotaryHorizontalVerticalDrag, end, value);
            s.textFromValueFunction = [] (double v) { return juce::String ((int) v); };
            s.setColour (juce::Slider::textBoxTextColourId, colour);
            s.getProperties().set ("fade", fade);
            return s;
        }

        template <typename Skin>
        juce::TextButton& button (int w, int h, const juce::String& text)
        {
            return add<Skin> (std::make_unique<juce::TextButton> (text), w, h);
        }

        void newRow()
        {
            x = 4;
            // A first row 100 high at y = 4 puts the next at 4 + 100 + 8 = 112. The row height is
            // then cleared, so that a tall row does not push later ones apart.
            y += rowHeight + 8;
            rowHeight = 0;
        }

        ~Gallery()
        {
            // This body runs before the members are destroyed. The skins go before the widgets, so
            // the widgets have to let go of them here.
            for (auto& w : widgets)
                w->setLookAndFeel (nullptr);
        }
    };

    // juce::var lets one list mix strings, integers and doubles. Setting a name again replaces its
    // value.
    void setProps (juce::Component& c, std::initializer_list<std::pair<const char*, juce::var>> props)
    {
        for (auto& [name, value] : props)
            c.getProperties().set (name, value);
    }
}

TEST (SkinGallery, EveryWidgetIsPainted)
{
    gui_test::ScopedBaseLookAndFeel base;
    Gallery g;
    // The layout nearly fills this size: the first row ends at x = 776, the last at x = 790 and y
    // = 360. Widgets beyond the sheet would be clipped, so enlarge it before adding to a full row.
    g.sheet.setSize (800, 380);

    // step bars: rest, dragged with the value text, playing fill, disabled; the variants
    for (const auto v : { 0.0, 0.3, 0.62, 1.0 })
    {
        auto& s = g.slider<ZyCLAF_MSlider> (36, 100, juce::Slider::LinearVertical, 1.0, v);
        // The cast selects the withAlpha overload that takes a byte from 0 to 255; the other takes
        // a float from 0 to 1.
        s.setColour (juce::Slider::thumbColourId, velocity.withAlpha ((juce::uint8) 0x80));
        setProps (s, { { "bgc", "ff27282c" } });
    }
    {
        auto& s = g.slider<ZyCLAF_MSlider> (60, 100, juce::Slider::LinearVertical, 127.0, 90.0);
        s.setColour (juce::Slider::thumbColourId, velocity.withAlpha ((juce::uint8) 0xb2));
        s.textFromValueFunction = [] (double v) { return juce::String (juce::roundToInt (v)); };
        setProps (s, { { "bgc", "ff2c2e33" }, { "mouseover", 1 }, { "mousedown", 1 } });
        auto& d = g.slider<ZyCLAF_MSlider> (36, 100, juce::Slider::LinearVertical, 1.0, 0.5);
        d.setEnabled (false);
        setProps (d, { { "bgc", "ff27282c" } });
    }
    for (const auto v : { 0.2, 0.5, 0.85 })
        g.slider<ZyCLAF_MSliderTp> (36, 100, juce::Slider::LinearVertical, 1.0, v)
            .setColour (juce::Slider::thumbColourId, pink);
    for (const auto v : { 0.0, 0.5, 0.8 })
        g.slider<ZyCLAF_MSliderPrb> (36, 100, juce::Slider::LinearVertical, 1.0, v)
            .setColour (juce::Slider::thumbColourId, velocity.withAlpha ((juce::uint8) 0xb2));
    for (const auto v : { 0.0, 2.0, 5.0 })
        g.slider<ZyCLAF_MSliderRcht> (36, 100, juce::Slider::LinearVertical, 8.0, v)
            .setColour (juce::Slider::thumbColourId, pink);
    for (const auto v : { 0.0, 3.0 })
        g.slider<ZyCLAF_MSliderOct> (56, 68, juce::Slider::LinearVertical, 4.0, v)
            .setColour (juce::Slider::thumbColourId, velocity.withAlpha ((juce::uint8) 0xb2));
    g.newRow();

    // step cells: gate off, on, hovered, the two-digit numbers; slide off and on; disabled
    struct Cell { const char* text; bool gate, on, enabled; double fade; };
    const Cell cells[] = {
        { "1", true, false, true, 0.0 },  { "2", true, true, true, 0.0 }, { "11", true, false, true, 1.0 },
        { "16", true, true, true, 0.5 },  { "7", false, false, true, 0.0 }, { "8", false, true, true, 0.0 },
        { "3", true, false, false, 0.0 }, { "4", true, true, false, 0.0 },
    };
    for (const auto& c : cells)
    {
        auto& b = g.button<ZyCLAF_StepGateButton2> (40, 40, c.text);
        b.setColour (juce::TextButton::buttonColourId, pink);
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff1a1b1e));
        b.setToggleState (c.on, juce::dontSendNotification);
        b.setEnabled (c.enabled);
        setProps (b, { { "bgc", "ff27282c" }, { "fade", c.fade } });
        // Ungated cells leave isgate unset instead of storing 0, so they are painted with the
        // property absent.
        if (c.gate)
            setProps (b, { { "isgate", 1 } });
    }
    for (const auto on : { false, true })
    {
        auto& b = g.button<ZyCLAF_StpLckButton> (10, 10, "");
        b.setColour (juce::TextButton::buttonColourId, juce::Colour (0x733f444b));
        b.setColour (juce::TextButton::buttonOnColourId, pink);
        b.setToggleState (on, juce::dontSendNotification);
    }

    // step-count boxes: at rest and hovered
    const auto plusOne = [] (double v) { return juce::String ((int) v + 1); };
    for (const auto fade : { 0.0, 1.0 })
    {
        // The assignment replaces the formatter that box installed. Values count from 0, so 10
        // reads as 11 and the top value 15 as 16.
        g.box<ZyCLAF_StepSizebox> (40, 40, 15.0, 10.0, pink, fade).textFromValueFunction = plusOne;
        g.box<ZyCLAF_StepSizebox2> (60, 30, 15.0, 7.0, grey, fade).textFromValueFunction = plusOne;
        g.box<ZyCLAF_StepSizebox3> (60, 30, 15.0, 15.0, grey, fade).textFromValueFunction = plusOne;
    }
    g.newRow();

    // pattern slots in both layouts, one on in each, with the pattern panel's colours
    const auto slot = [] (juce::TextButton& b, bool on)
    {
        b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff737fbc));
        b.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff27282c));
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff1a1b1e));
        b.setToggleState (on, juce::dontSendNotification);
    };
    for (int n = 1; n <= 12; ++n)
    {
        slot (g.button<ZyCLAF_PatternButton> (52, 32, juce::String (n)), n == 1);
        // Splits the slots into 1 to 6 and 7 to 12; the newRow after the loop closes the second
        // row.
        if (n == 6)
            g.newRow();
    }
    g.newRow();
    for (int n = 1; n <= 12; ++n)
        slot (g.button<ZyCLAF_PatternButton2> (34, 34, juce::String (n)), n == 10);
    g.newRow();

    // value boxes: the six global settings, the value text, the lane-menu and export boxes,
    // the six play directions
    const struct { int prmid; double value; } settings[] = { { 0, 7 }, { 1, 0.25 }, { 2, 0.5 }, { 3, 0.8 },
                                                             { 4, 3 }, { 5, 5 }, { -1, 0 } };
    for (const auto& s : settings)
    {
        auto& b = g.box<ZyCLAF_CtrlBox> (90, 40, 30.0, s.value, grey, s.prmid == 1 ? 1.0 : 0.0);
        b.textFromValueFunction = [] (double) { return juce::String ("Clock"); };
        // -1 is a marker in this table: prmid stays unset for that entry, which gives the plain
        // value text box.
        if (s.prmid >= 0)
            setProps (b, { { "prmid", s.prmid } });
    }
    g.newRow();
    for (const auto fade : { 0.0, 1.0 })
    {
        g.box<ZyCLAF_Numbox2> (60, 30, 127.0, 64.0, grey, fade);
        g.box<ZyCLAF_CtrlBoxCc> (60, 30, 127.0, 74.0, grey, fade);
        auto& b = g.box<ZyCLAF_Barbox> (120, 24, 16.0, 4.0, grey, fade);
        b.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff3d4147));
        b.textFromValueFunction = [] (double v) { return juce::String ((int) v) + " Bars"; };
    }
    for (int k = 0; k < 6; ++k)
        g.box<ZyCLAF_Dirbox> (40, 30, 5.0, k, grey, k == 0 ? 1.0 : 0.0);

    const auto image = gui_test::render (g.sheet, background);
    gui_test::savePng (image, "skin-gallery");
    juce::Image zoom (juce::Image::ARGB, image.getWidth() * 3, image.getHeight() * 3, true);
    {
        // The inner block ends the Graphics before the image is saved, so its drawing is finished
        // by then.
        juce::Graphics zg (zoom);
        // Low quality takes the nearest pixel instead of blending neighbours, so a source pixel
        // stays a sharp 3 x 3 square.
        zg.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        zg.drawImage (image, zoom.getBounds().toFloat());
    }
    gui_test::savePng (zoom, "skin-gallery-zoom");

    // The skins keep nothing between paints: painting everything again, last widget first,
    // gives the same picture.
    for (auto it = g.widgets.rbegin(); it != g.widgets.rend(); ++it)
        gui_test::render (**it);
    EXPECT_TRUE (gui_test::sameImage (gui_test::render (g.sheet, background), image));

    // Widget bounds are sheet coordinates, which match the image's pixels. At least 5 pixels must
    // differ from the background; the smallest widgets, at 10 x 10, have 100.
    for (auto& w : g.widgets)
        EXPECT_GT (gui_test::countPixels (image, w->getBounds(), gui_test::differsFrom (background)), 4)
            << w->getBounds().toString();
}
