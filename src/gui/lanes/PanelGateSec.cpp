/*
 * Builds a header strip whose shift buttons and length knob act on the whole lane view, which is
 * looked up through the parent chain at each use; without such a parent they do nothing. A shift
 * runs at once over the view's lanes. A length change takes a slower path: the arming timer
 * installs the knob's handler, the handler restarts the apply timer, and that timer's callback
 * passes the value on. Layout serves the toggles first, so the right-hand controls shrink first
 * when space is short.
 */
#include "gui/lanes/PanelGateSec.h"
#include "gui/lanes/LaneBasePanel.h"
#include "gui/lanes/LaneHost.h"
#include "gui/lanes/ValueBox.h"
#include "gui/skins/ZyCLAF_VeskSeq.h"

namespace
{
    // Indexed by LaneButton, so the order must match the enum and not the order on screen.
    constexpr const char* laneButtonTexts[] = { "Length", "Hold", "Chance", "Ratchet" };
    constexpr const char* laneButtonTooltip = "Show/Hide the corresponding parameter lane.";

    constexpr juce::uint32 toggleOn = 0xffffafe4;
    constexpr juce::uint32 toggleText = 0xffcd8eb7;
    constexpr juce::uint32 toggleOff = 0x69cd8eb7;

    constexpr juce::uint32 shiftFill = 0xff27282c;
    constexpr juce::uint32 shiftArrowOn = 0xffcfcfcf;
    constexpr juce::uint32 shiftArrowOff = 0xff5c5c5c;

    // Left to right; a narrowed toggle keeps its place.
    struct TogglePlace
    {
        GateSecTopPanel::LaneButton button;
        int x, width;
    };

    constexpr TogglePlace togglePlaces[] = { { GateSecTopPanel::holdButton, 24, 49 },
                                             { GateSecTopPanel::ratchetButton, 104, 69 },
                                             { GateSecTopPanel::lengthButton, 206, 63 },
                                             { GateSecTopPanel::chanceButton, 301, 69 } };

    constexpr int sideMargin = 8;
    constexpr int leftInset = 16;
    constexpr int rightMargin = 8;
    constexpr int shiftWidth = 24;
    constexpr int knobGap = 6;
    constexpr int knobWidth = 64;
}

GateSecTopPanel::GateSecTopPanel (juce::ValueTree)
{
    addAndMakeVisible (background);
    background.setFill (juce::Colour (backgroundColour));

    for (auto& b : laneButtons)
    {
        addAndMakeVisible (b);
        // The skins are declared before the buttons and the knob in the class, so they are
        // destroyed after the controls that use them.
        b.setLookAndFeel (secTopSkin);
        b.setClickingTogglesState (true);
        b.getProperties().set ("fontsize", 0.63);
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (toggleOn));
        b.setColour (juce::TextButton::textColourOffId, juce::Colour (toggleText));
        b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (toggleOn));
        b.setColour (juce::TextButton::buttonColourId, juce::Colour (toggleOff));
        b.setTooltip (laneButtonTooltip);
        b.onColour = juce::Colour (toggleOn);
        b.onBright = 0.43f;
        b.offColour = juce::Colour (toggleOff);
        b.offBright = 0.8f;
    }

    for (size_t i = 0; i < laneButtons.size(); ++i)
        laneButtons[i].setButtonText (laneButtonTexts[i]);

    struct ShiftSetup
    {
        AniButton& button;
        const char* text;
        const char* tooltip;
        int direction;
    };

    for (const auto& s : { ShiftSetup { shiftLeftButton, "0", "Shift the all active lanes values to the left.", 0 },
                           ShiftSetup { shiftRightButton, "1", "Shift the all active lanes values to the right.", 1 } })
    {
        addAndMakeVisible (s.button);
        s.button.setLookAndFeel (nudgeSkin);
        s.button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (shiftFill));
        s.button.setColour (juce::TextButton::buttonColourId, juce::Colour (shiftFill));
        s.button.setColour (juce::TextButton::textColourOnId, juce::Colour (shiftArrowOn));
        s.button.setColour (juce::TextButton::textColourOffId, juce::Colour (shiftArrowOff));
        s.button.setButtonText (s.text);
        s.button.onColour = juce::Colour (shiftFill);
        s.button.offColour = juce::Colour (shiftFill);
        s.button.onBright = 0.0f;
        s.button.offBright = 0.07f;
        // The direction is copied into the handler because s lives only as long as the loop's
        // list.
        s.button.onClick = [this, d = s.direction] { shiftAll (d); };
        s.button.setTooltip (s.tooltip);
    }

    addAndMakeVisible (lengthKnob);
    lengthKnob.setName ("Step Size");
    value_box::style (lengthKnob, *stepSizeSkin, juce::Colour (0xffcccccc), juce::Colour (backgroundColour));
    lengthKnob.setRange (0.0, 15.0, 1.0);
    // No handler exists until the arming timer fires, so value changes made while the panel starts
    // up do not resize the lanes.
    lengthKnob.setValue (15.0, juce::sendNotificationAsync);
    lengthKnob.setTooltip ("General lane length");
    lengthKnob.textFromValueFunction = value_box::stepCount;

    startTimer (armTimer, armDelayMs);
}

