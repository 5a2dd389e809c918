/*
 * Builds and draws the scale panel and carries edits between its keys and the model.
 * updateDrawable lights the twelve keys from keyMap in globalData, and a clicked key goes the
 * other way: writeBackTimer gathers the clicks, then writeBackKeys turns the keys into intervals
 * and writeSwitches stores them in scaleTree. Most follow-up work runs through timers, so quick
 * changes are joined into one update. noteBtns is indexed by pitch class, keyRects by key place,
 * and keyOrder translates between the two. ScalePanel wraps the editor panel with a rounded
 * background.
 */
#include "gui/scale_pattern/ScalePanel.h"

#include "gui/scale_pattern/ButtonColours.h"

#include "engine/PluginProcessor.h"
#include "gui/editor/MainPanel.h"
#include "gui/editor/PluginEditor.h"
#include "gui/scale_pattern/TitleOutline.h"
#include "gui/scale_pattern/UserScaleFiles.h"

namespace
{
    const juce::Rectangle<float> titleBox { 16.0f, 7.0f, 36.0f, 10.0f };
    const juce::Rectangle<int> editBounds { 327, 5, 20, 20 };
    const juce::Rectangle<int> menuBounds { 351, 5, 20, 20 };
    const juce::Rectangle<int> scaleLockBounds { 16, 116, 86, 24 };
    const juce::Rectangle<int> rootKeyBounds { 151, 116, 56, 24 };
    const juce::Rectangle<int> presetBounds { 208, 116, 154, 24 };

    // The seven white-key places, then the five black-key places (half a white key to the
    // right of their white key, plus a small offset).
    constexpr int keySize = 34;
    constexpr int whiteKeyX[] = { 46, 88, 130, 172, 214, 256, 298 };
    constexpr int whiteKeyY = 62;
    constexpr int blackKeyY = 28;
    // Indices into whiteKeyX. Places 2 and 6, E and B, are left out because no black key stands to
    // the right of them.
    constexpr int blackKeyWhite[] = { 0, 1, 3, 4, 5 };
    constexpr int blackKeyOffset[] = { 5, 5, 4, 4, 4 };

    // The plate behind the keys and the frame around the root key.
    const juce::Rectangle<float> keyPlate { 40.0f, 22.0f, 298.0f, 80.0f };
    constexpr float keyPlateCorner = 4.0f;
    constexpr float rootFrameCorner = 3.0f;
    constexpr float rootFrameMargin = 2.0f;

    const char* const pitchNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    constexpr ButtonColours noteKeyColours { 0xff37393c, 0xff737fbc, 0xff909090, 0xff1a1c1f, 0xff737fbc, 0xff37393c, 0.2f, 0.07f };
    constexpr ButtonColours editColours { 0xff1a1b1e, 0xff737fbc, 0x80cccccc, 0xff737fbc, 0xff1a1b1e, 0xff1a1b1e, 0.001f, 0.045f };
    constexpr ButtonColours menuColours { 0xff1a1b1e, 0xff737fbc, 0x80cccccc, 0x80cccccc, 0xff1a1b1e, 0xff1a1b1e, 0.001f, 0.05f };
    constexpr ButtonColours scaleLockColours { 0xff27282c, 0xff737fbc, 0x99ffffff, 0xff1a1b1e, 0xff737fbc, 0xff27282c, 0.2f, 0.07f };
    constexpr ButtonColours presetColours { 0xff27282c, 0xff737fbc, 0xb2ffffff, 0xb2ffffff, 0xff737fbc, 0xff27282c, 0.19f, 0.05f };

    ZyParamAttacher& binderOf (juce::AudioProcessorValueTreeState& params)
    {
        // The cast is to a reference, so a processor of another type would throw std::bad_cast
        // here instead of giving null.
        return dynamic_cast<VeskSeqAudioProcessor&> (params.processor).paramAttacher;
    }

