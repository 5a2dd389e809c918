#pragma once

#include "gui/base/GlbSizeKnob.h"
#include "gui/base/RenameWindow.h"
#include "gui/base/ZyCLAF_Base.h"
#include "gui/base/ZyEditorAccess.h"
#include "gui/base/ZyMessageWindow.h"
#include "gui/lanes/LaneHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

class GlobalData;
class MainPanel;
class VeskSeqAudioProcessor;

// The plug-in's window. It shows the main view at its base size of 1205 x 413 units
// (574 with the bottom area open) under a uniform scale: the window's width divided by
// 1205 is the scale, which is stored in the settings so that the next window opens at
// the same scale. The size is limited to 0.55 to 4 times the base size at a fixed aspect
// ratio, and the window shrinks itself to fit the monitor.
//
// It owns the background, the blurred backdrop and the slots of the overlays that panels
// open on top of everything, and receives the command messages of the processor and of
// the pop-ups. Panels find it by walking up their parent chain.
class VeskSeqAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public juce::FileDragAndDropTarget,
                                    public juce::DragAndDropContainer,
                                    public juce::MultiTimer,
                                    public ZyEditorAccess,
                                    public LaneEditorHost
{
public:
    VeskSeqAudioProcessorEditor (VeskSeqAudioProcessor& owner, GlobalData& data, juce::ValueTree modelTree,
                                 juce::UndoManager& undo);
    ~VeskSeqAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // 1000: re-attach to the processor's model tree; 1002: follow a loaded state; 1005:
    // compare the lane lengths; 1006 and 1007: close the general lane-length pop-up (1006
    // also lowers the knob's needConfirm). Other ids do nothing.
    void handleCommandMessage (int commandId) override;

    // Files dragged onto the window are refused.
    bool isInterestedInFileDrag (const juce::StringArray&) override  { return false; }
    void filesDropped (const juce::StringArray&, int, int) override {}

    void timerCallback (int timerId) override;

    // Gives the window the height of the bottom area's state (413 or 574 base units times
    // the stored scale), with the resize limits and aspect ratio of that height, and lays
    // the main view out again. The width does not change.
    void prmLaneSizeChanged();

    // The about overlay over a blurred picture of the window: opens it when closed,
    // closes it when open.
    void toggleMessageWindow();
    void makeBlurSnapshot();
    void closeMessageWindow() override;

    // The scale panel's switch to chromatic: rewrites the pitch steps of every pattern
    // from positions among the old scale's lit pitch classes to chromatic positions.
    void switchToChromatic (std::vector<int> oldScale);

    //==============================================================================
    // Preset menus and preset files (PluginEditorPresets.cpp). The menus are built anew
    // from the preset folder at every opening and hand the chosen id to menuHandler.
    // Nothing here overwrites a file that the user has not named or agreed to replace, and
    // a file is removed only once its state is safely in another one.
    static constexpr int savePresetId = 100000001;
    static constexpr int savePresetAsId = 100000002;
    static constexpr int newPresetId = 100000003;
    static constexpr int renamePresetId = 100000004;
    static constexpr int setPresetFolderId = 100000005;
    static constexpr int openPresetFolderId = 100000006;
    static constexpr int openPresetId = 100000007;
    static constexpr int saveAsDefaultId = 100000009;

    void openPresetMenu (juce::TextButton* button);
    void openGlobalMenu (juce::TextButton* button);
    juce::PopupMenu buildPresetMenu();
    juce::PopupMenu buildGlobalMenu();
    void addFilesToMenu2 (juce::PopupMenu& menu, juce::String folderPath, juce::String& currentPath);
    void menuHandler (int itemId);

    void newPreset();
    void savePreset (int itemId);
    void saveAsChosen (const juce::File& chosen);
    void saveAsDefault();
    void openPreset();
    // Loads a preset file, or item itemId of the preset list, and makes it current; false,
    // with nothing changed, when it holds no state of this plug-in.
    bool loadPresetWithFile (const juce::File& file);
    bool loadMyPreset (int itemId);
    void renamePreset();
    void renameCurrentPreset (const juce::String& typedName);
    void presetArrow (int direction);
    int presetSelectArrow (bool next, juce::String& currentPath, juce::String presetFolder, juce::String presetName);
    void openPresetFolder();
    void selectPresetFolder();

    MidiFileGenerator& getMidiFileGenerator() override;
    std::unique_ptr<GlbSizePopPanel>& getGlbSizePopSlot() override  { return globalLengthPopup; }

    juce::Component& getLaneOverlayParent() override                 { return *this; }
    VeskSeqAudioProcessor& getLaneProcessor() override               { return audioProcessor; }
    void setStepLockMode (bool on) override                          { stepLockMode = on; }
    float getEditorScale() const override                            { return curScale; }

    // The timers of the editor's MultiTimer: 3 refreshes the scale editor after an undo
    // or redo, 9 sets up the resizing once, 10 writes the window settings once a resize is
    // over, 12 shows the backdrop of the about overlay. They stop with the editor, so
    // nothing deferred outlives it.
    static constexpr int scaleRefreshTimer = 3;
    static constexpr int resizeSetupTimer = 9;
    static constexpr int settingsWriteTimer = 10;
    static constexpr int backdropTimer = 12;

    static constexpr int resizeSetupMs = 10;
    // A resize is over when the corner is released and the size has not changed for this
    // long: hosts resize in steps and say nothing when they stop.
    static constexpr int settingsWriteDelayMs = 500;
    static constexpr int backdropDelayMs = 100;

    static constexpr int bottomAreaExtraHeight = 161;
    static constexpr float minOpeningScale = 0.4f;
    static constexpr float minSizeFactor = 0.55f;
    static constexpr float maxSizeFactor = 4.0f;
    static constexpr int monitorMargin = 32;
    static constexpr int blurRadius = 4;
    static constexpr juce::uint32 backgroundColour = 0xff0d0d0d;

    juce::SharedResourcePointer<ZyCLAF_Base> baseLaf;
    ZyBgComp bgComp { juce::Colour (backgroundColour) };
    std::unique_ptr<MainPanel> mainPanel;
    juce::ValueTree mainTree;
    bool stepLockMode = false;
    juce::Rectangle<int> windowBounds;
    std::vector<juce::String> presetPathList;
    bool curPresetFound = false;
    float curScale = 1.0f;
    int baseWidth = 1205;
    int baseHeight = 413;
    float aspectRatio = 1205.0f / 413.0f;
    VeskSeqAudioProcessor& audioProcessor;
    std::unique_ptr<juce::FileChooser> fileChooser;
    std::unique_ptr<RenameWindow> renameWindow;
    std::unique_ptr<GlbSizePopPanel> globalLengthPopup;
    std::unique_ptr<ZyMessageWindow> aboutOverlay;
    juce::Image snapshot;
    BlurComp blurComp;

private:
    void resizeSetUp();
    void scaleChanged();
    void storeWindowSettings();
    void writeWindowSettings();
    void followLoadedState();
    bool hostMayResize();

    // What a window of w x h must be scaled by to lie, with the margin, on a monitor of
    // this usable area, at least to the smallest size of the resize limits; 1 when it fits.
    float monitorFitFactor (float w, float h, juce::Rectangle<int> monitor) const;

    // The resize limits for a main view of this height in base units, the fixed aspect
    // ratio and, after the limits, whether the host may resize.
    void setSizeLimits (float viewHeight, double ratio);

    void showPresetMenu (juce::PopupMenu menu, juce::TextButton* button);
    void listPresetFolder (juce::PopupMenu& menu, const juce::File& folder, const juce::String& currentPath);
    void launchSaveChooser();

    void renameDialogClosed (RenameWindow* dialog, int result);

    // The stored scale differs from the one last written to the settings file.
    bool windowSettingsPending = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeskSeqAudioProcessorEditor)
};
