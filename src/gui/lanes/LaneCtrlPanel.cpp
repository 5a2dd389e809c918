/*
 * Builds the controls of the lane menu and turns its clicks into calls on the lane. The menu keeps
 * no pointer to the lane: each action looks it up through the strip at the moment of the click and
 * does nothing if it finds none. Randomize and Reset read their argument from a value box, while
 * Reset Locks writes to the strip's model tree directly. The constructor gives the boxes only
 * their look and a provisional range; setAttachment() has to follow before they show lane values.
 */
#include "gui/lanes/LaneCtrlPanel.h"
#include "gui/lanes/LaneBasePanel.h"
#include "gui/lanes/RightCtrlPanel.h"
#include "gui/lanes/ValueBox.h"
#include "gui/skins/ZyCLAF_VeskSeq.h"

namespace
{
    constexpr float buttonHoverBright = 0.07f;
    constexpr juce::uint8 buttonTextAlpha = 0xe6;
    constexpr int numLocks = 16;
    constexpr int menuButtonOffMs = 200;

    struct ValueBoxText
    {
        LaneCtrlPanel::ValueBox box;
        const char* tooltip;
    };

    constexpr const char* rangeTooltip = "Adjust the range of the value randomization.";

    // The constructor walks this table to show and style the boxes, so a new ValueBox entry needs
    // a row here or it stays invisible.
    constexpr ValueBoxText valueBoxTexts[] = {
        { LaneCtrlPanel::densityBox, "Adjust the probability of the value randomization." },
        { LaneCtrlPanel::highBox, rangeTooltip },
        { LaneCtrlPanel::lowBox, rangeTooltip },
        { LaneCtrlPanel::defaultBox, "Define the default value upon reset. Right click on a step will set it to the default value." },
        { LaneCtrlPanel::maximumBox, "Adjust the maximum range of the value action. Acts as an attenuverter." },
        { LaneCtrlPanel::minimumBox, "Adjust the minimum range of the value action. Acts as an attenuverter." },
    };
}

LaneCtrlPanel::LaneCtrlPanel (RightCtrlPanel& strip, GlobalData& data, juce::Colour laneColour, int kind, bool lockMode)
    : paramAttacher (strip.binder),
      laneKind (kind),
      rightCtrlPanel (&strip),
      globalData (data)
{
    for (auto* path : { &headingPath, &captionPath })
    {
        addAndMakeVisible (*path);
        path->setFill (juce::Colour (textColour));
    }

    // Holds references to the members and skins, so the table may live only as long as the
    // constructor; the click handlers are copied into the buttons and capture just this.
    struct ButtonSetup
    {
        juce::TextButton& button;
        juce::LookAndFeel& skin;
        const char* text;
        const char* tooltip;
        std::function<void()> onClick;
    };

    // In the order they become children.
    const ButtonSetup buttons[] = {
        { nudgeLeftButton, *nudgeLaf, "0", "Shift the active lane values to the left.", [this] { shift (0); } },
        { nudgeRightButton, *nudgeLaf, "1", "Shift the active lane values to the right.", [this] { shift (1); } },
        { randomizeButton, *rndRstLaf, "Randomize",
          "Randomize all the active lane values according to the lane menu settings.", [this] { randomizeOrReset (0); } },
        { resetButton, *rndRstLaf, "Reset", "Click to reset all the active lane values back to default.",
          [this] { randomizeOrReset (1); } },
        { closeButton, *iconLaf, "close", "", [this] { close(); } },
        { resetLocksButton, *rstLocksLaf, "Reset Locks", "Reset all Step Locks in the corresponding lane",
          [this] { resetLocks(); } },
    };

    const auto text = laneColour.withAlpha (buttonTextAlpha);
    for (const auto& b : buttons)
    {
        addAndMakeVisible (b.button);
        b.button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (buttonColour));
        b.button.setColour (juce::TextButton::buttonColourId, juce::Colour (buttonColour));
        b.button.setColour (juce::TextButton::textColourOnId, text);
        b.button.setColour (juce::TextButton::textColourOffId, text);
        b.button.setLookAndFeel (&b.skin);
        b.button.setButtonText (b.text);
        b.button.setTooltip (b.tooltip);
        b.button.onClick = b.onClick;
    }

    // Hovering lightens the normal background only.
    for (auto* b : { &nudgeLeftButton, &nudgeRightButton, &randomizeButton, &resetButton, &resetLocksButton })
    {
        b->onColour = juce::Colour (buttonColour);
        b->offColour = juce::Colour (buttonColour);
        b->onBright = 0.0f;
        b->offBright = buttonHoverBright;
    }

    // Decided once, when the menu opens.
    resetLocksButton.setEnabled (lockMode);

    for (const auto& t : valueBoxTexts)
    {
        auto& box = valueBoxes[(size_t) t.box];
        box.setTooltip (t.tooltip);
        addAndMakeVisible (box);
        value_box::style (box, *numboxLaf, laneColour, laneColour);
        // Boxes that setAttachment() leaves unbound keep this range.
        box.setRange (0.0, 100.0, 1.0);
    }
}

