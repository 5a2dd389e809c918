/*
 * Steps an offline clock block by block through a number of bars, passes each block's clock to the
 * lanes, turns their notes into MIDI and hands that to a recorder, whose sequence can then be
 * written out as a MIDI file. prepare must run first, since it sets the block length and sample
 * rate that generateMidiFile works with. Cycle counts and clock values go to the export entries of
 * the shared GlobalData. Folders used for exports are remembered until removeExportFolders clears
 * them.
 */
#include "engine/MidiFileGenerator.h"

#include "engine/BlockClock.h"
#include "model/SafeFile.h"

#include <cmath>

namespace
{
    // The export panels offer up to 128 bars; far longer renders would overflow the
    // recorder's sample counter at the slowest tempo.
    constexpr int maxBars = 1024;

    constexpr int beatsPerBar = 4;

    constexpr const char* exportFileName = "file.mid";

    juce::String makeExportFolderName()
    {
        return "tamsel-voro-" + juce::Uuid().toString();
    }
}

MidiFileGenerator::MidiFileGenerator (GlobalData& gd)
    : rowEngineHandler (gd, true),
      globalData (&gd),
      exportFolderName (makeExportFolderName())
{
    newNotes.reserve (newNotesCapacity);
}

MidiFileGenerator::~MidiFileGenerator()
{
    removeExportFolders();
}

void MidiFileGenerator::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;

    // The cap of 16,777,216 samples also keeps the later conversion to int in range. A length of 0
    // leaves the block empty, and generateMidiFile then renders nothing.
    const auto length = (size_t) juce::jmin (spec.maximumBlockSize, (juce::uint32) (1 << 24));
    clockBlock = juce::dsp::AudioBlock<float> (clockBlockData, 1, length, 16);

    phasor.prepare (spec.sampleRate);
    recorder.prepare (spec);
    out.ensureSize (4096);

    reset();
}

void MidiFileGenerator::reset()
{
    clockBlock.clear();
    needsReset = false;

    noteHandler.soundingNotes.clear();
    phasor.reset();
    rowEngineHandler.reset();

    globalData->cycleCount[GlobalData::exportSet] = 0;
    lastClockValue = 0.0f;

    recorder.reset();
}

void MidiFileGenerator::generateMidiFile (int bars)
{
    auto& gd = *globalData;

    bars = juce::jlimit (1, maxBars, bars);
    // Read once, so recorder, phasor and block positions share one tempo for the whole render.
    const auto tempo = CalcUtils::clockTempo ((float) gd.hostBpm.get());

    recorder.setRender (bars, (double) tempo);
    phasor.setTempo (tempo);

    gd.exportBusy = true;
    gd.exportReady = false;

    out.clear();
    const auto blockLength = (int) clockBlock.getNumSamples();

    if (blockLength >= 1)
    {
        const auto sampleRate = spec.sampleRate;
        // The samples of a beat are cut to a whole number before the multiplication: at 120 bpm
        // and 48000 Hz, 24000 a beat and 96000 a bar. With blocks of 512, one bar renders 96512
        // samples.
        const auto samplesPerBar = (juce::int64) ((double) (60.0f / tempo) * sampleRate) * beatsPerBar;
        const auto totalSamples = samplesPerBar * bars + blockLength;

        const auto beatsPerSample = 1.0 / (sampleRate * 60.0 / (double) tempo);
        const auto totalBeats = (double) (bars * beatsPerBar);

        auto pos = 0.0;
        auto posFollowsBlocks = true;
        auto remaining = totalSamples;

        BlockClock::Input input;
        input.bpm = tempo;
        input.swingPointMin = swingPointMin;
        input.swingPointMax = swingPointMax;

        while (remaining > 0)
        {
            const auto n = (int) juce::jmin ((juce::int64) blockLength, remaining);

            input.ppq = pos;
            input.clockIdx = gd.clockIdx;
            input.swing = gd.swing;
            input.numSamples = n;

            publishClock (BlockClock::process (phasor, swinger, clockBlock, input, blockClock), gd, GlobalData::exportSet);

            out.clear();
            newNotes.clear();
            rowEngineHandler.process (true, blockClock, newNotes, out, n);
            // Must come before the gate step: a new note's length counts from this block's start,
            // so processGate has to count this block off it too.
            noteHandler.handleNoteOn (out, newNotes, n);

            remaining -= n;

            // The last block ends every note still sounding.
            if (remaining > 0)
                noteHandler.processGate (out, n);
            else
                noteHandler.forceToNoteOffIfNes (out, n);

            if (recorder.recording)
                recorder.recordBlock (out, n, pos, posFollowsBlocks);
            else if (recorder.publishPending)
                recorder.publish();

            // The position stops one block short of the end so that the clock never starts
            // the next bar.
            const auto nextPos = pos + n * beatsPerSample;
            // One bar at 120 bpm and 48000 Hz with blocks of 512 advances 0.0213 beats a block, so
            // the position is held at 3.9787. posFollowsBlocks turns false there, as the position
            // no longer moves by a full block.
            const auto lastPos = totalBeats - n * beatsPerSample;
            posFollowsBlocks = nextPos <= lastPos;
            pos = juce::jmin (nextPos, lastPos);
        }
    }

    // Inside the loop, publishing waits for a block that finds recording over; this catches one
    // still pending after the last block.
    if (recorder.publishPending)
        recorder.publish();

    gd.exportBusy = false;

    // An unprepared renderer has rendered nothing, so there is nothing to drag.
    gd.exportReady = blockLength >= 1;
}

bool MidiFileGenerator::writeMidiFile (const juce::File& file) const
{
    // A copy, so the name event never enters exportSeq and repeated writes don't pile it up.
    auto track = recorder.exportSeq;
    track.addEvent (juce::MidiMessage::textMetaEvent (3, "Pattern Data"), 0.0);

    juce::MidiFile midiFile;
    midiFile.setTicksPerQuarterNote (ticksPerQuarterNote);
    midiFile.addTrack (track);

    juce::MemoryOutputStream data;
    // Built in memory first, so a failure here leaves an existing file untouched.
    if (! midiFile.writeTo (data))
        return false;

    // A file left by an earlier export goes first, a link too: the export never writes
    // through one into a file elsewhere.
    if ((file.existsAsFile() || file.isSymbolicLink()) && ! file.deleteFile())
        return false;

    if (! file.getParentDirectory().createDirectory())
        return false;

    return safe_file::replaceWith (file, data.getData(), data.getDataSize()) == safe_file::Outcome::written;
}

juce::File MidiFileGenerator::getExportFile() const
{
    return getExportFileIn (juce::File::getSpecialLocation (juce::File::tempDirectory));
}

juce::File MidiFileGenerator::getExportFileIn (const juce::File& temporaryFolder) const
{
    return temporaryFolder.getChildFile (exportFolderName).getChildFile (exportFileName);
}

juce::File MidiFileGenerator::writeExportFile (const juce::File& temporaryFolder)
{
    const auto file = getExportFileIn (temporaryFolder);

    // Before the write: a write that fails may leave the folder behind.
    exportFolders.addIfNotAlreadyThere (file.getParentDirectory());

    return writeMidiFile (file) ? file : juce::File();
}

void MidiFileGenerator::removeExportFolders()
{
    for (const auto& folder : exportFolders)
    {
        // The export file goes first, as its folder can only be removed once empty.
        folder.getChildFile (exportFileName).deleteFile();

        // Removes only an empty folder.
        if (folder.isDirectory())
            folder.deleteFile();
    }

    // Folders that could not be removed are forgotten too, so a later call won't try them again.
    exportFolders.clear();
}
