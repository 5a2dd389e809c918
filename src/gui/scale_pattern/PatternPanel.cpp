/*
 * Lays out the pattern block and runs its MIDI export. The constructor styles the controls and
 * binds both pattern rows to the same model tree; the MIDI-key toggle then decides which row is
 * visible. An export goes in stages: the generate button disables the drag item and starts the
 * render, one timer polls until the busy flag clears, and a second one waits a little longer and
 * enables the drag item if the ready flag is set. Both flags are read from the global data passed
 * in at construction.
 */
#include "gui/scale_pattern/PatternPanel.h"

#include "engine/PluginProcessor.h"
#include "gui/base/ZyParamAttacher.h"
#include "gui/scale_pattern/ButtonColours.h"
#include "gui/editor/PluginEditor.h"
#include "gui/scale_pattern/TitleOutline.h"
#include "model/TextNumber.h"

#include <cmath>

namespace
{
    const juce::Rectangle<float> titleBox { 16.0f, 7.0f, 48.0f, 10.0f };
    const juce::Rectangle<int> gridBounds { 16, 29, PatternButton::width, PatternButton::height };
    const juce::Rectangle<int> keyboardBounds { 31, 28, PatternButton2::width, PatternButton2::height };
    const juce::Rectangle<int> midiKeyBounds { 16, 116, 86, 24 };
    const juce::Rectangle<int> barSizeBounds { 216, 116, 80, 24 };
    // Lies within the bar size box, which spans x 216 to 296. It gets the clicks there because the
    // constructor adds it after the box, and so in front of it.
    const juce::Rectangle<int> generateBounds { 220, 116, 20, 24 };
    const juce::Rectangle<int> dragBounds { 297, 116, 36, 24 };
    constexpr float frameCorner = 2.0f;

    constexpr juce::uint32 accent = 0xff737fbc;
    constexpr juce::uint32 slotOff = 0xff27282c;
    constexpr int maxBarExponent = 7;

    constexpr ButtonColours toggleColours { slotOff, accent, 0x99ffffff, 0xff1a1b1e, accent, slotOff, 0.19f, 0.065f };
    constexpr ButtonColours generateColours { 0xb2ffffff, 0xb2ffffff, 0xff353535, 0xff6d78b3, 0xb2ffffff, 0xb2ffffff, 0.7f, 0.7f };
}

PatternPanel::PatternPanel (juce::ValueTree tree, GlobalData& data, ZyParamAttacher& binder)
    : attacher (binder),
      modelTree (tree),
      globalData (data),
      textRefresh ([this]
      {
          // Runs once, 500 ms after construction; a panel that is not inside an editor by then
          // keeps the text it has.
          if (findParentComponentOfClass<VeskSeqAudioProcessorEditor>() == nullptr)
              return;

          if (const auto text = midiKeyText(); text != midiKeyButton.getButtonText())
          {
              midiKeyButton.setButtonText (text);
              midiKeyButton.repaint();
          }
      })
{
    addAndMakeVisible (frame);
    frame.setFill (juce::Colour (0xff1a1b1e));
    addAndMakeVisible (title);
    title.setFill (juce::Colour (0x99cccccc));
    addAndMakeVisible (dragItem);
    dragItem.setEnabled (false);
    addAndMakeVisible (keyView);

    addAndMakeVisible (gridRow);
    gridRow.bind (modelTree, attacher);
    addAndMakeVisible (keyRow);
    keyRow.bind (modelTree, attacher);

    styleButton (midiKeyButton);
    midiKeyButton.setButtonText (midiKeyText());
    midiKeyButton.setTooltip ("Select patterns via Midi when enabled.");
    toggleColours.applyTo (midiKeyButton);
    midiKeyButton.onClick = [this] { midiKeyBtnClicked(); };

    // styleButton has to come first for every button: the skin or toggle mode set after it
    // replaces the one it gives.
    styleButton (scaleLockButton);
    scaleLockButton.setButtonText ("Scale Lock");
    scaleLockButton.setTooltip ("Lock scale. When enabled, loading a new preset won't affect the current key and scale selection.");
    scaleLockButton.setLookAndFeel (clkGateSkin);
    toggleColours.applyTo (scaleLockButton);

    scaleTree = modelTree.getChildWithName ("scaletree");
    // With no "scaletree" child the button still toggles, but it is bound to nothing here.
    if (scaleTree.isValid())
        attacher.attachToButton (scaleTree, "Z_g", false, scaleLockButton);

    addAndMakeVisible (barSizeBox);
    barSizeBox.setName ("Bar Size");
    barSizeBox.setLookAndFeel (barBoxSkin);
    barSizeBox.setTooltip ("Set the export length.");
    barSizeBox.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    barSizeBox.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    barSizeBox.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // One drag makes one change notification, at release, instead of one for each step passed.
    barSizeBox.setChangeNotificationOnlyOnRelease (true);
    barSizeBox.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xb2ffffff));
    barSizeBox.setColour (juce::Slider::backgroundColourId, juce::Colour (slotOff));
    barSizeBox.baseColour = juce::Colour (slotOff);
    barSizeBox.bright = 0.06f;
    barSizeBox.setRange (0.0, (double) maxBarExponent, 1.0);
    // The slider holds the exponent, while its text gives the bars: a value of 3 reads as 8.
    barSizeBox.textFromValueFunction = [] (double value) { return juce::String (barsForValue (value)); };

    styleButton (generateButton);
    generateButton.setTooltip ("Generate the sequence as a Midi file according to the export length.");
    generateButton.setLookAndFeel (generateSkin);
    generateButton.setClickingTogglesState (false);
    generateColours.applyTo (generateButton);
    generateButton.onClick = [this] { exportClicked(); };

    textRefresh.start (textRefreshMs);
}

