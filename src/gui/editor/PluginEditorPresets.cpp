#include "gui/editor/PluginEditor.h"

#include "engine/PluginProcessor.h"
#include "gui/base/DesktopServices.h"
#include "gui/editor/MainPanel.h"
#include "gui/editor/FileMessages.h"
#include "gui/editor/PresetFiles.h"

namespace
{
    using preset_files::fileFromPath;

    constexpr int menuMinimumWidth = 180;
    constexpr int menuItemHeight = 40;
    constexpr int menuMaximumColumns = 8;
    constexpr int menuLift = 8;

    constexpr const char* newPresetName = "Preset Sequence";
    constexpr const char* templatePresetName = "New Preset";

    struct GlobalItem
    {
        int id;
        const char* text;
    };

    constexpr GlobalItem globalItems[] = {
        { VeskSeqAudioProcessorEditor::newPresetId, "New preset" },
        { VeskSeqAudioProcessorEditor::openPresetId, "Open preset" },
        { VeskSeqAudioProcessorEditor::savePresetId, "Save Preset" },
        { VeskSeqAudioProcessorEditor::savePresetAsId, "Save Preset as..." },
        { VeskSeqAudioProcessorEditor::saveAsDefaultId, "Save as Default" },
        { VeskSeqAudioProcessorEditor::renamePresetId, "Rename" },
        { VeskSeqAudioProcessorEditor::openPresetFolderId, "Open Preset Folder" },
        { VeskSeqAudioProcessorEditor::setPresetFolderId, "Set Preset Folder" },
    };

    // The current state with the preset name it is to carry.
    juce::XmlElement presetState (VeskSeqAudioProcessor& processor, const juce::String& storedName)
    {
        auto state = processor.getXmlStateForSaveingPreset();
        state.setAttribute ("pname", storedName);
        return state;
    }

    safe_file::Outcome writePresetState (VeskSeqAudioProcessor& processor, const juce::File& target,
                                         const juce::String& storedName)
    {
        return preset_files::writeStateFile (presetState (processor, storedName), target);
    }

    // Path, folder and the name shown change together, and only after the file holds the
    // state: the name shown is always the file's own, spelled as its folder lists it (a
    // name typed in other letters on a disk that ignores letter case is the listed file).
    void makeCurrentPreset (PluginSettingState& settings, const juce::File& written)
    {
        const auto file = preset_files::listedSpelling (written);

        settings.curPresetFolder = file.getParentDirectory().getFullPathName();
        settings.setCurPresetPath (file.getFullPathName());
        settings.setPresetName (file.getFileNameWithoutExtension());
    }

    // Where a chooser of the preset menu opens: the given folder while it exists, else the
    // preset folder (the default one, created when missing, in place of a chosen one that
    // has gone), so that a preset saved there is in the list and the arrows. No directory
    // when the default folder could not be made.
    juce::File chooserFolder (PluginSettingState& settings, const juce::File& preferred)
    {
        return preferred.isDirectory() ? preferred : settings.presetFolderForFiles();
    }

    // replace runs once the user has agreed to replace the existing file.
    void askBeforeReplacing (juce::Component& editor, const juce::File& existing, std::function<void()> replace)
    {
        DesktopServices::get().confirmPresetOverwrite (&editor, existing,
            [safe = juce::Component::SafePointer<juce::Component> (&editor), replace = std::move (replace)] (bool yes)
            {
                if (safe == nullptr)
                    return;

                // What the question covered, for the same reason as the rename dialog.
                safe->repaint();

                if (yes)
                    replace();
            });
    }
}

//==============================================================================
void VeskSeqAudioProcessorEditor::openPresetMenu (juce::TextButton* button)
{
    showPresetMenu (buildPresetMenu(), button);
}

void VeskSeqAudioProcessorEditor::openGlobalMenu (juce::TextButton* button)
{
    showPresetMenu (buildGlobalMenu(), button);
}

