/*
 * Sets up the preset bar from a table of button recipes and passes its clicks on to the editor,
 * which is looked up at each click because the bar is built before it has a parent. The preset
 * name is bound by a one-shot timer for the same reason, and from then on valueChanged keeps the
 * button's text up to date. The step-lock switch shares its state with "A_x" in the tree once
 * setMainTree has run; clicking it starts a second delay, after which the locks are cleared if the
 * switch is off. Nothing the bar writes to the tree can be undone.
 */
#include "gui/editor/MenuPanel.h"

#include "engine/PluginProcessor.h"
#include "gui/editor/PluginEditor.h"

namespace
{
    constexpr int buttonWidth = 32;
    constexpr int arrowGap = 4;
    constexpr int presetNameWidth = 210;
    constexpr int menuGap = 6;
    constexpr int stepLockRoom = 70;
    constexpr int undoRedoGap = 16;
    constexpr int stepLockOffset = 22;

    // Lanes are addressed by letter from 'B', so 14 of them end at 'O'; with 16 steps each, that
    // makes 224 locks.
    constexpr int numLanes = 14;
    constexpr int numSteps = 16;

    // One row of the button table. The button is a pointer to member, so one constant table serves
    // any instance of the bar.
    struct ButtonRecipe
    {
        AniButton MenuPanel::* button;
        const char* text;  // the icon key for the icon buttons
        bool svg;
        const char* tooltip;
        int connectedEdges;
        bool enabled;
    };

    constexpr auto left = juce::Button::ConnectedOnLeft;
    constexpr auto right = juce::Button::ConnectedOnRight;

    // Undo and redo start disabled, as there is no known history yet; UndoButtonsFollower takes
    // over from there. The name button is the only one whose text is shown as words rather than
    // used as an icon key.
    const ButtonRecipe buttonRecipes[] = {
        { &MenuPanel::prevButton, "<", true, "Previous preset.", right, true },
        { &MenuPanel::nextButton, ">", true, "Next preset.", left | right, true },
        { &MenuPanel::presetNameButton, MenuPanel::defaultPresetName, false, "Select preset.", left | right, true },
        { &MenuPanel::menuButton, "menu", true, "Open preset menu.", left, true },
        { &MenuPanel::undoButton, "undo", true, "Undo", 0, false },
        { &MenuPanel::redoButton, "redo", true, "Redo", 0, false },
        { &MenuPanel::stepLockButton, "lock", true,
          "Enable Step Locks. A locked step won't be affected by Random or Reset.", 0, true },
    };

    // Gives a button the look the whole bar shares. The skin is only referred to, not owned, so it
    // must outlive the button; both skins are declared ahead of the buttons in MenuPanel and are
    // therefore released after them.
    void styleButton (MenuPanel& bar, AniButton& button, const ButtonRecipe& recipe, juce::LookAndFeel& skin)
    {
        bar.addAndMakeVisible (button);

        auto& properties = button.getProperties();
        properties.set ("cornerfactor", 3.0);
        properties.set ("fontsize", (double) 0.63f);
        properties.set ("fontface", "Regular");

        // The hover fade writes its own on colour; until then the on fill is transparent.
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00d0d0d0));
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff0d0d0d));
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff808080));
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff282828));

        button.setButtonText (recipe.text);
        button.setLookAndFeel (&skin);
        button.onColour = juce::Colour (0xffd0d0d0);
        button.offColour = juce::Colour (0xff0d0d0d);
        button.onBright = 0.0f;
        button.offBright = 0.09f;
        properties.set ("svg", recipe.svg ? 1 : 0);
        button.setTooltip (recipe.tooltip);
        button.setConnectedEdges (recipe.connectedEdges);
        button.setEnabled (recipe.enabled);
    }
}

MenuPanel::MenuPanel()
{
    for (const auto& recipe : buttonRecipes)
    {
        auto& button = this->*recipe.button;
        // The casts give both branches one type, which the conditional needs, as the two skins are
        // of different classes.
        auto& skin = &button == &stepLockButton ? static_cast<juce::LookAndFeel&> (*stepLockLaf)
                                                : static_cast<juce::LookAndFeel&> (*presetButtonLaf);
        styleButton (*this, button, recipe, skin);
    }

    // These colours have to follow the loop, since styleButton sets the same two text colours and
    // would overwrite them.
    stepLockButton.setClickingTogglesState (true);
    stepLockButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff282828));
    stepLockButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffb0b0b0));

    // Wraps an action so that the editor is searched for at the click, not now, when the bar has
    // no parent. Without an editor the click does nothing.
    auto withEditor = [this] (auto action)
    {
        return [this, action]
        {
            if (auto* editor = findParentComponentOfClass<VeskSeqAudioProcessorEditor>())
                action (*editor);
        };
    };

    prevButton.onClick = withEditor ([] (VeskSeqAudioProcessorEditor& e) { e.presetArrow (0); });
    nextButton.onClick = withEditor ([] (VeskSeqAudioProcessorEditor& e) { e.presetArrow (1); });
    presetNameButton.onClick = withEditor ([this] (VeskSeqAudioProcessorEditor& e) { e.openPresetMenu (&presetNameButton); });
    menuButton.onClick = withEditor ([this] (VeskSeqAudioProcessorEditor& e) { e.openGlobalMenu (&menuButton); });
    undoButton.onClick = [this] { undoOrRedo (false); };
    redoButton.onClick = [this] { undoOrRedo (true); };

    startTimer (nameBindingTimer, nameBindingDelayMs);
}

