#include "engine/PluginProcessor.h"
#include "model/TextNumber.h"

#include <cmath>

namespace
{
    constexpr int numPatterns = 12;
    constexpr int numRows = 14;
    constexpr int numSteps = 16;

    char letterOfRow (int row) noexcept
    {
        return static_cast<char> ('B' + row);
    }

    bool readsAsSameFloat (const juce::var& a, const juce::var& b)
    {
        if (a == b)
            return true;

        const auto x = static_cast<float> (text_number::readDouble (a));
        const auto y = static_cast<float> (text_number::readDouble (b));
        return std::isfinite (x) && x == y;
    }
}

juce::ValueTree VeskSeqAudioProcessor::getSnapshot (int pattern) const
{
    if (! juce::isPositiveAndBelow (pattern, numPatterns))
        return {};

    const auto snapMain = modelTree.getChildWithName ("snapmain");
    if (! snapMain.isValid())
        return {};

    return snapMain.getChildWithName ("snap" + juce::String (pattern + 1));
}

int VeskSeqAudioProcessor::getModelPatternIndex() const
{
    const auto value = text_number::readDouble (modelTree.getProperty ("Y_a", 0));
    return text_number::saturatingTrunc (value, 0, numPatterns - 1, 0);
}

void VeskSeqAudioProcessor::updateSnapVt (juce::ValueTree snapshot, int pattern, int row)
{
    if (! juce::isPositiveAndBelow (row, numRows))
        return;

    const auto letter = letterOfRow (row);
    globalData.withLane (letter, [&] (auto& lane)
    {
        lane.updatePatternVt (snapshot, pattern, *LaneIds::forLetter (letter));
    });
}

void VeskSeqAudioProcessor::recallSnapState (juce::ValueTree snapshot, int row)
{
    if (! juce::isPositiveAndBelow (row, numRows))
        return;

    const auto& ids = *LaneIds::forLetter (letterOfRow (row));
    const auto stepDefault = ZyParamAttacher::toDecimalDouble (GlobalData::laneDefault (letterOfRow (row)));

    // A value that reads as the one present is left as it is: the model stores floats,
    // and a snapshot holds them widened, so 0.1 and 0.100000001 are the same step. Equal
    // values raise no notification either.
    auto copy = [&] (const juce::Identifier& live, const juce::Identifier& stored, double fallback)
    {
        const auto* storedValue = snapshot.getPropertyPointer (stored);
        const auto value = storedValue != nullptr ? *storedValue : juce::var (fallback);

        if (const auto* liveValue = modelTree.getPropertyPointer (live))
            if (readsAsSameFloat (*liveValue, value))
                return;

        modelTree.setProperty (live, value, nullptr);
    };

    copy (ids.lastStep, ids.storedLastStep, 15.0);
    copy (ids.direction, ids.storedDirection, 0.0);

    for (int s = 0; s < numSteps; ++s)
    {
        copy (ids.steps[s], ids.storedSteps[s], stepDefault);
        copy (ids.locks[s], ids.storedLocks[s], 0.0);
    }
}

void VeskSeqAudioProcessor::storePattern (int pattern)
{
    const auto snapshot = getSnapshot (pattern);
    for (int row = 0; row < numRows; ++row)
        updateSnapVt (snapshot, pattern, row);
}

void VeskSeqAudioProcessor::recallPattern (int pattern)
{
    pattern = juce::jlimit (0, numPatterns - 1, pattern);

    // First, so that the model takes every recalled value into this pattern.
    shownPattern = pattern;

    const auto snapshot = getSnapshot (pattern);
    for (int row = 0; row < numRows; ++row)
        recallSnapState (snapshot, row);
}

void VeskSeqAudioProcessor::switchToCurrentPattern()
{
    // The audio thread may change the current pattern at any time: read it once.
    const int next = juce::jlimit (0, numPatterns - 1, globalData.curPattern.get());

    storePattern (shownPattern);
    recallPattern (next);
}

