/*
 * Checks the processor's timers by id: how they group edits into undo transactions, clear the
 * history, drain queued pattern notes and post commands to the editor. Tests change modelTree or
 * load a state, then look at the timers, undoManager and globalData. Timer callbacks come through
 * the message loop, so nothing fires until a test waits or pumps; some tests call timerCallback
 * directly to pick the exact moment. The last tests cover separate instances and destruction with
 * work still pending.
 */
#include "processor/ProcessorTestSupport.h"

using namespace processor_test;

namespace
{
    // A recorded edit, as a bound widget makes it.
    void edit (VeskSeqAudioProcessor& proc, const char* id, double value)
    {
        proc.modelTree.setProperty (id, value, &proc.undoManager);
    }

    // Two steps as a binding creates them, and the history clearing after construction
    // out of the way.
    void prepareSteps (VeskSeqAudioProcessor& proc)
    {
        // Written without the undo manager, so 0.26 is the baseline that undo returns to and not a
        // step in the history.
        proc.modelTree.setProperty ("C_c0", 0.26, nullptr);
        proc.modelTree.setProperty ("C_c1", 0.26, nullptr);
        // A failed ASSERT returns only from this helper; the calling test is marked failed but
        // runs on.
        ASSERT_TRUE (settle (proc));
    }

    // Records the command messages the processor posts.
    struct RecordingEditor : juce::AudioProcessorEditor
    {
        explicit RecordingEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) { setSize (100, 100); }

        // Posted commands arrive through the message loop, so a test has to pump before it reads
        // the list.
        void handleCommandMessage (int id) override { commands.add (id); }

        juce::Array<int> commands;
    };

    struct ProcessorWithRecordingEditor : VeskSeqAudioProcessor
    {
        juce::AudioProcessorEditor* createEditor() override { return new RecordingEditor (*this); }
    };
}

TEST (Timers, ChangesWithoutPauseFormOneUndoTransaction)
{
    VeskSeqAudioProcessor proc;
    prepareSteps (proc);

    // No message loop runs between the changes, so the grouping timer cannot fire.
    edit (proc, "C_c0", 0.3);
    edit (proc, "C_c0", 0.4);
    edit (proc, "C_c1", 0.5);
    EXPECT_TRUE (proc.isTimerRunning (7));
    ASSERT_TRUE (waitForTransactionTimer (proc));

    ASSERT_TRUE (proc.undoManager.undo());
    EXPECT_EQ (number (proc.modelTree, "C_c0"), 0.26);
    EXPECT_EQ (number (proc.modelTree, "C_c1"), 0.26);
    // Nothing is left after one undo: the three edits shared a transaction, and the baseline
    // writes left none.
    EXPECT_FALSE (proc.undoManager.canUndo());
}

TEST (Timers, ChangesAfterThePauseStartANewTransaction)
{
    VeskSeqAudioProcessor proc;
    prepareSteps (proc);

    edit (proc, "C_c0", 0.3);
    edit (proc, "C_c0", 0.4);
    // The timer firing closes the transaction, so C_c0 going 0.26, 0.3, 0.4 is one step and C_c1
    // the next.
    ASSERT_TRUE (waitForTransactionTimer (proc));
    edit (proc, "C_c1", 0.5);
    ASSERT_TRUE (waitForTransactionTimer (proc));

    ASSERT_TRUE (proc.undoManager.undo());
    EXPECT_EQ (number (proc.modelTree, "C_c0"), 0.4);
    EXPECT_EQ (number (proc.modelTree, "C_c1"), 0.26);

    ASSERT_TRUE (proc.undoManager.undo());
    EXPECT_EQ (number (proc.modelTree, "C_c0"), 0.26);
}

TEST (Timers, EveryTreeChangeRestartsTheGroupingTimer)
{
    VeskSeqAudioProcessor proc;
    ASSERT_TRUE (waitForTransactionTimer (proc));

    // A write to a child tree without the undo manager counts too, not just recorded edits of
    // modelTree itself.
    proc.getSnapshot (2).setProperty ("C_stp1", 0.5, nullptr);
    EXPECT_TRUE (proc.isTimerRunning (7));
    // The timer has to be idle again, or the next check would pass on the run started above.
    ASSERT_TRUE (waitForTransactionTimer (proc));

    proc.modelTree.getChildWithName ("scaletree").setProperty ("Z_e1", 0, nullptr);
    EXPECT_TRUE (proc.isTimerRunning (7));
}

