#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

// Records the offline renderer's MIDI blocks into a sequence timed in ticks (960 per
// quarter note), cuts it just before the end of the last bar and ends the notes that
// still sound there. Runs on the thread that renders; it allocates (sequence events).
class ZyMidiRecEngine
{
public:
    static constexpr double ticksPerQuarterNote = 960.0;

    ZyMidiRecEngine() = default;

    // Takes the sample rate used for tick conversion.
    void prepare (const juce::dsp::ProcessSpec& newSpec);

    // Sets the length and tempo of the next render, then restarts the recorder.
    void setRender (int numBars, double tempo);

    // Restarts the recorder: empty sequences, the tempo event at time 0, the limits of
    // the current bar count.
    void reset();

    // Records one rendered block. blockPos is the block's start in beats; while
    // posFollowsBlocks is set the sample counter takes its position within the beat from it.
    void recordBlock (const juce::MidiBuffer& out, int numSamples, double blockPos, bool posFollowsBlocks);

    // Hands the finished sequence to exportSeq when it holds more than the tempo event.
    void publish();

    juce::dsp::ProcessSpec spec { 1000.0, 10, 2 };
    double bpm = 10.0;
    int bars = 0;
    bool publishPending = false;
    bool recording = false;
    juce::MidiMessageSequence recordSeq;
    juce::MidiMessageSequence exportSeq;
    // 64 bits: 1024 bars at 10 bpm and 192 kHz are some 4.7 billion samples.
    juce::int64 sampleCounter = 0;
    double ticksPerSample = 0.0;
    double ticksPerBar = 3840.0;
    double noteOnLimitTick = 0.0;
    double endTick = 0.0;

private:
    // Ends the notes still sounding at the end of the recording; looks at no more than
    // maxEvents of the latest events, stopping at the first note-off.
    void endHandling (int maxEvents);

    // Gives every note-on that is still unmatched its note-off, so that no note of the
    // export hangs, whatever the end handling could see.
    void closeUnmatchedNotes();

    double closingNoteOffTick (double noteOnTick) const noexcept;

    static bool isNoteOffEvent (const juce::MidiMessage& m) noexcept;

    JUCE_DECLARE_NON_COPYABLE (ZyMidiRecEngine)
};
