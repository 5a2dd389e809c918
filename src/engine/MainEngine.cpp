#include "engine/MainEngine.h"

#include <cmath>
#include <limits>

MainEngine::MainEngine (GlobalData& gd)
    : rowEngineHandler (gd),
      globalData (&gd)
{
    newNotes.reserve (newNotesCapacity);
}

MainEngine::~MainEngine() = default;

bool MainEngine::hostNeedsStartSync()
{
    const juce::PluginHostType host;
    return host.isLogic() || host.isCubase() || host.isNuendo() || host.isWavelab();
}

void MainEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;

    const auto length = (size_t) juce::jmax ((int) juce::jmin (spec.maximumBlockSize, (juce::uint32) (1 << 24)),
                                             minClockBlockSize);
    clockBlock = juce::dsp::AudioBlock<float> (clockBlockData, 1, length, 16);
    clockBlock.clear();

    // A few events per chunk; far more than the lanes produce.
    chunkMidi.ensureSize (4096);

    phasor.prepare (spec.sampleRate);
    reset();
}

void MainEngine::reset()
{
    clockBlock.clear();
    needsReset = false;

    for (const auto& note : noteHandler.soundingNotes)
        if (numPendingNoteOffs < (int) pendingNoteOffs.size())
            pendingNoteOffs[(size_t) numPendingNoteOffs++] = { note.note, note.channel };

    noteHandler.soundingNotes.clear();

    phasor.reset();
    rowEngineHandler.reset();

    globalData->cycleCount[GlobalData::liveSet] = 0;
    lastClockValue = 0.0f;
}

void MainEngine::processBlock (juce::MidiBuffer& out,
                               juce::Optional<juce::AudioPlayHead::PositionInfo>& position,
                               int numSamples)
{
    if (numSamples < 1)
        return;

    sendPendingNoteOffs (out);

    if (! position.hasValue() || ! position->getIsPlaying())
    {
        runStoppedPath (out, numSamples);
        return;
    }

    const auto ppq = position->getPpqPosition().orFallback (0.0);
    const auto bpm = position->getBpm().orFallback (0.0);

    // A position or tempo that is no number cannot drive the clock.
    if (! std::isfinite (ppq) || ! std::isfinite (bpm))
    {
        runStoppedPath (out, numSamples);
        return;
    }

    auto& gd = *globalData;

    // The model starts at 60 bpm and the phasor at 120, so a host at exactly 60 bpm must
    // still reach the phasor: compare against both.
    if (bpm != gd.hostBpm.get() || CalcUtils::clockTempo ((float) bpm) != phasor.getTempo())
    {
        gd.hostBpm = bpm;
        gd.invBpm = 1.0 / juce::jmax (bpm, 10.0);
        phasor.setTempo ((float) bpm);
    }

    if (ppq < 0.0)
    {
        runStoppedPath (out, numSamples);
        return;
    }

    if (startSyncEnabled && waitingForStart)
    {
        waitingForStart = false;

        if (ppq - std::floor (ppq) >= 0.09)
        {
            runStoppedPath (out, numSamples);
            return;
        }
    }

    // Never prepared: there is nowhere to put a clock.
    if (clockBlock.getNumSamples() == 0)
    {
        runStoppedPath (out, numSamples);
        return;
    }

    if (needsReset)
    {
        reset();
        sendPendingNoteOffs (out);
    }

    if (gd.ptrnChanged.get() && gd.ptrnChanged.exchange (false))
        for (auto& note : noteHandler.soundingNotes)
            note.slide = false;

    const auto chunkLength = (int) clockBlock.getNumSamples();
    const auto loop = loopOf (*position);
    const auto beatsPerSample = (double) phasor.getTempo() / (60.0 * (double) phasor.getSampleRate());

    // The samples from a position to the loop end while the host loops, or beyondBlock when
    // the loop end lies at or after the block's end (or the position already behind it,
    // which plays on as the host does).
    constexpr auto beyondBlock = std::numeric_limits<int>::max();
    const auto samplesBeforeLoopEnd = [&] (double from)
    {
        if (! loop.active || from >= loop.end)
            return beyondBlock;

        // A host that ends its blocks at the loop end lands there within rounding.
        const auto samples = std::ceil ((loop.end - from) / beatsPerSample - 1.0e-6);
        return samples < (double) numSamples ? juce::jmax (1, (int) samples) : beyondBlock;
    };

    auto toLoopEnd = samplesBeforeLoopEnd (ppq);

    if (numSamples <= chunkLength && toLoopEnd >= numSamples)
    {
        runClockAndLanes (out, ppq, (float) bpm, numSamples, true);
        return;
    }

    // In chunks of at most the clock block, one ending at the loop end where the block runs
    // past it and the next going on from the loop start; each starts at the host position
    // the transport reaches there at the clock's tempo.

    // A "Midi Trig" trigger belongs to the chunk that holds its sample; the lanes take it
    // from the model in whichever chunk finds it there.
    const bool trigger = gd.midiTrigFlag.exchange (false);
    const auto triggerSample = juce::jlimit (0, numSamples - 1, gd.midiTrigOffset.get());

    // The position of the chunk at sampleAtPpq, from which later chunks count.
    auto chunkStartPpq = ppq;
    auto sampleAtPpq = 0;

    for (int offset = 0; offset < numSamples;)
    {
        const auto chunkPpq = chunkStartPpq + (offset - sampleAtPpq) * beatsPerSample;
        auto n = juce::jmin (chunkLength, numSamples - offset);
        const auto reachesLoopEnd = toLoopEnd <= n;
        if (reachesLoopEnd)
            n = toLoopEnd;

        if (trigger && triggerSample >= offset && triggerSample < offset + n)
        {
            gd.midiTrigOffset = triggerSample - offset;
            gd.midiTrigFlag = true;
        }

        chunkMidi.clear();
        runClockAndLanes (chunkMidi, chunkPpq, (float) bpm, n, offset + n >= numSamples);
        out.addEvents (chunkMidi, 0, n, offset);

        offset += n;

        if (reachesLoopEnd)
        {
            chunkStartPpq = loop.start;
            sampleAtPpq = offset;
            toLoopEnd = samplesBeforeLoopEnd (loop.start);
        }
        else if (toLoopEnd != beyondBlock)
        {
            toLoopEnd -= n;
        }
    }
}

