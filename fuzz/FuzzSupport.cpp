#include "FuzzSupport.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
    struct PlayingHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            if (! playing)
                return {};

            PositionInfo info;
            info.setIsPlaying (true);
            info.setBpm (128.0);
            info.setPpqPosition (ppq);
            return info;
        }

        bool playing = true;
        double ppq = 0.0;
    };

    constexpr int blockSize = 256;

    // A pattern operation or a save costs as much as the load itself; one loaded input in
    // this many (chosen by its bytes) runs each.
    constexpr int patternOperationEvery = 4;
    constexpr int saveEvery = 8;

    // Nothing runs the message loop here, so no timer is ever delivered: the harness does
    // their work itself and keeps JUCE's timer thread idle.
    constexpr int processorTimerIds[] = { 1, 2, 4, 5, 7, 8, 9, 11, 12 };

    void makeSandbox()
    {
        // Never the real user's settings, presets or documents. In memory where there is a
        // place for it: the settings target writes and syncs a file every execution.
        char inMemory[] = "/dev/shm/tamsel-fuzz-home-XXXXXX";
        char onDisk[] = "/tmp/tamsel-fuzz-home-XXXXXX";
        auto* dir = mkdtemp (inMemory);
        if (dir == nullptr)
            dir = mkdtemp (onDisk);

        if (dir == nullptr)
            return;

        setenv ("HOME", dir, 1);
        setenv ("XDG_CONFIG_HOME", (std::string (dir) + "/.config").c_str(), 1);

        // Removed when the run ends; a crashed run leaves it for a look.
        static std::string sandbox;
        sandbox = dir;
        std::atexit ([] { juce::File (sandbox).deleteRecursively(); });
    }

    bool hasChildIgnoringCase (const juce::XmlElement& parent, const char* tag)
    {
        for (auto* child : parent.getChildIterator())
            if (child->getTagName().equalsIgnoreCase (tag))
                return true;
        return false;
    }

    // A new instance's state once its first load has recalled the live lanes, with empty
    // snapshots: every lane and pattern at its defaults. Restoring it changes only what an
    // input changed, and its snapshots cost nothing to load.
    std::unique_ptr<juce::XmlElement> makeBaseState (VeskSeqAudioProcessor& proc)
    {
        auto first = std::make_unique<juce::XmlElement> (proc.getXmlStateForSaveingPreset());
        proc.loadStateFromXML (first.get());

        auto state = std::make_unique<juce::XmlElement> (proc.getXmlStateForSaveingPreset());
        if (auto* tree = state->getChildByName ("maintree"))
            if (auto* snapMain = tree->getChildByName ("snapmain"))
                for (auto* snapshot : snapMain->getChildIterator())
                    snapshot->removeAllAttributes();

        return state;
    }

    // The base state is that of a new instance whose first state load is over. Before each
    // input after one that was loaded, the harness restores every part of it that a load
    // keeps from before (preset name, parameters, scale and Scale Lock, the engine): an input
    // with a model tree then replaces the rest and ends in the state it would reach first
    // thing in a fresh process (the order of the tree's properties aside). Restoring the
    // tree too would cost as much as the load. An
    // input without a model tree changes only name and parameters on top of an earlier
    // input's tree, so it is loaded but not played: nothing it does depends on that tree.
    struct Harness
    {
        Harness()
        {
            proc = std::make_unique<VeskSeqAudioProcessor>();
            stopProcessorTimers();

            proc->setPlayHead (&playHead);
            proc->prepareToPlay (48000.0, blockSize);

            baseState = makeBaseState (*proc);
            baseName = proc->getPresetName();
            for (auto* parameter : proc->getParameters())
                baseParameters.add (parameter->getValue());

            proc->loadStateFromXML (baseState.get());
            runDeferredWork();
            baseScale = proc->modelTree.getChildWithName ("scaletree").createCopy();
            restoreWhatALoadKeeps();
        }

        void stopProcessorTimers()
        {
            for (auto id : processorTimerIds)
                proc->stopTimer (id);
        }

        // The work of the timers a load starts, done at once in the order they would fire.
        void runDeferredWork()
        {
            proc->drainPatternEvents();

            // The switch that follows a load stores and recalls the pattern the load shows;
            // only a pattern that changed since is worth the work.
            auto& gd = proc->globalData;
            if (gd.isTimerRunning (0))
            {
                gd.stopTimer (0);
                if (gd.curPattern.get() != proc->shownPattern)
                {
                    juce::Value unused;
                    proc->valueChanged (unused);
                }
            }

            auto& scale = gd.scaleData;
            if (scale.isTimerRunning (0))
            {
                scale.stopTimer (0);
                scale.updateType1ScaleList();
            }

            for (auto id : processorTimerIds)
                if (proc->isTimerRunning (id))
                    proc->timerCallback (id);

            stopProcessorTimers();
        }

        // Before an input that will be loaded.
        void prepareFor()
        {
            if (! changed)
                return;

            changed = false;
            restoreWhatALoadKeeps();
        }

        void restoreWhatALoadKeeps()
        {
            proc->setPresetName (baseName);

            const auto& parameters = proc->getParameters();
            for (int i = 0; i < parameters.size(); ++i)
                parameters[i]->setValueNotifyingHost (baseParameters[i]);

            if (baseScale.isValid())
            {
                auto scale = proc->modelTree.getChildWithName ("scaletree");
                if (scale.isValid())
                    scale.copyPropertiesFrom (baseScale, nullptr);
            }

            // A stopped block ends what sounds, so the engine starts afresh.
            playHead.playing = false;
            juce::AudioBuffer<float> audio (2, blockSize);
            juce::MidiBuffer none;
            proc->processBlock (audio, none);
            playHead.playing = true;
            playHead.ppq = 0.0;
            proc->globalData.midiTrigFlag = false;

            runDeferredWork();
        }

        void play (int blocks)
        {
            juce::AudioBuffer<float> audio (2, blockSize);
            juce::MidiBuffer midi;
            for (int block = 0; block < blocks; ++block)
            {
                midi.clear();
                midi.addEvent (juce::MidiMessage::noteOn (1, 24 + block * 3, (juce::uint8) 100), block * 10);
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 5);
                proc->processBlock (audio, midi);
                playHead.ppq += 0.3;
            }
            proc->drainPatternEvents();
        }

        std::unique_ptr<VeskSeqAudioProcessor> proc;
        PlayingHead playHead;
        std::unique_ptr<juce::XmlElement> baseState;
        juce::String baseName;
        juce::ValueTree baseScale;
        juce::Array<float> baseParameters;
        bool changed = false;
    };

    // Not destroyed: libFuzzer leaves through exit(), after JUCE's own statics.
    juce::ScopedJuceInitialiser_GUI* juceInit = nullptr;
    Harness* harness = nullptr;

    Harness& getHarness()
    {
        tamsel_fuzz::initialise();
        if (harness == nullptr)
            harness = new Harness();
        return *harness;
    }
}