void VeskSeqAudioProcessor::valueChanged (juce::Value&)
{
    resolvePatternChange();
    switchToCurrentPattern();

    // A switch the undo manager recorded stays undoable: undoing it comes back here before
    // the edits recorded ahead of it are undone.
    if (unrecordedPatternChange && ! undoManager.isPerformingUndoRedo())
    {
        unrecordedPatternChange = false;
        undoManager.clearUndoHistory();
    }
}

const juce::UndoableAction* VeskSeqAudioProcessor::newestUndoAction() const
{
    juce::Array<const juce::UndoableAction*> actions;
    undoManager.getActionsInCurrentTransaction (actions);
    return actions.isEmpty() ? nullptr : actions.getLast();
}

void VeskSeqAudioProcessor::notePatternChange()
{
    // Undo and redo replay recorded changes: the lanes must follow at once, so that the
    // edits recorded before the switch are undone into the pattern they were made in.
    if (undoManager.isPerformingUndoRedo())
    {
        switchToCurrentPattern();
        return;
    }

    // The undo manager adds its action only after the change has notified its listeners.
    actionBeforePatternChange = newestUndoAction();
    patternChangeToResolve = true;
}

void VeskSeqAudioProcessor::resolvePatternChange()
{
    if (! patternChangeToResolve)
        return;

    patternChangeToResolve = false;
    if (newestUndoAction() == actionBeforePatternChange)
        unrecordedPatternChange = true;
}

void VeskSeqAudioProcessor::clearPtrn (int pattern)
{
    if (! juce::isPositiveAndBelow (pattern, numPatterns))
        return;

    auto snapshot = getSnapshot (pattern);
    if (snapshot.isValid())
    {
        snapshot.removeAllChildren (nullptr);
        snapshot.removeAllProperties (nullptr);
    }

    globalData.loadSinglePatternDataFromVt (snapshot, pattern);

    if (getModelPatternIndex() == pattern)
        recallPattern (pattern);

    // Undoing an edit made before the clear would bring back part of the old pattern.
    undoManager.clearUndoHistory();
}

void VeskSeqAudioProcessor::copyPasteSnapshot (int source, int target)
{
    if (! juce::isPositiveAndBelow (source, numPatterns) || ! juce::isPositiveAndBelow (target, numPatterns))
        return;

    const auto from = getSnapshot (source);
    auto to = getSnapshot (target);
    const int current = getModelPatternIndex();

    if (! to.isValid())
    {
        to = juce::ValueTree ("snap" + juce::String (target + 1));
        auto snapMain = modelTree.getChildWithName ("snapmain");
        if (snapMain.isValid())
            snapMain.appendChild (to, nullptr);
    }

    // The shown pattern's live edits are in the model, not yet in its snapshot.
    if (source == current)
        storePattern (source);

    // A source without snapshot is a pattern at its defaults: the target becomes empty.
    if (from != to)
        to.copyPropertiesFrom (from, nullptr);

    globalData.loadSinglePatternDataFromVt (to, target);

    if (target == current)
        recallPattern (target);

    // Undoing an edit made before the paste would mix the two patterns.
    undoManager.clearUndoHistory();
}

void VeskSeqAudioProcessor::getCurActivePrmRowList (std::vector<int>& rows)
{
    // Only the five fixed lanes are ever shown.
    rows.clear();
}

bool VeskSeqAudioProcessor::getBottomPanelState() const
{
    const auto folded = static_cast<float> (text_number::readDouble (modelTree.getProperty ("A_z", 0)));
    return folded == 0.0f;
}

void VeskSeqAudioProcessor::drainPatternEvents()
{
    PatternEvent event;
    while (patternEventQueue.pop (event))
    {
        if (event.kind != 1)
            continue;

        const auto value = static_cast<float> (juce::jlimit (0, numPatterns - 1, event.note - globalData.midiPtrnBaseNote.get()));
        const auto current = static_cast<float> (text_number::readDouble (modelTree.getProperty ("Y_a", 0)));

        // Not recorded: a selection by MIDI is no undo step.
        if (value != current)
        {
            modelTree.setProperty ("Y_a", static_cast<double> (value), nullptr);
            patternChangeToResolve = false;
            unrecordedPatternChange = true;
        }
    }
}