GateSecTopPanel::~GateSecTopPanel()
{
    stopTimer (lengthApplyTimer);
    stopTimer (armTimer);
}

void GateSecTopPanel::timerCallback (int timerId)
{
    // MultiTimer timers repeat until stopped, so stopping first makes both one-shot.
    stopTimer (timerId);

    if (timerId == armTimer)
    {
        // Starting a running timer restarts its countdown, so a drag with changes 10 ms apart
        // yields one glbSize call, 30 ms after the last change.
        lengthKnob.onValueChange = [this] { startTimer (lengthApplyTimer, lengthApplyMs); };
        return;
    }

    if (timerId != lengthApplyTimer)
        return;

    if (auto* view = findParentComponentOfClass<LaneViewHost>())
        view->glbSize ((int) lengthKnob.getValue());
}

void GateSecTopPanel::shiftAll (int direction)
{
    if (auto* view = findParentComponentOfClass<LaneViewHost>())
        for (auto* lane : view->lanesInOrder())
            if (lane != nullptr)
                lane->shiftStepValues (direction);
}

void GateSecTopPanel::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    auto r = juce::Rectangle<int> (sideMargin, 0, juce::jmax (0, w - 2 * sideMargin), juce::jmax (0, h));

    juce::Path path;
    path.addRoundedRectangle ((float) r.getX(), (float) r.getY(), (float) r.getWidth(), (float) r.getHeight(), 2.0f, 2.0f,
                              true, true, false, false);
    background.setPath (path);

    r.removeFromLeft (juce::jmin (leftInset, r.getWidth()));

    // Here r only keeps count of the width left. At a panel width of 200 it starts at 168: Hold
    // takes 49, Ratchet 69, Length gets the last 50 of its 63 and Chance 0.
    for (const auto& t : togglePlaces)
    {
        const auto width = juce::jmin (t.width, r.getWidth());
        r.removeFromLeft (width);
        laneButtons[(size_t) t.button].setBounds (t.x, 2, width, juce::jmax (0, h - 4));
    }

    // Taken from the right edge inwards: at width 600 the margin ends at 584, then come shift
    // right from 560, shift left from 536, a gap, and the knob from 466 to 530.
    const auto take = [&r] (int width) { return r.removeFromRight (juce::jmin (width, r.getWidth())); };
    take (rightMargin);
    shiftRightButton.setBounds (take (shiftWidth).withY (4).withHeight (juce::jmax (0, h - 8)));
    shiftLeftButton.setBounds (take (shiftWidth).withY (4).withHeight (juce::jmax (0, h - 8)));
    take (knobGap);
    lengthKnob.setBounds (take (knobWidth).withY (3).withHeight (juce::jmax (0, h - 6)));
}
