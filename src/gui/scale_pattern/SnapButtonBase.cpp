/*
 * Splits the mouse input of a pattern slot in two: ordinary clicks go on to juce::Button, while
 * pop-up-menu clicks open an asynchronous menu. The callback built for that menu runs later and
 * applies the chosen id to the editor's processor, using the slot's index. Copy and Paste are
 * linked only through the number kept in the processor's copySource.
 */
#include "gui/scale_pattern/SnapButtonBase.h"

#include "engine/PluginProcessor.h"
#include "gui/base/DesktopServices.h"
#include "gui/editor/PluginEditor.h"

SnapButtonBase::SnapButtonBase (int slotIndex)
    : index (slotIndex)
{
}

// The modifiers come from the event: asking the window system for them is unreliable
// in plug-in windows on Linux.
void SnapButtonBase::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isPopupMenu())
    {
        juce::Button::mouseDown (e);
        return;
    }

    // The menu is shown asynchronously, so this call returns at once and the state is reset while
    // the menu is still open.
    openMenu();
    setState (juce::Button::buttonNormal);
}

void SnapButtonBase::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        setState (juce::Button::buttonNormal);
    else
        juce::Button::mouseUp (e);
}

juce::PopupMenu SnapButtonBase::makeMenu()
{
    juce::PopupMenu menu;
    menu.addItem (copyItem, "Copy");
    menu.addItem (pasteItem, "Paste");
    menu.addItem (clearItem, "Clear");
    return menu;
}

int SnapButtonBase::menuMinimumWidth (int editorWidth) noexcept
{
    return (int) ((float) editorWidth * 0.075f);
}

int SnapButtonBase::menuItemHeight (int editorWidth) noexcept
{
    return (int) ((float) editorWidth * 0.026f);
}

void SnapButtonBase::applyMenuResult (int itemId, int slotIndex, VeskSeqAudioProcessor& processor)
{
    switch (itemId)
    {
        case copyItem:
            processor.copySource = slotIndex;
            break;

        case pasteItem:
            // A negative source or the slot itself pastes nothing. After Copy on slot 3, Paste on
            // slot 5 calls copyPasteSnapshot (3, 5), and the source stays 3 for further pastes.
            if (processor.copySource >= 0 && processor.copySource != slotIndex)
                processor.copyPasteSnapshot (processor.copySource, slotIndex);
            break;

        case clearItem:
            processor.clearPtrn (slotIndex);
            break;

        default:
            break;
    }
}

std::function<void (int)> SnapButtonBase::makeMenuCallback()
{
    auto* editor = findParentComponentOfClass<VeskSeqAudioProcessorEditor>();

    // The menu can outlast the button or the editor, so both are held weakly and the processor is
    // reached through the editor only when the result arrives.
    return [slot = juce::Component::SafePointer<SnapButtonBase> (this),
            owner = juce::Component::SafePointer<VeskSeqAudioProcessorEditor> (editor)] (int itemId)
    {
        if (slot != nullptr && owner != nullptr)
            applyMenuResult (itemId, slot->index, owner->audioProcessor);
    };
}

void SnapButtonBase::openMenu()
{
    auto* editor = findParentComponentOfClass<VeskSeqAudioProcessorEditor>();
    if (editor == nullptr)
        return;

    const auto width = editor->getWidth();
    const auto mouse = DesktopServices::get().getMousePosition().roundToInt();
    // The order matters: withTargetComponent also sets the target area to the button's bounds, and
    // the later withTargetScreenArea replaces that with an empty rectangle at the mouse, where the
    // menu then opens.
    const auto options = juce::PopupMenu::Options()
                             .withMinimumWidth (menuMinimumWidth (width))
                             .withStandardItemHeight (menuItemHeight (width))
                             .withTargetComponent (this)
                             .withTargetScreenArea ({ mouse, mouse });

    makeMenu().showMenuAsync (options, makeMenuCallback());
}
