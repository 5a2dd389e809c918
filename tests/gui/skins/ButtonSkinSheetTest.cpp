#include "gui/skins/SkinnedButton.h"
#include "gui/base/AniControls.h"

#include <memory>
#include <vector>

// A sheet of the button skins and the flat knob in their states, in the colours their
// panels give them, written beside the test log (button-skins.png and a 3x zoom) for a
// person to look at. The test itself checks that every widget received ink.
namespace
{
    constexpr juce::uint32 sheetColour = 0xff1e1f22;

    struct Sheet : juce::Component
    {
        std::vector<std::shared_ptr<void>> holders;  // outlive the widgets
        std::vector<std::unique_ptr<juce::Component>> widgets;
        int x = 6, y = 6, rowHeight = 0;

        ~Sheet() override
        {
            for (auto& w : widgets)
                w->setLookAndFeel (nullptr);
        }

        template <typename Skin>
        juce::LookAndFeel& skin()
        {
            auto holder = std::make_shared<juce::SharedResourcePointer<Skin>>();
            holders.push_back (holder);
            return holder->get();
        }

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
            if constexpr (std::is_base_of_v<juce::Button, Widget>)
                ref.setButtonText (text);
            ref.setLookAndFeel (&skin<Skin>());
            ref.setBounds (x, y, w, h);
            addAndMakeVisible (ref);
            x += w + 8;
            rowHeight = juce::jmax (rowHeight, h);
            widgets.push_back (std::move (widget));
            return ref;
        }
    };

    void colours (juce::Component& c, juce::uint32 off, juce::uint32 on, juce::uint32 textOff, juce::uint32 textOn)
    {
        c.setColour (juce::TextButton::buttonColourId, juce::Colour (off));
        c.setColour (juce::TextButton::buttonOnColourId, juce::Colour (on));
        c.setColour (juce::TextButton::textColourOffId, juce::Colour (textOff));
        c.setColour (juce::TextButton::textColourOnId, juce::Colour (textOn));
    }

    void hover (juce::Component& c)  { c.mouseEnter (gui_test::mouseEvent (c, c.getLocalBounds().getCentre().toFloat())); }

    void press (juce::Component& c)
    {
        hover (c);
        c.mouseDown (gui_test::mouseEvent (c, c.getLocalBounds().getCentre().toFloat()));
    }

    enum class State { off, on, hovered, pressed, disabled };

    void apply (juce::Button& b, State s)
    {
        switch (s)
        {
            case State::on:       b.setToggleState (true, juce::dontSendNotification); break;
            case State::hovered:  hover (b); b.getProperties().set ("fade", 1.0); break;
            case State::pressed:  press (b); break;
            case State::disabled: b.setEnabled (false); break;
            case State::off:      break;
        }
    }

    constexpr State allStates[] = { State::off, State::on, State::hovered, State::pressed, State::disabled };

    void build (Sheet& s)
    {
        for (auto state : allStates)
        {
            auto& b = s.add<ZyCLAF_DirButton> (64, 22, "Press");
            colours (b, 0xff3a3d42, 0xffd0d0d0, 0xffd0d0d0, 0xff202020);
            b.getProperties().set ("cornerfactor", 3.0);
            b.getProperties().set ("fontsize", 0.63);
            apply (b, state);
        }
        s.newRow();
        for (const auto* key : { "<", ">", "?", "x", "?1", "?2", "><1", "><2", "slide", "key" })
        {
            auto& b = s.add<ZyCLAF_DirButton> (40, 24, key);
            colours (b, 0xff3a3d42, 0xffd0d0d0, 0xffd0d0d0, 0xff202020);
            b.getProperties().set ("svg", 1);
        }
        s.newRow();

        for (const auto* key : { "<", ">", "menu", "save", "heart", "undo", "redo", "lock" })
        {
            auto& b = s.add<ZyCLAF_PresetButton> (32, 40, key);
            colours (b, 0xff0d0d0d, 0xffd0d0d0, 0xffffffff, 0xffffffff);
            b.getProperties().set ("svg", 1);
        }
        auto& name = s.add<ZyCLAF_PresetButton> (160, 40, "Preset Sequence");
        colours (name, 0xff0d0d0d, 0xffd0d0d0, 0xffffffff, 0xffffffff);
        for (const auto state : { State::off, State::on })
        {
            auto& lock = s.add<ZyCLAF_StpLockButton> (32, 40, "lock");
            colours (lock, 0xff0d0d0d, 0xffd0d0d0, 0xff505050, 0xffb0b0b0);
            lock.getProperties().set ("svg", 1);
            apply (lock, state);
        }
        s.newRow();

        for (const auto* key : { "dice", "menu", "pen", "close", "lock" })
            for (const auto state : { State::off, State::hovered, State::on })
            {
                auto& b = s.add<ZyCLAF_IconButton> (24, 24, key);
                colours (b, 0xff9a9a9a, 0xffffffff, 0, 0);
                apply (b, state);
            }
        s.newRow();

        for (const auto* key : { "menu", "pen", "dice" })
            for (const auto state : { State::off, State::hovered, State::on })
            {
                auto& b = s.add<ZyCLAF_IconMenuButton> (24, 24, key);
                colours (b, 0xff2c2e33, 0xff2c2e33, 0xff9a9a9a, 0xff737fbc);
                apply (b, state);
            }
        s.newRow();

        s.x -= 8;
        for (int d = 0; d < 6; ++d)
        {
            auto& b = s.add<ZyCLAF_DirSvgButton> (40, 25, juce::String (d));
            colours (b, 0xff2c2e33, 0xfff6c481, 0, 0);
            b.getProperties().set ("index", d);
            b.setToggleState (d == 2, juce::dontSendNotification);
            s.x -= 8;
        }
        s.x += 16;
        for (const auto state : { State::off, State::hovered, State::pressed })
            for (const auto* key : { "0", "1" })
            {
                auto& b = s.add<ZyCLAF_NudgeButton> (24, 24, key);
                colours (b, 0xff2c2e33, 0xff3b3f45, 0xff5c5c5c, 0xffd0d0d0);
                apply (b, state);
            }
        for (const auto* key : { "0", "1" })
        {
            auto& b = s.add<ZyCLAF_NudgeButton3> (28, 28, key);
            colours (b, 0xff2c2e33, 0xff3b3f45, 0xff5c5c5c, 0xffd0d0d0);
        }
        s.newRow();

        for (const auto state : { State::off, State::pressed })
        {
            auto& b = s.add<ZyCLAF_GenButton> (28, 28, "gen");
            colours (b, 0xb2ffffff, 0xb2ffffff, 0, 0);
            apply (b, state);
        }
        for (const auto state : { State::off, State::on, State::hovered, State::disabled })
        {
            auto& b = s.add<ZyCLAF_PowerButton> (32, 32, "power");
            colours (b, 0xff27282c, 0xff27282c, 0xff5c5c5c, 0xfff6c481);
            b.getProperties().set ("scale", 0.7);
            apply (b, state);
        }
        s.newRow();

        for (const auto state : allStates)
        {
            auto& b = s.add<ZyCLAF_MidiKeyButton> (84, 24, "C-2~B-1");
            colours (b, 0xff27282c, 0xff737fbc, 0xffa0a0a0, 0xff121212);
            apply (b, state);
        }
        s.newRow();
        for (const auto state : { State::off, State::pressed })
        {
            auto& b = s.add<ZyCLAF_ScalePresetButton> (120, 24, "Major");
            colours (b, 0xff2c2e33, 0xff2c2e33, 0xffc0c0c0, 0xffffffff);
            apply (b, state);
        }
        for (const auto state : { State::off, State::on })
        {
            auto& b = s.add<ZyCLAF_GlobalSettingButton> (140, 32, "ignored");
            colours (b, 0xffbbbbbb, 0xffbbbbbb, 0, 0);
            apply (b, state);
        }
        s.newRow();
        for (const auto state : { State::on, State::off, State::disabled })
        {
            auto& b = s.add<ZyCLAF_SecTopButton> (80, 20, "Length");
            colours (b, 0xff6a6a6a, 0xffd0d0d0, 0, 0);
            if (state == State::disabled)
                b.setToggleState (true, juce::dontSendNotification);
            apply (b, state);
        }
        for (const auto state : { State::off, State::on })
        {
            auto& b = s.add<ZyCLAF_ClkGateButton> (90, 24, "Scale Lock");
            colours (b, 0xff2c2e33, 0xff737fbc, 0, 0);
            apply (b, state);
        }
        s.newRow();

        for (const auto* text : { "Randomize", "Reset" })
            for (const auto state : { State::off, State::pressed, State::disabled })
            {
                auto& b = s.add<ZyCLAF_RndRstButton> (100, 24, text);
                colours (b, 0xff2c2e33, 0xff4d5159, 0xffd0d0d0, 0xffffffff);
                apply (b, state);
            }
        s.newRow();
        for (const auto state : { State::off, State::pressed, State::disabled })
        {
            auto& b = s.add<ZyCLAF_RstLocksButton> (200, 28, "Reset Locks");
            colours (b, 0xff2c2e33, 0xff4d5159, 0xffd0d0d0, 0xffffffff);
            apply (b, state);
        }
        s.newRow();
        for (const auto* text : { "OK", "Cancel" })
            for (const auto state : { State::off, State::pressed })
            {
                auto& b = s.add<ZyCLAF_OkButton> (80, 24, text);
                colours (b, 0xff4d5159, 0xff6d7179, 0xb2ffffff, 0xb2ffffff);
                apply (b, state);
            }
        for (const auto state : { State::off, State::on })
        {
            auto& b = s.add<ZyCLAF_StepGateButton> (60, 41);
            colours (b, 0, 0xff737fbc, 0xff9a9a9a, 0xff121212);
            apply (b, state);
        }
        s.newRow();

        const char* notes[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
        for (int n = 0; n < 12; ++n)
        {
            auto& b = s.add<ZyCLAF_ScaleNoteButton> (24, 24, notes[n]);
            colours (b, 0xff37393c, 0xff737fbc, 0xffa0a0a0, 0xff1a1c1f);
            b.getProperties().set ("istext", 1);
            b.setToggleState (n % 2 == 0, juce::dontSendNotification);
            if (n == 3 || n == 4)
                hover (b);
        }
        s.newRow();

        for (const auto enabled : { true, false })
        {
            auto& k = s.add<ZyCLAF_FlatKnob, juce::Slider> (100, 40);
            k.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            k.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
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
    gui_test::ScopedBaseLookAndFeel base;
    Sheet sheet;
    build (sheet);
    sheet.setSize (720, sheet.y);

    const auto image = gui_test::render (sheet, juce::Colour (sheetColour));
    gui_test::savePng (image, "button-skins");

    juce::Image zoom (juce::Image::ARGB, image.getWidth() * 3, image.getHeight() * 3, true);
    {
        juce::Graphics g (zoom);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImage (image, zoom.getBounds().toFloat());
    }
    gui_test::savePng (zoom, "button-skins-zoom");

    for (const auto& w : sheet.widgets)
        EXPECT_GT (gui_test::countPixels (image, w->getBounds(), gui_test::differsFrom (juce::Colour (sheetColour), 4)), 0)
            << w->getBounds().toString().toStdString();
}
