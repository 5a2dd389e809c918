#pragma once

#include "gui/base/AniControls.h"
#include "gui/skins/ZyCLAF_VeskSeq.h"

// The modal dialog in which the user types a new name: the title "Rename Preset", one
// text field and the buttons "Cancel" and "OK". It draws and lays out everything itself
// and knows nothing of presets or files.
//
// Its user sets the bounds in screen coordinates (292 x 136), makes it non-opaque and
// enters its modal state with focus and a callback, without deleting it on dismissal.
// The callback gets 1 for a non-empty name ("OK", or Return in the field) and 0 for
// "Cancel", "OK" with an empty field or Escape; for 1 the user reads nameField's text.
// Return in an empty field leaves the dialog open.
class RenameWindow : public juce::AlertWindow
{
public:
    RenameWindow();
    ~RenameWindow() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;
    void focusGained (FocusChangeType cause) override;

    static constexpr int width = 292;
    static constexpr int height = 136;
    static constexpr int focusReleaseDelayMs = 50;

    static constexpr juce::uint32 panelColour = 0xff40434a;
    static constexpr juce::uint32 textColour = 0xb2ffffff;
    static constexpr juce::uint32 fieldColour = 0xff1a1b1e;
    static constexpr juce::uint32 placeholderColour = 0x80ffffff;
    static constexpr juce::uint32 okColour = 0xff4d5159;

    juce::SharedResourcePointer<ZyCLAF_Base> baseLookAndFeel;
    juce::SharedResourcePointer<ZyCLAF_OkButton> buttonLookAndFeel;
    juce::DrawablePath titleOutline;
    juce::TextEditor nameField;
    juce::TextButton cancelButton;
    AniButton okButton;

private:
    // Notes a press in the name field: the focus the user gives the field there is left to
    // it by the release after opening, which a busy machine may run only after the click.
    struct FieldPress : juce::MouseListener
    {
        void mouseDown (const juce::MouseEvent&) override  { pressed = true; }
        bool pressed = false;
    };

    FieldPress fieldPress;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RenameWindow)
};
