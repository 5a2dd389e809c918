/*
 * Turns one audio block of step-lane state into at most one new note. process runs five lanes over
 * a shared StepTuple, with the on/off lane first because the CC lane reads its trigger and offset.
 * If the step sounds, computeNote maps the pitch value through the scale lists, and the gate
 * follows from step length, master length and swing. Live and export handlers share GlobalData but
 * read separate clock sets.
 */
#include "engine/RowEngineHandler.h"

namespace
{
    // Keeps length + offset + 1 far inside int.
    constexpr int maxGateSamples = 1 << 30;

    // At these limits even a one-note scale keeps 12 * (octave + o) near 36 million, well inside
    // int.
    constexpr int maxShift = 1000000;

    // Rounds towards minus infinity, where plain division rounds towards zero. With seven notes,
    // degree -1 gives -1 and not 0, so k becomes 6, the top note of the octave below.
    int floorDiv (int a, int b) noexcept
    {
        const auto q = a / b;
        return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
    }
}

// The lane ids do not follow member order: the CC lanes take 9 to 11 and the trigger chance lane
// 12. PitchRowEngine and CcRowEngine pick their lane data by this id.
RowEngineHandler::RowEngineHandler (GlobalData& data, bool exportHandler)
    : pitchEngine (0, data),
      pitch2Engine (1, data),
      pitchProbEngine (2, data),
      stepOnOffEngine (3, data),
      veloEngine (4, data),
      stepLengEngine (5, data),
      octEngine (6, data),
      tpEngine (7, data),
      slideEngine (8, data),
      stepTrigChEngine (12, data),
      ccEngine1 (9, data),
      ccEngine2 (10, data),
      ccEngine3 (11, data),
      ratchetEngine (13, data),
      globalData (data),
      isExport (exportHandler)
{
    forEachEngine ([this] (RowEngineBase& engine) { engine.isExport = isExport; });
}

template <typename Fn>
void RowEngineHandler::forEachEngine (Fn&& fn)
{
    // An engine left out of this list would miss both reset and the export flag.
    RowEngineBase* engines[] = { &pitchEngine, &pitch2Engine, &pitchProbEngine, &stepOnOffEngine, &veloEngine,
                                 &stepLengEngine, &octEngine, &tpEngine, &slideEngine, &stepTrigChEngine,
                                 &ccEngine1, &ccEngine2, &ccEngine3, &ratchetEngine };
    for (auto* engine : engines)
        fn (*engine);
}

void RowEngineHandler::reset()
{
    forEachEngine ([] (RowEngineBase& engine) { engine.reset(); });
}

int RowEngineHandler::computeNote (double pitch, const ScaleData::NoteLists& lists, int rootKey, bool rootShift,
                                   int scaleOrder, int glbOct, int glbTp) noexcept
{
    const auto& keyZero = lists[0];
    const auto n = static_cast<int> (keyZero.size());
    if (n == 0)
        return -1;

    const bool beforeScale = (scaleOrder == 0);
    // Wide limits only keep the arithmetic below from overflowing.
    const auto transpose = juce::jlimit (-maxShift, maxShift, glbTp) - 12;
    const auto octave = juce::jlimit (-maxShift, maxShift, glbOct);
    const auto root = juce::jlimit (0, 11, rootKey);

    // A NaN pitch reads as the bottom of the range (the +1 below cancels to degree 0).
    auto degree = text_number::saturatingTrunc (((n * 4.0 + 0.5) - 1.0) * pitch + 1.0, -maxShift, maxShift, 1) - 1;
    // Before the scale the shift counts scale degrees, after it semitones. A glbTp of 12 is
    // neutral; 14 moves up two degrees here, or two semitones further down.
    if (beforeScale)
        degree += transpose;

    // Pitch 1 on a seven-note scale gives 27.5 + 1, cut to 28, so degree 27: octave 3, note 6.
    // Pitches 0 to 1 thus span four octaves.
    const auto o = floorDiv (degree, n);
    const auto k = degree - n * o;

    int pitchClass = 0;
    if (rootShift)
    {
        pitchClass = juce::jmax (0, keyZero[static_cast<size_t> (k)]) + root;
    }
    else
    {
        const auto& keyList = lists[static_cast<size_t> (root)];
        if (keyList.empty())
            return -1;
        // The root's own list may be shorter than list 0, which set the range of k.
        const auto index = juce::jmin (k, static_cast<int> (keyList.size()) - 1);
        pitchClass = juce::jmax (0, keyList[static_cast<size_t> (index)]);
    }

    auto note = 12 * (octave + o) + pitchClass;
    if (! beforeScale)
        note += transpose;

    // Out-of-range notes keep their pitch class: folded up into the lowest octave, or
    // down into 115 to 126.
    if (note < 0)
        note = ((note % 12) + 12) % 12;
    else if (note >= 128)
        note = ((note - 7) % 12) + 115;

    return juce::jlimit (0, 127, note);
}

