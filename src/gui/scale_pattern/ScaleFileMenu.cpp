/*
 * Keeps the list of user scales in step with the scale folder and runs the file menu. openFileMenu
 * shows the menu and menuHandler passes the result to the save, rename, folder and initialise
 * methods. Menus and dialogs are asynchronous, so each task is split into a method that asks and
 * one that takes the answer. A successful write updates curScaleFilePath and the label, and the
 * folder is scanned again afterwards. Names, note sets and paths lie in three vectors that share
 * one index, so they have to be cleared and filled together.
 */
#include "gui/scale_pattern/ScalePanel.h"

#include "engine/PluginProcessor.h"
#include "gui/base/DesktopServices.h"
#include "gui/editor/FileMessages.h"
#include "gui/editor/PluginEditor.h"
#include "gui/editor/PresetFiles.h"
#include "gui/scale_pattern/UserScaleFiles.h"

// The user scale list and the scale file menu: save, overwrite, rename, Root Shift,
// initialise, and the user scale folder.

namespace
{
    // Ids must not be 0, since JUCE reports 0 for a menu closed without a choice.
    enum FileMenuItem
    {
        saveItem = 1000,
        saveAsItem = 1001,
        openFolderItem = 1002,
        setFolderItem = 1003,
        initializeItem = 1004,
        renameItem = 1005,
        rootShiftItem = 3000
    };

    // These numbers overlap with FileMenuItem, which works because the overwrite menu has a result
    // method of its own.
    enum OverwriteItem
    {
        overwriteItem = 1000,
        saveAsNewItem = 1001
    };

    constexpr int fileMenuMinWidth = 180;
    constexpr int fileMenuItemHeight = 40;
    constexpr int fileMenuMaxColumns = 16;
    // Offsets from the panel's top left corner on the screen; the negative y puts the dialog above
    // the panel's top edge.
    constexpr int renameOffsetX = 150;
    constexpr int renameOffsetY = -40;
}

//==============================================================================
void ScaleType1Panel::updateUserScaleMap()
{
    // A scan can change the number and order of the entries, so an index taken before it may no
    // longer fit. If the folder path gives no file, the lists stay empty.
    userScaleNames.clear();
    userScaleSets.clear();
    userScalePaths.clear();

    if (auto* editor = findParentComponentOfClass<VeskSeqAudioProcessorEditor>())
        userScaleFolder = editor->audioProcessor.scalePresetFolder;

    // The scan appends, so it relies on the clearing above; without that, a rescan would list the
    // scales twice.
    checkAndUpdateUserScaleMap (userScaleFolder);
}

void ScaleType1Panel::checkAndUpdateUserScaleMap (juce::String folder)
{
    const auto root = preset_files::fileFromPath (folder);
    if (root == juce::File())
        return;

    for (auto& entry : UserScaleFiles::scan (root))
    {
        userScaleNames.push_back (entry.name);
        // The notes are moved out of the entry, so entry.notes must not be read after this.
        userScaleSets.push_back (std::move (entry.notes));
        userScalePaths.push_back (entry.path);
    }
}

juce::XmlElement ScaleType1Panel::makeScaleFileXml (const juce::String& name) const
{
    // The root key and Root Shift come from the controls, the notes from the switches: the file
    // gets what the panel holds now, not what was last loaded.
    return UserScaleFiles::makeScaleXml (name, rootKeyCombo.getSelectedItemIndex(), rootShiftBtn.getToggleState(),
                                         scaleTree);
}

void ScaleType1Panel::showScaleName (const juce::String& name)
{
    if (presetBtn.getButtonText() != name)
    {
        presetBtn.setButtonText (name);
        presetBtn.repaint();
    }
}

//==============================================================================
juce::PopupMenu ScaleType1Panel::makeFileMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (saveItem, "Save Scale");
    menu.addItem (saveAsItem, "Save Scale as...");
    // Rename is enabled while the label is the name of a listed user scale. After an edit that
    // makes scaleRecognition show another name, the item follows that name.
    menu.addItem (renameItem, "Rename", lastUserEntryNamed (presetBtn.getButtonText()) >= 0);
    menu.addItem (rootShiftItem, "Root Shift", true, rootShiftBtn.getToggleState());
    menu.addItem (initializeItem, "Initialize");
    menu.addItem (openFolderItem, "Open Scale Folder");
    menu.addItem (setFolderItem, "Set Scale Folder");
    return menu;
}