MenuPanel::~MenuPanel()
{
    stopTimer (stepLockOffTimer);
    stopTimer (nameBindingTimer);
    // Also fine if the name was never bound, as removing a listener that is not registered does
    // nothing.
    presetName.removeListener (this);
}

void MenuPanel::setMainTree (juce::ValueTree tree)
{
    mainTree = tree;

    if (! mainTree.isValid())
        return;

    // Created before the switch is bound, so that it refers to a real 0 and not to a missing
    // property.
    if (! mainTree.hasProperty ("A_x"))
        mainTree.setProperty ("A_x", 0, nullptr);

    // Straight into the tree: neither the switch nor the clearing of locks is undone.
    stepLockButton.getToggleStateValue().referTo (mainTree.getPropertyAsValue ("A_x", nullptr));
    // Runs on each click, whether the switch goes on or off; stepLockOff() looks at the state only
    // once the delay is over. On, off, on within 100 ms therefore leaves the locks alone.
    stepLockButton.onClick = [this] { stepLockOffDeadline.restart (*this, stepLockOffTimer, stepLockOffDelayMs); };
}

// A name not yet bound is void and reads as an empty string, so the default text covers that case
// too.
void MenuPanel::updatePresetName()
{
    auto text = presetName.toString();

    if (text.isEmpty())
        text = defaultPresetName;

    if (presetNameButton.getButtonText() != text)
        presetNameButton.setButtonText (text);
}

void MenuPanel::stepLockOff()
{
    // Checked at the moment of clearing, because the switch may have been turned on again since
    // the click that started the delay.
    if (stepLockButton.getToggleState() || ! mainTree.isValid())
        return;

    // Writes keys from "B_d0" to "O_d15": lane 1 and step 3 give "C_d3". A property that is
    // missing is created as 0.
    for (int lane = 0; lane < numLanes; ++lane)
        for (int step = 0; step < numSteps; ++step)
            mainTree.setProperty (juce::String::charToString ((juce::juce_wchar) ('B' + lane)) + "_d" + juce::String (step),
                                  0, nullptr);
}

// Cuts from both ends towards the middle. In the 487 units MainPanel gives the bar, the left group
// ends at 316, undo lies at 337 to 369, redo at 385 to 417, and the lock at 439 to 471, inside the
// 70 kept free on the right.
void MenuPanel::resized()
{
    const auto h = getHeight();
    auto area = getLocalBounds();

    prevButton.setBounds (area.removeFromLeft (buttonWidth));
    nextButton.setBounds (area.removeFromLeft (buttonWidth));
    area.removeFromLeft (arrowGap);
    presetNameButton.setBounds (area.removeFromLeft (presetNameWidth));
    area.removeFromLeft (menuGap);
    menuButton.setBounds (area.removeFromLeft (buttonWidth));
    area.removeFromRight (stepLockRoom);
    redoButton.setBounds (area.removeFromRight (buttonWidth));
    area.removeFromRight (undoRedoGap);
    undoButton.setBounds (area.removeFromRight (buttonWidth));

    // Beside redo whatever is left, so on a narrow bar it may lie outside.
    stepLockButton.setBounds (redoButton.getRight() + stepLockOffset, h / 2 - 16, 32, 32);
}

void MenuPanel::valueChanged (juce::Value&)
{
    updatePresetName();
}

void MenuPanel::timerCallback (int timerId)
{
    switch (timerId)
    {
        case stepLockOffTimer:
            // Stopped before isDue(), which is given the panel and the timer id, so that a restart
            // made in there would not be cancelled. When it says no, the locks stay as they are.
            stopTimer (stepLockOffTimer);
            if (stepLockOffDeadline.isDue (*this, stepLockOffTimer))
                stepLockOff();
            break;

        // Fires once and is not repeated: if the bar is in no editor after 500 ms, the name stays
        // unbound and the button keeps its default text.
        case nameBindingTimer:
            stopTimer (nameBindingTimer);
            bindPresetName();
            break;

        default:
            break;
    }
}

void MenuPanel::bindPresetName()
{
    auto* editor = findParentComponentOfClass<VeskSeqAudioProcessorEditor>();

    if (editor == nullptr)
        return;

    // After referTo() the bar and the processor share one value. A new listener hears only of
    // later changes, so the current name is shown by a direct call.
    presetName.referTo (editor->audioProcessor.presetName);
    presetName.addListener (this);
    updatePresetName();
}

void MenuPanel::undoOrRedo (bool redo)
{
    auto* editor = findParentComponentOfClass<VeskSeqAudioProcessorEditor>();

    if (editor == nullptr)
        return;

    auto& undo = editor->audioProcessor.undoManager;

    // The buttons follow the history through its change messages (UndoButtonsFollower).
    if (redo ? undo.redo() : undo.undo())
        editor->startTimer (VeskSeqAudioProcessorEditor::scaleRefreshTimer, 20);
}
