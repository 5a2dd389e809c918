/*
 * Runs the controls at a lane's right end and passes their actions to the lane frame, which is
 * looked up through the parent chain at each use. Before setAttachment, binder has to be set and
 * the panel placed in its frame; otherwise nothing is bound or the first length push finds no
 * frame. Later length changes arrive through the box's handler or its Value listener, and both end
 * in pushLengthToFrame. The dice reads the probability from its hidden slider at the click.
 */
#include "gui/lanes/RightCtrlPanel.h"
#include "gui/base/ZyParamAttacher.h"
#include "gui/lanes/LaneBasePanel.h"
#include "gui/lanes/LaneHost.h"
#include "gui/lanes/ValueBox.h"
#include "gui/skins/ZyCLAF_VeskSeq.h"

namespace
{
    struct Layout
    {
        static constexpr int margin = 8;
        static constexpr int column = 32;
        static constexpr int gap = 2;
        static constexpr int boxHeight = 50;
        static constexpr int buttonInset = 10;
    };

    void colourButton (AniButton& b, juce::Colour colour, juce::Colour onColour)
    {
        b.setColour (juce::TextButton::buttonOnColourId, onColour);
        b.setColour (juce::TextButton::buttonColourId, colour);
        b.setColour (juce::TextButton::textColourOffId, colour);
        b.setColour (juce::TextButton::textColourOnId, colour);
    }
}

RightCtrlPanel::RightCtrlPanel (GlobalData& data, bool sliderSteps, bool)
    : hasSliderSteps (sliderSteps),
      globalData (data)
{
    const auto initial = theme->colours[3];

    for (auto* b : { &diceButton, &menuButton })
    {
        addAndMakeVisible (*b);
        b->setLookAndFeel (iconSkin);
        colourButton (*b, initial, initial);
    }
    diceButton.setButtonText ("dice");
    menuButton.setButtonText ("menu");

    diceButton.setTooltip ("Randomize all active lane values according to the lane menu settings.");
    menuButton.setTooltip ("Open the lane menu to set randomization, range and default values.");

    menuButton.setClickingTogglesState (true);
    menuButton.setColour (juce::TextButton::buttonOnColourId, initial);
    menuButton.setColour (juce::TextButton::buttonColourId, initial);

    menuButton.onClick = [this] { menuClicked(); };
    diceButton.onClick = [this] { diceClicked(); };

    addAndMakeVisible (stepSizeBox);
    stepSizeBox.setName ("Step Size");
    value_box::style (stepSizeBox, *stepSizeSkin, initial, juce::Colour (0xff27282c));
    stepSizeBox.setTooltip ("Adjust the amount of steps in the corresponding lane to create polyrhythms and non-linearities.");
    stepSizeBox.setRange (0.0, 15.0, 1.0);
    stepSizeBox.textFromValueFunction = value_box::stepCount;

    alive = true;
}

RightCtrlPanel::~RightCtrlPanel()
{
    alive = false;
    stopTimer (menuButtonOffTimer);
}

int RightCtrlPanel::getMenuHeight (int kind) const noexcept
{
    return menuHeights[(size_t) juce::jlimit (0, (int) menuHeights.size() - 1, kind)];
}

void RightCtrlPanel::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // Columns are filled from the left and the last ones give way first. At width 120 the box sits
    // at 8, the dice at 42 and the menu button at 76, each 32 wide; at width 60 the dice is left
    // with 10 and the menu button with 0.
    auto rest = juce::jmax (w, 2 * Layout::margin) - 2 * Layout::margin;
    const auto a = juce::jmin (rest, Layout::column);
    // Centres the 50-pixel box: height 70 gives y 10, and below 50 y turns negative.
    stepSizeBox.setBounds (Layout::margin, (juce::jmax (h, 10) - 10) / 2 - 20, a, Layout::boxHeight);

    rest -= a;
    const auto g = juce::jmin (rest, Layout::gap);
    rest -= g;
    const auto b = juce::jmax (0, juce::jmin (rest, Layout::column));
    const auto buttonHeight = juce::jmax (h, 2 * Layout::buttonInset) - 2 * Layout::buttonInset;
    diceButton.setBounds (Layout::margin + a + g, Layout::buttonInset, b, buttonHeight);
    rest -= b;

    const auto g2 = juce::jmin (rest, Layout::gap);
    rest -= g2;
    const auto c = juce::jmax (0, juce::jmin (rest, Layout::column));
    menuButton.setBounds (Layout::margin + a + g + b + g2, Layout::buttonInset, c, buttonHeight);
}

