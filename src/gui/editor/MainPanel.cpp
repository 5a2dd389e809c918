/*
 * Builds and lays out the editor's content, and runs the actions that concern all five lanes at
 * once. Two fixed tables drive the lanes, one in the order of lanesInOrder() for attachments and
 * titles, the other from top to bottom for the layout. Changes of the general length knob, the
 * lane-length check and two start-up steps go through one-shot timers that meet in timerCallback.
 * Whether bottomPanel exists is the state that resized() and the fold handling share. What needs
 * the editor looks it up through the parent chain, so it has no effect until the view has been
 * added to one.
 */
#include "gui/editor/MainPanel.h"

#include "BinaryData.h"
#include "engine/PluginProcessor.h"
#include "gui/base/DesktopServices.h"
#include "gui/editor/PluginEditor.h"
#include "gui/lanes/ValueBox.h"

namespace
{
    const juce::Rectangle<int> presetBarBounds { 336, 0, 487, 48 };
    const juce::Rectangle<int> knobBounds { 918, 8, 72, 32 };
    const juce::Rectangle<int> shiftLeftBounds { 1022, 8, 32, 32 };
    const juce::Rectangle<int> shiftRightBounds { 1054, 8, 32, 32 };

    // The wordmark is drawn unscaled from (20 - 2, 24 - 9.145), rounded; the logo fills
    // the right end of the header less 20, 4 in from its left edge and 24 high.
    const juce::Point<float> wordmarkOrigin { 18.0f, 15.0f };
    // Slots at the two ends of the header. At the base width of 1205 the logo slot starts at
    // 1122.43 and is 62.57 wide once the margin is off; the inset then moves the logo to 1126.43
    // without narrowing it, so it ends 16 short of the right edge.
    constexpr float wordmarkSlotWidth = 139.74f;
    constexpr float logoSlotWidth = 82.57f;
    constexpr float logoRightMargin = 20.0f;
    constexpr float logoInset = 4.0f;
    constexpr float logoHeight = 24.0f;

    struct LaneRow
    {
        int height;
        int gapAfter;
    };

    // Top to bottom: gate, hold, pitch, velocity, CC. The gate and hold lanes form a pair
    // one unit apart; the CC lane's gap exists only above the bottom area.
    constexpr LaneRow laneRows[] = { { 52, 1 }, { 52, 8 }, { 68, 8 }, { 68, 8 }, { 68, 8 } };

    // What sets one lane apart from the others at set-up. The rows are matched to lanes by index
    // alone, so this table and lanesInOrder() must change together.
    struct LaneRecipe
    {
        const char* lengthId;
        const char* directionId;
        int kind;
        const char* title;
        int cornerMode;  // 1 upper corners rounded, 2 lower, 3 all four
    };

    // In the order B, C, J, F, K of lanesInOrder().
    constexpr LaneRecipe laneRecipes[] = {
        { "B_a", "B_b", 3, "Gate", 1 },
        { "C_a", "C_b", 0, "Pitch", 3 },
        { "J_a", "J_b", 8, "Hold", 2 },
        { "F_a", "F_b", 4, "Velocity", 3 },
        { "K_a", "K_b", 9, "CC", 3 },
    };

    // Gives null for a missing resource and also for data JUCE cannot read as an image, so callers
    // check the result before using it.
    std::unique_ptr<juce::Drawable> drawableFromResource (const char* data, int size)
    {
        if (data == nullptr || size <= 0)
            return {};

        return juce::Drawable::createFromImageData (data, static_cast<size_t> (size));
    }

    void styleShiftButton (AniButton& button, const juce::String& text, const juce::String& tooltip)
    {
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff27282c));
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff0d0d0d));
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffd0d0d0));
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffd0d0d0));
        button.setButtonText (text);
        button.onColour = juce::Colour (0xff27282c);
        button.offColour = juce::Colour (0xff0d0d0d);
        button.onBright = 0.0f;
        button.offBright = 0.09f;
        button.setTooltip (tooltip);
    }
}

