/*
 * Drives the processor's audio callback block by block, with no message loop running, and checks
 * what each block leaves in the MIDI buffer, the audio buffer, the shared model and the pattern
 * event queue. The fixture prepares the processor at 48 kHz and 512 samples and attaches a play
 * head whose transport the tests set by hand. Tests hand their events to run(), which refills the
 * shared buffers, processes one block and moves the play head on, or they call the processor
 * directly when they need prefilled audio, a bypassed block or an allocation count. Queued pattern
 * events stay queued until a test pops them.
 */
#include "engine/PluginProcessor.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
    struct TestPlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            // An empty Optional is how a play head tells the processor that the host has no
            // position to offer.
            if (! hasPosition)
                return {};

            PositionInfo info;
            info.setIsPlaying (playing);
            info.setPpqPosition (ppq);
            info.setBpm (bpm);
            return info;
        }

        bool hasPosition = true;
        bool playing = true;
        double ppq = 0.0;
        double bpm = 120.0;
    };

    juce::MidiMessage noteOn (int channel, int note, int velocity)
    {
        // The cast picks the overload that takes a 0 to 127 velocity; a plain int would be
        // ambiguous between it and the float one.
        return juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity);
    }

    struct AudioCallback : ::testing::Test
    {
        AudioCallback()
        {
            // The play head is attached before the first block, so that block already sees a
            // transport.
            processor.setPlayHead (&playHead);
            processor.prepareToPlay (48000.0, blockSize);
            buffer.setSize (2, blockSize);
        }

        // Members are destroyed in reverse order, so the play head goes before the processor;
        // detaching it here keeps the processor from holding a dangling pointer.
        ~AudioCallback() override { processor.setPlayHead (nullptr); }

        void run (juce::MidiBuffer input, int numSamples = blockSize)
        {
            // The last argument keeps the memory already allocated when the new size fits in it.
            // Samples are not cleared, so a block may start with the previous block's contents.
            buffer.setSize (2, numSamples, false, false, true);
            midi.clear();
            // A length of -1 copies the input's events through to the end, and the offset of 0
            // leaves their sample positions unchanged.
            midi.addEvents (input, 0, -1, 0);
            processor.processBlock (buffer, midi);
            // Advances by the block's length in quarter notes, after processing, so that the block
            // sees its own start position. At 120 bpm a quarter lasts 24000 samples, so 512
            // samples add about 0.0213.
            playHead.ppq += numSamples / (48000.0 * 60.0 / playHead.bpm);
        }

        int queued() const { return processor.patternEventQueue.size(); }

        static constexpr int blockSize = 512;
        VeskSeqAudioProcessor processor;
        TestPlayHead playHead;
        juce::AudioBuffer<float> buffer;
        juce::MidiBuffer midi;
    };
}

TEST_F (AudioCallback, PatternNotesSelectPatternsInTheSameBlockAndQueueThem)
{
    processor.globalData.midiPtrnSel = true;

    struct Case { int channel; int note; int expectedPattern; };
    // The pattern is the note minus 24, on whichever channel it arrives: 24 gives 0, 30 gives 6
    // and 35 gives 11, the two ends of the window and a note inside it.
    const Case cases[] = { { 1, 24, 0 }, { 5, 35, 11 }, { 16, 30, 6 } };

    for (const auto& c : cases)
    {
        // Earlier cases leave their events in the queue, so each case checks for growth by one,
        // not for a fixed size.
        const int before = queued();
        juce::MidiBuffer in;
        in.addEvent (noteOn (c.channel, c.note, 100), 7);
        run (in);
        EXPECT_EQ (processor.globalData.curPattern.get(), c.expectedPattern) << "note " << c.note;
        EXPECT_EQ (queued(), before + 1) << "note " << c.note;
    }
}

