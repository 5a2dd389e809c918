#include "engine/PluginProcessor.h"
#include "gui/editor/PluginEditor.h"
#include "model/TextNumber.h"

namespace
{
    const juce::Identifier patternId ("Y_a");
    const juce::Identifier patternSelectId ("Y_b");

    // A live lane property of the pattern on screen: its lane letter and the code of
    // RowParamDataBase::setParamVal ('a' last step, 'b' direction, 0..15 steps, 16..31 locks).
    bool parseLiveLaneProperty (const juce::String& id, char& letter, int& code) noexcept
    {
        // Never reads past the end: getAndAdvance steps over the terminator.
        auto p = id.getCharPointer();
        if (p.isEmpty())
            return false;

        const auto lane = p.getAndAdvance();
        if (lane < 'B' || lane > 'O' || p.isEmpty() || p.getAndAdvance() != '_' || p.isEmpty())
            return false;

        const auto field = p.getAndAdvance();
        letter = static_cast<char> (lane);

        if (field == 'a' || field == 'b')
        {
            code = static_cast<int> (field);
            return p.isEmpty();
        }

        if ((field != 'c' && field != 'd') || p.isEmpty())
            return false;

        int index = 0;
        for (int digits = 0; ! p.isEmpty(); ++digits)
        {
            const auto c = p.getAndAdvance();
            if (digits >= 2 || ! juce::CharacterFunctions::isDigit (c))
                return false;
            index = index * 10 + static_cast<int> (c - '0');
        }

        if (index > 15)
            return false;

        code = field == 'c' ? index : 16 + index;
        return true;
    }
}

juce::AudioProcessorEditor* VeskSeqAudioProcessor::createEditor()
{
    return new VeskSeqAudioProcessorEditor (*this, globalData, modelTree, undoManager);
}

// Runs on whichever thread changes the parameter, the audio thread during automation.
void VeskSeqAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    globalData.parameterChanged (parameterID, newValue);
}

void VeskSeqAudioProcessor::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // A change that follows a pattern change comes after the undo manager's bookkeeping of it.
    resolvePatternChange();

    // The scale model listens to "scaletree" itself; snapshots reach the model only
    // through explicit loads.
    if (tree == modelTree)
    {
        const auto id = property.toString();
        const auto value = static_cast<float> (text_number::readDouble (tree.getProperty (property)));
        char letter = 0;
        int code = 0;

        // The live lanes hold the pattern on screen. The model's current pattern moves
        // ahead of it when a MIDI note or a pattern button selects another one, and an
        // edit or a recall in that moment must not land in the other pattern.
        if (parseLiveLaneProperty (id, letter, code))
            globalData.withLane (letter, [&] (auto& lane) { lane.setParamVal (code, value, shownPattern); });
        else
            globalData.parameterChanged (id, value);

        if (property == patternId)
            notePatternChange();
        else if (property == patternSelectId)
            followPatternSelection();
    }

    // Changes closer together than this form one undo transaction.
    startTimer (7, 50);
}

void VeskSeqAudioProcessor::postCommandToEditor (int commandId)
{
    if (auto* editor = getActiveEditor())
        editor->postCommandMessage (commandId);
}

void VeskSeqAudioProcessor::followPatternSelection()
{
    if (globalData.midiPtrnSel)
    {
        if (! isTimerRunning (1))
            startTimer (1, 1);
        return;
    }

    if (! isTimerRunning (1))
        return;

    // Pairs with the fence in processBlock.
    std::atomic_thread_fence (std::memory_order_seq_cst);
    scanCountAtSwitchOff = patternScanCount.load (std::memory_order_acquire);
    finishDrainAfterSwitchOff();
}

void VeskSeqAudioProcessor::finishDrainAfterSwitchOff()
{
    // Even: no scan ran as the switch went off, and every later scan sees it off. Odd: the
    // scan that ran then has queued all it will once the count moves on. Noted before the
    // drain, so that the drain takes what that scan queued.
    const bool noScanCanQueue = (scanCountAtSwitchOff & 1u) == 0
                             || patternScanCount.load (std::memory_order_acquire) != scanCountAtSwitchOff;
    drainPatternEvents();

    if (noScanCanQueue)
        stopTimer (1);
}

void VeskSeqAudioProcessor::timerCallback (int timerID)
{
    switch (timerID)
    {
        case 1:
            if (globalData.midiPtrnSel)
                drainPatternEvents();
            else
                finishDrainAfterSwitchOff();
            break;

        case 2:
            stopTimer (2);
            postCommandToEditor (1000);
            break;

        case 4:
            stopTimer (4);
            postCommandToEditor (1002);
            break;

        case 5:
            stopTimer (5);
            startupPhase = false;
            break;

        case 7:
            stopTimer (7);
            if (undoManager.isPerformingUndoRedo())
                startTimer (7, 30);
            else
                undoManager.beginNewTransaction();
            break;

        case 9:
            stopTimer (9);
            if (undoManager.isPerformingUndoRedo())
                startTimer (9, 300);
            else
                undoManager.clearUndoHistory();
            break;

        case 11:
            // Waits for the first editor.
            if (getActiveEditor() != nullptr)
            {
                stopTimer (11);
                postCommandToEditor (1005);
            }
            break;

        case 12:
        {
            stopTimer (12);
            const int pattern = shownPattern;
            globalData.pitchRow.loadPatternStpDataFromVt2 (modelTree, pattern, "C_c");
            globalData.pitch2Row.loadPatternStpDataFromVt2 (modelTree, pattern, "D_c");
            break;
        }

        default:
            break;
    }
}