// The cast to a reference throws std::bad_cast if the processor is of another type. The lanes are
// built from the parameters data and tree, not from globalData and mainTree, because those members
// are declared after the lanes and are not yet initialised at that point.
MainPanel::MainPanel (juce::AudioProcessorValueTreeState& apvts, GlobalData& data, juce::ValueTree tree,
                      juce::UndoManager& undo)
    : paramAttacher (dynamic_cast<VeskSeqAudioProcessor&> (apvts.processor).paramAttacher),
      gateLane (data, tree),
      pitchLane (data, tree),
      holdLane (data, tree),
      veloLane (data, tree),
      ccLane (data, tree),
      tooltipPanel (tree),
      globalData (data),
      mainTree (tree),
      undoManager (undo)
{
    addAndMakeVisible (tooltipPanel);

    wordmark = drawableFromResource (BinaryData::wordmark_svg, BinaryData::wordmark_svgSize);
    makerLogo = drawableFromResource (BinaryData::orvane_logo_png, BinaryData::orvane_logo_pngSize);

    // Both let presses through to the view (the Drawable default), which serves them.
    for (auto* drawable : { wordmark.get(), makerLogo.get() })
        if (drawable != nullptr)
            addAndMakeVisible (drawable);

    if (wordmark != nullptr)
        wordmark->setOriginWithOriginalSize (wordmarkOrigin);

    addAndMakeVisible (menuPanel);
    menuPanel.setMainTree (mainTree);
    // Declared after menuPanel, the follower is destroyed before the two buttons it is given.
    undoButtonsFollower = std::make_unique<UndoButtonsFollower> (undoManager, menuPanel.undoButton, menuPanel.redoButton);

    setUpLanes (apvts);
    setUpHeaderControls();

    if (auto* advanceMode = apvts.getParameter ("A_g"))
    {
        // The callback receives the parameter's real value, not the normalised one, so 2.0 rounds
        // to 2 and disables the gate lane. It would otherwise run only on a change, hence the
        // initial update, which applies the current mode at once.
        advanceModeFollower = std::make_unique<juce::ParameterAttachment> (*advanceMode, [this] (float mode)
        {
            gateLane.setEnabled (juce::roundToInt (mode) != 2);
        });
        advanceModeFollower->sendInitialUpdate();
    }

    // The link holds no address, so that it never launches a browser itself.
    shopLink.onClick = [] { DesktopServices::get().openUrl (ZyMessageWindow::getProductPageUrl()); };
    isProTools = DesktopServices::get().getPluginHostType().isProTools();

    // Deferred on the view's own timers, so that nothing is left pending once it is gone.
    startTimer (bottomSyncTimer, bottomSyncDelayMs);
    startTimer (knobHookupTimer, knobHookupDelayMs);
}

MainPanel::~MainPanel()
{
    // Stopped while the members still exist, since the callbacks use the lanes, the knob and the
    // bottom area.
    for (auto id : { laneLengthCheckTimer, glbSizeApplyTimer, bottomSyncTimer, knobHookupTimer })
        stopTimer (id);
}

void MainPanel::setUpLanes (juce::AudioProcessorValueTreeState& apvts)
{
    // Index i picks the lane and its recipe alike: 2 is the hold lane with "J_a" and "J_b",
    // although hold is the second lane on screen.
    const auto lanes = lanesInOrder();

    for (size_t i = 0; i < lanes.size(); ++i)
    {
        const auto& recipe = laneRecipes[i];
        addAndMakeVisible (lanes[i]);
        lanes[i]->setAttachment (apvts, mainTree, recipe.lengthId, recipe.directionId, recipe.kind);
    }

    ccLane.leftCtrlPanel.setAttachment2 (apvts, ccLane.laneLetter);

    for (size_t i = 0; i < lanes.size(); ++i)
    {
        lanes[i]->leftCtrlPanel.nameLabel.setText (laneRecipes[i].title, juce::dontSendNotification);
        lanes[i]->cornerMode = laneRecipes[i].cornerMode;
        lanes[i]->updateDrawpath();
    }
}