TEST_F (AudioCallback, NotesOutsideTheWindowTriggerOnlyInMidiTrigMode)
{
    processor.globalData.midiPtrnSel = true;
    processor.globalData.curPattern = 4;
    processor.globalData.advMode = 0;

    // The nearest notes on either side of the 24 to 35 window. With advMode 0 they neither select
    // a pattern nor raise the trigger flag.
    for (int note : { 23, 36 })
    {
        juce::MidiBuffer in;
        in.addEvent (noteOn (1, note, 100), 3);
        run (in);
        EXPECT_EQ (processor.globalData.curPattern.get(), 4);
        EXPECT_FALSE (processor.globalData.midiTrigFlag.get());
    }

    // With the transport stopped the trigger stays pending for the first running block.
    playHead.playing = false;
    processor.globalData.advMode = 2;
    juce::MidiBuffer in;
    in.addEvent (noteOn (1, 36, 100), 123);
    run (in);
    EXPECT_TRUE (processor.globalData.midiTrigFlag.get());
    // The offset is the note's own sample position in the block, kept together with the pending
    // flag.
    EXPECT_EQ (processor.globalData.midiTrigOffset.get(), 123);
    EXPECT_EQ (queued(), 0);
}

TEST_F (AudioCallback, PatternWindowNeverTriggersAndIgnoresReleases)
{
    processor.globalData.advMode = 2;
    playHead.playing = false;

    juce::MidiBuffer in;
    // advMode 2 would let a note outside the window trigger. Note 30 must not, even though
    // selection is off and it selects nothing either.
    in.addEvent (noteOn (1, 30, 100), 10);                        // window note, selection off
    run (in);
    EXPECT_FALSE (processor.globalData.midiTrigFlag.get());

    processor.globalData.midiPtrnSel = true;
    processor.globalData.curPattern = 2;
    juce::MidiBuffer releases;
    releases.addEvent (noteOn (1, 24, 0), 1);                     // velocity 0 is a release
    releases.addEvent (juce::MidiMessage::noteOff (1, 25), 2);
    // Note 40 lies outside the window, so this checks that a release does not count as a trigger
    // in advMode 2.
    releases.addEvent (juce::MidiMessage::noteOff (1, 40), 3);
    run (releases);
    EXPECT_EQ (processor.globalData.curPattern.get(), 2);
    EXPECT_EQ (queued(), 0);
    EXPECT_FALSE (processor.globalData.midiTrigFlag.get());
}

TEST_F (AudioCallback, TwoPatternNotesQueueInOrderAndTheSecondPlays)
{
    processor.globalData.midiPtrnSel = true;
    juce::MidiBuffer in;
    in.addEvent (noteOn (1, 27, 90), 0);
    in.addEvent (noteOn (1, 25, 90), 100);
    run (in);

    // Both notes are handled within one block and the later one wins: 27 selects pattern 3, then
    // 25 selects pattern 1.
    EXPECT_EQ (processor.globalData.curPattern.get(), 1);
    PatternEvent first, second;
    // The events come out in arrival order. The pops are asserted because the checks below read
    // fields that only a successful pop fills in.
    ASSERT_TRUE (processor.patternEventQueue.pop (first));
    ASSERT_TRUE (processor.patternEventQueue.pop (second));
    EXPECT_EQ (first.note, 27);
    EXPECT_EQ (second.note, 25);
    EXPECT_EQ (first.kind, 1);
}

TEST_F (AudioCallback, InputMidiIsConsumedAndAudioIsSilent)
{
    juce::MidiBuffer in;
    in.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 0);
    in.addEvent (juce::MidiMessage::pitchWheel (1, 9000), 5);
    in.addEvent (noteOn (1, 60, 100), 9);

    // The block is set up by hand because the audio must hold a non-zero signal first; otherwise
    // silence afterwards would prove nothing.
    buffer.setSize (2, blockSize);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, blockSize);
    midi.clear();
    midi.addEvents (in, 0, -1, 0);
    // With the transport stopped the sequence adds no notes of its own, so an empty MIDI buffer
    // shows that the input was removed.
    playHead.playing = false;
    processor.processBlock (buffer, midi);

    EXPECT_TRUE (midi.isEmpty());
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ (buffer.getMagnitude (ch, 0, blockSize), 0.0f);
}

