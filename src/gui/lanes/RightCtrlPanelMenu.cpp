#include "gui/lanes/RightCtrlPanel.h"
#include "engine/PluginProcessor.h"
#include "gui/base/MyCallout.h"
#include "gui/lanes/LaneCtrlPanel.h"
#include "gui/lanes/LaneHost.h"
#include "gui/lanes/StepEditing.h"

RightCtrlPanel::MenuPlacement RightCtrlPanel::placeMenu (juce::Rectangle<int> button, bool bottomAreaOpen,
                                                         float editorScale)
{
    const auto s = (bottomAreaOpen ? 1.0f : foldedMenuScale) * editorScale;

    // Scaled about its centre, taken in whole units.
    const auto centreX = (float) (button.getX() + button.getWidth() / 2);
    const auto centreY = (float) (button.getY() + button.getHeight() / 2);
    const auto scaled = button.toFloat()
                            .transformedBy (juce::AffineTransform::scale (s, s, centreX, centreY))
                            .getSmallestIntegerContainer();

    return { s, scaled.withWidth (1), juce::jmax (menuArrowSize * s, minMenuArrowSize) };
}

void RightCtrlPanel::openLaneMenu (LaneEditorHost& host)
{
    auto& processor = host.getLaneProcessor();
    auto& editor = host.getLaneOverlayParent();

    const auto bottomAreaOpen = processor.getBottomPanelState();
    const auto lockMode = step_editing::isLockModeOn (processor.modelTree);
    host.setStepLockMode (lockMode);

    auto menu = std::make_unique<LaneCtrlPanel> (*this, globalData, laneColour, laneKind, lockMode);
    menu->setAttachment (processor.prmTreeState, modelTree, laneLetter);

    const auto placement = placeMenu (editor.getLocalArea (&menuButton, menuButton.getLocalBounds()), bottomAreaOpen,
                                      host.getEditorScale());
    menu->setBounds (menu->getX(), menu->getY(), menuWidth, getMenuHeight (laneKind) + menuFixedHeight);
    menu->setTransform (juce::AffineTransform::scale (placement.scale));

    auto& box = launchCallOutBox (std::move (menu), placement.target, &editor);
    box.setArrowSize (placement.arrowSize);

    // The menu paints its own panel.
    box.setColour (juce::BubbleComponent::backgroundColourId, juce::Colours::transparentBlack);
    box.setColour (juce::BubbleComponent::outlineColourId, juce::Colours::transparentBlack);
}
