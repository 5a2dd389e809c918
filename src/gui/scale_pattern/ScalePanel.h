#pragma once

#include "gui/base/AniControls.h"
#include "gui/base/RenameWindow.h"
#include "gui/base/VeskSeq_ColorTheme.h"
#include "gui/base/ZyCLAF_Menus.h"
#include "gui/scale_pattern/DeferredCall.h"
#include "gui/scale_pattern/ScaleCatalogue.h"
#include "gui/skins/ZyCLAF_VeskSeq.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class GlobalData;
class ZyParamAttacher;

// The scale editor of the bottom area: the title, twelve note keys laid out as one
// octave, the root key, Scale Lock, the scale selector that names the current scale, the
// edit-mode pen and the scale file menu. The scale itself is twelve switches in
// "scaletree", one per interval above the root key ("Z_d"); the keys show them moved up
// by the root, and in edit mode a click on a key writes them back. Root Shift ("Z_e"),
// the scale order ("Z_b"), Switch To Chromatic and the previous/next steps are controls
// without bounds: the file menu shows Root Shift, the global controls the scale order.
//
// Everything runs on the message thread. The panel reaches the editor, its processor and
// the settings by walking up its parents; without an editor those actions do nothing.
class ScaleType1Panel : public juce::Component,
                        public juce::ComponentListener,
                        public juce::MultiTimer,
                        public juce::Value::Listener
{
public:
    ScaleType1Panel (juce::AudioProcessorValueTreeState& params, GlobalData& data, juce::ValueTree modelTree,
                     juce::UndoManager& undo);
    ~ScaleType1Panel() override;

    // Follows a model tree whose children were replaced (a state load): finds its
    // "scaletree" again (or adds one with all twelve notes), redraws the keys and binds
    // Scale Lock to it.
    void setValueTree (juce::ValueTree modelTree);

    void enablementChanged() override;
    void resized() override;
    void timerCallback (int timerId) override;
    void valueChanged (juce::Value&) override;

    //==============================================================================
    // Scales: loading, choosing, naming.

    // Writes a built-in scale (index 0 to 35) or a user scale (index into the user list)
    // into the twelve switches, as one undo step, and refreshes the keys 350 ms later.
    void loadScalePreset (int index, bool user);

    // The scale menu's and the steps' choice: "Chromatic" while fewer notes are in force
    // switches the sequence to chromatic; everything else loads.
    void preLoadPreset (int index, bool user);

    // Previous (0) or next (1) scale after the one last loaded, through the built-in
    // scales and then the user scales.
    void stepScale (int direction);

    // Names the switched-on intervals and shows the name on the scale selector.
    void scaleRecognition();

    // All twelve notes, root C, Root Shift off; the selector shows "Preset" until the
    // refresh 200 ms later names the scale.
    void initialize();

    // Converts the pitch steps from the scale in force to chromatic positions and loads
    // "Chromatic", both in one undo step.
    void switchToChromatic();

    // The scale menu: "Factory" (ids 2000 + catalogue index) and "User" (5000 + list
    // index), the shown name ticked.
    juce::PopupMenu makeScaleMenu() const;
    void openScaleMenu();
    void scaleMenuResult (int itemId);

    //==============================================================================
    // Keys.

    // Lights the keys of the scale in force at the model's root key and places them
    // (nothing changes while the panel is disabled).
    void updateDrawable();

    // Which keys can be clicked and show their name: in edit mode all but the root key,
    // outside it none, and only the root key is named.
    void updateRootNote();
    void editButtonClicked();

    // Writes the keys, as intervals above the root key, into the twelve switches.
    void writeBackKeys();

    //==============================================================================
    // User scale files and the file menu.

    // Rescans the user scale folder (from the settings when there is an editor).
    void updateUserScaleMap();
    void checkAndUpdateUserScaleMap (juce::String folder);

    juce::PopupMenu makeFileMenu() const;
    void openFileMenu();
    void menuHandler (int itemId);

    // 1001 opens the save chooser; 1000 overwrites the current scale file after asking,
    // or opens the chooser when there is none.
    void savePreset (int mode);

    // The save chooser's result: an invalid File when it was cancelled.
    void saveChosenFile (const juce::File& chosen);

    // Asks, with a pop-up menu at the mouse, whether to overwrite target; "Overwrite"
    // (1000) writes it, "Save as new" (1001) opens the save chooser.
    void openOverWritePresetWndw (const juce::File& target);
    void overwriteMenuResult (int itemId, const juce::File& target);

    // The rename dialog for the user scale shown, and its result.
    void renamePreset();
    void renameDialogClosed (int result, int entryIndex);
    void renameTo (const juce::File& oldFile, const juce::File& target);

    // The answer to the last question whether to replace another file: 1 replaces it.
    void overwriteConfirmed (int itemId);
    static constexpr int replaceItem = 1;

    void chooseScaleFolder();
    void scaleFolderChosen (const juce::File& chosen);
    void openScaleFolder();

    bool isStartupRefreshPending() const  { return startupRefresh.isPending(); }

    //==============================================================================
    static constexpr int refreshTimer = 0;      // keys, names, recognition
    static constexpr int redrawTimer = 1;       // keys and recognition
    static constexpr int writeBackTimer = 2;    // clicked keys into the switches
    static constexpr int rescanTimer = 4;       // the user scale folder
    static constexpr int menuLookTimer = 5;     // the menu button's look after its menu

    static constexpr int startupRefreshMs = 400;
    static constexpr int loadRefreshMs = 350;
    static constexpr int initializeRefreshMs = 200;
    static constexpr int rootChangeRefreshMs = 100;
    static constexpr int redrawMs = 100;
    static constexpr int writeBackMs = 10;
    static constexpr int rescanMs = 100;
    static constexpr int menuLookMs = 200;

    static constexpr int factoryItemBase = 2000;
    static constexpr int userItemBase = 5000;

    static constexpr juce::uint32 keyOnColour = 0xff737fbc;
    static constexpr juce::uint32 keyOffColour = 0xff37393c;
    static constexpr juce::uint32 rootFrameColour = 0x8cfac169;
    static constexpr juce::uint32 rootFrameInnerColour = 0xe6fac169;

    juce::SharedResourcePointer<VeskSeq_ColorTheme> theme;
    juce::SharedResourcePointer<ZyCLAF_DirButton> dirButtonSkin;
    juce::SharedResourcePointer<ZyCLAF_ScaleNoteButton> noteKeySkin;
    juce::SharedResourcePointer<ZyCLAF_IconMenuButton> iconMenuSkin;
    juce::SharedResourcePointer<ZyCLAF_ClkGateButton> clkGateSkin;
    ZyCLAF_MenuBox menuBoxSkin;
    juce::SharedResourcePointer<ZyCLAF_ScalePresetButton> presetSkin;
    ZyParamAttacher& attacher;
    juce::Rectangle<float> highlightFrame;
    std::vector<juce::Rectangle<int>> keyRects;
    std::array<juce::DrawablePath, 5> keyPaths;
    juce::DrawablePath titlePath;
    juce::DrawableComposite keyComposite;
    AniCombo scaleOrderCombo;
    AniButton menuBtn;
    AniButton editBtn;
    AniButton scaleLockBtn;
    AniButton chromaticBtn;
    AniCombo rootKeyCombo;
    juce::TextButton rootShiftBtn;
    AniButton presetBtn;
    AniButton prevBtn, nextBtn;
    int scaleIndex = -1;
    const juce::String scaleFileExt;
    const juce::String scaleFileWildcard;
    juce::ValueTree scaleTree;
    GlobalData& globalData;
    const std::array<int, 12> keyOrder = ScaleCatalogue::keyOrder;
    std::array<AniButton, 12> noteBtns;
    std::vector<int> litNotes;
    const juce::Identifier presetNameId { "sc_presetname" };
    const std::array<juce::Identifier, 12>& noteIds = ScaleCatalogue::noteIds();
    const std::array<juce::String, ScaleCatalogue::numScales>& scaleNames = ScaleCatalogue::names();
    const std::array<ScaleCatalogue::NoteSet, ScaleCatalogue::numScales>& scaleSets = ScaleCatalogue::sets();
    std::vector<juce::String> userScaleNames;
    std::vector<ScaleCatalogue::NoteSet> userScaleSets;
    std::vector<juce::String> userScalePaths;
    juce::String userScaleFolder;
    juce::String curScaleFilePath;
    std::unique_ptr<juce::FileChooser> fileChooser;
    std::unique_ptr<RenameWindow> renameWindow;
    std::shared_ptr<std::function<void()>> pendingOverwrite;
    juce::UndoManager& undoManager;

private:
    void styleButton (juce::Button&, const juce::String& text, const juce::String& tooltip);
    void styleCombo (AniCombo&);
    void buildControls();

    // The shown name equals it; the entry index, or -1.
    int lastUserEntryNamed (const juce::String& name) const;

    // This panel when it sits in an open editor with an unfolded bottom area.
    ScaleType1Panel* findOpenScalePanel() const;

    void writeSwitches (const std::array<int, 12>& switchesByInterval);
    void writeScaleFile (const juce::File& target, const juce::String& name);

    // The content of a scale file named name, without showing the name: a save or rename
    // shows it only once the file holds it.
    juce::XmlElement makeScaleFileXml (const juce::String& name) const;
    void showScaleName (const juce::String& name);

    // The user scale folder to save into: the editor's, its default created when missing.
    juce::File scaleFolderForSaving();
    void confirmOverwrite (const juce::File& target, std::function<void()> onConfirm);
    juce::Point<int> menuPosition() const;

    DeferredCall startupRefresh;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaleType1Panel)
};

// The scale editor in its frame: a dark rounded background the editor fills.
class ScalePanel : public juce::Component
{
public:
    ScalePanel (juce::AudioProcessorValueTreeState& params, GlobalData& data, juce::ValueTree tree,
                juce::UndoManager& undo);
    ~ScalePanel() override;

    void resized() override;

    static constexpr juce::uint32 backgroundColour = 0xff1a1b1e;
    static constexpr float cornerSize = 2.0f;

    juce::DrawablePath background;
    ScaleType1Panel editor;
    juce::ValueTree modelTree;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScalePanel)
};
