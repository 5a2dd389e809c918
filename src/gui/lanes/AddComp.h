#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class ZyCLAF_DirButton;

// The "+" button of the add-lane menu: a press opens a call-out on the editor listing
// nine lanes as toggles. No parameter carries their ids, so the toggles bind nothing and
// change no state; turning one on closes the call-out.
class AddComp : public juce::Component,
                public juce::SettableTooltipClient,
                public juce::MultiTimer
{
public:
    AddComp();
    ~AddComp() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;

    // Clears the hover look once the pointer has left the button, which the modal
    // call-out keeps from hearing about it.
    void timerCallback (int) override;

    void updateDrawable();

    static constexpr int hoverTimer = 0;
    static constexpr int hoverPollMs = 500;
    static constexpr juce::uint32 frameColour = 0xff707070;
    static constexpr juce::uint32 hoverColour = 0xffe0e0e0;

    juce::Path plusPath;
    juce::Path framePath;
    bool hover = false;
    juce::Component calloutAnchor;
    juce::DrawablePath frameDrawable;
    juce::DrawablePath plusDrawable;
    juce::DrawableComposite iconComposite;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddComp)
};

// The content of the add-lane call-out: nine lane toggles, top to bottom.
class AddMenuContent : public juce::Component
{
public:
    static constexpr int numLanes = 9;

    struct LaneRow
    {
        const char* caption;
        const char* id;
    };

    static const std::array<LaneRow, numLanes> laneRows;

    explicit AddMenuContent (AddComp* opener);
    ~AddMenuContent() override;

    // Attaches each toggle to its id where the state holds such a parameter (none does:
    // JUCE's attachment would assert on a missing id) and gives it its click handler.
    void setAttachment (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr juce::uint32 panelColour = 0xff707070;

    juce::SharedResourcePointer<ZyCLAF_DirButton> dirButtonSkin;
    std::array<juce::TextButton, numLanes> laneToggles;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>, numLanes> laneToggleAttachments;
    AddComp* addComp = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddMenuContent)
};
