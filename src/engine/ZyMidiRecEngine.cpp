#include "engine/ZyMidiRecEngine.h"

#include <cmath>

namespace
{
    constexpr double noteOnLimitFraction = 0.9945;
    constexpr double endFraction = 0.9997;

    // A reset before the first render has no bar count; its limits lie far beyond any
    // block so that nothing is cut.
    constexpr int barsBeforeFirstRender = 128;

    // Notes still sounding at the end stop this many ticks before the cut.
    constexpr double closingOffsetTicks = 10.0;
    constexpr double minimumNoteTicks = 0.05;

    double samplesPerBeat (double sampleRate, double tempo) noexcept
    {
        return juce::jmax (sampleRate, 1000.0) * 60.0 / juce::jmax (tempo, 10.0);
    }
}

void ZyMidiRecEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    ticksPerSample = ticksPerQuarterNote / samplesPerBeat (spec.sampleRate, bpm);
}

void ZyMidiRecEngine::setRender (int numBars, double tempo)
{
    bars = numBars;
    bpm = tempo;
    ticksPerSample = ticksPerQuarterNote / samplesPerBeat (spec.sampleRate, bpm);
    reset();
}

void ZyMidiRecEngine::reset()
{
    sampleCounter = 0;
    recordSeq.clear();
    exportSeq.clear();

    const auto microsPerQuarter = (int) ((60000.0 / juce::jmax (bpm, 10.0)) * 1000.0);
    recordSeq.addEvent (juce::MidiMessage::tempoMetaEvent (microsPerQuarter), 0.0);

    const auto lastBar = (double) ((bars >= 1 ? bars : barsBeforeFirstRender) - 1);
    noteOnLimitTick = lastBar * ticksPerBar + noteOnLimitFraction * ticksPerBar;
    endTick = lastBar * ticksPerBar + endFraction * ticksPerBar;

    publishPending = true;
    recording = true;
}

void ZyMidiRecEngine::recordBlock (const juce::MidiBuffer& out, int numSamples, double blockPos, bool posFollowsBlocks)
{
    // The renderer's position is a running sum of block lengths in beats; the counter
    // keeps its whole beats and follows the position within the beat, so the two never
    // drift apart. Once the position is held at the end of the render it no longer
    // follows the blocks, and the counter runs on so that the end is reached.
    const auto f = blockPos - std::floor (blockPos);
    if (posFollowsBlocks && f > 0.08 && f < 0.98)
    {
        const auto s = samplesPerBeat (spec.sampleRate, bpm);
        sampleCounter = (juce::int64) std::nearbyint ((std::floor ((double) sampleCounter / s) + f) * s);
    }

    const auto numEvents = out.getNumEvents();

    for (const auto metadata : out)
    {
        const auto tick = ((double) sampleCounter + (double) metadata.samplePosition) * ticksPerSample;

        if (tick < endTick)
        {
            auto message = metadata.getMessage();
            if (message.isNoteOn() && tick >= noteOnLimitTick)
                continue;

            message.setTimeStamp (tick);
            recordSeq.addEvent (message);
        }
        else
        {
            endHandling (numEvents);
            recording = false;
        }
    }

    if (numEvents == 0 && (double) sampleCounter * ticksPerSample >= endTick)
        recording = false;

    sampleCounter += numSamples;
}

void ZyMidiRecEngine::publish()
{
    if (recordSeq.getNumEvents() >= 2)
    {
        closeUnmatchedNotes();
        recordSeq.swapWith (exportSeq);
    }

    publishPending = false;
}

void ZyMidiRecEngine::endHandling (int maxEvents)
{
    juce::Array<juce::MidiMessage> noteOffs;

    auto examined = 0;
    for (auto i = recordSeq.getNumEvents() - 1; i >= 0 && examined < maxEvents; --i, ++examined)
    {
        const auto& message = recordSeq.getEventPointer (i)->message;

        if (isNoteOffEvent (message))
            break;

        if (message.isNoteOn())
        {
            auto noteOff = juce::MidiMessage::noteOff (message.getChannel(), message.getNoteNumber(), (juce::uint8) 0);
            noteOff.setTimeStamp (closingNoteOffTick (message.getTimeStamp()));
            noteOffs.add (noteOff);
        }
    }

    for (const auto& noteOff : noteOffs)
        recordSeq.addEvent (noteOff);
}

void ZyMidiRecEngine::closeUnmatchedNotes()
{
    // A note that slid into the last one, or ended behind a note-off the end handling met
    // first, would otherwise hang in the host.
    recordSeq.updateMatchedPairs();

    juce::Array<juce::MidiMessage> noteOffs;
    for (auto i = 0; i < recordSeq.getNumEvents(); ++i)
    {
        const auto* holder = recordSeq.getEventPointer (i);
        if (holder->message.isNoteOn() && holder->noteOffObject == nullptr)
        {
            auto noteOff = juce::MidiMessage::noteOff (holder->message.getChannel(), holder->message.getNoteNumber(), (juce::uint8) 0);
            noteOff.setTimeStamp (closingNoteOffTick (holder->message.getTimeStamp()));
            noteOffs.add (noteOff);
        }
    }

    if (noteOffs.isEmpty())
        return;

    for (const auto& noteOff : noteOffs)
        recordSeq.addEvent (noteOff);

    recordSeq.updateMatchedPairs();
}

double ZyMidiRecEngine::closingNoteOffTick (double noteOnTick) const noexcept
{
    return juce::jmax (std::floor (endTick) - closingOffsetTicks, noteOnTick + minimumNoteTicks);
}

bool ZyMidiRecEngine::isNoteOffEvent (const juce::MidiMessage& m) noexcept
{
    return m.isNoteOff (true);
}