//==============================================================================
void RightCtrlPanel::setAttachment (juce::ValueTree& tree, juce::String letter, int kind, juce::Colour colour)
{
    modelTree = tree;
    laneKind = kind;
    laneColour = colour;

    // The lane colour darkened by 0.6: each channel times 0.625, truncated.
    const auto dark = colour.darker (0.6f);
    for (auto* b : { &diceButton, &menuButton })
    {
        colourButton (*b, colour, dark);
        b->onColour = colour;
        b->offColour = colour;
        b->onBright = 0.19f;
        b->offBright = 0.8f;
    }
    stepSizeBox.setColour (juce::Slider::textBoxTextColourId, colour);

    laneLetter = letter;

    // Bound before the first push below, so that the push carries the stored length and not the
    // box's initial 0.
    if (binder != nullptr)
        binder->attachToSlider (modelTree, laneLetter + "_a", 15.0f, { 0.0, 15.0, 1.0 }, stepSizeBox);

    stepSizeBox.onValueChange = [this]
    {
        pushLengthToFrame();
        if (auto* view = findParentComponentOfClass<LaneViewHost>())
            view->restartLaneLengthCheck();
    };
    // Assigning a handler does not call it, so it is run once by hand.
    stepSizeBox.onValueChange();

    // Also catches changes that reach the box through its Value. The Value belongs to the box, a
    // member, so it is gone before this listener.
    stepSizeBox.getValueObject().addListener (this);

    if (binder == nullptr)
        return;

    // Without a step number the key is the lane's probability; with one, as in letter, "_d" and 3,
    // it names that step's lock.
    binder->attachToSlider (modelTree, laneLetter + "_d", 1.0f, { 0.0, 1.0 }, probSlider);
    if (hasSliderSteps)
    {
        binder->attachToSlider (modelTree, laneLetter + "_f", 0.0f, { 0.0, 1.0 }, rangeStartSlider);
        binder->attachToSlider (modelTree, laneLetter + "_g", 1.0f, { 0.0, 1.0 }, rangeEndSlider);
    }
}

void RightCtrlPanel::pushLengthToFrame()
{
    if (auto* lane = findParentComponentOfClass<LaneBasePanel>())
    {
        // The length is the index of the last step: 7 leaves steps 0 to 7 active.
        const auto n = (int) stepSizeBox.getValue();
        lane->stepSizeChanged (n);
        lane->setStepSize (n);
    }
}

void RightCtrlPanel::valueChanged (juce::Value&)
{
    pushLengthToFrame();
}

void RightCtrlPanel::diceClicked()
{
    if (auto* lane = findParentComponentOfClass<LaneBasePanel>())
        lane->trigRndRst (0, (float) probSlider.getValue());
}

void RightCtrlPanel::menuClicked()
{
    // The click has already flipped the state, so off means this click switched the button off and
    // there is nothing to open.
    if (! menuButton.getToggleState())
        return;

    // Without an editor the button stays on; the next click switches it off.
    if (auto* editor = findParentComponentOfClass<LaneEditorHost>())
        openLaneMenu (*editor);
}

void RightCtrlPanel::timerCallback (int timerId)
{
    if (timerId != menuButtonOffTimer)
        return;

    stopTimer (menuButtonOffTimer);
    // Silent, so that switching the button off does not run menuClicked.
    menuButton.setToggleState (false, juce::dontSendNotification);
}