void MainPanel::setUpHeaderControls()
{
    for (auto* button : { &shiftLeftButton, &shiftRightButton })
    {
        addAndMakeVisible (button);
        button->setLookAndFeel (nudgeLaf);
    }

    styleShiftButton (shiftLeftButton, "0", shiftLeftTooltip);
    styleShiftButton (shiftRightButton, "1", shiftRightTooltip);

    // The direction is copied into d because a structured binding cannot be captured by name
    // before C++20. 0 shifts to the left and 1 to the right, and each click goes through all five
    // lanes.
    for (const auto& [button, direction] : { std::pair { &shiftLeftButton, 0 }, std::pair { &shiftRightButton, 1 } })
        button->onClick = [this, d = direction]
        {
            for (auto* lane : lanesInOrder())
                lane->shiftStepValues (d);
        };

    addAndMakeVisible (glbSizeKnob);
    glbSizeKnob.setName ("Step Size");
    value_box::style (glbSizeKnob, *stepSizeboxLaf, juce::Colour (0xffd0d0d0), juce::Colour (0xff27282c));
    glbSizeKnob.setMouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor);
    // The range comes before the value, which a slider clamps to its range. The value is the index
    // of the last step, so 15 means all 16 steps. onValueChange is still empty here, so setting
    // the start value does not reach the lanes.
    glbSizeKnob.setRange (0.0, 15.0, 1.0);
    glbSizeKnob.setValue (15.0, juce::sendNotificationAsync);
    glbSizeKnob.setTooltip (knobTooltip);
    paramAttacher.attachToSlider (mainTree, "A_y", 15.0f, { 0.0, 15.0, 1.0, 1.0 }, glbSizeKnob);
    // Set after the attachment, so that this formatter has the last word over one that attaching
    // might install.
    glbSizeKnob.textFromValueFunction = value_box::stepCount;
}

// This is the working order, not the order on screen: hold comes third here but second in
// resized(), which keeps a list of its own.
std::array<LaneBasePanel*, 5> MainPanel::lanesInOrder() noexcept
{
    return { &gateLane, &pitchLane, &holdLane, &veloLane, &ccLane };
}

juce::Slider& MainPanel::lengthSlider (LaneBasePanel& lane) noexcept
{
    return lane.rightCtrlPanel.stepSizeBox;
}

// Cuts the area from the outside in: header, status bar, then the lanes from the top. Folded, the
// lanes run from 48 to 381 and the status bar takes the last 32, giving 413. Open, the gap of 8
// and the bottom area of 153 come in between, giving 574. A change of a row height or gap
// therefore has to be matched in foldedHeight and openHeight.
void MainPanel::resized()
{
    const auto w = static_cast<float> (getWidth());
    auto area = getLocalBounds().toFloat();
    auto header = area.removeFromTop (juce::jmin (area.getHeight(), (float) headerHeight));

    // Taken off first, so that on a narrow view the logo slot gets only what the wordmark leaves.
    header.removeFromLeft (juce::jmin (w, wordmarkSlotWidth));
    auto logoSlot = header.removeFromRight (juce::jmin (header.getWidth(), logoSlotWidth));
    logoSlot.removeFromRight (logoRightMargin);
    const juce::Rectangle<float> logoRect (logoSlot.getX() + logoInset, headerHeight * 0.5f - logoHeight * 0.5f,
                                           logoSlot.getWidth(), logoHeight);
    makerLogoArea = logoRect.toNearestInt();

    if (makerLogo != nullptr)
        makerLogo->setTransformToFit (logoRect, juce::RectanglePlacement::stretchToFit);

    tooltipPanel.setBounds (area.removeFromBottom (juce::jmin (area.getHeight(), (float) statusBarHeight)).toNearestInt());
    menuPanel.setBounds (presetBarBounds);

    LaneBasePanel* const lanesTopToBottom[] = { &gateLane, &holdLane, &pitchLane, &veloLane, &ccLane };
    constexpr auto numLanes = std::size (lanesTopToBottom);

    for (size_t i = 0; i < numLanes; ++i)
    {
        lanesTopToBottom[i]->setBounds (area.removeFromTop ((float) laneRows[i].height).toNearestInt());

        // With the bottom area folded away, the CC lane has no gap after it and ends right at the
        // status bar.
        if (i + 1 < numLanes || bottomPanel != nullptr)
            area.removeFromTop ((float) laneRows[i].gapAfter);
    }

    if (bottomPanel != nullptr)
        bottomPanel->setBounds (area.removeFromTop ((float) bottomAreaHeight).toNearestInt());

    // These three have fixed places in base units and do not follow the width; the preset bar
    // above is placed the same way.
    glbSizeKnob.setBounds (knobBounds);
    shiftRightButton.setBounds (shiftRightBounds);
    shiftLeftButton.setBounds (shiftLeftBounds);

    // A resize moves the lanes under an open chooser of the upper three lanes.
    for (auto* lane : std::initializer_list<LaneBasePanel*> { &gateLane, &pitchLane, &holdLane })
        lane->leftCtrlPanel.closeDirSelWindow();
}