TEST (Timers, NewTransactionWaitsWhileAnUndoIsInProgress)
{
    struct UndoingAction : juce::UndoableAction
    {
        UndoingAction (VeskSeqAudioProcessor& p, bool& fired) : proc (p), timerFired (fired) {}

        bool perform() override { return true; }

        // Called from within UndoManager::undo, so the callback finds an undo under way.
        bool undo() override
        {
            // The grouping timer fires while this undo runs.
            proc.timerCallback (7);
            // The timer was idle before, so running now means the callback put its work off and
            // started it again.
            timerFired = proc.isTimerRunning (7);
            return true;
        }

        VeskSeqAudioProcessor& proc;
        // Refers to a variable of the test, because the undo manager owns the action and the
        // result is read outside it.
        bool& timerFired;
    };

    VeskSeqAudioProcessor proc;
    bool restarted = false;
    proc.undoManager.perform (new UndoingAction (proc, restarted));
    proc.undoManager.undo();

    EXPECT_TRUE (restarted);
}

TEST (Timers, HistoryClearingWaitsWhileAnUndoIsInProgress)
{
    struct UndoingAction : juce::UndoableAction
    {
        UndoingAction (VeskSeqAudioProcessor& p, bool& running) : proc (p), timerRunning (running) {}

        bool perform() override { return true; }

        bool undo() override
        {
            proc.timerCallback (9);
            timerRunning = proc.isTimerRunning (9);
            return true;
        }

        VeskSeqAudioProcessor& proc;
        bool& timerRunning;
    };

    VeskSeqAudioProcessor proc;
    prepareSteps (proc);

    bool restarted = false;
    // The boundaries put the edit and the action in separate transactions, so the undo below runs
    // only the action and leaves the edit as history to be cleared.
    proc.undoManager.beginNewTransaction();
    edit (proc, "C_c0", 0.5);
    proc.undoManager.beginNewTransaction();
    proc.undoManager.perform (new UndoingAction (proc, restarted));
    proc.undoManager.undo();

    EXPECT_TRUE (restarted);
    EXPECT_TRUE (proc.undoManager.canUndo());
    // With the undo over, the restarted timer can fire and clear the edit that was still undoable
    // just above.
    ASSERT_TRUE (pumpUntil ([&] { return ! proc.isTimerRunning (9); }));
    EXPECT_FALSE (proc.undoManager.canUndo());
}

TEST (Timers, ChromaticReloadTakesPitchStepsFromLiveLanes)
{
    VeskSeqAudioProcessor proc;
    proc.modelTree.setProperty ("Y_a", 2, nullptr);
    ASSERT_TRUE (waitForShownPattern (proc, 2));

    // Written around the dispatch, as the editor's conversion rewrites snapshots.
    proc.modelTree.removeListener (&proc);
    proc.modelTree.setProperty ("C_c4", 0.7, nullptr);
    proc.modelTree.setProperty ("D_c15", 0.1, nullptr);
    proc.modelTree.addListener (&proc);
    // Shows that the write missed globalData; otherwise the first check after the reload would
    // pass without one.
    ASSERT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[2][4], 0.26f);

    proc.startTimer (12, 10);
    ASSERT_TRUE (pumpUntil ([&] { return ! proc.isTimerRunning (12); }));

    // stepVal is indexed by pattern, then step: C_c4 lands in [2][4] because pattern 2 is the
    // shown one. Step 5 and pattern 0 were not written and keep 0.26.
    EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[2][4], 0.7f);
    EXPECT_FLOAT_EQ (proc.globalData.pitch2Row.stepVal[2][15], 0.1f);
    EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[2][5], 0.26f);
    EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[0][4], 0.26f);
}

TEST (Timers, StartupPhaseEndsThreeSecondsAfterConstruction)
{
    VeskSeqAudioProcessor proc;
    EXPECT_TRUE (proc.isInStartupPhase());
    EXPECT_TRUE (proc.isTimerRunning (5));

    // Called directly to save the wait; the callback ends the phase and stops its own timer.
    proc.timerCallback (5);
    EXPECT_FALSE (proc.isInStartupPhase());
    EXPECT_FALSE (proc.isTimerRunning (5));
}

TEST (Timers, ConstructionStartsItsTimers)
{
    VeskSeqAudioProcessor proc;
    for (int id : { 5, 11 })
        EXPECT_TRUE (proc.isTimerRunning (id)) << id;

    // MIDI pattern selection starts off, so there is nothing to drain.
    for (int id : { 1, 2, 4, 7, 12 })
        EXPECT_FALSE (proc.isTimerRunning (id)) << id;
}