    // A model tree's "scaletree", or a new one with all twelve notes on, appended.
    juce::ValueTree findOrAddScaleTree (juce::ValueTree modelTree, juce::UndoManager* switchUndo)
    {
        auto scale = modelTree.getChildWithName ("scaletree");
        if (scale.isValid())
            return scale;

        scale = juce::ValueTree ("scaletree");
        // The switches are set before the node is appended, so listeners on the model see one
        // child arrive complete and not twelve separate changes.
        for (const auto& id : ScaleCatalogue::noteIds())
            scale.setProperty (id, 1, switchUndo);

        // The append is not recorded for undo, whatever switchUndo is. With an invalid model tree
        // the new node stays detached, but the caller still gets a valid tree.
        if (modelTree.isValid())
            modelTree.appendChild (scale, nullptr);

        return scale;
    }
}

// The members depend on each other: scaleFileWildcard reads scaleFileExt, so scaleFileExt must be
// declared before it in the class. The startup work is put off because the panel has no parent
// yet, and updateUserScaleMap would not find the editor.
ScaleType1Panel::ScaleType1Panel (juce::AudioProcessorValueTreeState& params, GlobalData& data,
                                  juce::ValueTree modelTree, juce::UndoManager& undo)
    : attacher (binderOf (params)),
      scaleFileExt (UserScaleFiles::extension),
      scaleFileWildcard ("*" + scaleFileExt),
      globalData (data),
      undoManager (undo),
      startupRefresh ([this]
      {
          updateUserScaleMap();
          editButtonClicked();
          updateDrawable();
          scaleRecognition();
      })
{
    scaleTree = findOrAddScaleTree (modelTree, nullptr);

    addAndMakeVisible (titlePath);
    titlePath.setFill (juce::Colour (0x99cccccc));

    addAndMakeVisible (keyComposite);
    keyComposite.toBack();

    keyPaths[0].setFill (theme->colours[2]);
    keyPaths[1].setFill (juce::Colour (0x4c737fbc));

    for (int s = 0; s < 12; ++s)
    {
        auto& key = noteBtns[(size_t) s];
        addAndMakeVisible (key);
        key.setButtonText (pitchNames[s]);
        key.setLookAndFeel (noteKeySkin);
        key.setClickingTogglesState (true);
        noteKeyColours.applyTo (key);
        // Each click restarts the timer, so several keys clicked within writeBackMs of one another
        // are written back together.
        key.onClick = [this] { startTimer (writeBackTimer, writeBackMs); };
    }

    buildControls();

    attacher.attachToButton (scaleTree, "Z_g", false, scaleLockBtn);
    // Root Shift can be set by a click, the file menu or initialize; listening to its value leads
    // each of these to valueChanged, which schedules a redraw.
    rootShiftBtn.getToggleStateValue().addListener (this);
    attacher.attachToButton (modelTree, "Z_e", false, rootShiftBtn);

    menuBoxSkin.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0x0040434a));

    styleCombo (rootKeyCombo);
    rootKeyCombo.setTooltip ("Select the root key.");
    // Combo box ids start at 1 because JUCE uses 0 for no selection. The item index is then the
    // pitch class: "A" has id 10 and index 9.
    for (int i = 0; i < 12; ++i)
        rootKeyCombo.addItem (pitchNames[i], i + 1);
    attacher.attachToComboBox (modelTree, "Z_d", 1, rootKeyCombo);
    rootKeyCombo.onChange = [this] { startTimer (refreshTimer, rootChangeRefreshMs); };

    styleCombo (scaleOrderCombo);
    scaleOrderCombo.addItem ("Before Scale", 1);
    scaleOrderCombo.addItem ("After Scale", 2);
    attacher.attachToComboBox (modelTree, "Z_b", 1, scaleOrderCombo);

    startupRefresh.start (startupRefreshMs);
}

ScaleType1Panel::~ScaleType1Panel()
{
    // The drawn paths are members of this panel, so they are taken out of the composite before
    // either is destroyed.
    for (int i = keyComposite.getNumChildComponents(); --i >= 0;)
        keyComposite.removeChildComponent (i);

    // Covers ids 0 to 5; a timer with a higher id would need this bound raised.
    for (int id = 0; id <= 5; ++id)
        stopTimer (id);
}

void ScaleType1Panel::styleButton (juce::Button& b, const juce::String& text, const juce::String& tooltip)
{
    addAndMakeVisible (b);
    b.setButtonText (text);
    b.setTooltip (tooltip);
    b.setLookAndFeel (dirButtonSkin);
    b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff737fbc));
    b.setColour (juce::TextButton::buttonColourId, theme->colours[2]);
    b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff737fbc));
    b.setColour (juce::TextButton::textColourOnId, theme->colours[2]);
}

