#pragma once

#include "gui/base/AniControls.h"

class VeskSeqAudioProcessor;

// One pattern slot of the selector rows. A plain click is the row's (it selects the
// pattern); a pop-up-menu click never presses the button and opens the slot menu instead:
// "Copy" notes this slot's pattern as the processor's copy source, "Paste" copies the
// source pattern over this one, "Clear" empties this one. The copy source is a pattern
// number kept by the processor, so one copy pastes into several slots and survives the
// editor.
class SnapButtonBase : public AniButton
{
public:
    explicit SnapButtonBase (int slotIndex);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    enum MenuItem
    {
        copyItem = 1,
        pasteItem = 2,
        clearItem = 3
    };

    static juce::PopupMenu makeMenu();

    // The menu sizes for an editor width: 0.075 and 0.026 of it (90 and 31 at 1205).
    static int menuMinimumWidth (int editorWidth) noexcept;
    static int menuItemHeight (int editorWidth) noexcept;

    // Applies a menu result to a processor for the slot of that pattern index.
    static void applyMenuResult (int itemId, int slotIndex, VeskSeqAudioProcessor&);

    // The menu's result handler: applied only while the slot and the editor both exist.
    std::function<void (int)> makeMenuCallback();

    const int index;

private:
    void openMenu();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapButtonBase)
};