TEST (Timers, PatternDrainRunsOnlyWhileMidiPatternSelectionIsOn)
{
    VeskSeqAudioProcessor proc;
    ASSERT_FALSE (proc.isTimerRunning (1));

    proc.modelTree.setProperty ("Y_b", 1, nullptr);
    EXPECT_TRUE (proc.isTimerRunning (1));

    // Another change of an "on" value keeps it running.
    proc.modelTree.setProperty ("Y_b", 1.0, nullptr);
    // From 1 to 1.0 only the type changes, which ValueTree still reports, so the listener does
    // run.
    EXPECT_TRUE (proc.isTimerRunning (1));

    // With no block under way the switch-off stops it at once.
    proc.modelTree.setProperty ("Y_b", 0, nullptr);
    EXPECT_FALSE (proc.isTimerRunning (1));

    proc.modelTree.setProperty ("Y_b", 1, &proc.undoManager);
    EXPECT_TRUE (proc.isTimerRunning (1));
    // A missing property counts as off, the same as 0.
    proc.modelTree.removeProperty ("Y_b", nullptr);
    EXPECT_FALSE (proc.isTimerRunning (1));

    // Undo and redo switch it as any other change does.
    proc.undoManager.beginNewTransaction();
    proc.modelTree.setProperty ("Y_b", 1, &proc.undoManager);
    // Without this boundary on and off would form one step, and the undo could not stop at on.
    proc.undoManager.beginNewTransaction();
    proc.modelTree.setProperty ("Y_b", 0, &proc.undoManager);
    EXPECT_FALSE (proc.isTimerRunning (1));
    ASSERT_TRUE (proc.undoManager.undo());
    EXPECT_TRUE (proc.isTimerRunning (1));
    ASSERT_TRUE (proc.undoManager.redo());
    EXPECT_FALSE (proc.isTimerRunning (1));
}

TEST (Timers, SwitchingMidiPatternSelectionOffDrainsWhatIsLeft)
{
    VeskSeqAudioProcessor proc;
    proc.prepareToPlay (48000.0, 64);
    proc.modelTree.setProperty ("Y_b", 1, nullptr);

    // A pattern note arrives and the switch goes off before the drain has run.
    juce::AudioBuffer<float> audio (2, 64);
    juce::MidiBuffer midi;
    // Pattern notes count up from 24, so 24 + 6 is note 30 and selects pattern 6, as checked
    // below.
    midi.addEvent (juce::MidiMessage::noteOn (1, 24 + 6, (juce::uint8) 100), 0);
    proc.processBlock (audio, midi);
    // processBlock only queues the note. Y_a is written by the drain, which has had no message
    // loop to run in.
    ASSERT_EQ (proc.patternEventQueue.size(), 1);

    // The queue is drained before this call returns, so the note is not lost: the size goes from 1
    // to 0 and Y_a becomes 6.
    proc.modelTree.setProperty ("Y_b", 0, nullptr);

    EXPECT_EQ (proc.patternEventQueue.size(), 0);
    EXPECT_EQ (number (proc.modelTree, "Y_a"), 6.0);
    EXPECT_FALSE (proc.isTimerRunning (1));
    EXPECT_TRUE (waitForShownPattern (proc, 6));

    // Off, a pattern note selects nothing and queues nothing.
    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOn (1, 24 + 2, (juce::uint8) 100), 0);
    proc.processBlock (audio, midi);
    EXPECT_EQ (proc.patternEventQueue.size(), 0);
    EXPECT_EQ (proc.globalData.curPattern, 6);
}

TEST (Timers, StateLoadsMakeThePatternDrainFollowTheirSwitch)
{
    struct Case
    {
        // Starts with a space unless empty, since it is appended to the attributes already in the
        // text.
        const char* selectAttr;
        bool running;
    };

    const Case cases[] = {
        { " Y_b=\"1\"", true },
        { " Y_b=\"0\"", false },
        { "", false },             // a state without the switch has it off
        { " Y_b=\"1.0\"", true },
        { " Y_b=\"yes\"", false },  // no number reads 0
    };

    // Both starting states are needed: from off, a load that ignored the switch would pass the
    // false cases, and from on the true ones.
    for (const bool startOn : { false, true })
    {
        for (const auto& c : cases)
        {
            VeskSeqAudioProcessor proc;
            proc.modelTree.setProperty ("Y_b", startOn ? 1 : 0, nullptr);

            StateText state;
            state.treeAttrs += c.selectAttr;
            auto xml = state.toXml();
            ASSERT_TRUE (proc.loadStateFromXML (xml.get()));

            EXPECT_EQ (proc.isTimerRunning (1), c.running) << c.selectAttr << " from " << (startOn ? "on" : "off");
            EXPECT_EQ (proc.globalData.midiPtrnSel.get(), c.running) << c.selectAttr;
        }
    }
}

