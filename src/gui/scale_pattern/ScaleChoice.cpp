/*
 * Turns a choice of scale into writes to the twelve switches of scaleTree. Menu results and arrow
 * steps reach preLoadPreset as an index into the built-in or the user list, and loadScalePreset
 * writes the switches and leaves redrawing and naming to refreshTimer. A twelve-note built-in
 * chosen while the lists in force hold another number of notes goes through switchToChromatic,
 * which hands the lit keys of the old scale to the editor before the switches change. scaleIndex
 * is a place in one combined list, built-in scales first and user scales after them.
 */
#include "gui/scale_pattern/ScalePanel.h"

#include "engine/PluginProcessor.h"
#include "gui/base/DesktopServices.h"
#include "gui/editor/PluginEditor.h"

// Choosing, loading and naming scales, and the switch to chromatic.

namespace
{
    constexpr int scaleMenuMinWidth = 120;
    constexpr int scaleMenuItemHeight = 28;
}

void ScaleType1Panel::loadScalePreset (int index, bool user)
{
    if (! user)
    {
        if (juce::isPositiveAndBelow (index, ScaleCatalogue::numScales))
        {
            writeSwitches (ScaleCatalogue::switchesFor (scaleSets[(size_t) index]));
            scaleIndex = index;
            curScaleFilePath.clear();
        }
    }
    else
    {
        if (juce::isPositiveAndBelow (index, (int) userScaleSets.size()))
        {
            writeSwitches (ScaleCatalogue::switchesFor (userScaleSets[(size_t) index]));
            curScaleFilePath = userScalePaths[(size_t) index];
        }

        // User entries follow the 36 built-in ones in the combined list, so user entry 2 becomes
        // 38; stepScale subtracts the same offset again.
        scaleIndex = ScaleCatalogue::numScales + index;
    }

    startTimer (refreshTimer, loadRefreshMs);
}

// Comes before loadScalePreset for menu and arrow choices. The clamped index serves just the size
// test; the load gets the index as it came, so a built-in index out of range writes no switches.
void ScaleType1Panel::preLoadPreset (int index, bool user)
{
    const auto chosen = juce::jlimit (0, ScaleCatalogue::numScales - 1, index);

    // The count of the lists the message thread built last: the audio thread swaps in
    // exactly these, and reading them races with nothing.
    const auto notesInForce = globalData.scaleData.getMessageLists()[0].size();

    if (! user && notesInForce != 12 && scaleSets[(size_t) chosen].size() == 12)
        switchToChromatic();
    else
        loadScalePreset (index, user);
}

void ScaleType1Panel::stepScale (int direction)
{
    if (userScaleFolder.isEmpty())
        if (auto* editor = findParentComponentOfClass<VeskSeqAudioProcessorEditor>())
            userScaleFolder = editor->audioProcessor.scalePresetFolder;

    const auto positions = (int) userScaleSets.size() + ScaleCatalogue::numScales;
    // The list wraps at both ends. With 4 user scales there are 40 positions: stepping on from 39
    // gives 40 % 40 = 0, and stepping back from 0 gives -1 % 40 = -1, which becomes 39 below.
    auto next = (scaleIndex + (direction == 0 ? -1 : 1)) % positions;

    if (scaleIndex == -1)
        next = 0;
    else if (next < 0)
        next = positions - 1;

    if (next >= ScaleCatalogue::numScales)
        preLoadPreset (next - ScaleCatalogue::numScales, true);
    else
        preLoadPreset (next, false);
}

// Names the scale by its notes, not by what was loaded: editing one key of a loaded scale can
// change the label to another scale's name or to "Custom Scale".
void ScaleType1Panel::scaleRecognition()
{
    const auto name = ScaleCatalogue::recognise (ScaleCatalogue::switchedOnIntervals (scaleTree), userScaleNames,
                                                 userScaleSets);

    if (presetBtn.getButtonText() != name)
    {
        presetBtn.setButtonText (name);
        presetBtn.repaint();
    }
}