TEST_F (AudioCallback, EmptyBlockConsumesMidiWithoutRunningTheEngine)
{
    processor.globalData.midiPtrnSel = true;
    processor.globalData.curPattern = 3;

    juce::MidiBuffer in;
    in.addEvent (noteOn (1, 24, 100), 0);
    // With zero samples the MIDI is still cleared, but note 24 must not move the pattern from 3 to
    // 0 or reach the queue.
    run (in, 0);

    EXPECT_TRUE (midi.isEmpty());
    EXPECT_EQ (processor.globalData.curPattern.get(), 3);
    EXPECT_EQ (queued(), 0);
}

TEST_F (AudioCallback, PrepareSkipsOnlyWhenRateAndSizeFit)
{
    VeskSeqAudioProcessor fresh;
    fresh.prepareToPlay (8000.0, 16);                             // equals the construction values
    EXPECT_EQ (fresh.mainEngine->spec.sampleRate, 8000.0);

    fresh.prepareToPlay (44100.0, 512);
    // The same rate with a smaller block fits the earlier preparation, so both specs keep 512.
    fresh.prepareToPlay (44100.0, 256);
    EXPECT_EQ (fresh.processSpec.maximumBlockSize, 512u);
    EXPECT_EQ (fresh.mainEngine->spec.maximumBlockSize, 512u);

    // A new rate forces a fresh preparation even though the block is smaller, and the engine then
    // takes over 256.
    fresh.prepareToPlay (48000.0, 256);
    EXPECT_EQ (fresh.processSpec.sampleRate, 48000.0);
    EXPECT_EQ (fresh.mainEngine->spec.maximumBlockSize, 256u);
}

TEST_F (AudioCallback, BlockLongerThanPreparedIsProcessedSafely)
{
    processor.globalData.stepOnOffRow.stepVal[0][0] = 1;
    // 512 * 8 + 3 gives 4099 samples, more than eight times the prepared size and not a multiple
    // of it. Each event written must still lie inside the block.
    run ({}, blockSize * 8 + 3);
    EXPECT_EQ (buffer.getNumSamples(), blockSize * 8 + 3);
    for (const auto metadata : midi)
        EXPECT_LT (metadata.samplePosition, blockSize * 8 + 3);
}

TEST_F (AudioCallback, BusLayouts)
{
    using Set = juce::AudioChannelSet;
    // hasInputBus tells a layout with no input bus from one whose input bus is present but
    // disabled. Both are accepted, while a stereo input or a mono output is refused.
    struct Case { Set input; bool hasInputBus; Set output; bool accepted; };
    const Case cases[] = {
        { Set::disabled(), false, Set::stereo(), true },
        { Set::disabled(), true,  Set::stereo(), true },
        { Set::stereo(),   true,  Set::stereo(), false },
        { Set::disabled(), false, Set::mono(),   false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        if (c.hasInputBus)
            layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted);
    }
}

TEST_F (AudioCallback, PendingScaleListsAreSwappedInBeforeTheEngineRuns)
{
    auto& scale = processor.globalData.scaleData;
    auto scaleTree = processor.modelTree.getChildWithName ("scaletree");
    for (auto id : { "Z_f1", "Z_f2", "Z_f3", "Z_f4", "Z_f5" })
        scaleTree.setProperty (id, 0, nullptr);
    scale.updateType1ScaleList();
    // The rebuild only marks the new lists as pending; the next audio block takes them over and
    // sets the state back to free.
    EXPECT_EQ (scale.listHandOver.load(), ScaleData::HandOver::pending);

    // Cleared first, so that finding it set after the block shows that the swap asked for the
    // refresh.
    scale.displayRefresh = false;
    run ({});
    EXPECT_EQ (scale.listHandOver.load(), ScaleData::HandOver::free);
    EXPECT_TRUE (scale.displayRefresh.load());
    // With the five Z_f switches at 0, the first list holds the seven semitone offsets of a major
    // scale.
    EXPECT_EQ (scale.getAudioLists()[0], (std::vector<int> { 0, 2, 4, 5, 7, 9, 11 }));
}

