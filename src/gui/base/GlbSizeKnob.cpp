/*
 * Puts a question between the user's gesture and the slider. Each overridden mouse handler reads
 * needConfirm at the moment of the event: when it is clear the event goes on to AniSlider, when it
 * is set a press builds the panel instead. The panel lays itself out once it gets its bounds, and
 * its buttons only post a command id to the editor. Nothing here changes the value on "Yes" or
 * lowers needConfirm; that is left to the receiver of the command.
 */
#include "gui/base/GlbSizeKnob.h"

#include "gui/base/DialogButtons.h"
#include "gui/base/ZyEditorAccess.h"
#include "gui/base/ZyFonts.h"

GlbSizeKnob::GlbSizeKnob() = default;
GlbSizeKnob::~GlbSizeKnob() = default;

juce::Rectangle<int> GlbSizeKnob::popUpBounds (int editorWidth, int editorHeight)
{
    // The top is truncated to a whole pixel: a 1000 x 650 editor gives x = 687 and y = 84 (from
    // 84.5). With the panel 289 wide, an inset of 313 leaves 24 pixels free at the right.
    return { editorWidth - popUpRightInset, (int) ((float) editorHeight * popUpTopFraction),
             GlbSizePopPanel::width, GlbSizePopPanel::height };
}

void GlbSizeKnob::mouseDown (const juce::MouseEvent& e)
{
    if (needConfirm)
        openPopUp();
    else
        AniSlider::mouseDown (e);
}

// The binder's double-click to the default would set every lane without the question.
void GlbSizeKnob::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! needConfirm)
        AniSlider::mouseDoubleClick (e);
}

void GlbSizeKnob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // While the question is pending the wheel is swallowed: it neither opens the pop-up nor
    // reaches the parent.
    if (! needConfirm)
        AniSlider::mouseWheelMove (e, wheel);
}

void GlbSizeKnob::openPopUp()
{
    auto* access = ZyEditorAccess::find (*this);
    // Without an editor above the knob the press does nothing and the value stays as it was.
    if (access == nullptr)
        return;

    auto& editor = access->getEditorComponent();
    auto& slot = access->getGlbSizePopSlot();
    // A panel still in the slot is destroyed by this assignment, so at most one is open.
    slot = std::make_unique<GlbSizePopPanel> (editor);
    slot->setVisible (true);
    editor.addChildComponent (*slot);
    slot->setAlwaysOnTop (true);
    // Comes last because the size change from zero calls resized(), which places the text and
    // buttons.
    slot->setBounds (popUpBounds (editor.getWidth(), editor.getHeight()));
}

//==============================================================================
namespace
{
    constexpr int margin = 24;
    constexpr float textPointHeight = 12.2f;
    constexpr float textLineHeight = 15.0f;
    constexpr float headingGap = 8.0f;
    constexpr float textMinimumScale = 0.9f;
    constexpr int buttonRowHeight = 24;
    constexpr int noWidth = 61;
    constexpr int yesWidth = 176;
    constexpr float panelCornerSize = 4.0f;
    constexpr juce::uint32 noColour = 0xff40434a;
}

GlbSizePopPanel::GlbSizePopPanel (juce::Component& ownerToNotify)
    : owner (ownerToNotify)
{
    addAndMakeVisible (textOutline);
    textOutline.setFill (juce::Colour (textColour));

    DialogButtons::style (*this, yesButton, "Yes", buttonLookAndFeel.get(), juce::Colour (yesColour),
                          juce::Colour (textColour), 0.08f);
    DialogButtons::style (*this, noButton, "No", buttonLookAndFeel.get(), juce::Colour (noColour),
                          juce::Colour (textColour), 0.1f);

    // Posted, not called directly: the owner deletes this panel in response, which must not happen
    // while the button is still running its onClick.
    noButton.onClick = [this] { owner.postCommandMessage (noCommandId); };
    yesButton.onClick = [this] { owner.postCommandMessage (yesCommandId); };
}

GlbSizePopPanel::~GlbSizePopPanel()
{
    noButton.setLookAndFeel (nullptr);
    yesButton.setLookAndFeel (nullptr);
}

void GlbSizePopPanel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (panelColour));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), panelCornerSize);
}

void GlbSizePopPanel::resized()
{
    // Keeps the area inside the margins from going negative when the panel has no size yet.
    const auto w = juce::jmax (2 * margin, getWidth());
    const auto h = juce::jmax (2 * margin, getHeight());
    auto area = juce::Rectangle<int> (w, h).reduced (margin);

    struct Line
    {
        const char* text;
        float gapBefore;
    };

    const Line lines[] = { { "CHANGE ALL LANES", 0.0f },
                           { "Do you want to change the length", headingGap },
                           { " of all lanes?", 0.0f } };

    const auto font = ZyFonts::withPointHeight ("Regular", textPointHeight);
    // A copy, so taking lines off it leaves area whole for the button row. At 289 x 149 the lines
    // start at y = 24, 47 and 62, and the buttons at 101.
    auto textArea = area.toFloat();
    juce::GlyphArrangement glyphs;
    for (const auto& line : lines)
    {
        textArea.removeFromTop (line.gapBefore);
        glyphs.addGlyphArrangement (ZyCLAF_Base::layoutText (line.text, font, textArea.removeFromTop (textLineHeight),
                                                             juce::Justification::centredLeft, textMinimumScale));
    }

    juce::Path text;
    glyphs.createPath (text);
    textOutline.setPath (text);

    auto row = area.removeFromBottom (buttonRowHeight);
    noButton.setBounds (row.removeFromLeft (noWidth));
    yesButton.setBounds (row.removeFromRight (yesWidth));
}