void MainPanel::timerCallback (int timerId)
{
    // A MultiTimer repeats until stopped, so this makes each timer fire once per start. It comes
    // before the work, because stopping afterwards would cancel a restart of the same timer made
    // during that work.
    stopTimer (timerId);

    switch (timerId)
    {
        case laneLengthCheckTimer:
            compareLaneLengths();
            break;

        // The knob is read when the timer fires, not when it changed. Each change restarts the 30
        // ms, so a quick drag from 15 to 7 sets the lanes to 7 without the values in between.
        case glbSizeApplyTimer:
            glbSize ((int) glbSizeKnob.getValue());
            break;

        // This is tried once. If the view is in no editor by then, the bottom area stays unbuilt
        // until bottomFoldBtnClicked() is called again.
        case bottomSyncTimer:
            // The restored fold state needs the editor above the view.
            if (findParentComponentOfClass<VeskSeqAudioProcessorEditor>() != nullptr)
                bottomFoldBtnClicked();
            break;

        case knobHookupTimer:
            // Until the view has settled, no change of the knob reaches the lanes.
            glbSizeKnob.onValueChange = [this] { startTimer (glbSizeApplyTimer, glbSizeApplyMs); };
            break;

        default:
            break;
    }
}

// Measures each lane against the gate lane: lengths of 15, 15, 7, 15, 15 raise needConfirm, and
// five equal lengths lower it again.
void MainPanel::compareLaneLengths()
{
    const auto reference = (int) lengthSlider (gateLane).getValue();
    auto differ = false;

    for (auto* lane : lanesInOrder())
        differ = differ || (int) lengthSlider (*lane).getValue() != reference;

    glbSizeKnob.needConfirm = differ;
}

void MainPanel::restartLaneLengthCheck()
{
    // Starting a running timer begins its delay anew, so a burst of changes leads to a single
    // check, 500 ms after the last one.
    startTimer (laneLengthCheckTimer, laneLengthCheckMs);
}

void MainPanel::glbSize (int lastStep)
{
    for (auto* lane : lanesInOrder())
    {
        auto& slider = lengthSlider (*lane);

        // Lanes already at this length are left alone. The others notify their listeners, which
        // would not hear of the new length after a silent change.
        if (slider.getValue() != (double) lastStep)
            slider.setValue ((double) lastStep, juce::sendNotification);
    }
}

void MainPanel::delRowPanel (int)
{
    auto* editor = findParentComponentOfClass<VeskSeqAudioProcessorEditor>();

    if (editor == nullptr)
        return;

    // The list is fetched before the bottom area is handed it, so the area never greys by the rows
    // of an earlier call.
    editor->audioProcessor.getCurActivePrmRowList (activeRows);
    editor->prmLaneSizeChanged();

    if (bottomPanel != nullptr)
        bottomPanel->prmRowChanged (activeRows);
}

void MainPanel::bottomFoldBtnClicked()
{
    if (auto* editor = findParentComponentOfClass<VeskSeqAudioProcessorEditor>())
    {
        // A toggled button means folded. Only a mismatch between button and panel builds or
        // deletes anything, so repeated calls, such as the start-up sync after a click, do no
        // harm.
        const auto folded = tooltipPanel.foldButton.getToggleState();

        if (folded && bottomPanel != nullptr)
        {
            removeChildComponent (bottomPanel.get());
            bottomPanel.reset();
        }
        else if (! folded && bottomPanel == nullptr)
        {
            bottomPanel = std::make_unique<BottomPanel> (editor->audioProcessor.prmTreeState, globalData, mainTree,
                                                         undoManager);
            addAndMakeVisible (*bottomPanel);
        }

        // Called after the panel has been built or deleted, because resized() decides by
        // bottomPanel whether to lay out the open or the folded view.
        editor->prmLaneSizeChanged();
    }

    // A newly built panel is not given the active rows by its constructor, so it gets them here.
    if (bottomPanel != nullptr)
        bottomPanel->prmRowChanged (activeRows);
}

void MainPanel::mouseDown (const juce::MouseEvent& e)
{
    const auto position = e.getPosition();

    // A press at (191, 99) still counts and one at (192, 20) does not. Presses in this area end
    // here, even when there is no editor to show the overlay.
    if (position.x >= aboutLeft && position.x <= aboutRight && position.y <= aboutBottom)
    {
        if (auto* editor = findParentComponentOfClass<VeskSeqAudioProcessorEditor>())
            editor->toggleMessageWindow();

        return;
    }

    if (isProTools && makerLogo != nullptr && makerLogoArea.contains (position))
        shopLink.triggerClick();
}
