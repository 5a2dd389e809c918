#include "gui/editor/TooltipPanel.h"

#include "gui/base/DesktopServices.h"
#include "gui/base/ZyParamAttacher.h"
#include "gui/editor/MainPanel.h"

TooltipComponent::TooltipComponent()
    : juce::Label ("tooltip", {})
{
    // A touch screen has no hover: the line would only ever show the last touched control.
    if (DesktopServices::get().getMainPointer().type != juce::MouseInputSource::InputSourceType::touch)
        startTimer (pollMs);
}

TooltipComponent::~TooltipComponent()
{
    stopTimer();
}

void TooltipComponent::timerCallback()
{
    const auto pointer = DesktopServices::get().getMainPointer();
    const auto isMouse = pointer.type == juce::MouseInputSource::InputSourceType::mouse;
    setText (getTipFor (isMouse ? pointer.component : nullptr), juce::dontSendNotification);
}

juce::String TooltipComponent::getTipFor (juce::Component* component)
{
    auto* client = dynamic_cast<juce::TooltipClient*> (component);

    if (client == nullptr || component->isCurrentlyBlockedByAnotherModalComponent())
        return {};

    return client->getTooltip();
}

TooltipPanel::TooltipPanel (juce::ValueTree modelTree)
{
    addAndMakeVisible (tipComp);
    tipComp.setLookAndFeel (tipSkin);
    tipComp.setJustificationType (juce::Justification::centredLeft);
    tipComp.setColour (juce::Label::textColourId, juce::Colour (tipTextColour));

    addAndMakeVisible (foldButton);
    foldButton.setName ("Preset");
    foldButton.setClickingTogglesState (true);
    foldButton.setLookAndFeel (foldSkin);
    foldButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (foldColour));
    foldButton.setColour (juce::TextButton::buttonColourId, juce::Colour (foldColour));
    foldButton.setColour (juce::TextButton::textColourOffId, juce::Colour (foldTextColour));
    foldButton.setColour (juce::TextButton::textColourOnId, juce::Colour (foldTextColour));
    foldButton.onColour = juce::Colour (foldColour);
    foldButton.offColour = juce::Colour (foldColour);
    foldButton.onBright = 0.95f;
    foldButton.offBright = 0.95f;

    // The fold is a view setting: it is saved with the state but is no edit of the
    // sequence, so it stays out of the undo history (an undo would otherwise fold the
    // button back without the area, and undo the fold instead of the last edit).
    ZyParamAttacher().attachToButton (modelTree, "A_z", false, foldButton);

    // The binding has written "A_z" by the time the click handler runs.
    foldButton.onClick = [this]
    {
        if (auto* mainPanel = findParentComponentOfClass<MainPanel>())
            mainPanel->bottomFoldBtnClicked();
    };
}

TooltipPanel::~TooltipPanel() = default;

void TooltipPanel::resized()
{
    tipComp.setBounds (16, getHeight() / 2 - 8, 1000, 16);
    foldButton.setBounds (1060, 4, 128, 24);
}
