#pragma once

#include "model/VeskSeq_ParamProfile.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The processor's second base: the parameter table and state, the undo manager, the
// file strings, and the timer and listener roles the processor overrides.
class ZyParamBase : public juce::MultiTimer,
                    public juce::AudioProcessorValueTreeState::Listener,
                    public juce::ValueTree::Listener
{
public:
    explicit ZyParamBase (juce::AudioProcessor& processor);
    ~ZyParamBase() override;

    void timerCallback (int) override {}

    // Message thread: sets host parameter idx (profile order) from a plain value and
    // tells the host.
    void setValueToValueTree (int idx, float value);

    VeskSeq_ParamProfile prmProfile;
    juce::AudioProcessorValueTreeState prmTreeState;
    juce::UndoManager undoManager;
    juce::Array<juce::String> prmIdList;
    juce::String stateRootTag;
    juce::String presetExtension;
    juce::String presetWildcard;
    juce::CriticalSection prmLock;

private:
    static VeskSeq_ParamProfile& filled (VeskSeq_ParamProfile& profile);

    JUCE_DECLARE_NON_COPYABLE (ZyParamBase)
};
