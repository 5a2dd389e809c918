#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The editor's modal call-out box: holds one content component at its top-left corner,
// exactly the content's size, placed next to a target rectangle inside a parent
// component. It closes on a click outside, on Escape, on dismiss() from its content, or
// when the host stops being the active application. Like juce::CallOutBox, but always
// inside a parent, with fixed sizes and colours and no look-and-feel.
class MyCallout : public juce::Component,
                  public juce::Timer
{
public:
    // The content is not owned. Adds the box to the parent and places it there.
    MyCallout (juce::Component& content, juce::Rectangle<int> targetArea, juce::Component* parent);
    ~MyCallout() override;

    // Shows a modal box that owns the content until the box closes; targetArea is in the
    // parent's coordinates and the content is sized before the launch. The reference is
    // valid until control returns to the message loop.
    static MyCallout& launchAsynchronously (std::unique_ptr<juce::Component> content,
                                            juce::Rectangle<int> targetArea, juce::Component* parent);

    void updatePosition (const juce::Rectangle<int>& newAreaToPointTo, const juce::Rectangle<int>& newAreaToFitIn);
    void refreshPath();

    // Closes the box once the posted dismissal command arrives.
    void dismiss();

    // A click outside the box (or Escape) with the pointer at this point of the parent:
    // over the target it dismisses after the grace time, elsewhere it closes at once.
    void handleOutsideInput (juce::Point<int> pointerInParent);

    bool hitTest (int x, int y) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void moved() override;
    void childBoundsChanged (juce::Component*) override;
    void handleCommandMessage (int commandId) override;
    void inputAttemptWhenModal() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void timerCallback() override;

    // A box whose parent goes away (the editor closing) leaves its modal state, so that it
    // never blocks the next editor.
    void parentHierarchyChanged() override;

    //==============================================================================
    // Where a box goes: the first of below, right, left and above its target that
    // lies nearest, a side whose line misses the centre area counting 1000 more.
    struct Placement
    {
        juce::Point<int> position;      // the box's top-left corner in the parent
        juce::Point<float> targetPoint; // middle of the target's edge the box points at
        bool found = false;
    };

    static Placement place (juce::Rectangle<int> targetArea, juce::Rectangle<int> availableArea,
                            int width, int height, float arrowSize = defaultArrowSize);

    // The outline in the box's local coordinates: the content grown by bodyGap with
    // rounded corners and a spike towards tip on the side where tip lies.
    static juce::Path makeOutline (juce::Rectangle<float> contentBounds, juce::Rectangle<float> boxBounds,
                                   juce::Point<float> tip, float arrowSize = defaultArrowSize);

    static constexpr int borderSize = 0;
    static constexpr float bodyGap = 4.5f;
    static constexpr float cornerSize = 4.0f;
    static constexpr float defaultArrowSize = 16.0f;
    static constexpr float arrowBaseFactor = 0.7f;
    static constexpr float outlineLimitMargin = 20.0f;
    static constexpr float rightSpikeOffset = 200.0f;
    static constexpr float missedAreaPenalty = 1000.0f;
    static constexpr float initialBestDistance = 1.0e9f;
    static constexpr int clickGraceMs = 200;
    static constexpr int dismissCommandId = 0x4f83a04b;
    static constexpr int foregroundPollMs = 200;

    juce::Component& content;
    juce::Path outline;
    juce::Point<float> targetPoint;
    juce::Rectangle<int> availableArea;
    juce::Rectangle<int> targetArea;
    juce::Image background;
    float arrowSize = defaultArrowSize;
    bool dismissalMouseClicksAreAlwaysConsumed = false;
    juce::Time creationTime;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyCallout)
};

//==============================================================================
// JUCE's own call-out box, drawn by the default look-and-feel, launched as
// MyCallout::launchAsynchronously launches ours: inside the parent, owning the content
// until it closes, and closed by the same foreground rule. JUCE's own launcher closes a
// box within 200 ms whenever JUCE has not seen the host as the active application, which
// in Linux plug-in windows is often never.
juce::CallOutBox& launchCallOutBox (std::unique_ptr<juce::Component> content, juce::Rectangle<int> targetArea,
                                    juce::Component* parent);

// Deletes at once every box launched by either function that lies in the parent, and its
// content. The modal manager would delete them only later, from the message loop: a
// content that holds parameter attachments or refers to the parent's owner (a lane menu in
// the editor) must go before a host deletes the processor right after the editor.
void closeCallOutsIn (const juce::Component& parent);