TEST (Timers, LoadWithoutEditorPostsNothingAndLaneCheckWaitsForAnEditor)
{
    ProcessorWithRecordingEditor proc;
    StateText state;
    auto xml = state.toXml();
    proc.loadStateFromXML (xml.get());

    for (int id : { 2, 4 })
        proc.timerCallback (id);
    // With no editor to post to, the check leaves its timer running to try again.
    proc.timerCallback (11);
    EXPECT_TRUE (proc.isTimerRunning (11));

    std::unique_ptr<juce::AudioProcessorEditor> editor (proc.createEditorIfNeeded());
    auto* recorder = dynamic_cast<RecordingEditor*> (editor.get());
    ASSERT_NE (recorder, nullptr);

    proc.timerCallback (11);
    EXPECT_FALSE (proc.isTimerRunning (11));
    ASSERT_TRUE (pumpUntil ([&] { return recorder->commands.contains (1005); }));
    // Gives a late or repeated command time to arrive, so the exact comparison can catch it.
    pump (20);
    EXPECT_EQ (recorder->commands, juce::Array<int> { 1005 });

}

TEST (Timers, LoadWithOpenEditorPostsRefreshCommands)
{
    ProcessorWithRecordingEditor proc;
    // Declared after proc so that it is destroyed first; an editor must not outlive its processor.
    std::unique_ptr<juce::AudioProcessorEditor> editor (proc.createEditorIfNeeded());
    auto* recorder = dynamic_cast<RecordingEditor*> (editor.get());
    ASSERT_NE (recorder, nullptr);
    // The 1005 of the lane check comes once an editor exists. It is waited for and cleared so the
    // list holds only what the load posts.
    ASSERT_TRUE (pumpUntil ([&] { return recorder->commands.contains (1005); }));
    recorder->commands.clear();

    StateText state;
    auto xml = state.toXml();
    proc.loadStateFromXML (xml.get());

    ASSERT_TRUE (pumpUntil ([&] { return recorder->commands.size() >= 2; }));
    // 1002 after 10 ms, 1000 after 100 ms.
    EXPECT_EQ (recorder->commands, (juce::Array<int> { 1002, 1000 }));

}

TEST (Timers, CreateEditorGivesAnEditorOfThisProcessor)
{
    VeskSeqAudioProcessor proc;
    EXPECT_TRUE (proc.hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> editor (proc.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getAudioProcessor(), &proc);
}

TEST (Lifecycle, TwoInstancesKeepSeparateUndoHistories)
{
    // On the heap so that second can be destroyed midway while first lives on.
    auto first = std::make_unique<VeskSeqAudioProcessor>();
    auto second = std::make_unique<VeskSeqAudioProcessor>();
    // Otherwise the history clearing after construction could remove the edit made below.
    ASSERT_TRUE (settle (*first));
    ASSERT_TRUE (settle (*second));

    juce::Slider inFirst, inSecond;
    first->paramAttacher.attachToSlider (first->modelTree, "C_c0", 0.26f, { 0.0, 1.0 }, inFirst);
    second->paramAttacher.attachToSlider (second->modelTree, "C_c0", 0.26f, { 0.0, 1.0 }, inSecond);
    EXPECT_EQ (first->paramAttacher.getUndoManager(), &first->undoManager);
    EXPECT_EQ (second->paramAttacher.getUndoManager(), &second->undoManager);

    // The slider writes through its attachment into first's tree and history; a shared undo
    // manager would show up in second as well.
    inFirst.setValue (0.8);
    EXPECT_TRUE (first->undoManager.canUndo());
    EXPECT_FALSE (second->undoManager.canUndo());

    // inSecond outlives second, so it lets go of second's tree before that goes.
    inSecond.getValueObject().referTo (juce::Value());
    second.reset();

    ASSERT_TRUE (first->undoManager.undo());
    EXPECT_EQ (number (first->modelTree, "C_c0"), 0.26);
    ASSERT_TRUE (first->undoManager.redo());
    EXPECT_EQ (number (first->modelTree, "C_c0"), 0.8);
}

TEST (Lifecycle, InstanceDestroyedRightAfterConstructionGoesDownCleanly)
{
    {
        VeskSeqAudioProcessor proc;
        // A pattern switch and a value toggle are pending when it goes.
        proc.modelTree.setProperty ("Y_a", 4, nullptr);
    }

    // Each temporary is destroyed at the end of its statement, with its startup timers still
    // running.
    for (int i = 0; i < 5; ++i)
        VeskSeqAudioProcessor();

    // Nothing of the destroyed instances may call back.
    pump (150);
    // Getting here is the test: a callback into a destroyed instance could crash or trip a
    // sanitizer.
    SUCCEED();
}

TEST (Lifecycle, DestroyedWithLoadTimersPending)
{
    {
        VeskSeqAudioProcessor proc;
        StateText state;
        auto xml = state.toXml();
        proc.loadStateFromXML (xml.get());
        proc.modelTree.setProperty ("Y_a", 3, nullptr);
        // 12 ms lies between the load's 10 ms and 100 ms delays, so the shorter can run out while
        // the longer is still pending at destruction.
        pump (12);
    }
    pump (150);
    SUCCEED();
}