void ScaleType1Panel::styleCombo (AniCombo& box)
{
    addAndMakeVisible (box);
    box.setLookAndFeel (&menuBoxSkin);
    box.setEditableText (false);
    box.setJustificationType (juce::Justification::centred);
    box.setScrollWheelEnabled (true);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff27282c));
    box.setColour (juce::ComboBox::textColourId, juce::Colour (0xb2ffffff));
    box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xb2ffffff));
    box.baseColour = juce::Colour (0xff27282c);
    box.bright = 0.065f;
}

void ScaleType1Panel::buildControls()
{
    // styleButton comes first for each button, since it sets the common skin and colours and would
    // overwrite the special ones given below.
    styleButton (editBtn, "pen", "Enter the scale edit mode.");
    styleButton (scaleLockBtn, "Scale Lock",
                 "Lock scale. When enabled, loading a new preset won't affect the current key and scale selection.");
    styleButton (rootShiftBtn, "Root Shift", {});
    styleButton (chromaticBtn, "Switch To Chromatic", {});
    styleButton (presetBtn, "Preset", "Select the scale.");
    styleButton (prevBtn, "<", {});
    styleButton (nextBtn, ">", {});
    styleButton (menuBtn, "menu", "Click to open the scale menu.");

    editBtn.setLookAndFeel (iconMenuSkin);
    editColours.applyTo (editBtn);
    editBtn.setClickingTogglesState (true);
    editBtn.onClick = [this] { editButtonClicked(); };

    menuBtn.setLookAndFeel (iconMenuSkin);
    menuColours.applyTo (menuBtn);
    menuBtn.onClick = [this] { openFileMenu(); };

    scaleLockBtn.setLookAndFeel (clkGateSkin);
    scaleLockColours.applyTo (scaleLockBtn);
    scaleLockBtn.setClickingTogglesState (true);

    presetBtn.setLookAndFeel (presetSkin);
    presetColours.applyTo (presetBtn);
    presetBtn.setName ("Preset");
    presetBtn.onClick = [this] { openScaleMenu(); };

    rootShiftBtn.setClickingTogglesState (true);
    chromaticBtn.onClick = [this] { switchToChromatic(); };
    prevBtn.onClick = [this] { stepScale (0); };
    nextBtn.onClick = [this] { stepScale (1); };
}

void ScaleType1Panel::setValueTree (juce::ValueTree modelTree)
{
    scaleTree = findOrAddScaleTree (modelTree, &undoManager);
    updateDrawable();
    // The button was attached to the former "scaletree" node, and the new model tree brings
    // another one, so the attachment is made again.
    attacher.attachToButton (scaleTree, "Z_g", false, scaleLockBtn);
}

//==============================================================================
void ScaleType1Panel::enablementChanged()
{
    // A disabled panel loses its root frame and keeps the keys as last lit; enabling it reads them
    // from the model again.
    updateDrawable();
}

void ScaleType1Panel::resized()
{
    titlePath.setPath (TitleOutline::make ("SCALE", titleBox));

    editBtn.setBounds (editBounds);
    menuBtn.setBounds (menuBounds);

    // The places must be filled white keys first, then black, to match keyOrder, and before
    // updateDrawable below, which gives the buttons their bounds from them.
    keyRects.clear();
    for (auto x : whiteKeyX)
        keyRects.emplace_back (x, whiteKeyY, keySize, keySize);
    // The first black key gets x = 46 + 17 + 5 = 68, and the third, which follows white place 3,
    // gets 172 + 17 + 4 = 193.
    for (size_t b = 0; b < std::size (blackKeyWhite); ++b)
        keyRects.emplace_back (whiteKeyX[blackKeyWhite[b]] + keySize / 2 + blackKeyOffset[b], blackKeyY, keySize, keySize);

    scaleLockBtn.setBounds (scaleLockBounds);
    rootKeyCombo.setBounds (rootKeyBounds);
    presetBtn.setBounds (presetBounds);

    updateDrawable();
}

