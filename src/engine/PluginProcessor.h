#pragma once

#include "engine/MainEngine.h"
#include "engine/MidiFileGenerator.h"
#include "engine/PatternEventQueue.h"
#include "gui/base/ZyParamAttacher.h"
#include "model/GlobalData.h"
#include "model/PluginSettingState.h"
#include "model/ZyParamBase.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <memory>
#include <vector>

class VeskSeqAudioProcessor : public juce::AudioProcessor,
                              public ZyParamBase,
                              public PluginSettingState,
                              public juce::Value::Listener
{
public:
    VeskSeqAudioProcessor();
    ~VeskSeqAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override { return "Tamsel Voro"; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return true; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override {}
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;

    // Audio thread.
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    // Audio thread, while the host bypasses the plug-in through the wrapper's bypass
    // parameter: silence, the input MIDI passed through, no sequencing. The engine stops
    // as with the transport and starts afresh when the bypass ends.
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;

    juce::AudioProcessorEditor* createEditor() override;

    //==============================================================================
    // Host state, state XML, presets and the template (message thread).
    void getStateInformation (juce::MemoryBlock& dest) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void saveStateToXML (juce::XmlElement& root);

    // Applies a state element. Returns false, changing nothing, when there is no element
    // or its root is not the state's.
    bool loadStateFromXML (juce::XmlElement* state);

    juce::XmlElement getXmlStateForSaveingPreset();
    void loadTemplate();

    // The template that loadTemplate applies: "Default" in the preset folder, else the
    // first match by path of a bounded search beside it. None: an invalid File.
    juce::File findTemplateFile() const;

    // Parses state, preset or template text. Refuses documents with a DTD (entity
    // expansion, external files) or absurd nesting, which no state of ours has.
    static std::unique_ptr<juce::XmlElement> parseStateText (const juce::String& text);
    static std::unique_ptr<juce::XmlElement> parseStateFile (const juce::File& file);

    // The state element of a host's blob (JUCE's binary XML); nothing for anything else.
    static std::unique_ptr<juce::XmlElement> parseStateBlob (const void* data, int sizeInBytes);

    // The version number written as "pluginVersion": 1.0.2 gives 1.02.
    static double getVersionNumber();

    static constexpr const char* templateExtension = ".tamselvotemp";
    static constexpr const char* templateFileName = "Default.tamselvotemp";

    // Limits of the template search, which runs on the host's thread.
    static constexpr int maxTemplateSearchDepth = 3;
    static constexpr int maxTemplateSearchEntries = 2000;

    // Larger files are no state of ours; they are not read.
    static constexpr juce::int64 maxStateFileBytes = 16 * 1024 * 1024;

    //==============================================================================
    // Patterns and snapshots (message thread).
    void updateSnapVt (juce::ValueTree snapshot, int pattern, int row);
    void recallSnapState (juce::ValueTree snapshot, int row);
    void storePattern (int pattern);
    void recallPattern (int pattern);
    void clearPtrn (int pattern);
    void copyPasteSnapshot (int source, int target);
    void getCurActivePrmRowList (std::vector<int>& rows);

    // True while the editor's bottom area is open: the model tree's "A_z" reads 0, also
    // when it is missing or no number. A NaN reads as folded.
    bool getBottomPanelState() const;
    juce::ValueTree getSnapshot (int pattern) const;
    void drainPatternEvents();

    // The model tree's "Y_a" as a pattern index 0 to 11 (the number, truncated, limited).
    int getModelPatternIndex() const;

    //==============================================================================
    // Listener and timer roles.
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueChanged (juce::Value& value) override;
    void timerCallback (int timerID) override;

    bool isInStartupPhase() const noexcept { return startupPhase; }

    //==============================================================================
    ZyParamAttacher paramAttacher;
    juce::dsp::ProcessSpec processSpec { 8000.0, 16, 2 };
    std::unique_ptr<MainEngine> mainEngine;
    PatternEventQueue patternEventQueue;
    juce::MidiBuffer engineMidiOut;
    juce::ValueTree modelTree;
    GlobalData globalData;
    // Declared after the model it renders: built after it and destroyed before it.
    MidiFileGenerator midiFileGenerator;
    int copySource = -1;
    int shownPattern = 0;

private:
    // The pattern switch: stores the lanes on screen into their snapshot, recalls the
    // current pattern's.
    void switchToCurrentPattern();

    // A change of "Y_a" shows whether the undo manager recorded it only once the change has
    // returned: the newest recorded action is noted at the change and compared afterwards.
    void notePatternChange();
    void resolvePatternChange();
    const juce::UndoableAction* newestUndoAction() const;

    void postCommandToEditor (int commandId);
    void applyParameterState (const juce::XmlElement& mainParams);
    void syncParametersToModel();
    void convertOldState (const juce::XmlElement& mainTree);
    void clampModelPatternIndex();

    // Timer 1 drains the pattern selections only while MIDI pattern selection ("Y_b") is
    // on: an idle instance would otherwise wake the message thread every millisecond.
    void followPatternSelection();
    void finishDrainAfterSwitchOff();

    bool prepared = false;

    // Odd while the audio thread scans a block's MIDI input. A scan that began before the
    // switch went off may still queue selections, so the drain stops only after it.
    std::atomic<juce::uint32> patternScanCount { 0 };
    juce::uint32 scanCountAtSwitchOff = 0;

    bool startupPhase = true;

    const juce::UndoableAction* actionBeforePatternChange = nullptr;
    bool patternChangeToResolve = false;

    // A pattern switch follows a change the undo manager did not record: the history then
    // holds edits of the pattern left, which undoing would write into the pattern shown.
    bool unrecordedPatternChange = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeskSeqAudioProcessor)
};