void ScaleType1Panel::openFileMenu()
{
    auto* editor = findParentComponentOfClass<VeskSeqAudioProcessorEditor>();

    if (editor != nullptr)
    {
        // Read again at each opening, so that a folder changed through the processor is taken up.
        userScaleFolder = editor->audioProcessor.scalePresetFolder;

        if (editor->getWidth() > 0 && editor->getHeight() > 0)
        {
            const auto options = juce::PopupMenu::Options()
                                     .withMinimumWidth (fileMenuMinWidth)
                                     .withStandardItemHeight (fileMenuItemHeight)
                                     .withMaximumNumColumns (fileMenuMaxColumns)
                                     .withTargetComponent (&menuBtn)
                                     .withTargetScreenArea ({ menuPosition(), menuPosition() });

            makeFileMenu().showMenuAsync (options, [safe = juce::Component::SafePointer<ScaleType1Panel> (this)] (int itemId)
            {
                if (safe != nullptr)
                    safe->menuHandler (itemId);
            });

            // showMenuAsync has already returned here, with the menu still open. The look set now
            // may be changed again by the pointer, which is why menuLookTimer below keeps checking
            // until the pointer has left the button.
            menuBtn.setState (juce::Button::buttonNormal);
        }
    }

    startTimer (menuLookTimer, menuLookMs);
}

void ScaleType1Panel::menuHandler (int itemId)
{
    switch (itemId)
    {
        case saveItem:
        case saveAsItem:
            savePreset (itemId);
            break;

        case openFolderItem:
            openScaleFolder();
            break;

        case setFolderItem:
            chooseScaleFolder();
            break;

        case initializeItem:
            initialize();
            break;

        case renameItem:
            renamePreset();
            break;

        case rootShiftItem:
            // Sent with notification, so that listeners to the button learn of the change as they
            // would after a click.
            rootShiftBtn.setToggleState (! rootShiftBtn.getToggleState(), juce::sendNotification);
            break;

        // A menu closed without a choice arrives as 0 and ends here.
        default:
            break;
    }
}

int ScaleType1Panel::lastUserEntryNamed (const juce::String& name) const
{
    // Searches from the end, so of two entries with the same name at 1 and 4, 4 is returned. The
    // decrement sits in the condition: i starts at the size, and an empty list ends the loop at
    // once with -1.
    for (auto i = (int) userScaleNames.size(); --i >= 0;)
        if (userScaleNames[(size_t) i] == name)
            return i;

    return -1;
}

//==============================================================================
void ScaleType1Panel::savePreset (int mode)
{
    // Plain saving offers to overwrite when the current scale came from a file that is still in
    // the list. Loading a built-in scale clears curScaleFilePath, so saving then goes on to the
    // file dialog, as "Save Scale as..." does from the start.
    if (mode == saveItem)
    {
        const auto current = std::find (userScalePaths.begin(), userScalePaths.end(), curScaleFilePath);
        if (curScaleFilePath.isNotEmpty() && current != userScalePaths.end()
            && findParentComponentOfClass<VeskSeqAudioProcessorEditor>() != nullptr)
        {
            openOverWritePresetWndw (juce::File (curScaleFilePath));
            return;
        }
    }

    const auto folder = scaleFolderForSaving();

    // Nowhere else: a scale saved outside the scale folder is in no list.
    if (! folder.isDirectory())
    {
        file_messages::reportFolderNotMade (findParentComponentOfClass<VeskSeqAudioProcessorEditor>(), folder);
        return;
    }

    // Opened at the file the scale would become, so that the dialog offers its name.
    const auto proposed = preset_files::legalFileIn (folder, presetBtn.getButtonText(), UserScaleFiles::extension);

    // warnAboutOverwriting makes the dialog itself ask about an existing file, which
    // saveChosenFile counts on when the name stays as chosen.
    const DesktopServices::FileChooserRequest request {
        "save preset as...", proposed != juce::File() ? proposed : folder, scaleFileWildcard,
        juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
            | juce::FileBrowserComponent::warnAboutOverwriting
    };

    DesktopServices::get().launchFileChooser (fileChooser, request,
                                              [safe = juce::Component::SafePointer<ScaleType1Panel> (this)] (const juce::File& chosen)
    {
        if (safe != nullptr)
            safe->saveChosenFile (chosen);
    });
}

