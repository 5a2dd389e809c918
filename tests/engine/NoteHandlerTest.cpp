/*
 * Feeds NoteHandler new notes block by block and compares the MIDI events it writes, and the notes
 * it keeps in soundingNotes, with hand-worked expectations. Whole sequences go through block(),
 * which calls handleNoteOn before processGate, because a note that has just started may also end
 * in the same block. The handler carries its sounding notes from one call to the next, so
 * successive calls act as successive blocks, and the loops over sounding cases empty that list
 * first. Note lengths and offsets both count samples from the start of the block.
 */
#include <gtest/gtest.h>

#include "engine/NoteHandler.h"
#include "support/AllocationCounter.h"

#include <limits>
#include <vector>

namespace
{
    struct Event
    {
        int position;
        int status, note, velocity;

        bool operator== (const Event& other) const
        {
            return position == other.position && status == other.status && note == other.note && velocity == other.velocity;
        }
    };

    // GoogleTest prints events through this when a comparison fails. std::hex stays set on a
    // stream, so std::dec has to follow or note and velocity would print in hex too.
    std::ostream& operator<< (std::ostream& os, const Event& e)
    {
        return os << "{" << e.position << ", 0x" << std::hex << e.status << std::dec << ", " << e.note << ", " << e.velocity << "}";
    }

    std::vector<Event> eventsOf (const juce::MidiBuffer& buffer)
    {
        // Reads three bytes of each message, so the buffer must not hold shorter ones. The list
        // keeps the buffer's order, so comparisons also check which event comes first.
        std::vector<Event> events;
        for (const auto meta : buffer)
            events.push_back ({ meta.samplePosition, meta.data[0], meta.data[1], meta.data[2] });
        return events;
    }

    Event on (int position, int note, int velocity = 100) { return { position, 0x90, note, velocity }; }
    Event off (int position, int note) { return { position, 0x80, note, 0 }; }

    // The default velocity is sent as byte 100, which on() expects by default. As the length
    // counts from the block's start, offset 200 with length 3201 means a gate of 3201 - 200 - 1 =
    // 3000 samples.
    NoteInfo makeNote (int note, int length, bool slide = false, int sampleOffset = 0, float velocity = 100.0f / 127.0f)
    {
        NoteInfo n;
        n.note = note;
        n.length = length;
        n.slide = slide;
        n.sampleOffset = sampleOffset;
        n.velocity = velocity;
        n.channel = 1;
        return n;
    }

    class NoteHandlerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            newNotes.reserve (16);
            // Room for events up front, so that adding them need not grow the buffer while
            // allocations are counted.
            midi.ensureSize (4096);
        }

        // One block: new notes, then the gate, as the engine calls them.
        std::vector<Event> block (std::vector<NoteInfo> incoming, int numSamples)
        {
            // Only the buffer is cleared; the sounding notes stay, so a note-off returned here may
            // belong to a note from an earlier block.
            midi.clear();
            newNotes = std::move (incoming);
            handler.handleNoteOn (midi, newNotes, numSamples);
            handler.processGate (midi, numSamples);
            return eventsOf (midi);
        }

        NoteHandler handler;
        std::vector<NoteInfo> newNotes;
        juce::MidiBuffer midi;
    };
}

