/*
 * Lays out real widgets wearing the button and knob skins in rows, puts them into fixed states,
 * renders the whole sheet and saves it at normal size and magnified. build describes the rows; row
 * makes one widget per text and state through Sheet::add, then sets colours, properties and state
 * in that order. Sheet owns the widgets and the skins they use, and its running x, y and rowHeight
 * decide where the next widget goes. The test sizes the sheet after build, because its height is
 * known only then.
 */
#include "gui/skins/SkinnedButton.h"
#include "gui/base/AniControls.h"

#include <memory>
#include <vector>

// A sheet of the button skins and the flat knob in their states, in the colours their
// panels give them, written beside the test log (button-skins.png and a 3x zoom) for a
// person to look at. The test itself checks that every widget received ink.
namespace
{
    // Serves both as the background and as the colour the ink check compares against.
    constexpr juce::uint32 sheetColour = 0xff1e1f22;

    // Places widgets left to right with 8 pixels between them. Members are destroyed in reverse
    // order, so holders has to stay declared before widgets.
    struct Sheet : juce::Component
    {
        // shared_ptr<void> lets skins of different types share one list and still destroys each
        // through its own type.
        std::vector<std::shared_ptr<void>> holders;  // outlive the widgets
        std::vector<std::unique_ptr<juce::Component>> widgets;
        int x = 6, y = 6, rowHeight = 0;

        ~Sheet() override
        {
            // Detaches the skins while they still exist, so no widget refers to one once holders
            // lets go.
            for (auto& w : widgets)
                w->setLookAndFeel (nullptr);
        }

        // SharedResourcePointer shares one object per skin type, so a call per widget adds a
        // holder, not another skin. The returned reference stays valid as long as the sheet keeps
        // that holder.
        template <typename Skin>
        juce::LookAndFeel& skin()
        {
            auto holder = std::make_shared<juce::SharedResourcePointer<Skin>>();
            holders.push_back (holder);
            return holder->get();
        }

        // Moves down by the tallest widget of the row just finished. build ends with this call, so
        // y then lies below the last row and serves as the sheet's height.
        void newRow()
        {
            x = 6;
            y += rowHeight + 8;
            rowHeight = 0;
        }

        template <typename Skin, typename Widget = juce::TextButton>
        Widget& add (int w, int h, const juce::String& text = {})
        {
            auto widget = std::make_unique<Widget>();
            auto& ref = *widget;
            // A slider has no button text, so the call must not even be compiled for it.
            if constexpr (std::is_base_of_v<juce::Button, Widget>)
                ref.setButtonText (text);
            ref.setLookAndFeel (&skin<Skin>());
            ref.setBounds (x, y, w, h);
            addAndMakeVisible (ref);
            x += w + 8;
            rowHeight = juce::jmax (rowHeight, h);
            // Moving the pointer does not move the widget, so ref stays valid for the caller.
            widgets.push_back (std::move (widget));
            return ref;
        }
    };

    // Rows fill this by position, so the order matters. A plain 0 is a fully transparent colour.
    struct Colours { juce::uint32 off, on, textOff, textOn; };

    void setColours (juce::Component& c, Colours colours)
    {
        c.setColour (juce::TextButton::buttonColourId, juce::Colour (colours.off));
        c.setColour (juce::TextButton::buttonOnColourId, juce::Colour (colours.on));
        c.setColour (juce::TextButton::textColourOffId, juce::Colour (colours.textOff));
        c.setColour (juce::TextButton::textColourOnId, juce::Colour (colours.textOn));
    }

    juce::MouseEvent atCentre (juce::Component& c)  { return gui_test::mouseEvent (c, c.getLocalBounds().getCentre().toFloat()); }

    enum class State { off, on, hovered, pressed, disabled, disabledOn };

    // Puts a button into a state without a real mouse or any notification. Hovered sets the fade
    // property directly to its full value, and pressed enters the button before the mouse goes
    // down, as a real click would.
    void apply (juce::Button& b, State s)
    {
        // Button makes its mouse handlers protected, while they are public in Component, hence the
        // call through the base.
        juce::Component& c = b;
        switch (s)
        {
            case State::on:         b.setToggleState (true, juce::dontSendNotification); break;
            case State::hovered:    c.mouseEnter (atCentre (b)); b.getProperties().set ("fade", 1.0); break;
            case State::pressed:    c.mouseEnter (atCentre (b)); c.mouseDown (atCentre (b)); break;
            case State::disabled:   b.setEnabled (false); break;
            case State::disabledOn: b.setToggleState (true, juce::dontSendNotification); b.setEnabled (false); break;
            case State::off:        break;
        }
    }