LaneCtrlPanel::~LaneCtrlPanel()
{
    // Hands the menu button back to the strip, unless the strip went first.
    if (rightCtrlPanel != nullptr && rightCtrlPanel->alive)
        rightCtrlPanel->startTimer (RightCtrlPanel::menuButtonOffTimer, menuButtonOffMs);

    stopTimer (defaultChangeTimer);
}

LaneBasePanel* LaneCtrlPanel::findLane() const
{
    return rightCtrlPanel != nullptr ? rightCtrlPanel->findParentComponentOfClass<LaneBasePanel>() : nullptr;
}

void LaneCtrlPanel::shift (int direction)
{
    if (auto* lane = findLane())
        lane->shiftStepValues (direction);
}

void LaneCtrlPanel::randomizeOrReset (int mode)
{
    // Randomize with a density of 0.4 calls trigRndRst (0, 0.4f). Reset passes the lane default,
    // which is a fraction on most lanes but a whole number up to 127 on lane K.
    const auto& source = valueBoxes[mode == 0 ? densityBox : defaultBox];
    const auto value = (float) source.getValue();

    if (auto* lane = findLane())
        lane->trigRndRst (mode, value);
}

// Straight into the tree, not through the undo manager: clearing the locks is no step
// of the undo history.
void LaneCtrlPanel::resetLocks()
{
    if (rightCtrlPanel == nullptr || ! rightCtrlPanel->modelTree.isValid())
        return;

    // The copy refers to the same node, so the lane sees the writes.
    auto tree = rightCtrlPanel->modelTree;
    // Lane K clears "K_d0" to "K_d15". The density is stored as "K_d", without a number, and is
    // not touched.
    const auto prefix = rightCtrlPanel->laneLetter + "_d";
    for (int i = 0; i < numLocks; ++i)
        tree.setProperty (prefix + juce::String (i), 0, nullptr);
}

void LaneCtrlPanel::close()
{
    // dismiss() only posts a message, so the click handler returns before the call-out deletes
    // this menu and the button that was clicked.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}

void LaneCtrlPanel::timerCallback (int timerId)
{
    // Stopping first makes the timer fire once per start. The default box restarts it on each
    // change, so a quick series of changes reaches the lane as one call, 50 ms after the last.
    stopTimer (timerId);

    if (timerId != defaultChangeTimer)
        return;

    if (auto* lane = findLane())
        lane->initValChanged();
}

void LaneCtrlPanel::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    // The inset of half a pixel keeps the rounded edge within the component: a width of 200 is
    // filled from 0.5 to 199.5. The jmax calls keep an empty component from giving a negative
    // size.
    const juce::Rectangle<float> inner (area.getX() + 0.5f, area.getY() + 0.5f, juce::jmax (0.0f, area.getWidth() - 1.0f),
                                        juce::jmax (0.0f, area.getHeight() - 1.0f));
    g.setColour (juce::Colour (panelColour));
    g.fillRoundedRectangle (inner, 2.0f);
}