//==============================================================================
TEST (NoteHandlerBytes, VelocityRoundsHalfToEvenWithinByte)
{
    struct Case
    {
        float velocity;
        int byte;
    };

    // The half-way cases go both ways, 63.5 up to 64 and 126.5 down to 126, so neither truncation
    // nor rounding halves up would pass.
    const Case cases[] = {
        { 0.5f, 64 },     // 63.5 goes to the even 64
        { 2.5f / 127.0f, 2 },      // exactly 2.5: down to the even 2
        { 64.5f / 127.0f, 64 },
        { 126.5f / 127.0f, 126 },
        { 0.0f, 0 },
        { 1.0f, 127 },
        { 1.5f, 127 },
        { -0.2f, 0 },
        { 0.25f, 32 },    // 31.75
        { 0.1f, 13 },     // 12.7
        { std::numeric_limits<float>::quiet_NaN(), 0 },
        { std::numeric_limits<float>::infinity(), 127 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (NoteHandler::velocityByte (c.velocity), c.byte) << c.velocity;
}

TEST (NoteHandlerBytes, ChannelLimitedToSixteen)
{
    struct Case
    {
        int channel;
        int onStatus, offStatus;
    };

    // The low four bits hold the channel less one. Numbers outside 1 to 16 take the nearer end, so
    // 20 gives 0x9f like 16 and cannot spill into the message type.
    const Case cases[] = { { 1, 0x90, 0x80 }, { 0, 0x90, 0x80 }, { -4, 0x90, 0x80 }, { 16, 0x9f, 0x8f }, { 20, 0x9f, 0x8f } };

    for (const auto& c : cases)
    {
        EXPECT_EQ (NoteHandler::noteOnStatus (c.channel), c.onStatus) << c.channel;
        EXPECT_EQ (NoteHandler::noteOffStatus (c.channel), c.offStatus) << c.channel;
    }
}

//==============================================================================
TEST_F (NoteHandlerTest, NewNoteCutsNonSlidingNote)
{
    struct Case
    {
        int newOffset;
        int oldRemaining;
        // The note-off comes one sample before the note-on unless the old note runs out sooner:
        // min (100 - 1, 40) = 40. An overdue remainder such as -5 ends at sample 0.
        int offAt, onAt;
    };

    const Case cases[] = {
        { 0, 5000, 0, 1 },     // the new note moves to sample 1 to make room
        { 100, 5000, 99, 100 },
        { 100, 40, 40, 100 },  // the old note ends earlier by itself
        { 100, -5, 0, 100 },
        { 0, 0, 0, 1 },        // due at sample 0, carried over from the block before
    };

    for (const auto& c : cases)
    {
        handler.soundingNotes.clear();
        handler.soundingNotes.push_back (makeNote (60, c.oldRemaining));

        midi.clear();
        newNotes = { makeNote (62, 3000, false, c.newOffset) };
        // The gate is not run, so the note-off must come from handleNoteOn itself.
        handler.handleNoteOn (midi, newNotes, 512);

        EXPECT_EQ (eventsOf (midi), (std::vector<Event> { off (c.offAt, 60), on (c.onAt, 62) }))
            << "offset " << c.newOffset << " remaining " << c.oldRemaining;
        ASSERT_EQ (handler.soundingNotes.size(), 1u);
        EXPECT_EQ (handler.soundingNotes[0].note, 62);
        EXPECT_EQ (handler.soundingNotes[0].sampleOffset, c.onAt);
    }
}

TEST_F (NoteHandlerTest, FirstNoteStartsAtItsOwnOffset)
{
    EXPECT_EQ (block ({ makeNote (60, 3000, false, 0) }, 512), (std::vector<Event> { on (0, 60) }));
}

// The sliding note ends a quarter of the new note's gate after the new note-on, at least 16
// samples; the gate is the new note's length less its offset and one sample. How long the
// sliding note was set to sound plays no part.
TEST_F (NoteHandlerTest, SlideToOtherPitchOverlaps)
{
    struct Case
    {
        int slidingLength;
        int newOffset, newLength;
        int offAt;
    };

    // In the first case 1999 / 4 is cut to 499; the second differs only in the sliding note's own
    // length and must end at the same sample. In the last, the gate is 46 - 5 - 1 = 40, its
    // quarter 10 is raised to 16, and 5 + 16 = 21.
    const Case cases[] = {
        { 3000, 0, 2000, 499 },      // gate 1999
        { 1000, 0, 2000, 499 },
        { 3000, 100, 3101, 850 },    // gate 3000: 100 + 750
        { 30, 0, 40, 16 },           // a quarter of 39 is 9: at least 16
        { 30, 5, 46, 21 },
    };

    for (const auto& c : cases)
    {
        handler.soundingNotes.clear();
        handler.soundingNotes.push_back (makeNote (60, c.slidingLength, true));

        const auto events = block ({ makeNote (62, c.newLength, false, c.newOffset) }, 4096);

        // The new note's own gate ends in this long block too.
        EXPECT_EQ (events, (std::vector<Event> { on (c.newOffset, 62), off (c.offAt, 60), off (c.newLength, 62) }))
            << c.slidingLength << " / " << c.newOffset << " / " << c.newLength;
        EXPECT_TRUE (handler.soundingNotes.empty());
    }
}

// A gate of 3000 from offset 200 of a 256-sample block: the sliding note ends at 950 from
// that block's start, sample 182 of the fourth block, wherever the later blocks begin.
TEST_F (NoteHandlerTest, SlideOverlapEndsInLaterBlockWhenBlocksAreShort)
{
    handler.soundingNotes.push_back (makeNote (60, 3000, true));

    EXPECT_EQ (block ({ makeNote (62, 3201, false, 200) }, 256), (std::vector<Event> { on (200, 62) }));
    EXPECT_TRUE (block ({}, 256).empty());
    EXPECT_TRUE (block ({}, 256).empty());
    EXPECT_EQ (block ({}, 256), (std::vector<Event> { off (950 - 768, 60) }));
    // Only the sliding note has ended; the new one runs to sample 3201, past the 1024 played so
    // far.
    ASSERT_EQ (handler.soundingNotes.size(), 1u);
    EXPECT_EQ (handler.soundingNotes[0].note, 62);
}

TEST_F (NoteHandlerTest, SlideIntoSamePitchSlidingTiesWithoutMidi)
{
    handler.soundingNotes.push_back (makeNote (60, 500, true));

    EXPECT_TRUE (block ({ makeNote (60, 800, true, 10) }, 512).empty());
    ASSERT_EQ (handler.soundingNotes.size(), 1u);
    EXPECT_EQ (handler.soundingNotes[0].note, 60);
    EXPECT_TRUE (handler.soundingNotes[0].slide);
    // A tied entry is marked in the caller's list, so that it can be told from one that starts a
    // note.
    EXPECT_EQ (newNotes[0].note, -1);
    EXPECT_TRUE (newNotes[0].merged);

    // Still sliding: it does not count down.
    EXPECT_TRUE (block ({}, 512).empty());
    // Three blocks are 1536 samples, beyond both the old length of 500 and the new one of 800, and
    // still no note-off is due.
    EXPECT_TRUE (block ({}, 512).empty());
}

TEST_F (NoteHandlerTest, SlideIntoSamePitchNonSlidingTakesNewLength)
{
    handler.soundingNotes.push_back (makeNote (60, 3000, true));

    // The sounding note gives up its 3000 samples and its slide and ends at 700. The new offset of
    // 10 does not shift that end.
    EXPECT_EQ (block ({ makeNote (60, 700, false, 10) }, 1024), (std::vector<Event> { off (700, 60) }));
    EXPECT_TRUE (handler.soundingNotes.empty());
}

TEST_F (NoteHandlerTest, VelocityZeroIsStillTrackedAndEnded)
{
    // MIDI receivers take a note-on with velocity 0 as a note-off, yet the handler keeps the note
    // like any other and ends it at 300.
    EXPECT_EQ (block ({ makeNote (64, 300, false, 5, 0.0f) }, 512), (std::vector<Event> { on (5, 64, 0), off (300, 64) }));

    // A note still listed from the first block would be cut at sample 4 and add a note-off here.
    EXPECT_EQ (block ({ makeNote (65, 3000, false, 5, 0.5f) }, 512), (std::vector<Event> { on (5, 65, 64) }));
}

TEST_F (NoteHandlerTest, GateEndsWhereLengthRunsOut)
{
    struct Case
    {
        int length;
        int blocksBeforeEnd;
        int offAt;
    };

    // Each block played is taken off the length: 1100 - 2 * 512 = 76. A length of 0 ends at the
    // first sample of the block at hand.
    const Case cases[] = {
        { 512, 1, 0 },     // exactly one block: sample 0 of the next block
        { 513, 1, 1 },     // one more: sample 1 of the next block
        { 511, 0, 511 },   // one less: the block's last sample
        { 1024, 2, 0 },
        { 1100, 2, 76 },
        { 0, 0, 0 },
    };

    for (const auto& c : cases)
    {
        handler.soundingNotes.clear();
        handler.soundingNotes.push_back (makeNote (60, c.length));

        for (int b = 0; b < c.blocksBeforeEnd; ++b)
            EXPECT_TRUE (block ({}, 512).empty()) << "length " << c.length;

        EXPECT_EQ (block ({}, 512), (std::vector<Event> { off (c.offAt, 60) })) << "length " << c.length;
        EXPECT_TRUE (handler.soundingNotes.empty());
    }
}

TEST_F (NoteHandlerTest, ForcedNoteOffEndsEverythingInThisBlock)
{
    // A sliding note does not count down, so its length of 0 is ignored and it ends on the last
    // sample, 255, with the long ones. Only 62, due inside the block, keeps its own end.
    handler.soundingNotes.push_back (makeNote (60, 0, true));
    handler.soundingNotes.push_back (makeNote (62, 10));
    handler.soundingNotes.push_back (makeNote (64, 9000));
    handler.soundingNotes.push_back (makeNote (66, 256));    // due at the next block: ends in this one

    handler.forceToNoteOffIfNes (midi, 256);

    EXPECT_EQ (eventsOf (midi), (std::vector<Event> { off (10, 62), off (255, 60), off (255, 64), off (255, 66) }));
    EXPECT_TRUE (handler.soundingNotes.empty());
}

TEST_F (NoteHandlerTest, NoNewNotesChangesNothing)
{
    handler.soundingNotes.push_back (makeNote (60, 5000, true));
    newNotes.clear();
    // An empty list must not count as a following note: the sliding note goes on waiting for one.
    handler.handleNoteOn (midi, newNotes, 512);
    EXPECT_TRUE (midi.isEmpty());
    ASSERT_EQ (handler.soundingNotes.size(), 1u);
    EXPECT_TRUE (handler.soundingNotes[0].slide);
}

TEST_F (NoteHandlerTest, NoteOnPositionLimitedToBlock)
{
    EXPECT_EQ (block ({ makeNote (60, 5000, false, 700) }, 512), (std::vector<Event> { on (511, 60) }));
}

TEST_F (NoteHandlerTest, SlidingNotesHandOverEachOnItsOwn)
{
    handler.soundingNotes.push_back (makeNote (62, 9000, true));
    handler.soundingNotes.push_back (makeNote (60, 9000, true));

    midi.clear();
    newNotes = { makeNote (62, 2000, true, 20) };
    handler.handleNoteOn (midi, newNotes, 512);

    // 62 ties into the new sliding 62; 60 overlaps it and gets an end: a quarter of the new
    // gate of 1979 samples after the note-on at 20.
    EXPECT_TRUE (eventsOf (midi).empty());
    ASSERT_EQ (handler.soundingNotes.size(), 2u);
    EXPECT_TRUE (handler.soundingNotes[0].slide);
    // 60 has become a timed note: 1979 / 4 is cut to 494, and its end at 514 falls two samples
    // into a next block of 512.
    EXPECT_FALSE (handler.soundingNotes[1].slide);
    EXPECT_EQ (handler.soundingNotes[1].length, 20 + 494);
}

TEST_F (NoteHandlerTest, NewNoteOfSoundingPitchReplacesItWithoutNoteOff)
{
    handler.soundingNotes.push_back (makeNote (60, 9000, true));

    // The first new 60 merges; the second takes the sounding note's place.
    midi.clear();
    newNotes = { makeNote (60, 2000, true, 10), makeNote (60, 700, false, 30) };
    handler.handleNoteOn (midi, newNotes, 512);

    // No note-off at 29 comes before this note-on: the pitch is struck again, and its one entry
    // takes the new length and loses its slide.
    EXPECT_EQ (eventsOf (midi), (std::vector<Event> { on (30, 60) }));
    ASSERT_EQ (handler.soundingNotes.size(), 1u);
    EXPECT_EQ (handler.soundingNotes[0].length, 700);
    EXPECT_FALSE (handler.soundingNotes[0].slide);
}

TEST_F (NoteHandlerTest, FullListStartsNoUntrackedNote)
{
    for (size_t i = 0; i < NoteHandler::maxSoundingNotes; ++i)
        handler.soundingNotes.push_back (makeNote ((int) i, 100000, true));

    const auto capacity = handler.soundingNotes.capacity();
    midi.clear();
    newNotes = { makeNote (100, 3000, false, 0) };
    handler.handleNoteOn (midi, newNotes, 512);

    EXPECT_EQ (handler.soundingNotes.size(), NoteHandler::maxSoundingNotes);
    EXPECT_EQ (handler.soundingNotes.capacity(), capacity);
    // A note-on without an entry in the list would never get its note-off. Other messages are
    // allowed here.
    for (const auto& e : eventsOf (midi))
        EXPECT_NE (e.status, 0x90);
}

TEST_F (NoteHandlerTest, BlockWorkDoesNotAllocate)
{
    if (! allocation_counter::available())
        GTEST_SKIP() << "allocation counting unavailable in this build";

    std::vector<NoteInfo> first { makeNote (60, 2000, true, 0) };
    std::vector<NoteInfo> second { makeNote (62, 2000, false, 100) };
    // All storage is set up before counting starts, and the events are not read back afterwards
    // because eventsOf allocates.
    first.reserve (4);
    second.reserve (4);

    ScopedAllocationCount count;
    handler.handleNoteOn (midi, first, 512);
    handler.processGate (midi, 512);
    handler.handleNoteOn (midi, second, 512);
    handler.processGate (midi, 512);
    // Both notes still sound here, as 60 was set to end at 100 + 1899 / 4 = 574 and 62 at 2000,
    // both past the second block's 512 samples. The forced end therefore has real work to do.
    handler.forceToNoteOffIfNes (midi, 512);
    EXPECT_EQ (count.count(), 0u);
}