//==============================================================================
void ScaleType1Panel::timerCallback (int timerId)
{
    // JUCE timers repeat, so the one-off ones stop themselves first; stopping before the work
    // keeps a restart made during the work. menuLookTimer is the exception and repeats until the
    // pointer has left the button.
    switch (timerId)
    {
        case refreshTimer:
            stopTimer (refreshTimer);
            updateRootNote();
            updateDrawable();
            // The open panel may be this one or another instance. It gets redrawTimer, which
            // starts no further timer, so two panels cannot keep waking each other.
            if (auto* open = findOpenScalePanel())
                open->startTimer (redrawTimer, redrawMs);
            scaleRecognition();
            break;

        case redrawTimer:
            stopTimer (redrawTimer);
            updateDrawable();
            scaleRecognition();
            break;

        case writeBackTimer:
            stopTimer (writeBackTimer);
            writeBackKeys();
            // Comes after the write-back, because recognition reads the switches that
            // writeBackKeys has just stored.
            scaleRecognition();
            break;

        case rescanTimer:
            stopTimer (rescanTimer);
            updateUserScaleMap();
            break;

        case menuLookTimer:
            // The menu closed with the pointer still on the button: keep its look until
            // the pointer leaves.
            if (menuBtn.isMouseOver (false))
                break;

            menuBtn.setState (juce::Button::buttonNormal);
            menuBtn.repaint();
            stopTimer (menuLookTimer);
            break;

        default:
            break;
    }
}

ScaleType1Panel* ScaleType1Panel::findOpenScalePanel() const
{
    auto* editor = findParentComponentOfClass<VeskSeqAudioProcessorEditor>();
    // Returns null while the panel has no editor above it or the main or bottom panel is not there
    // yet; callers then skip the redraw.
    if (editor == nullptr || editor->mainPanel == nullptr || editor->mainPanel->bottomPanel == nullptr)
        return nullptr;

    return &editor->mainPanel->bottomPanel->scalePanel.editor;
}

void ScaleType1Panel::valueChanged (juce::Value&)
{
    if (auto* open = findOpenScalePanel())
        open->startTimer (redrawTimer, redrawMs);
}

