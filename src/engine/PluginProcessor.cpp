#include "engine/PluginProcessor.h"

VeskSeqAudioProcessor::VeskSeqAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

VeskSeqAudioProcessor::~VeskSeqAudioProcessor() = default;

juce::AudioProcessorEditor* VeskSeqAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

void VeskSeqAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    buffer.clear();
    midi.clear();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VeskSeqAudioProcessor();
}