PatternPanel::~PatternPanel()
{
    stopTimer (exportPollTimer);
    stopTimer (exportReadyTimer);
}

void PatternPanel::styleButton (AniButton& b)
{
    addAndMakeVisible (b);
    b.setLookAndFeel (midiKeySkin);
    b.setClickingTogglesState (true);

    auto& props = b.getProperties();
    props.set ("cornerfactor", 3.0);
    props.set ("fontsize", 0.63);
    props.set ("fontface", "Regular");
    props.set ("outlinecolor", juce::Colour (accent).toString());
    // A property is a juce::var, which has no colour type, so colours are stored as strings.
    props.set ("bgcolor", theme->colours[2].toString());

    b.setColour (juce::TextButton::buttonOnColourId, theme->colours[2]);
    b.setColour (juce::TextButton::buttonColourId, theme->colours[2]);
    b.setColour (juce::TextButton::textColourOnId, juce::Colour (accent).darker (0.05f));
    b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff353535));
}

juce::String PatternPanel::midiKeyText() const
{
    // Notes 24 and 35 read "C0~B0" with an octave offset of -2, and "C1~B1" with -1.
    return noteNames->noteNames[firstPatternNote] + "~" + noteNames->noteNames[lastPatternNote];
}

int PatternPanel::barsForValue (double barSizeValue) noexcept
{
    // Limiting the exponent to 0 to 7 keeps the shift valid and the result between 1 and 128 bars;
    // 5 gives 32.
    return 1 << text_number::saturatingTrunc (barSizeValue, 0, maxBarExponent);
}

void PatternPanel::resized()
{
    // Only the frame follows the panel's size. The title and the controls sit at fixed places, so
    // the panel's size has to suit them.
    juce::Path shape;
    shape.addRoundedRectangle (getLocalBounds().toFloat(), frameCorner);
    frame.setPath (shape);
    title.setPath (TitleOutline::make ("PATTERN", titleBox));

    gridRow.setBounds (gridBounds);
    keyRow.setBounds (keyboardBounds);
    midiKeyButton.setBounds (midiKeyBounds);
    barSizeBox.setBounds (barSizeBounds);
    generateButton.setBounds (generateBounds);
    dragItem.setBounds (dragBounds);
}

void PatternPanel::midiKeyBtnClicked()
{
    // The two rows overlap, so only one may show at a time. The constructor leaves both visible,
    // so the choice takes effect with the first call here.
    const auto on = midiKeyButton.getToggleState();
    gridRow.setVisible (! on);
    keyRow.setVisible (on);
}

void PatternPanel::exportClicked()
{
    dragItem.setEnabled (false);

    if (auto* editor = findParentComponentOfClass<VeskSeqAudioProcessorEditor>())
    {
        auto& generator = editor->audioProcessor.midiFileGenerator;
        generator.reset();
        generator.generateMidiFile (barsForValue (barSizeBox.getValue()));
    }

    // The busy flag is first looked at after 300 ms, not at once, and another click during the
    // poll restarts that wait.
    startTimer (exportPollTimer, exportPollMs);
}

void PatternPanel::timerCallback (int timerId)
{
    switch (timerId)
    {
        case exportPollTimer:
            // Leaving the timer running is what repeats the poll; there is no limit on how long it
            // waits.
            if (globalData.exportBusy.get())
                break;

            stopTimer (exportPollTimer);
            startTimer (exportReadyTimer, exportReadyMs);
            break;

        case exportReadyTimer:
            stopTimer (exportReadyTimer);
            // The ready flag is read once per export. If it is not set at this moment, the item
            // stays disabled until another export gets this far.
            dragItem.setEnabled (globalData.exportReady.get());
            break;

        default:
            break;
    }
}