juce::PopupMenu VeskSeqAudioProcessorEditor::buildPresetMenu()
{
    juce::PopupMenu menu;
    listPresetFolder (menu, fileFromPath (audioProcessor.presetFolder.toString()), audioProcessor.curPresetPath);
    return menu;
}

juce::PopupMenu VeskSeqAudioProcessorEditor::buildGlobalMenu()
{
    const auto hasCurrentPreset = audioProcessor.curPresetPath.isNotEmpty();
    juce::PopupMenu menu;

    for (const auto& item : globalItems)
        menu.addItem (item.id, item.text, item.id != renamePresetId || hasCurrentPreset, false);

    return menu;
}

void VeskSeqAudioProcessorEditor::listPresetFolder (juce::PopupMenu& menu, const juce::File& folder,
                                                    const juce::String& currentPath)
{
    presetPathList.clear();
    curPresetFound = false;
    auto current = currentPath;
    addFilesToMenu2 (menu, folder.getFullPathName(), current);
}

void VeskSeqAudioProcessorEditor::addFilesToMenu2 (juce::PopupMenu& menu, juce::String folderPath,
                                                   juce::String& currentPath)
{
    // Each folder is listed once, where the walk first reaches it: a link back to a
    // folder above would otherwise make the walk endless.
    juce::Array<juce::File> listed;

    std::function<void (juce::PopupMenu&, const juce::File&)> walk = [&] (juce::PopupMenu& into, const juce::File& folder)
    {
        listed.add (preset_files::realLocation (folder));

        for (const auto& sub : preset_files::listSubFolders (folder))
        {
            if (listed.contains (preset_files::realLocation (sub)))
                continue;

            juce::PopupMenu subMenu;
            walk (subMenu, sub);
            into.addSubMenu (sub.getFileName(), subMenu, true);
        }

        for (const auto& file : preset_files::listPresetFiles (folder))
        {
            const auto path = file.getFullPathName();
            const auto ticked = ! curPresetFound && path == currentPath;
            curPresetFound = curPresetFound || ticked;

            into.addItem ((int) presetPathList.size() + 1, file.getFileNameWithoutExtension(), true, ticked);
            presetPathList.push_back (path);
        }
    };

    walk (menu, fileFromPath (folderPath));
}

void VeskSeqAudioProcessorEditor::showPresetMenu (juce::PopupMenu menu, juce::TextButton* button)
{
    auto options = juce::PopupMenu::Options()
                       .withMinimumWidth (menuMinimumWidth)
                       .withStandardItemHeight (menuItemHeight)
                       .withMaximumNumColumns (menuMaximumColumns);

    if (button != nullptr)
    {
        // After the target component, which sets a target area of its own.
        const auto area = button->localAreaToGlobal (button->getLocalBounds());
        options = options.withTargetComponent (button).withTargetScreenArea (area.translated (0, -menuLift));
    }

    menu.showMenuAsync (options, [safe = juce::Component::SafePointer<VeskSeqAudioProcessorEditor> (this)] (int id)
    {
        if (safe != nullptr && id > 0)
            safe->menuHandler (id);
    });
}

void VeskSeqAudioProcessorEditor::menuHandler (int itemId)
{
    switch (itemId)
    {
        case savePresetId:
        case savePresetAsId:    savePreset (itemId); break;
        case newPresetId:       newPreset(); break;
        case renamePresetId:    renamePreset(); break;
        case setPresetFolderId: selectPresetFolder(); break;
        case openPresetFolderId: openPresetFolder(); break;
        case openPresetId:      openPreset(); break;
        case saveAsDefaultId:   saveAsDefault(); break;
        default:                loadMyPreset (itemId); break;
    }
}