// A bypassed block: the note still sounding ends at sample 0 ahead of the input there, the
// input passes through as it came (no pattern selection), the audio stays silent; after
// the bypass the sequence starts afresh, step 0 at sample 1 as after any start.
TEST_F (AudioCallback, BypassEndsTheSoundingNoteAndPassesTheInputThrough)
{
    // Turns on step 0 of pattern 0; stepVal is indexed by pattern, then by step.
    processor.globalData.stepOnOffRow.stepVal[0][0] = 1;
    processor.globalData.midiPtrnSel = true;
    run ({});
    // The rest of the test depends on a note that outlasts its block, so it stops here if none is
    // sounding.
    ASSERT_EQ (processor.mainEngine->noteHandler.soundingNotes.size(), 1u);

    juce::MidiBuffer in;
    // Same pitch and sample as the end of the sounding note. The note-off must come first, or it
    // would cut off this new note.
    in.addEvent (noteOn (1, 36, 90), 0);
    in.addEvent (juce::MidiMessage::controllerEvent (2, 7, 100), 5);
    in.addEvent (noteOn (1, 24, 100), 7);

    struct Expected { int sample; juce::uint8 status, data1, data2; };
    // Status bytes carry the message type in the high half and the channel minus one in the low
    // half: 0x80 is a note-off and 0x90 a note-on on channel 1, and 0xb1 a controller on channel
    // 2.
    const Expected ended[] = { { 0, 0x80, 36, 0 }, { 0, 0x90, 36, 90 }, { 5, 0xb1, 7, 100 }, { 7, 0x90, 24, 100 } };

    for (int block = 0; block < 2; ++block)
    {
        buffer.setSize (2, blockSize);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, blockSize);
        midi.clear();
        midi.addEvents (in, 0, -1, 0);
        processor.processBlockBypassed (buffer, midi);

        // Only the first bypassed block has a note to end.
        std::vector<Expected> out;
        for (const auto metadata : midi)
            out.push_back ({ metadata.samplePosition, metadata.data[0], metadata.data[1], metadata.data[2] });

        // The second block skips the note-off entry, so it expects three events where the first
        // expects four.
        const auto first = block == 0 ? 0 : 1;
        ASSERT_EQ (out.size(), std::size (ended) - (size_t) first) << "block " << block;
        for (size_t i = 0; i < out.size(); ++i)
        {
            const auto& e = ended[i + (size_t) first];
            EXPECT_EQ (out[i].sample, e.sample) << "block " << block << ", event " << i;
            EXPECT_EQ (out[i].status, e.status) << "block " << block << ", event " << i;
            EXPECT_EQ (out[i].data1, e.data1) << "block " << block << ", event " << i;
            EXPECT_EQ (out[i].data2, e.data2) << "block " << block << ", event " << i;
        }

        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (buffer.getMagnitude (ch, 0, blockSize), 0.0f);
        EXPECT_EQ (processor.globalData.curPattern.get(), 0);
        // Note 24 stands for pattern 0, which is already current, so the empty queue is what shows
        // that it was not taken as a selection.
        EXPECT_EQ (queued(), 0);
        playHead.ppq += blockSize / (48000.0 * 60.0 / playHead.bpm);
    }

    // The play head now stands at 3 * 512 / 24000 = 0.064 quarter notes, yet the first event must
    // be step 0's note again.
    run ({});
    ASSERT_FALSE (midi.isEmpty());
    const auto firstAfter = (*midi.begin()).getMessage();
    EXPECT_TRUE (firstAfter.isNoteOn());
    EXPECT_EQ (firstAfter.getNoteNumber(), 36);
    EXPECT_EQ ((*midi.begin()).samplePosition, 1);
}

