#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The drag handle of the MIDI export: a press writes the processor's last render as
// "file.mid" into this instance's export folder and starts a copy-only file drag of it
// to another application. A four-headed arrow on a dark plate that brightens while the
// pointer is over it. The item renders nothing; its owner enables it when a render is done.
class DdMidiFileItem : public juce::Component,
                       public juce::DragAndDropContainer,
                       public juce::SettableTooltipClient,
                       public juce::Timer
{
public:
    DdMidiFileItem();
    ~DdMidiFileItem() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void resized() override;
    void timerCallback() override;

    // Writes the export file whole and starts its drag; false, with no file left behind
    // and no drag, when there is no editor above the item or the file could not be written.
    bool exportAndDrag();

    static constexpr juce::uint32 plateColour = 0xff27282c;
    static constexpr juce::uint32 iconColour = 0xffcccccc;
    static constexpr juce::uint32 disabledPlateColour = 0x0affffff;
    static constexpr juce::uint32 disabledIconColour = 0x1acccccc;
    static constexpr juce::uint32 pressedPlateColour = 0xff737fbc;
    static constexpr juce::uint32 pressedIconColour = 0xff1a1b1e;
    static constexpr float hoverBrightness = 0.05f;
    static constexpr int hoverTickMs = 20;
    static constexpr float iconSize = 16.0f;
    static constexpr float plateCornerSize = 2.0f;

    juce::Path iconPath;
    juce::DrawablePath plate;
    juce::DrawablePath iconDrawable;
    int hoverDirection = 0;   // 0 fading in (the pointer entered), 1 fading out
    float hoverFade = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DdMidiFileItem)
};