// Audio thread.
void RowEngineHandler::process (bool publish, const ClockSteps& clock, std::vector<NoteInfo>& newNotes,
                                juce::MidiBuffer& midiOut, int numSamples)
{
    StepTuple tuple;
    const auto pattern = juce::jlimit (0, 11, globalData.curPattern.get());
    const auto lastSample = juce::jmax (0, numSamples - 1);

    bool midiTrigger = false;
    if (! isExport)
    {
        // The audio callback sets the flag on this thread; most blocks find it clear.
        midiTrigger = globalData.midiTrigFlag.get() && globalData.midiTrigFlag.exchange (false);

        // The flag is already cleared, so a trigger that arrives in another mode is used up, not
        // kept for a later block.
        if (midiTrigger && globalData.advMode.get() == RowEngineBase::midiTrigMode)
        {
            tuple.trigger = true;
            tuple.sampleOffset = juce::jlimit (0, lastSample, globalData.midiTrigOffset.get());
        }
    }

    jassert (clock.getNumSamples() == juce::jmax (0, numSamples));

    stepOnOffEngine.process (publish, clock, tuple, midiOut, pattern, midiTrigger);
    pitchEngine.process (publish, clock, tuple, midiOut, pattern, midiTrigger);
    veloEngine.process (publish, clock, tuple, midiOut, pattern, midiTrigger);
    slideEngine.process (publish, clock, tuple, midiOut, pattern, midiTrigger);
    ccEngine1.process (publish, clock, tuple, midiOut, pattern, midiTrigger);

    if (! tuple.trigger || ! publish)
        return;

    const auto& scale = globalData.scaleData;
    const auto& lists = isExport ? scale.getMessageLists() : scale.getAudioLists();
    const auto note = computeNote (tuple.pitch, lists, scale.rootKey.get(), scale.rootShift.get(),
                                   scale.scaleOrder.get(), globalData.glbOct.get(), globalData.glbTp.get());
    if (note < 0)
        return;

    const auto set = isExport ? GlobalData::exportSet : GlobalData::liveSet;
    const float ratio = globalData.swingRatio[set];
    // Even and odd steps share two step lengths: a ratio of 1.25 gives 1.25 and then 0.75.
    const auto swingFactor = globalData.oddStep[set].get() ? 2.0f - ratio : ratio;
    const auto gate = (globalData.stepSamples[set].get() * globalData.masterLength.get()) * swingFactor;
    const auto length = text_number::saturatingTrunc (gate, 0, maxGateSamples);

    if (length < 1)
        return;

    // The caller reserves room; growing the list here would allocate on the audio thread.
    if (newNotes.size() >= newNotes.capacity())
        return;

    NoteInfo info;
    info.note = note;
    // Counted from the start of the block, not from the note's onset: a gate of 3750 samples at
    // offset 100 is stored as 3851.
    info.length = length + tuple.sampleOffset + 1;
    info.slide = tuple.slide;
    info.sampleOffset = tuple.sampleOffset;
    info.velocity = tuple.velocity;
    info.channel = 1;
    newNotes.push_back (info);
}