void ScaleType1Panel::saveChosenFile (const juce::File& chosen)
{
    // A cancelled dialog gives an empty File.
    if (chosen == juce::File())
        return;

    // Only the file name is made legal: the folder is the one the user chose.
    const auto target = UserScaleFiles::saveTargetFor (chosen);
    if (target == juce::File())
    {
        file_messages::reportUnusableName (findParentComponentOfClass<VeskSeqAudioProcessorEditor>(), chosen.getFileName());
        return;
    }

    const auto name = UserScaleFiles::nameOf (target);

    // The chooser asked about the name the user typed; a changed name may hit another file.
    if (target.exists() && ! preset_files::isSameFile (target, chosen))
    {
        // The plain this is held inside pendingOverwrite, which belongs to this panel, and
        // overwriteConfirmed runs it on a panel that still exists. Target and name are copied
        // because the answer comes after this method has returned.
        confirmOverwrite (target, [this, target, name] { writeScaleFile (target, name); });
        return;
    }

    writeScaleFile (target, name);
}

juce::File ScaleType1Panel::scaleFolderForSaving()
{
    // The default folder does not exist on a fresh install; a chosen one may have gone.
    if (auto* editor = findParentComponentOfClass<VeskSeqAudioProcessorEditor>())
    {
        const auto folder = editor->audioProcessor.scaleFolderForFiles();
        // Keeps the panel's copy of the path equal to the folder really used, which may differ
        // from the one it held before.
        userScaleFolder = folder.getFullPathName();
        return folder;
    }

    return preset_files::fileFromPath (userScaleFolder);
}

void ScaleType1Panel::writeScaleFile (const juce::File& target, const juce::String& name)
{
    // The path and the label change only after a successful write. After a failure the panel still
    // points to the file it had, and the user gets a message.
    const auto outcome = preset_files::writeStateFile (makeScaleFileXml (name), target);

    if (outcome == safe_file::Outcome::written)
    {
        // Spelled as the folder lists it: a name typed in other letters on a disk that
        // ignores letter case is the listed file.
        const auto listed = preset_files::listedSpelling (target);
        curScaleFilePath = listed.getFullPathName();
        showScaleName (UserScaleFiles::nameOf (listed));
    }
    else
    {
        file_messages::reportWrite (findParentComponentOfClass<VeskSeqAudioProcessorEditor>(), target, outcome);
    }

    // The rescan follows success and failure alike. Until it has run, a new file is not in
    // userScalePaths, so the list lags behind the disk by rescanMs.
    startTimer (rescanTimer, rescanMs);
}

void ScaleType1Panel::openOverWritePresetWndw (const juce::File& target)
{
    juce::PopupMenu menu;
    menu.addItem (overwriteItem, "Overwrite");
    menu.addItem (saveAsNewItem, "Save as new");

    const auto options = juce::PopupMenu::Options()
                             .withMinimumWidth (menuBtn.getWidth())
                             .withStandardItemHeight ((int) ((float) menuBtn.getHeight() * 1.5f))
                             .withTargetComponent (&menuBtn)
                             .withTargetScreenArea ({ menuPosition(), menuPosition() });

    menu.showMenuAsync (options, [safe = juce::Component::SafePointer<ScaleType1Panel> (this), target] (int itemId)
    {
        if (safe != nullptr)
            safe->overwriteMenuResult (itemId, target);
    });
}

void ScaleType1Panel::overwriteMenuResult (int itemId, const juce::File& target)
{
    if (itemId == saveAsNewItem)
    {
        // Passing saveAsItem skips the overwrite branch of savePreset, which would otherwise open
        // this same menu again.
        savePreset (saveAsItem);
        return;
    }

    if (itemId != overwriteItem)
        return;

    // The name comes from the file and not from the label, since an edited scale may already be
    // labelled "Custom Scale" while its file keeps its name.
    writeScaleFile (target, UserScaleFiles::nameOf (target));
}