MainEngine::Loop MainEngine::loopOf (const juce::AudioPlayHead::PositionInfo& position) noexcept
{
    Loop loop;

    if (! position.getIsLooping())
        return loop;

    if (const auto points = position.getLoopPoints())
    {
        loop.start = points->ppqStart;
        loop.end = points->ppqEnd;
        loop.active = std::isfinite (loop.start) && std::isfinite (loop.end) && loop.start >= 0.0 && loop.end > loop.start;
    }

    return loop;
}

void MainEngine::processBypassedBlock (juce::MidiBuffer& out, const juce::Optional<juce::AudioPlayHead::PositionInfo>& position)
{
    sendPendingNoteOffs (out);

    // The stopped path ends the notes at the last sample of the block it is given.
    runStoppedPath (out, 1);

    // A bypass is no transport start: while the host plays on, the release starts the lanes
    // where the position lies, also in a host that starts the transport only on a beat.
    if (position.hasValue() && position->getIsPlaying())
    {
        const auto ppq = position->getPpqPosition().orFallback (0.0);
        if (std::isfinite (ppq) && ppq >= 0.0)
            waitingForStart = false;
    }
}

void MainEngine::runClockAndLanes (juce::MidiBuffer& midiOut, double ppq, float bpm, int numSamples, bool lastChunk)
{
    auto& gd = *globalData;

    BlockClock::Input input;
    input.ppq = ppq;
    input.bpm = bpm;
    input.clockIdx = gd.clockIdx;
    input.swing = gd.swing;
    input.numSamples = numSamples;
    input.swingPointMin = swingPointMin;
    input.swingPointMax = swingPointMax;

    BlockClock::Output clock;
    const auto& steps = runBlockClock (input, clock);
    publishClock (clock, gd, GlobalData::liveSet);

    newNotes.clear();
    rowEngineHandler.process (gd.devicePower, steps, newNotes, midiOut, numSamples);

    noteHandler.handleNoteOn (midiOut, newNotes, numSamples);
    noteHandler.processGate (midiOut, numSamples);

    // A plain look first: the exchange is a locked instruction, and almost never needed.
    if (lastChunk && forceNoteOffRequest.load (std::memory_order_relaxed) && forceNoteOffRequest.exchange (false))
        noteHandler.forceToNoteOffIfNes (midiOut, numSamples);
}

const ClockSteps& MainEngine::runBlockClock (const BlockClock::Input& input, BlockClock::Output& output)
{
    output = BlockClock::process (phasor, swinger, clockBlock, input, blockClock);
    return blockClock;
}

void MainEngine::runStoppedPath (juce::MidiBuffer& out, int numSamples)
{
    needsReset = true;
    waitingForStart = true;

    for (const auto& note : noteHandler.soundingNotes)
        addNoteOff (out, note.note, note.channel, numSamples - 1);

    noteHandler.soundingNotes.clear();
}

void MainEngine::sendPendingNoteOffs (juce::MidiBuffer& out)
{
    for (int i = 0; i < numPendingNoteOffs; ++i)
        addNoteOff (out, pendingNoteOffs[(size_t) i].note, pendingNoteOffs[(size_t) i].channel, 0);

    numPendingNoteOffs = 0;
}

void MainEngine::addNoteOff (juce::MidiBuffer& out, int note, int channel, int position)
{
    const juce::uint8 bytes[3] = { NoteHandler::noteOffStatus (channel), (juce::uint8) (note & 0x7f), 0 };
    out.addEvent (bytes, 3, position);
}