    using Properties = std::initializer_list<std::pair<const char*, juce::var>>;
    // Leaves out disabledOn; the rows that show it name it themselves.
    const std::initializer_list<State> allStates = { State::off, State::on, State::hovered, State::pressed, State::disabled };

    // One widget for each text in each state, left to right.
    template <typename Skin>
    void row (Sheet& s, int w, int h, std::initializer_list<const char*> texts, std::initializer_list<State> states,
              Colours colours, Properties properties = {})
    {
        for (const auto* text : texts)
            for (const auto state : states)
            {
                auto& b = s.add<Skin> (w, h, text);
                setColours (b, colours);
                for (const auto& [name, value] : properties)
                    b.getProperties().set (name, value);
                // Comes after the properties, so a row's own values cannot overwrite the fade set
                // for a hovered button.
                apply (b, state);
            }
    }

    void build (Sheet& s)
    {
        constexpr Colours dir { 0xff3a3d42, 0xffd0d0d0, 0xffd0d0d0, 0xff202020 }, bar { 0xff0d0d0d, 0xffd0d0d0, 0xff505050, 0xffb0b0b0 };
        row<ZyCLAF_DirButton> (s, 64, 22, { "Press" }, allStates, dir, { { "cornerfactor", 3.0 }, { "fontsize", 0.63 } });
        s.newRow();
        row<ZyCLAF_DirButton> (s, 40, 24, { "<", ">", "?", "x", "?1", "?2", "><1", "><2", "slide", "key" }, { State::off }, dir,
                               { { "svg", 1 } });
        s.newRow();

        row<ZyCLAF_PresetButton> (s, 32, 40, { "<", ">", "menu", "save", "heart", "undo", "redo", "lock" }, { State::off }, bar,
                                  { { "svg", 1 } });
        row<ZyCLAF_PresetButton> (s, 160, 40, { "Preset Sequence" }, { State::off }, bar);
        row<ZyCLAF_StpLockButton> (s, 32, 40, { "lock" }, { State::off, State::on }, bar, { { "svg", 1 } });
        s.newRow();

        // A named list, since three states are shared by two rows; its values live until build
        // returns.
        const auto hoverStates = { State::off, State::hovered, State::on };
        row<ZyCLAF_IconButton> (s, 24, 24, { "dice", "menu", "pen", "close", "lock" }, hoverStates, { 0xff9a9a9a, 0xffffffff, 0, 0 });
        s.newRow();
        row<ZyCLAF_IconMenuButton> (s, 24, 24, { "menu", "pen", "dice" }, hoverStates, { 0xff2c2e33, 0xff2c2e33, 0xff9a9a9a, 0xff737fbc });
        s.newRow();

        // The six play modes side by side as one selector, the third selected.
        s.x -= 8;
        for (int d = 0; d < 6; ++d)
        {
            auto& b = s.add<ZyCLAF_DirSvgButton> (40, 25, juce::String (d));
            setColours (b, { 0xff2c2e33, 0xfff6c481, 0, 0 });
            b.getProperties().set ("index", d);
            b.setToggleState (d == 2, juce::dontSendNotification);
            // Takes back the gap that add leaves, so the next 40-pixel button starts exactly where
            // this one ends.
            s.x -= 8;
        }
        // Sets the nudge buttons 16 pixels clear of the selector.
        s.x += 16;
        constexpr Colours nudge { 0xff2c2e33, 0xff3b3f45, 0xff5c5c5c, 0xffd0d0d0 };
        row<ZyCLAF_NudgeButton> (s, 24, 24, { "0", "1" }, { State::off, State::hovered, State::pressed }, nudge);
        row<ZyCLAF_NudgeButton3> (s, 28, 28, { "0", "1" }, { State::off }, nudge);
        s.newRow();

        // An alpha of 0xb2 is about 70 percent, so this white blends with the sheet behind it.
        row<ZyCLAF_GenButton> (s, 28, 28, { "gen" }, { State::off, State::pressed }, { 0xb2ffffff, 0xb2ffffff, 0, 0 });
        row<ZyCLAF_PowerButton> (s, 32, 32, { "power" }, { State::off, State::on, State::hovered, State::disabledOn },
                                 { 0xff27282c, 0xff27282c, 0xff5c5c5c, 0xfff6c481 }, { { "scale", 0.7 } });
        s.newRow();

        row<ZyCLAF_MidiKeyButton> (s, 84, 24, { "C-2~B-1" }, allStates, { 0xff27282c, 0xff737fbc, 0xffa0a0a0, 0xff121212 });
        s.newRow();
        row<ZyCLAF_ScalePresetButton> (s, 120, 24, { "Major" }, { State::off, State::pressed }, { 0xff2c2e33, 0xff2c2e33, 0xffc0c0c0, 0xffffffff });
        row<ZyCLAF_GlobalSettingButton> (s, 140, 32, { "ignored" }, { State::off, State::on }, { 0xffbbbbbb, 0xffbbbbbb, 0, 0 });
        s.newRow();
        row<ZyCLAF_SecTopButton> (s, 80, 20, { "Length" }, { State::on, State::off, State::disabledOn }, { 0xff6a6a6a, 0xffd0d0d0, 0, 0 });
        row<ZyCLAF_ClkGateButton> (s, 90, 24, { "Scale Lock" }, { State::off, State::on }, { 0xff2c2e33, 0xff737fbc, 0, 0 });
        s.newRow();

        constexpr Colours command { 0xff2c2e33, 0xff4d5159, 0xffd0d0d0, 0xffffffff };
        row<ZyCLAF_RndRstButton> (s, 100, 24, { "Randomize", "Reset" }, { State::off, State::pressed, State::disabled }, command);
        s.newRow();
        row<ZyCLAF_RstLocksButton> (s, 200, 28, { "Reset Locks" }, { State::off, State::pressed, State::disabled }, command);
        s.newRow();
        row<ZyCLAF_OkButton> (s, 80, 24, { "OK", "Cancel" }, { State::off, State::pressed }, { 0xff4d5159, 0xff6d7179, 0xb2ffffff, 0xb2ffffff });
        row<ZyCLAF_StepGateButton> (s, 60, 41, { "" }, { State::off, State::on }, { 0, 0xff737fbc, 0xff9a9a9a, 0xff121212 });
        s.newRow();

        // The scale keys, every other one lit, two under the mouse.
        const char* notes[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
        // One call per key, because the hovered state differs between them: n of 3 and 4 are D#
        // and E.
        for (int n = 0; n < 12; ++n)
            row<ZyCLAF_ScaleNoteButton> (s, 24, 24, { notes[n] }, { n == 3 || n == 4 ? State::hovered : State::off },
                                         { 0xff37393c, 0xff737fbc, 0xffa0a0a0, 0xff1a1c1f }, { { "istext", 1 } });
        // The keys are the last twelve widgets, so this has to run before another is added. For n
        // = 4 the index is size - 8, the E key. Lighting them afterwards allows a mix State lacks:
        // E ends up both lit and hovered, while D# is hovered but unlit.
        for (int n = 0; n < 12; n += 2)
            dynamic_cast<juce::Button&> (*s.widgets[s.widgets.size() - 12 + (size_t) n]).setToggleState (true, juce::dontSendNotification);
        s.newRow();

        // The same knob twice, enabled and then disabled. Its colours are set by slider ids, as
        // setColours covers only those of a text button.
        for (const auto enabled : { true, false })
        {
            auto& k = s.add<ZyCLAF_FlatKnob, juce::Slider> (100, 40);
            k.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            k.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
            // The range goes first, since a value of 90 would otherwise be limited to the slider's
            // default range.
            k.setRange (0.0, 127.0, 1.0);
            k.setValue (90.0, juce::dontSendNotification);
            k.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff3b3f45));
            k.setColour (juce::Slider::trackColourId, juce::Colour (0xff737fbc));
            k.setColour (juce::Slider::thumbColourId, juce::Colour (0xffe0e0e0));
            k.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffd0d0d0));
            k.setEnabled (enabled);
        }
        s.newRow();
    }
}

TEST (ButtonSkinSheet, EveryWidgetShowsInk)
{
    // Declared before the sheet so that it is destroyed after it and the widgets.
    gui_test::ScopedBaseLookAndFeel base;
    Sheet sheet;
    build (sheet);
    sheet.setSize (720, sheet.y);

    const auto image = gui_test::render (sheet, juce::Colour (sheetColour));
    // Saved ahead of the checks, so the picture is there to look at when one fails.
    gui_test::savePng (image, "button-skins");

    juce::Image zoom (juce::Image::ARGB, image.getWidth() * 3, image.getHeight() * 3, true);
    {
        juce::Graphics g (zoom);
        // Low quality keeps the enlarged pixels as sharp blocks instead of smoothing them.
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImage (image, zoom.getBounds().toFloat());
    }
    gui_test::savePng (zoom, "button-skins-zoom");

    // The widgets are direct children of the sheet, so their bounds are also their place in the
    // image. The widgets have no names, so a failure prints the bounds to show which one stayed
    // blank.
    for (const auto& w : sheet.widgets)
        EXPECT_GT (gui_test::countPixels (image, w->getBounds(), gui_test::differsFrom (juce::Colour (sheetColour), 4)), 0)
            << w->getBounds().toString().toStdString();
}
