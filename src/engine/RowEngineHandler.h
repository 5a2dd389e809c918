#pragma once

#include "engine/ClockSteps.h"
#include "engine/NoteInfo.h"
#include "engine/RowEngines.h"
#include "model/GlobalData.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// Owns one engine per lane kind and runs the five playing lanes once per block, turning
// a sounding step into one NoteInfo (pitch through the scale, gate length from step
// length, swing and master length). The offline renderer owns a second, export handler.
class RowEngineHandler
{
public:
    RowEngineHandler (GlobalData& globalData, bool isExport = false);

    // Returns all 14 engines to their start state. Audio thread safe.
    void reset();

    // Audio thread: runs one block of numSamples, whose clock is clock. newNotes is emptied
    // by the caller and must have capacity reserved; a note that finds it full is dropped
    // rather than allocated. midiOut receives the CC lane's controller messages.
    void process (bool publish, const ClockSteps& clock, std::vector<NoteInfo>& newNotes,
                  juce::MidiBuffer& midiOut, int numSamples);

    // The MIDI note a pitch-lane value plays under the given note lists and settings, or
    // -1 when the lists are empty. Folded into 0 to 127.
    static int computeNote (double pitch, const ScaleData::NoteLists& lists, int rootKey, bool rootShift,
                            int scaleOrder, int glbOct, int glbTp) noexcept;

    // One engine per lane kind; only B, C, F, J and the first CC lane are run.
    PitchRowEngine pitchEngine;
    PitchRowEngine pitch2Engine;
    PitchProbRowEngine pitchProbEngine;
    StepOnOffRowEngine stepOnOffEngine;
    VeloRowEngine veloEngine;
    StepLengRowEngine stepLengEngine;
    OctRowEngine octEngine;
    TpRowEngine tpEngine;
    SlideRowEngine slideEngine;
    StepTrigChRowEngine stepTrigChEngine;
    CcRowEngine ccEngine1;
    CcRowEngine ccEngine2;
    CcRowEngine ccEngine3;
    RatchetRowEngine ratchetEngine;

private:
    template <typename Fn>
    void forEachEngine (Fn&& fn);

    GlobalData& globalData;
    const bool isExport;

    JUCE_DECLARE_NON_COPYABLE (RowEngineHandler)
};