//==============================================================================
void VeskSeqAudioProcessorEditor::newPreset()
{
    auto& owner = audioProcessor;

    for (int i = 0; i < VeskSeq_ParamProfile::numParams; ++i)
        owner.setValueToValueTree (i, owner.prmProfile.prmDefaults[i]);

    // Without undo: a new preset is not a step the user can take back.
    owner.modelTree.setProperty ("Z_b", 1.0, nullptr);
    owner.modelTree.setProperty ("Z_d", 1.0, nullptr);
    owner.modelTree.setProperty ("Z_e", 0.0, nullptr);

    for (int pattern = 0; pattern < 12; ++pattern)
        owner.clearPtrn (pattern);

    owner.setPresetName (newPresetName);

    if (owner.mainEngine != nullptr)
        owner.mainEngine->forceNoteOffRequest = true;

    // 4: the editor follows the new state (command 1002); 9: the undo history is cleared.
    owner.startTimer (4, 100);
    owner.startTimer (9, 100);

    if (mainPanel != nullptr && mainPanel->bottomPanel != nullptr)
        mainPanel->bottomPanel->scalePanel.editor.initialize();

    owner.setCurPresetPath ({});
    owner.loadTemplate();
}

void VeskSeqAudioProcessorEditor::savePreset (int itemId)
{
    const auto current = fileFromPath (audioProcessor.curPresetPath);

    if (itemId != savePresetId || current == juce::File())
    {
        launchSaveChooser();
        return;
    }

    // The extension kept in whatever letter case it has: "X.TAMSELVO" is saved as itself.
    const auto file = preset_files::isPresetFile (current) ? current : current.withFileExtension (preset_files::extension);

    // Moved or deleted since it was loaded: the user names the file again.
    if (! file.existsAsFile())
    {
        launchSaveChooser();
        return;
    }

    const auto outcome = writePresetState (audioProcessor, file, file.getFileNameWithoutExtension());

    if (outcome == safe_file::Outcome::written)
        audioProcessor.setPresetName (file.getFileNameWithoutExtension());
    else
        file_messages::reportWrite (this, file, outcome);
}

void VeskSeqAudioProcessorEditor::launchSaveChooser()
{
    const auto folder = chooserFolder (audioProcessor, fileFromPath (audioProcessor.curPresetFolder));

    // Nowhere else: a preset saved outside the preset folder is in no list.
    if (! folder.isDirectory())
    {
        file_messages::reportFolderNotMade (this, folder);
        return;
    }

    // Opened at the file the preset would become, so that the dialog offers its name; a
    // preset without a name is offered a new preset's.
    const auto name = audioProcessor.getPresetName().isNotEmpty() ? audioProcessor.getPresetName() : juce::String (newPresetName);
    const auto proposed = preset_files::legalFileIn (folder, name, preset_files::extension);

    const DesktopServices::FileChooserRequest chooser {
        "Save preset as...", proposed != juce::File() ? proposed : folder, {},
        juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
            | juce::FileBrowserComponent::warnAboutOverwriting
    };

    DesktopServices::get().launchFileChooser (fileChooser, chooser,
        [safe = juce::Component::SafePointer<VeskSeqAudioProcessorEditor> (this)] (const juce::File& result)
        {
            if (safe != nullptr)
                safe->saveAsChosen (result);
        });
}

void VeskSeqAudioProcessorEditor::saveAsChosen (const juce::File& chosen)
{
    if (chosen.getFullPathName().isEmpty())
        return;

    const auto target = preset_files::fileForSaveAs (chosen);

    if (target == juce::File())
    {
        file_messages::reportUnusableName (this, chosen.getFileName());
        return;
    }

    auto save = [this, target]
    {
        const auto outcome = writePresetState (audioProcessor, target, target.getFileNameWithoutExtension());

        if (outcome == safe_file::Outcome::written)
            makeCurrentPreset (audioProcessor, target);
        else
            file_messages::reportWrite (this, target, outcome);
    };

    // The dialog asked about the name as the user gave it, not about the one with the
    // extension added or taken out.
    if (target != chosen && target.existsAsFile())
        askBeforeReplacing (*this, target, save);
    else
        save();
}