// The host's buffer has no reserve of its own; like the one of JUCE's wrapper it is reused
// across blocks, and the host fills it with each block's input. Every 700 blocks the host
// bypasses the plug-in for 60 blocks.
TEST_F (AudioCallback, ProcessBlockNeverAllocates)
{
    if (! allocation_counter::available())
        GTEST_SKIP() << "allocation counting is unavailable in sanitizer builds";

    auto& gd = processor.globalData;
    // Fills several lanes so that the blocks do varied work: gates in patterns 0 and 3, slides on
    // every third step, rising pitches and controller values from 0 to 120.
    for (int s = 0; s < 16; ++s)
    {
        gd.stepOnOffRow.stepVal[0][s] = 1;
        gd.stepOnOffRow.stepVal[3][s] = s % 2;
        gd.slideRow.stepVal[0][s] = s % 3 == 0 ? 1 : 0;
        gd.pitchRow.stepVal[0][s] = (float) s / 15.0f;
        gd.ccRow1.stepVal[0][s] = s * 8;
    }
    gd.ccRow1.option = 8;
    gd.midiPtrnSel = true;

    auto scaleTree = processor.modelTree.getChildWithName ("scaletree");
    size_t allocations = 0;
    int notesEndedByBypass = 0;
    // Taken once the fixture has prepared the processor. If the engine's buffer were swapped with
    // the host's or reallocated, this address would change.
    const auto* engineStorage = processor.engineMidiOut.data.begin();

    for (int block = 0; block < 4000; ++block)
    {
        juce::MidiBuffer in;
        // Walks through all twelve pattern notes at shifting positions: block 650 sends note 25 at
        // sample 138.
        if (block % 50 == 0)
            in.addEvent (noteOn (1, 24 + (block / 50) % 12, 100), block % blockSize);
        if (block % 70 == 0)
            in.addEvent (noteOn (1, 60, 100), 11);
        in.addEvent (juce::MidiMessage::controllerEvent (1, 1, block % 128), 20);

        // Scale rebuilds happen on the message thread, outside the counted scope.
        if (block % 300 == 0)
        {
            scaleTree.setProperty ("Z_f2", (block / 300) % 2, nullptr);
            processor.globalData.scaleData.updateType1ScaleList();
        }

        // The cycles have different lengths, so modes, tempos, stopped stretches and bypasses meet
        // in changing combinations: advMode changes every 500 blocks, and the transport stops for
        // the last 100 of every 1300.
        gd.advMode = (block / 500) % 3;
        playHead.bpm = block % 1000 < 500 ? 120.0 : 97.0;
        playHead.playing = block % 1300 < 1200;
        const bool bypassed = block % 700 >= 640;

        buffer.setSize (2, blockSize, false, false, true);
        midi.clear();
        midi.addEvents (in, 0, -1, 0);

        ScopedAllocationCount count;
        if (bypassed)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);
        // Read straight after the call, so that the checks and the queue drain below do not count,
        // although the counter lives until the end of the iteration.
        allocations += count.count();

        if (bypassed)
            for (const auto metadata : midi)
                if (metadata.samplePosition == 0 && metadata.getMessage().isNoteOff())
                    ++notesEndedByBypass;

        // The engine's reserve never changes hands.
        ASSERT_EQ (processor.engineMidiOut.data.begin(), engineStorage) << "block " << block;
        ASSERT_NE (midi.data.begin(), engineStorage) << "block " << block;

        playHead.ppq += blockSize / (48000.0 * 60.0 / playHead.bpm);

        // No message loop empties the queue here, so the test does it after every block.
        PatternEvent drained;
        while (processor.patternEventQueue.pop (drained)) {}
    }

    EXPECT_EQ (allocations, 0u);
    // Makes sure that the zero above also covers bypasses that had a note to end.
    EXPECT_GT (notesEndedByBypass, 0);
}

// Checks the counter itself, since one that missed allocations would also report zero in the test
// above.
TEST (AllocationCounter, CountsHeapAllocationsOfThisThread)
{
    if (! allocation_counter::available())
        GTEST_SKIP() << "allocation counting is unavailable in sanitizer builds";

    ScopedAllocationCount count;
    juce::MemoryBlock block (1000);                               // malloc through JUCE's HeapBlock
    auto owned = std::make_unique<std::vector<int>> (100);        // operator new twice
    // One malloc for the block, one new for the vector object and one for its 100 ints make three;
    // a library may allocate more, hence the lower bound.
    EXPECT_GE (count.count(), 3u);
    EXPECT_EQ (owned->size(), 100u);
    EXPECT_EQ (block.getSize(), 1000u);
}