void ScaleType1Panel::initialize()
{
    writeSwitches (ScaleCatalogue::switchesFor (scaleSets[ScaleCatalogue::chromaticIndex]));
    curScaleFilePath.clear();

    if (presetBtn.getButtonText() != "Preset")
    {
        presetBtn.setButtonText ("Preset");
        presetBtn.repaint();
    }

    if (scaleTree.isValid())
        scaleTree.setProperty (presetNameId, presetBtn.getButtonText(), &undoManager);

    rootKeyCombo.setSelectedItemIndex (0, juce::sendNotification);
    rootShiftBtn.setToggleState (false, juce::sendNotification);
    startTimer (refreshTimer, initializeRefreshMs);
}

void ScaleType1Panel::switchToChromatic()
{
    // The old scale is the one in force now: its lists rebuilt from the switches and the
    // keys lit from them, even when a key edit or a load has not been redrawn yet.
    auto& scale = globalData.scaleData;
    scale.updateType1ScaleList();
    updateDrawable();

    // The converted steps and the scale that reads them form one undo step, and the
    // engine gets the chromatic lists with the converted steps, not 300 ms later.
    undoManager.beginNewTransaction();

    // litNotes was filled by updateDrawable above and still describes the old scale. Once the
    // switches are overwritten, the editor could no longer be told which keys to convert from.
    if (auto* editor = findParentComponentOfClass<VeskSeqAudioProcessorEditor>())
        editor->switchToChromatic (litNotes);

    // Called directly because preLoadPreset can send a twelve-note built-in back into this method.
    loadScalePreset (ScaleCatalogue::chromaticIndex, false);
    scale.updateType1ScaleList();
}

//==============================================================================
juce::PopupMenu ScaleType1Panel::makeScaleMenu() const
{
    const auto current = presetBtn.getButtonText();

    juce::PopupMenu factory;
    for (int i = 0; i < ScaleCatalogue::numScales; ++i)
        factory.addItem (factoryItemBase + i, scaleNames[(size_t) i], true, scaleNames[(size_t) i] == current);

    juce::PopupMenu user;
    // The path is tested for being absolute before a File is made from it, as juce::File expects a
    // full path. Without a usable folder the User submenu stays empty, even if names from an
    // earlier scan remain.
    if (userScaleFolder.isNotEmpty() && juce::File::isAbsolutePath (userScaleFolder)
        && juce::File (userScaleFolder).isDirectory())
    {
        for (size_t i = 0; i < userScaleNames.size(); ++i)
            user.addItem (userItemBase + (int) i, userScaleNames[i], true, userScaleNames[i] == current);
    }

    juce::PopupMenu menu;
    menu.addSubMenu ("Factory", factory);
    menu.addSubMenu ("User", user);
    return menu;
}

void ScaleType1Panel::openScaleMenu()
{
    auto* editor = findParentComponentOfClass<VeskSeqAudioProcessorEditor>();
    if (editor == nullptr || editor->getWidth() <= 0 || editor->getHeight() <= 0)
        return;

    userScaleFolder = editor->audioProcessor.scalePresetFolder;

    const auto options = juce::PopupMenu::Options()
                             .withMinimumWidth (scaleMenuMinWidth)
                             .withStandardItemHeight (scaleMenuItemHeight)
                             .withMaximumNumColumns (1)
                             .withTargetComponent (&menuBtn)
                             .withTargetScreenArea ({ menuPosition(), menuPosition() });

    // The menu returns at once and its result comes later, when the panel may have been deleted;
    // the SafePointer is null in that case.
    makeScaleMenu().showMenuAsync (options, [safe = juce::Component::SafePointer<ScaleType1Panel> (this)] (int itemId)
    {
        if (safe != nullptr)
            safe->scaleMenuResult (itemId);
    });
}

void ScaleType1Panel::scaleMenuResult (int itemId)
{
    // The user range is tested first, because its ids would also pass the factory test.
    if (itemId >= userItemBase)
        preLoadPreset (itemId - userItemBase, true);
    else if (itemId >= factoryItemBase)
        preLoadPreset (itemId - factoryItemBase, false);
}

juce::Point<int> ScaleType1Panel::menuPosition() const
{
    return DesktopServices::get().getMousePosition().roundToInt();
}