namespace tamsel_fuzz
{
    void initialise()
    {
        if (juceInit != nullptr)
            return;

        makeSandbox();
        juceInit = new juce::ScopedJuceInitialiser_GUI();
    }

    void loadAndExercise (std::unique_ptr<juce::XmlElement> state, const uint8_t* data, size_t size)
    {
        auto& h = getHarness();
        auto& proc = *h.proc;

        if (state != nullptr && state->getTagName().equalsIgnoreCase (proc.stateRootTag))
        {
            const bool replacesTree = hasChildIgnoringCase (*state, "maintree");
            h.prepareFor();

            if (proc.loadStateFromXML (state.get()))
            {
                h.changed = true;
                h.runDeferredWork();

                if (replacesTree)
                {
                    h.play (2);

                    const int choice = size > 0 ? data[size / 2] : 0;
                    if (choice % patternOperationEvery == 0)
                    {
                        const int a = size > 0 ? data[0] % 12 : 0;
                        const int b = size > 0 ? data[size - 1] % 12 : 0;
                        switch ((choice / patternOperationEvery) % 3)
                        {
                            case 0: proc.copyPasteSnapshot (a, b); break;
                            case 1: proc.clearPtrn (a); break;
                            default: proc.recallPattern (b); break;
                        }
                        h.play (1);
                    }

                    if (size > 0 && data[size / 3] % saveEvery == 0)
                    {
                        juce::MemoryBlock saved;
                        proc.getStateInformation (saved);
                    }
                }
            }
        }

        state.reset();
        collectGarbage();
    }

    void collectGarbage()
    {
        // Often enough that the pool stays small, seldom enough to cost nothing.
        static int executions = 0;
        if (++executions % 1024 == 0)
            juce::StringPool::getGlobalPool().garbageCollect();
    }
}