void ScaleType1Panel::confirmOverwrite (const juce::File& target, std::function<void()> onConfirm)
{
    // Only the newest question counts: a menu of an earlier one may still be open.
    pendingOverwrite = std::make_shared<std::function<void()>> (std::move (onConfirm));

    juce::PopupMenu menu;
    menu.addSectionHeader ("\"" + target.getFileName() + "\" exists");
    menu.addItem (replaceItem, "Replace it");
    menu.addItem (replaceItem + 1, "Cancel");

    const auto options = juce::PopupMenu::Options()
                             .withMinimumWidth (fileMenuMinWidth)
                             .withStandardItemHeight (fileMenuItemHeight)
                             .withTargetComponent (&menuBtn)
                             .withTargetScreenArea ({ menuPosition(), menuPosition() });

    menu.showMenuAsync (options, [safe = juce::Component::SafePointer<ScaleType1Panel> (this),
                                  question = std::weak_ptr<std::function<void()>> (pendingOverwrite)] (int itemId)
    {
        // The answer counts if its question is still the pending one. A question already answered
        // or replaced by a newer one gives null or a different pointer, and the click is ignored.
        if (safe != nullptr && question.lock() != nullptr && question.lock() == safe->pendingOverwrite)
            safe->overwriteConfirmed (itemId);
    });
}

void ScaleType1Panel::overwriteConfirmed (int itemId)
{
    // Taken out of the member before it runs, so the action can ask a new question without that
    // one being cleared afterwards. Cancel and a dismissed menu drop the action as well.
    const auto action = std::move (pendingOverwrite);
    pendingOverwrite.reset();

    if (itemId == replaceItem && action != nullptr && *action != nullptr)
        (*action)();
}

//==============================================================================
void ScaleType1Panel::renamePreset()
{
    const auto index = lastUserEntryNamed (presetBtn.getButtonText());
    if (index < 0)
        return;

    // The list may be older than the disk. If the file has gone since the last scan, the user is
    // told and the list is rebuilt without opening the dialog.
    if (const juce::File listed (userScalePaths[(size_t) index]); ! listed.existsAsFile())
    {
        file_messages::reportRenameOfGoneFile (findParentComponentOfClass<VeskSeqAudioProcessorEditor>(), listed);
        updateUserScaleMap();
        return;
    }

    renameWindow = std::make_unique<RenameWindow>();
    renameWindow->setColour (juce::AlertWindow::backgroundColourId, juce::Colours::transparentBlack);
    renameWindow->setOpaque (false);

    // The dialog is placed in screen coordinates. With the panel's corner at (400, 600) it opens
    // at (550, 560).
    const auto topLeft = localPointToGlobal (juce::Point<int>());
    renameWindow->setBounds (topLeft.x + renameOffsetX, topLeft.y + renameOffsetY, RenameWindow::width,
                             RenameWindow::height);

    // The last argument is false because renameWindow owns the dialog; letting JUCE delete it on
    // dismissal would delete it twice. The entry's index is copied for the callback.
    renameWindow->enterModalState (true, juce::ModalCallbackFunction::create (
                                             [safe = juce::Component::SafePointer<ScaleType1Panel> (this), index] (int result)
                                             {
                                                 if (safe != nullptr)
                                                     safe->renameDialogClosed (result, index);
                                             }),
                                   false);
}

void ScaleType1Panel::renameDialogClosed (int result, int entryIndex)
{
    // The text has to be read before the window that holds the field is destroyed below.
    const auto newName = renameWindow != nullptr ? renameWindow->nameField.getText() : juce::String();

    if (renameWindow != nullptr)
    {
        // The dialog is a window of its own over the editor; the window system's report
        // that the area is uncovered may come late, and until then it stays black.
        auto* top = getTopLevelComponent();
        // The area is worked out while the window still has its place on the screen, and converted
        // to the top-level component's coordinates for the repaint after it has gone.
        const auto covered = top->getLocalArea (nullptr, renameWindow->getScreenBounds());
        renameWindow->setVisible (false);
        renameWindow.reset();
        top->repaint (covered);
    }

    if (result != 1)
        return;

    // The list may have been rebuilt while the dialog was open, so the index is checked against
    // its present size.
    if (juce::isPositiveAndBelow (entryIndex, (int) userScalePaths.size()))
    {
        auto* editor = findParentComponentOfClass<VeskSeqAudioProcessorEditor>();
        const juce::File oldFile (userScalePaths[(size_t) entryIndex]);
        const auto target = preset_files::renameTarget (oldFile, newName);

        if (! oldFile.existsAsFile())
        {
            file_messages::reportRenameOfGoneFile (editor, oldFile);
        }
        else if (target == juce::File())
        {
            file_messages::reportUnusableName (editor, newName);
        }
        else
        {
            // "JAZZ" for "jazz" on a file system that ignores letter case is the file itself.
            if (preset_files::namesAnotherFile (target, oldFile))
            {
                // Nothing is renamed yet: renameTo runs when the user picks "Replace it", and both
                // files stay untouched on any other answer.
                confirmOverwrite (target, [this, oldFile, target] { renameTo (oldFile, target); });
                return;
            }

            renameTo (oldFile, target);
            return;
        }
    }

    // Reached when the old file is gone, the new name is unusable or the index is out of range.
    // The rename path returns earlier, as renameTo scans the folder itself.
    updateUserScaleMap();
}