void VeskSeqAudioProcessorEditor::saveAsDefault()
{
    const auto folder = audioProcessor.presetFolderForFiles();

    if (! folder.isDirectory())
    {
        file_messages::reportFolderNotMade (this, folder);
        return;
    }

    const auto templateFile = folder.getChildFile (VeskSeqAudioProcessor::templateFileName);
    const auto outcome = writePresetState (audioProcessor, templateFile, templatePresetName);

    if (outcome != safe_file::Outcome::written)
        file_messages::reportWrite (this, templateFile, outcome);
}

void VeskSeqAudioProcessorEditor::openPreset()
{
    const auto current = fileFromPath (audioProcessor.curPresetPath);
    auto start = chooserFolder (audioProcessor, current != juce::File() ? current.getParentDirectory() : juce::File());

    // Opening writes nothing: without a preset folder the dialog starts at home.
    if (! start.isDirectory())
        start = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    const DesktopServices::FileChooserRequest chooser {
        {}, start, preset_files::pattern,
        juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
    };

    DesktopServices::get().launchFileChooser (fileChooser, chooser,
        [safe = juce::Component::SafePointer<VeskSeqAudioProcessorEditor> (this)] (const juce::File& result)
        {
            if (safe != nullptr)
                safe->loadPresetWithFile (result);
        });
}

bool VeskSeqAudioProcessorEditor::loadPresetWithFile (const juce::File& file)
{
    // Cancelled (File()), unreadable, not XML or too large: nothing changes.
    const auto state = VeskSeqAudioProcessor::parseStateFile (file);

    if (state == nullptr)
        return false;

    // A file whose state did not apply is no preset: made current, the next Save would
    // overwrite it.
    if (! audioProcessor.loadStateFromXML (state.get()))
        return false;

    makeCurrentPreset (audioProcessor, file);
    return true;
}

bool VeskSeqAudioProcessorEditor::loadMyPreset (int itemId)
{
    if (itemId < 1 || itemId > (int) presetPathList.size())
        return false;

    const auto file = fileFromPath (presetPathList[(size_t) (itemId - 1)]);
    return file.existsAsFile() && loadPresetWithFile (file);
}

//==============================================================================
void VeskSeqAudioProcessorEditor::renamePreset()
{
    const auto current = fileFromPath (audioProcessor.curPresetPath);

    // The menu offers Rename only with a current preset.
    if (current == juce::File())
        return;

    if (! current.existsAsFile())
    {
        file_messages::reportRenameOfGoneFile (this, current);
        return;
    }

    // A dialog still open goes; its own callback then finds another dialog in the slot.
    renameWindow = std::make_unique<RenameWindow>();
    auto* dialog = renameWindow.get();

    dialog->setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0x00000000));
    dialog->setOpaque (false);

    const auto origin = getScreenPosition();
    dialog->setBounds (origin.x + 550, origin.y + 60, RenameWindow::width, RenameWindow::height);

    dialog->enterModalState (true, juce::ModalCallbackFunction::create (
        [safe = juce::Component::SafePointer<VeskSeqAudioProcessorEditor> (this), dialog] (int result)
        {
            if (safe != nullptr)
                safe->renameDialogClosed (dialog, result);
        }), false);
}

void VeskSeqAudioProcessorEditor::renameDialogClosed (RenameWindow* dialog, int result)
{
    if (dialog == nullptr || dialog != renameWindow.get())
        return;

    const auto typed = dialog->nameField.getText();
    const auto covered = getLocalArea (nullptr, dialog->getScreenBounds());
    dialog->setVisible (false);
    renameWindow.reset();

    // The dialog is a window of its own over the editor. The window system's report that
    // the area is uncovered may come late (inside a host, only with the next event, such as
    // the pointer moving), and until then the area stays black: the editor repaints it now.
    repaint (covered);

    if (result == 1)
        renameCurrentPreset (typed);
}

