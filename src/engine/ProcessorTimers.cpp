#include "engine/PluginProcessor.h"
#include "model/TextNumber.h"

juce::AudioProcessorEditor* VeskSeqAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

// Runs on whichever thread changes the parameter, the audio thread during automation.
void VeskSeqAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    globalData.parameterChanged (parameterID, newValue);
}

void VeskSeqAudioProcessor::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // The scale model listens to "scaletree" itself; snapshots reach the model only
    // through explicit loads.
    if (tree == modelTree)
    {
        const auto value = static_cast<float> (text_number::readDouble (tree.getProperty (property)));
        globalData.parameterChanged (property.toString(), value);
    }

    // Changes closer together than this form one undo transaction.
    startTimer (7, 50);
}

void VeskSeqAudioProcessor::postCommandToEditor (int commandId)
{
    if (auto* editor = getActiveEditor())
        editor->postCommandMessage (commandId);
}

void VeskSeqAudioProcessor::timerCallback (int timerID)
{
    switch (timerID)
    {
        case 1:
            drainPatternEvents();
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

        case 8:
            stopTimer (8);
            postCommandToEditor (1004);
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
            const int pattern = globalData.curPattern;
            globalData.pitchRow.loadPatternStpDataFromVt2 (modelTree, pattern, "C_c");
            globalData.pitch2Row.loadPatternStpDataFromVt2 (modelTree, pattern, "D_c");
            break;
        }

        default:
            break;
    }
}