//==============================================================================
void ScaleType1Panel::updateDrawable()
{
    keyComposite.removeAllChildren();

    const auto enabled = isEnabled();

    if (enabled)
    {
        // A key clicked a moment ago is already in the switches but may not be in keyMap
        // yet: drawn from the older keyMap, its key would go dark, and the next click's
        // write-back would take it out of the scale.
        auto& scale = globalData.scaleData;
        scale.rebuildPendingEdit();

        std::array<int, 12> targets {};
        {
            // The lock keeps the lists from changing during the copy and is released before any
            // drawing, so other users of the lists wait as briefly as possible.
            const juce::ScopedLock sl (scale.listLock);
            std::copy (std::begin (scale.keyMap), std::end (scale.keyMap), targets.begin());
        }

        // With root 7 and a target of 11, the lit key is (7 + 11) mod 12 = 6, F#. litNotes is kept
        // in a member because switchToChromatic passes it to the editor.
        litNotes = ScaleCatalogue::litPitchClasses (juce::jlimit (0, 11, scale.rootKey.get()), targets);

        std::array<bool, 12> lit {};
        for (auto p : litNotes)
            lit[(size_t) p] = true;

        // Set without notification: a notified toggle counts as a click and would start
        // writeBackTimer, feeding the drawn state back into the switches.
        for (auto p : keyOrder)
            noteBtns[(size_t) p].setToggleState (lit[(size_t) p], juce::dontSendNotification);
    }

    // Before the first resized there are no places yet, and the keys get empty bounds.
    for (size_t k = 0; k < keyOrder.size(); ++k)
        noteBtns[(size_t) keyOrder[k]].setBounds (k < keyRects.size() ? keyRects[k] : juce::Rectangle<int>());

    // Behind the keys: a dark plate and, while enabled, a frame around the root key.
    juce::Path plate;
    plate.addRoundedRectangle (keyPlate, keyPlateCorner);
    keyPaths[0].setPath (plate);

    juce::Path frame, outline, inner;
    // With no selection the index is -1, which is taken as C.
    const auto root = juce::jmax (0, rootKeyCombo.getSelectedItemIndex());
    if (enabled && ! keyRects.empty())
    {
        for (size_t k = 0; k < keyOrder.size() && k < keyRects.size(); ++k)
            if (keyOrder[k] == root)
                highlightFrame = keyRects[k].toFloat().expanded (rootFrameMargin);

        frame.addRoundedRectangle (highlightFrame, rootFrameCorner);
        const juce::PathStrokeType stroke (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
        stroke.createStrokedPath (outline, frame);
        juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (inner, frame);
    }

    // While the panel is disabled both frame paths are empty, which removes a frame drawn earlier.
    keyPaths[2].setPath (outline);
    keyPaths[2].setFill (juce::Colour (rootFrameColour));
    keyPaths[3].setPath (inner);
    keyPaths[3].setFill (juce::Colour (rootFrameInnerColour));
    keyPaths[4].setPath ({});
    keyPaths[4].setFill (juce::Colour (0x66fac169));

    // Adding them in index order sets the stacking: the plate lies lowest and the thin inner line
    // is drawn over the wider outline.
    for (auto& path : keyPaths)
        keyComposite.addAndMakeVisible (path);
}

void ScaleType1Panel::updateRootNote()
{
    const auto edit = editBtn.getToggleState();

    for (auto& key : noteBtns)
    {
        key.getProperties().set ("istext", edit ? 1 : 0);
        key.setEnabled (edit);
        key.repaint();
    }

    // Runs after the loop to override it for the root. The root key stays disabled even in edit
    // mode, so a click cannot take the root out of the scale. In edit mode the other eleven keys
    // have "istext" set to 1, otherwise the root alone does.
    auto& rootKey = noteBtns[(size_t) juce::jlimit (0, 11, rootKeyCombo.getSelectedItemIndex())];
    rootKey.getProperties().set ("istext", edit ? 0 : 1);
    rootKey.setEnabled (false);
    rootKey.repaint();
}

void ScaleType1Panel::editButtonClicked()
{
    updateRootNote();
    // Switching to chromatic is blocked during key editing. startupRefresh also calls this method,
    // to bring the keys and this button in line with the edit button.
    chromaticBtn.setEnabled (! editBtn.getToggleState());
}

void ScaleType1Panel::writeBackKeys()
{
    std::array<bool, 12> keysOn {};
    for (size_t p = 0; p < keysOn.size(); ++p)
        keysOn[p] = noteBtns[p].getToggleState();

    // The keys are absolute and the switches relative to the root: with root D (2), the lit key F#
    // (6) turns on interval 4, since (4 + 2) mod 12 = 6.
    writeSwitches (ScaleCatalogue::switchesFromKeys (keysOn, juce::jmax (0, rootKeyCombo.getSelectedItemIndex())));
}

// In the order "Z_e1" .. "Z_e7", "Z_f1" .. "Z_f5": the order in which the model has
// always seen them arrive.
void ScaleType1Panel::writeSwitches (const std::array<int, 12>& switchesByInterval)
{
    if (! scaleTree.isValid())
        return;

    // A value that stays the same causes neither a notification nor an undo entry. From all twelve
    // on to 0, 2, 4, 5, 7, 9, 11, the five switches for 1, 3, 6, 8 and 10 change.
    for (auto interval : keyOrder)
        scaleTree.setProperty (noteIds[(size_t) interval], switchesByInterval[(size_t) interval], &undoManager);
}

//==============================================================================
ScalePanel::ScalePanel (juce::AudioProcessorValueTreeState& params, GlobalData& data, juce::ValueTree tree,
                        juce::UndoManager& undo)
    : editor (params, data, tree, undo),
      modelTree (tree)
{
    addAndMakeVisible (background);
    background.setFill (juce::Colour (backgroundColour));
    addAndMakeVisible (editor);
    // Sent behind the editor, which covers the same area and would otherwise depend on the order
    // of adding.
    background.toBack();
}

ScalePanel::~ScalePanel() = default;

void ScalePanel::resized()
{
    // The rounded shape is built from the present size, so it has to be made again at each resize.
    juce::Path shape;
    shape.addRoundedRectangle (getLocalBounds().toFloat(), cornerSize);
    background.setPath (shape);
    editor.setBounds (getLocalBounds());
}
