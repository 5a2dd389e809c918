#include "gui/base/RenameWindow.h"

#include "gui/base/DialogButtons.h"
#include "gui/base/ZyFonts.h"

namespace
{
    constexpr float margin = 12.0f;
    constexpr float titleHeight = 16.0f;
    constexpr float rowGap = 24.0f;
    constexpr float rowHeight = 24.0f;
    constexpr float cancelWidth = 68.0f;
    constexpr float okWidth = 176.0f;
    constexpr float titlePointHeight = 13.0f;
    constexpr float panelCornerSize = 4.0f;
}

RenameWindow::RenameWindow()
    : juce::AlertWindow ({}, {}, juce::MessageBoxIconType::NoIcon, nullptr)
{
    setColour (juce::AlertWindow::backgroundColourId, juce::Colours::transparentBlack);

    // An alert window hands the focus it gets from the window system to its first text
    // field; this one keeps it, so that the field takes keys only once the user clicks it,
    // however late the window system reports the focus.
    setWantsKeyboardFocus (true);

    addAndMakeVisible (titleOutline);
    titleOutline.setFill (juce::Colour (textColour));

    addAndMakeVisible (nameField);
    nameField.setSelectAllWhenFocused (true);
    nameField.setEscapeAndReturnKeysConsumed (false);
    nameField.setIndents (3, 0);
    nameField.setLookAndFeel (&baseLookAndFeel.get());
    nameField.setColour (juce::TextEditor::textColourId, juce::Colour (textColour));
    nameField.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    nameField.setColour (juce::TextEditor::backgroundColourId, juce::Colour (fieldColour));
    nameField.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    nameField.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    nameField.setMultiLine (false, true);
    nameField.setJustification (juce::Justification::centredLeft);
    nameField.setTextToShowWhenEmpty ("Enter New Preset Name", juce::Colour (placeholderColour));
    nameField.onReturnKey = [this]
    {
        if (nameField.getText().isNotEmpty())
            exitModalState (1);
    };

    DialogButtons::style (*this, okButton, "OK", buttonLookAndFeel.get(), juce::Colour (okColour),
                          juce::Colour (textColour), 0.08f);

    // Filled in the dialog's own colour and without a hover fade: plain text at the left.
    DialogButtons::style (*this, cancelButton, "Cancel", buttonLookAndFeel.get(), juce::Colour (panelColour),
                          juce::Colour (textColour));

    cancelButton.onClick = [this] { exitModalState (0); };
    okButton.onClick = [this] { exitModalState (nameField.getText().isNotEmpty() ? 1 : 0); };

    // Until the user clicks into the field, no component of the dialog keeps the focus:
    // the placeholder shows and keys reach the window (Escape closes it).
    nameField.addMouseListener (&fieldPress, true);

    juce::Timer::callAfterDelay (focusReleaseDelayMs, [safe = juce::Component::SafePointer<RenameWindow> (this)]
    {
        if (safe == nullptr || safe->fieldPress.pressed)
            return;

        if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
            if (focused == safe.getComponent() || safe->isParentOf (focused))
                focused->giveAwayKeyboardFocus();
    });
}

RenameWindow::~RenameWindow()
{
    nameField.removeMouseListener (&fieldPress);
    nameField.setLookAndFeel (nullptr);
    okButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
}

// AlertWindow's own handler lays the window out again for a message and buttons that
// this dialog does not have: any change of look-and-feel (another editor making its
// look-and-feel the default) shrank an open dialog to an empty strip.
void RenameWindow::lookAndFeelChanged()
{
    const auto windowFlags = getLookAndFeel().getAlertBoxWindowFlags();
    setUsingNativeTitleBar ((windowFlags & juce::ComponentPeer::windowHasTitleBar) != 0);
    setDropShadowEnabled (isOpaque() && (windowFlags & juce::ComponentPeer::windowHasDropShadow) != 0);
}

// The window system reports the focus some time after it moved, on a busy machine after the
// user has clicked into the field: the field keeps what the user gave it.
void RenameWindow::focusGained (FocusChangeType cause)
{
    if (cause == focusChangedDirectly && fieldPress.pressed)
        nameField.grabKeyboardFocus();
}

void RenameWindow::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (panelColour));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), panelCornerSize);
}

void RenameWindow::resized()
{
    const auto w = juce::jmax (2.0f * margin, (float) getWidth());
    const auto h = juce::jmax (2.0f * margin, (float) getHeight());
    auto area = juce::Rectangle<float> (w, h).reduced (margin);

    const auto glyphs = ZyCLAF_Base::layoutText ("Rename Preset", ZyFonts::withPointHeight ("Regular", titlePointHeight),
                                                 area.removeFromTop (titleHeight), juce::Justification::centredLeft, 1.0f);
    juce::Path title;
    glyphs.createPath (title);
    titleOutline.setPath (title);

    area.removeFromTop (rowGap);
    nameField.setBounds (area.removeFromTop (rowHeight).toNearestInt());
    area.removeFromTop (rowGap);

    auto row = area;
    cancelButton.setBounds (row.removeFromLeft (cancelWidth).toNearestInt());
    row.removeFromLeft (rowGap);
    okButton.setBounds (row.removeFromLeft (juce::jmin (okWidth, row.getWidth())).toNearestInt());
}
