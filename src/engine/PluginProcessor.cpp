#include "engine/PluginProcessor.h"

namespace
{
    // Notes 24 to 35 select patterns 1 to 12 while MIDI pattern selection is on.
    constexpr int patternWindowSize = 12;

    // Generous room for one block's output; the engine writes a handful of events.
    constexpr int midiReserveBytes = 16384;
}

VeskSeqAudioProcessor::VeskSeqAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      ZyParamBase (static_cast<juce::AudioProcessor&> (*this)),
      midiFileGenerator (globalData)
{
    paramAttacher.setUndoManager (&undoManager);
    processSpec = { 8000.0, 16, 2 };

    modelTree = juce::ValueTree ("maintree");
    modelTree.setProperty ("roworder", juce::String(), nullptr);

    juce::ValueTree snapMain ("snapmain");
    for (int p = 1; p <= 12; ++p)
        snapMain.appendChild (juce::ValueTree ("snap" + juce::String (p)), nullptr);
    modelTree.appendChild (snapMain, nullptr);

    juce::ValueTree scaleTree ("scaletree");
    for (int k = 1; k <= 7; ++k)
        scaleTree.setProperty ("Z_e" + juce::String (k), 1, nullptr);
    for (int k = 1; k <= 5; ++k)
        scaleTree.setProperty ("Z_f" + juce::String (k), 1, nullptr);
    scaleTree.setProperty ("Z_g", 0.0, nullptr);

    auto& scale = globalData.scaleData;
    scale.modelTreeRef.referTo (modelTree, "scaletree", nullptr);
    scale.modelTreeRef.getValueTree().addListener (&scale);
    scale.scaleTree = scaleTree;
    scale.startTimer (0, 100);

    globalData.ptrnChangeValue.addListener (this);

    modelTree.appendChild (scaleTree, nullptr);

    prmIdList.resize (VeskSeq_ParamProfile::numParams);
    for (int i = 0; i < VeskSeq_ParamProfile::numParams; ++i)
    {
        const auto& id = prmProfile.prmIds[i];
        prmTreeState.addParameterListener (id, this);
        prmIdList.set (i, id);
        parameterChanged (id, prmProfile.prmDefaults[i]);
    }

    readSettingsFile();

    mainEngine = std::make_unique<MainEngine> (globalData);

    // Logic and the Steinberg hosts start the transport a little before the beat.
    mainEngine->startSyncEnabled = MainEngine::hostNeedsStartSync();

    modelTree.addListener (this);

    loadTemplate();

    startupPhase = true;

    startTimer (5, 3000);
    startTimer (11, 1000);
    followPatternSelection();
}

VeskSeqAudioProcessor::~VeskSeqAudioProcessor()
{
    // No timer callback may run while members go.
    for (int id = 0; id <= 14; ++id)
        stopTimer (id);

    // The engine refers to globalData, which is declared after it and so goes first.
    mainEngine.reset();
}

const juce::String VeskSeqAudioProcessor::getProgramName (int index)
{
    // Hosts list the single program by name; an empty name fails their program scan.
    return index == 0 ? juce::String ("Default") : juce::String();
}

bool VeskSeqAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    if (! input.isDisabled() && input.size() > 0)
        return false;

    return layouts.outputBuses.size() > 0 && layouts.getMainOutputChannelSet().size() == 2;
}

void VeskSeqAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // A smaller block at the same rate changes nothing; the first call always prepares.
    if (prepared && sampleRate == processSpec.sampleRate
        && processSpec.maximumBlockSize >= (juce::uint32) juce::jmax (0, samplesPerBlock))
        return;

    prepared = true;
    processSpec.sampleRate = sampleRate;
    processSpec.maximumBlockSize = (juce::uint32) juce::jmax (1, samplesPerBlock);

    mainEngine->prepare (processSpec);
    mainEngine->reset();

    midiFileGenerator.prepare (processSpec);
    midiFileGenerator.reset();

    engineMidiOut.ensureSize (midiReserveBytes);
}

void VeskSeqAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());

    const int numSamples = buffer.getNumSamples();

    // Incoming MIDI is consumed in every block, also in an empty one: never echoed.
    if (numSamples < 1)
    {
        midi.clear();
        return;
    }

    juce::Optional<juce::AudioPlayHead::PositionInfo> position;
    if (auto* head = getPlayHead())
        position = head->getPosition();

    // Pairs with the fence in followPatternSelection: either this scan sees the switch off
    // or the message thread sees the scan running and drains once it has ended.
    patternScanCount.fetch_add (1, std::memory_order_seq_cst);
    std::atomic_thread_fence (std::memory_order_seq_cst);

    const int baseNote = globalData.midiPtrnBaseNote;
    const bool patternSelect = globalData.midiPtrnSel;
    const bool midiTrigMode = globalData.advMode == 2;

    for (const auto metadata : midi)
    {
        if (metadata.numBytes < 3)
            continue;

        const auto* data = metadata.data;
        const int status = data[0];
        if (status < 0x90 || status > 0x9F || data[2] == 0)
            continue;

        const int note = data[1];
        const bool inWindow = note >= baseNote && note < baseNote + patternWindowSize;

        if (inWindow)
        {
            if (patternSelect)
            {
                globalData.curPattern = juce::jlimit (0, 11, note - baseNote);
                patternEventQueue.push ({ note, 1 });
            }
        }
        else if (midiTrigMode)
        {
            globalData.midiTrigFlag = true;
            globalData.midiTrigOffset = juce::jlimit (0, numSamples - 1, metadata.samplePosition);
        }
    }

    patternScanCount.fetch_add (1, std::memory_order_release);

    globalData.scaleData.takePendingLists();

    engineMidiOut.clear();
    mainEngine->processBlock (engineMidiOut, position, numSamples);

    // The engine's reserve stays its own: swapping would leave the engine writing into
    // whatever capacity the host's buffer has. The host's buffer only grows while it is
    // smaller than any block's output before it.
    midi.clear();
    midi.addEvents (engineMidiOut, 0, -1, 0);
}

void VeskSeqAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());

    if (buffer.getNumSamples() < 1)
        return;

    juce::Optional<juce::AudioPlayHead::PositionInfo> position;
    if (auto* head = getPlayHead())
        position = head->getPosition();

    // A bypassed MIDI processor passes its input through. The notes the engine leaves
    // sounding end at the first sample, ahead of any input there.
    engineMidiOut.clear();
    mainEngine->processBypassedBlock (engineMidiOut, position);

    if (engineMidiOut.isEmpty())
        return;

    engineMidiOut.addEvents (midi, 0, -1, 0);
    midi.clear();
    midi.addEvents (engineMidiOut, 0, -1, 0);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VeskSeqAudioProcessor();
}
