#pragma once

#include "engine/BlockClock.h"
#include "engine/CalcUtils.h"
#include "engine/NoteHandler.h"
#include "engine/NoteInfo.h"
#include "engine/RowEngineHandler.h"
#include "engine/ZyMainEngBase.h"
#include "engine/ZySimdPhasor.h"
#include "engine/ZySwinger.h"
#include "model/GlobalData.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <vector>

// The live sequencer: follows the host transport, computes each block's clock, steps the
// lanes and writes their notes and controllers into the block's MIDI, and publishes tempo,
// step length, swing and cycle count for the lanes and the renderer.
class MainEngine : public ZyMainEngBase
{
public:
    explicit MainEngine (GlobalData& globalData);
    ~MainEngine() override;

    // Message thread, while no block runs: sizes the clock block and sets up the clock.
    // A block longer than spec.maximumBlockSize is later processed in chunks of at most
    // that size (at least minClockBlockSize), as is a block that runs past the end of the
    // host's loop (up to the loop end, then from the loop start).
    void prepare (const juce::dsp::ProcessSpec& newSpec);

    // Message thread (or the audio thread at a transport start): returns clock and lanes
    // to their start. Notes still sounding are remembered and ended at sample 0 of the
    // next block, so the instrument is never left with a hanging note.
    void reset();

    // Audio thread: one host block; appends the block's MIDI to out.
    void processBlock (juce::MidiBuffer& out,
                       juce::Optional<juce::AudioPlayHead::PositionInfo>& position,
                       int numSamples);

    // Audio thread: a block the host bypasses. Ends every sounding note at sample 0 of out
    // and stops as with the transport, so the lanes start afresh, at the host position, when
    // the bypass ends.
    void processBypassedBlock (juce::MidiBuffer& out, const juce::Optional<juce::AudioPlayHead::PositionInfo>& position);

    // Whether the running host wants the engine to start only close after a beat: Logic
    // and the Steinberg hosts. Message thread.
    static bool hostNeedsStartSync();

    static constexpr int minClockBlockSize = 64;
    static constexpr size_t newNotesCapacity = 16;
    static constexpr size_t maxPendingNoteOffs = NoteHandler::maxSoundingNotes;

    // Set by the editor's new-preset command; the next running block ends every sounding
    // note and clears it.
    std::atomic<bool> forceNoteOffRequest { false };

    // Holds the phase ramp only of blocks in which the clock's increment ramps; steady
    // blocks are evaluated where the lanes ask (blockClock).
    juce::HeapBlock<char> clockBlockData;
    juce::dsp::AudioBlock<float> clockBlock;
    std::vector<NoteInfo> newNotes;
    NoteHandler noteHandler;
    RowEngineHandler rowEngineHandler;
    ZySimdPhasor phasor;
    CalcUtils calcUtils;
    zy::zydsp::ZySwinger<float> swinger;
    BlockClock::Block blockClock;
    float swingPointMin = 0.51f;
    float swingPointMax = 1.49f;
    GlobalData* globalData = nullptr;

    int getNumPendingNoteOffs() const noexcept { return numPendingNoteOffs; }

protected:
    // The clock of one block (or chunk of one) as the lanes read it, its published values
    // in output. Audio thread.
    virtual const ClockSteps& runBlockClock (const BlockClock::Input& input, BlockClock::Output& output);

private:
    struct Loop
    {
        bool active = false;
        double start = 0.0;
        double end = 0.0;
    };

    // The host's loop range while it loops, in quarter notes.
    static Loop loopOf (const juce::AudioPlayHead::PositionInfo& position) noexcept;

    struct NoteOff
    {
        int note = 0;
        int channel = 1;
    };

    // Audio thread, all four.
    void runStoppedPath (juce::MidiBuffer& out, int numSamples);
    void runClockAndLanes (juce::MidiBuffer& midiOut, double ppq, float bpm, int numSamples, bool lastChunk);
    void sendPendingNoteOffs (juce::MidiBuffer& out);
    static void addNoteOff (juce::MidiBuffer& out, int note, int channel, int position);

    // Room for the MIDI of one chunk of an over-long block before it moves into out.
    juce::MidiBuffer chunkMidi;

    std::array<NoteOff, maxPendingNoteOffs> pendingNoteOffs;
    int numPendingNoteOffs = 0;

    JUCE_DECLARE_NON_COPYABLE (MainEngine)
};
