/*
 * Turns a mouse press into a file drag and shows hover, press and enablement through the fills of
 * two child drawables. Entering or leaving restarts a timer whose ticks recolour the plate, while
 * a press recolours both drawables and calls exportAndDrag. That method needs an editor above the
 * item, and has the file written before it starts the drag, which carries only the path.
 */
#include "gui/base/DdMidiFileItem.h"

#include "engine/MidiFileGenerator.h"
#include "gui/base/DesktopServices.h"
#include "gui/base/ZyEditorAccess.h"
#include "gui/base/ZyIconPath.h"
#include "resources/BaseIcons.h"

DdMidiFileItem::DdMidiFileItem()
{
    // Added first, the plate lies behind the icon; drawables let mouse events through to the item.
    addAndMakeVisible (plate);
    addAndMakeVisible (iconDrawable);
    plate.setFill (juce::Colour (plateColour));
    iconDrawable.setFill (juce::Colour (iconColour));
    iconPath = ZyIconPath::load (ZyIcons::svgDd);
    setTooltip ("Drag the generated Midi file into a Midi channel in any DAW.");
}

DdMidiFileItem::~DdMidiFileItem()
{
    stopTimer();
}

void DdMidiFileItem::resized()
{
    juce::Path platePath;
    platePath.addRoundedRectangle (getLocalBounds().toFloat(), plateCornerSize);
    plate.setPath (platePath);

    const auto half = iconSize / 2.0f;
    // The centre is a whole pixel: a width of 33 gives 16, so the box starts at 8.
    const juce::Rectangle<float> iconBox ((float) (getWidth() / 2) - half, (float) (getHeight() / 2) - half,
                                          iconSize, iconSize);
    iconDrawable.setPath (ZyIconPath::fitted (iconPath, iconBox));
}

void DdMidiFileItem::enablementChanged()
{
    const auto enabled = isEnabled();
    plate.setFill (juce::Colour (enabled ? plateColour : disabledPlateColour));
    iconDrawable.setFill (juce::Colour (enabled ? iconColour : disabledIconColour));
}

void DdMidiFileItem::mouseEnter (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    hoverDirection = 0;
    hoverFade = 0.0f;
    startTimer (hoverTickMs);
}

void DdMidiFileItem::mouseExit (const juce::MouseEvent&)
{
    const auto enabled = isEnabled();
    if (enabled)
    {
        hoverDirection = 1;
        // This is progress, not brightness: leaving early in a fade-in still starts the fade-out
        // at 0.9.
        hoverFade = 0.0f;
        startTimer (hoverTickMs);
    }

    // Takes back the pressed icon colour; the plate gets its own back from the fade's first tick.
    iconDrawable.setFill (juce::Colour (enabled ? iconColour : disabledIconColour));
}

// Ten steps of 0.1; the fade-out runs through the fade-in's colours backwards, its last
// step just below 0 counting as 0.
void DdMidiFileItem::timerCallback()
{
    // Ten additions of 0.1f end just above 1, so the eleventh tick stops the timer.
    if (hoverFade >= 1.0f)
    {
        stopTimer();
        return;
    }

    hoverFade += 0.1f;
    const auto t = juce::jlimit (0.0f, 0.9999999f, hoverDirection == 0 ? hoverFade : 1.0f - hoverFade);
    plate.setFill (juce::Colour (plateColour).brighter (hoverBrightness * t));
}

void DdMidiFileItem::mouseDown (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    plate.setFill (juce::Colour (pressedPlateColour));
    iconDrawable.setFill (juce::Colour (pressedIconColour));
    exportAndDrag();
}

// The press has already started the drag.
void DdMidiFileItem::mouseDrag (const juce::MouseEvent&)
{
}

bool DdMidiFileItem::exportAndDrag()
{
    auto* editor = ZyEditorAccess::find (*this);
    if (editor == nullptr)
        return false;

    auto& services = DesktopServices::get();
    const auto file = editor->getMidiFileGenerator().writeExportFile (services.getTemporaryFolder());

    if (file == juce::File())
        return false;

    return services.performExternalDragDropOfFiles ({ file.getFullPathName() }, false, nullptr, nullptr);
}