void VeskSeqAudioProcessorEditor::renameCurrentPreset (const juce::String& typedName)
{
    const auto original = fileFromPath (audioProcessor.curPresetPath);

    // A new preset, begun while the dialog showed, has no file to rename.
    if (original == juce::File())
        return;

    if (! original.existsAsFile())
    {
        file_messages::reportRenameOfGoneFile (this, original);
        return;
    }

    const auto renamed = preset_files::renameTarget (original, typedName);

    if (renamed == juce::File())
    {
        file_messages::reportUnusableName (this, typedName);
        return;
    }

    // The file keeps the name it got, which the illegal characters typed are not part of.
    auto rename = [this, original, renamed]
    {
        using Result = preset_files::RenameResult;
        const auto result = preset_files::writeRenamed (presetState (audioProcessor, renamed.getFileNameWithoutExtension()),
                                                        renamed, original);

        // The state is in the renamed file, whatever became of the old one.
        if (result.kind == Result::renamed || result.kind == Result::originalKept)
            makeCurrentPreset (audioProcessor, renamed);

        file_messages::reportRename (this, original, renamed, result);
    };

    // "BASS" for "Bass" on a file system that ignores letter case is the file itself,
    // which is neither to be asked about nor removed.
    if (preset_files::namesAnotherFile (renamed, original))
        askBeforeReplacing (*this, renamed, rename);
    else
        rename();
}

//==============================================================================
void VeskSeqAudioProcessorEditor::presetArrow (int direction)
{
    const auto next = direction != 0;
    auto current = audioProcessor.curPresetPath;
    auto id = presetSelectArrow (next, current, audioProcessor.presetFolder.toString(), audioProcessor.getPresetName());
    const auto size = (int) presetPathList.size();

    // A file that does not load (no XML, cut short, no state of this plug-in, gone since
    // the listing) is passed over for the one after it, once round the list at most:
    // stopping there would hold the arrows on it for ever.
    for (int tried = 0; tried < size && id >= 1 && id <= size; ++tried)
    {
        if (loadMyPreset (id))
            return;

        id = next ? id % size + 1 : (id == 1 ? size : id - 1);
    }
}

int VeskSeqAudioProcessorEditor::presetSelectArrow (bool next, juce::String& currentPath, juce::String presetFolder,
                                                    juce::String presetName)
{
    // The arrows step through the presets of the preset-list menu, in its order.
    juce::PopupMenu unused;
    listPresetFolder (unused, fileFromPath (presetFolder), currentPath);

    const auto size = (int) presetPathList.size();

    if (currentPath.isEmpty() && presetName.isNotEmpty())
        for (const auto& path : presetPathList)
            if (juce::File (path).getFileNameWithoutExtension() == presetName)
            {
                currentPath = path;
                break;
            }

    if (currentPath.isEmpty())
        return next ? 1 : size;

    if (size == 0)
        return 0;

    const auto found = std::find (presetPathList.begin(), presetPathList.end(), currentPath);
    const auto k = (int) std::distance (presetPathList.begin(), found);

    if (next)
        return k < size - 1 ? k + 2 : 1;

    return (k == 0 || k == size) ? size : k;
}

//==============================================================================
void VeskSeqAudioProcessorEditor::openPresetFolder()
{
    // The current preset's folder while its file is there; else the preset folder, made on
    // a fresh install, with the default standing in for a chosen folder that has gone.
    const auto current = fileFromPath (audioProcessor.curPresetPath);
    const auto folder = current.existsAsFile() ? current.getParentDirectory() : audioProcessor.presetFolderForFiles();

    if (! folder.isDirectory())
    {
        file_messages::reportFolderNotMade (this, folder);
        return;
    }

    DesktopServices::get().openFolder (folder,
        [safe = juce::Component::SafePointer<VeskSeqAudioProcessorEditor> (this), folder] (bool shown)
        {
            if (! shown && safe != nullptr)
                file_messages::reportFolderNotShown (safe, folder);
        });
}

void VeskSeqAudioProcessorEditor::selectPresetFolder()
{
    audioProcessor.selectPresetFolderLocation();
}
