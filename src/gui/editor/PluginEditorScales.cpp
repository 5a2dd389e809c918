/*
 * Hands the processor and the old scale to ChromaticSwitch, which converts the sequence.
 */
#include "gui/editor/PluginEditor.h"

#include "engine/PluginProcessor.h"
#include "gui/scale_pattern/ChromaticSwitch.h"

void VeskSeqAudioProcessorEditor::switchToChromatic (std::vector<int> oldScale)
{
    ChromaticSwitch::convertSequence (audioProcessor, oldScale);
}