void ScaleType1Panel::renameTo (const juce::File& oldFile, const juce::File& target)
{
    // The name the file got, without the characters typed that a file name may not hold:
    // the scale is named by its file, and only that name finds the file again.
    const auto name = UserScaleFiles::nameOf (target);
    // The new file is built from the panel's present switches and root key, not copied from the
    // old file.
    auto xml = makeScaleFileXml (name);
    xml.setAttribute ("pname", name);

    // The old file goes only once its scale is safely in the new one.
    using Result = preset_files::RenameResult;
    const auto result = preset_files::writeRenamed (xml, target, oldFile);

    // With either of these results the panel moves on to the new file. With any other it keeps its
    // present path and label, and reportRename below gets the result in both cases.
    if (result.kind == Result::renamed || result.kind == Result::originalKept)
    {
        const auto listed = preset_files::listedSpelling (target);
        curScaleFilePath = listed.getFullPathName();
        showScaleName (UserScaleFiles::nameOf (listed));
    }

    file_messages::reportRename (findParentComponentOfClass<VeskSeqAudioProcessorEditor>(), oldFile, target, result);

    updateUserScaleMap();
}

//==============================================================================
void ScaleType1Panel::chooseScaleFolder()
{
    const auto folder = preset_files::fileFromPath (userScaleFolder);
    // Opens one level up, so that the present folder is itself visible and can be picked: for
    // "/Music/Scales" the dialog starts in "/Music".
    const auto start = folder == juce::File() ? juce::File() : folder.getParentDirectory();
    const DesktopServices::FileChooserRequest request {
        "Select Preset Folder", start, {},
        juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories
    };

    DesktopServices::get().launchFileChooser (fileChooser, request,
                                              [safe = juce::Component::SafePointer<ScaleType1Panel> (this)] (const juce::File& chosen)
    {
        if (safe != nullptr)
            safe->scaleFolderChosen (chosen);
    });
}

void ScaleType1Panel::scaleFolderChosen (const juce::File& chosen)
{
    // A cancelled dialog, or a choice that is not an existing folder, leaves the present folder in
    // force.
    if (chosen == juce::File() || ! chosen.isDirectory())
        return;

    userScaleFolder = chosen.getFullPathName();

    // The processor must have the new path before rescanTimer fires, because updateUserScaleMap
    // reads the folder back from it and would otherwise return to the old one.
    if (auto* editor = findParentComponentOfClass<VeskSeqAudioProcessorEditor>())
        editor->audioProcessor.setScaleFolderPath (userScaleFolder);

    startTimer (rescanTimer, rescanMs);
}

void ScaleType1Panel::openScaleFolder()
{
    // The folder a save would use: made on a fresh install, with the default standing in
    // for a chosen folder that has gone.
    const auto folder = scaleFolderForSaving();

    if (! folder.isDirectory())
    {
        file_messages::reportFolderNotMade (findParentComponentOfClass<VeskSeqAudioProcessorEditor>(), folder);
        return;
    }

    // The answer may come after the panel has gone, so the folder is copied and the panel is
    // checked. Success needs no message.
    DesktopServices::get().openFolder (folder,
        [safe = juce::Component::SafePointer<ScaleType1Panel> (this), folder] (bool shown)
        {
            if (! shown && safe != nullptr)
                file_messages::reportFolderNotShown (safe->findParentComponentOfClass<VeskSeqAudioProcessorEditor>(),
                                                             folder);
        });
}
