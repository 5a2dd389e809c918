/*
 * Two engines that differ in their clock are driven with the same calls, and a test fails on the
 * first block where their MIDI or published state differs. EngineComparison owns both models and
 * engines, forwards each setting, edit and request to both, and compares them after every block.
 * RandomSession plays the host: it draws settings, transport and block sizes from a seeded
 * generator and feeds them to the rig one block at a time. One test runs such sessions until a
 * block count is reached, the other runs a table of fixed scenarios at four sample rates. Inputs
 * must reach the engines through the rig or be set on both, since a change made to one side alone
 * would show up as a clock difference.
 */
#include "engine/PerSampleEngine.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>

// The block clock against a per-sample clock. The engine's clock is evaluated only where
// the lanes ask; the clock it replaced wrote, swung and read every sample. Both run here
// side by side on identical models and identical blocks, and every block must give the same
// MIDI (messages, sample positions, order) and publish the same clock and step positions.
//
// Only the clock differs between the two: both engines play their blocks through the same
// MainEngine::processBlock (its chunks and its jump at the loop end), the same lanes and the
// same NoteHandler, so a fault there plays alike in both and passes. Where the notes fall,
// and how a block is split at the loop end, are pinned by the hand-worked cases of
// MainEngineTest and EnginePlaybackTest.

namespace
{
    using PositionInfo = juce::AudioPlayHead::PositionInfo;

    constexpr const char* blocksVariable = "TAMSEL_ENGINE_COMPARE_BLOCKS";

    // A million blocks, unless the environment asks for a longer (or shorter) run.
    long long comparisonBlocks()
    {
        // Text that is not a number reads as 0 and falls through to the default, as do zero and
        // negative counts.
        if (const auto* text = std::getenv (blocksVariable))
            if (const auto n = std::atoll (text); n > 0)
                return n;

        return 1000000;
    }

    // An empty bpm leaves the tempo unset in the position, which is a different input from a tempo
    // of 0.
    juce::Optional<PositionInfo> playingAt (double ppq, juce::Optional<double> bpm = 120.0)
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setPpqPosition (ppq);
        info.setBpm (bpm);
        return info;
    }

    juce::Optional<PositionInfo> stopped (double ppq)
    {
        PositionInfo info;
        info.setIsPlaying (false);
        info.setPpqPosition (ppq);
        info.setBpm (120.0);
        return info;
    }

    std::string describe (const juce::MidiBuffer& buffer)
    {
        std::ostringstream text;
        for (const auto meta : buffer)
        {
            // The cast to int prints each byte as a number instead of a character, and the return
            // to decimal keeps the next sample position readable. A note-on of 0x90 0x3c 0x64 at
            // sample 12 prints as "12: 90 3c 64".
            text << meta.samplePosition << ":";
            for (int i = 0; i < meta.numBytes; ++i)
                text << " " << std::hex << (int) meta.data[i] << std::dec;
            text << "  ";
        }
        return text.str();
    }

    // Walks both buffers in step, so events at the same sample must also come in the same order to
    // count as equal.
    bool sameEvents (const juce::MidiBuffer& a, const juce::MidiBuffer& b)
    {
        auto i = a.begin();
        auto j = b.begin();

        for (; i != a.end() && j != b.end(); ++i, ++j)
        {
            const auto x = *i;
            const auto y = *j;
            // The lengths are compared before the bytes, so memcmp never reads past the shorter
            // message.
            if (x.samplePosition != y.samplePosition || x.numBytes != y.numBytes
                || std::memcmp (x.data, y.data, (size_t) x.numBytes) != 0)
                return false;
        }

        // The loop ends when either buffer runs out. Requiring both to be at their end catches an
        // extra event at the tail of one of them.
        return i == a.end() && j == b.end();
    }

    // The per-sample clock and the block clock, each in an engine on its own model, fed
    // the same blocks and the same model changes.
    class EngineComparison
    {
    public:
        EngineComparison (double rate, juce::uint32 maxBlock, bool startSync = false)
        {
            // A known starting point for both models, applied before the engines are prepared.
            // Scenarios override single values afterwards with set(), and random sessions redraw
            // most of them in setUp().
            const std::pair<const char*, float> defaults[] = {
                { "A_a", 1.0f }, { "A_b", 7.0f }, { "A_d", 0.5f }, { "A_f", 0.0f }, { "A_h", 2.0f },
                { "A_i", 12.0f }, { "A_g", 0.0f }, { "F_h", 0.0f }, { "F_i", 1.0f }, { "K_y", 20.0f },
                { "K_h", 0.0f }, { "K_i", 1.0f }
            };
            for (const auto& [id, value] : defaults)
                set (id, value);

            for (auto* e : engines())
                e->startSyncEnabled = startSync;

            // Room for the events is reserved up front; block() clears the buffers before each run
            // and reuses them.
            referenceOut.ensureSize (16384);
            eventOut.ensureSize (16384);
            prepare (rate, maxBlock);
        }

        void set (const char* id, float value)
        {
            referenceModel.parameterChanged (id, value);
            eventModel.parameterChanged (id, value);
        }

        // Runs fn once on each model, so it must do the same thing both times. A random value has
        // to be drawn before the call and captured: drawn inside fn, it would differ between the
        // two models.
        template <typename Fn>
        void edit (Fn&& fn)
        {
            fn (referenceModel);
            fn (eventModel);
        }

        void prepare (double newSampleRate, juce::uint32 maxBlock)
        {
            // beats() divides by this rate, so it has to change together with the rate the engines
            // are prepared for, or the positions fed to them would drift from the samples they
            // play.
            sampleRate = newSampleRate;
            for (auto* e : engines())
            {
                e->prepare ({ sampleRate, maxBlock, 2 });
                e->reset();
            }
        }

        void forceNoteOff()
        {
            for (auto* e : engines())
                e->forceNoteOffRequest = true;
        }

        // Touches the on/off row of one pattern only; the other rows and patterns keep their
        // values. A scenario that switches pattern must fill the new one as well.
        void allStepsOn (int pattern = 0)
        {
            edit ([pattern] (GlobalData& gd)
            {
                for (int s = 0; s < 16; ++s)
                    gd.stepOnOffRow.stepVal[pattern][s] = 1;
            });
        }

        // Quarter notes that n samples last at a tempo.
        double beats (int n, double bpm) const { return n * bpm / 60.0 / sampleRate; }

        // Runs one block through both engines; false (with the difference in failure) when
        // their output or published state differ.
        bool block (juce::Optional<PositionInfo> position, int numSamples)
        {
            // processBlock gets an empty buffer on each side, so what is compared afterwards is
            // the output of this block alone.
            referenceOut.clear();
            eventOut.clear();
            reference.processBlock (referenceOut, position, numSamples);
            perEvent.processBlock (eventOut, position, numSamples);

            ++blocks;
            // Counting one side is enough: when the block passes, the other buffer holds the same
            // number of events.
            events += referenceOut.getNumEvents();

            // Collects each difference found in the block instead of stopping at the first, so a
            // failure shows whether the MIDI, the clock or a lane went wrong, or several together.
            // An empty text means the block passed.
            std::ostringstream why;

            if (! sameEvents (referenceOut, eventOut))
                why << "MIDI differs\n  per sample: " << describe (referenceOut) << "\n  per event:  " << describe (eventOut);

            const auto set = GlobalData::liveSet;
            if (referenceModel.cycleCount[set].get() != eventModel.cycleCount[set].get())
                why << "cycle count " << referenceModel.cycleCount[set].get() << " vs " << eventModel.cycleCount[set].get();
            // Compared exactly, without a tolerance: the block clock has to arrive at the same
            // values, not at close ones.
            if (referenceModel.stepSamples[set].get() != eventModel.stepSamples[set].get()
                || referenceModel.swingRatio[set].get() != eventModel.swingRatio[set].get()
                || referenceModel.oddStep[set].get() != eventModel.oddStep[set].get())
                why << "published clock differs";

            for (int lane = 0; lane < 14; ++lane)
                if (referenceModel.curStepOfLane (lane)->get() != eventModel.curStepOfLane (lane)->get())
                    why << "lane " << lane << " plays step " << referenceModel.curStepOfLane (lane)->get()
                        << " vs " << eventModel.curStepOfLane (lane)->get();

            if (why.str().empty())
                return true;

            std::ostringstream where;
            where << "block " << blocks << " of " << numSamples << " samples";
            // A block without a position reports only its number and length. The values -999 and
            // -1 mark a position or tempo that the host did not give.
            if (position.hasValue())
                where << " at ppq " << position->getPpqPosition().orFallback (-999.0)
                      << ", bpm " << position->getBpm().orFallback (-1.0)
                      << (position->getIsPlaying() ? ", playing" : ", stopped");
            failure = where.str() + ": " + why.str();
            return false;
        }

        double sampleRate = 48000.0;
        // The models are declared before the engines that are built on them. Members are
        // constructed in this order and destroyed in reverse, so each model exists before its
        // engine and outlives it.
        GlobalData referenceModel, eventModel;
        PerSampleEngine reference { referenceModel };
        PerEventEngine perEvent { eventModel };
        juce::MidiBuffer referenceOut, eventOut;
        long long blocks = 0, events = 0;
        std::string failure;

    private:
        // Hands out both engines through their common base, so a setting made in a loop over them
        // cannot miss one.
        std::array<MainEngine*, 2> engines() { return { &reference, &perEvent }; }
    };

    // Plays blocks of n samples from a position at a steady tempo.
    bool playFor (EngineComparison& rig, double startPpq, int numBlocks, int n, double bpm = 120.0)
    {
        // Each position is worked out from the start rather than added up, so rounding does not
        // build over a long run. At 48 kHz and 120 bpm, block 3 of 512 samples starts 1536 samples
        // in, which is 0.064 quarters after startPpq.
        for (int b = 0; b < numBlocks; ++b)
            if (! rig.block (playingAt (startPpq + rig.beats (b * n, bpm), bpm), n))
                return false;
        return true;
    }

    //==============================================================================
    // A host session drawn at random: the transport plays, loops, jumps, stops and counts
    // in, the tempo changes (also to nothing and below the 10-bpm floor), and settings,
    // lanes, patterns and MIDI triggers change between blocks of 1 to 4096 samples, some of
    // them longer than the engines were prepared for.
    class RandomSession
    {
    public:
        // The seed fixes the whole session, so a failing one can be run again by its number. Every
        // draw comes from the one generator: adding, removing or reordering a draw changes
        // everything that follows it in the session.
        explicit RandomSession (unsigned seed) : rng (seed)
        {
            const double rates[] = { 44100.0, 48000.0, 96000.0, 192000.0 };
            const juce::uint32 maxBlocks[] = { 64, 256, 512, 1024, 2048, 4096 };
            sampleRate = rates[pick (4)];
            maxBlock = maxBlocks[pick (6)];
            startSync = pick (4) == 0;
        }

        double sampleRate;
        juce::uint32 maxBlock;
        bool startSync;

        void setUp (EngineComparison& rig)
        {
            // Fills the three patterns that changeBetweenBlocks() can switch to, so a pattern
            // change lands on random content too.
            for (int pattern = 0; pattern < 3; ++pattern)
                for (char lane : { 'B', 'C', 'F', 'J', 'K' })
                    randomiseLane (rig, lane, pattern);

            // A_a is left out here and keeps the 1 set by the rig's constructor, so a session
            // starts with it on; it is drawn only later, between blocks.
            for (const auto* id : { "A_b", "A_f", "A_d", "A_g", "A_h", "A_i", "F_h", "F_i", "K_y", "K_h", "K_i" })
                randomiseSetting (rig, id);

            bpm = randomTempo();
            // One session in five starts up to four quarters before zero, as in a count-in.
            ppq = chance (5) ? -uniform (0.0, 4.0) : uniform (0.0, 64.0);
        }

        bool run (EngineComparison& rig, long long numBlocks)
        {
            for (long long b = 0; b < numBlocks; ++b)
            {
                // Changes come before the block is sized and positioned, so a new tempo, loop or
                // sample rate already counts for this block.
                changeBetweenBlocks (rig);

                auto n = blockSize();
                juce::Optional<PositionInfo> position;

                if (stoppedBlocks > 0)
                {
                    --stoppedBlocks;
                    // Half of the stopped blocks report a stopped transport; the others pass no
                    // position at all.
                    if (chance (2))
                        position = stopped (ppq);
                }
                else
                {
                    // Most hosts end a block at the loop end and go on from the loop start;
                    // others run the block across it, and the engine makes the jump (the
                    // same code in both engines: only the clock of each chunk is compared).
                    if (looping && splitsAtLoopEnd && ppq < loopEnd)
                        n = juce::jlimit (1, n, (int) std::ceil ((loopEnd - ppq) * samplesPerBeat() - 1.0e-6));

                    PositionInfo info;
                    info.setIsPlaying (true);
                    if (! noPosition)
                        info.setPpqPosition (ppq);
                    // At a tempo of 0 the host reports either 0 or no tempo, with even odds, so
                    // both ways of giving none are covered.
                    if (bpm > 0.0 || chance (2))
                        info.setBpm (bpm > 0.0 ? bpm : 0.0);
                    if (looping)
                    {
                        info.setIsLooping (true);
                        info.setLoopPoints (juce::AudioPlayHead::LoopPoints { loopStart, loopEnd });
                    }
                    position = info;
                }

                // Triggers come about every third block while A_g is 2 and rarely otherwise. The
                // offset is drawn in the capture, once, so both models get the same one.
                if (advMode == 2 ? chance (3) : chance (60))
                    rig.edit ([offset = pickOffset (n)] (GlobalData& gd) { gd.midiTrigOffset = offset; gd.midiTrigFlag = true; });

                if (! rig.block (position, n))
                    return false;

                // The countdown is already 0 after the last stopped block, so the position itself
                // must be checked as well; otherwise the transport would move on during a block
                // that did not play.
                if (stoppedBlocks == 0 && position.hasValue() && position->getIsPlaying())
                    advance (n);
            }

            return true;
        }

    private:
        int pick (int n) { return std::uniform_int_distribution<int> (0, n - 1) (rng); }
        bool chance (int oneIn) { return pick (oneIn) == 0; }
        double uniform (double lo, double hi) { return std::uniform_real_distribution<double> (lo, hi) (rng); }

        // The floor of 1 bpm avoids dividing by zero. A tempo of 0 therefore still creeps forward,
        // by one quarter in 2,880,000 samples at 48 kHz.
        double samplesPerBeat() const { return sampleRate * 60.0 / std::max (bpm, 1.0); }

        int blockSize()
        {
            // Mostly host-like sizes; otherwise any size up to 4096, small ones as likely as
            // large ones.
            const int usual[] = { 1, 2, 3, 4, 5, 32, 64, 128, 256, 441, 480, 512, 1024, 2048, 4096 };
            if (chance (3))
                return usual[pick (15)];
            // Drawing the logarithm evenly gives each doubling the same chance: sizes from 1 to 2
            // are as likely as from 2048 to 4096. The exponent is never negative, so the result is
            // at least 1.
            return (int) std::exp (uniform (0.0, std::log (4096.0)));
        }

        // Usually an offset inside the block. One in ten lies between -100 and 8091, so it can
        // fall before the block or beyond its end.
        int pickOffset (int n) { return chance (10) ? pick (8192) - 100 : pick (n); }

        double randomTempo()
        {
            // Zero, values on both sides of 10 bpm, common tempi and a very fast one come up in a
            // quarter of the draws, since an even draw would hardly ever hit them.
            const double special[] = { 0.0, 5.0, 9.99, 10.0, 10.01, 60.0, 120.0, 999.0 };
            if (chance (4))
                return special[pick (8)];
            return chance (10) ? uniform (10.0, 999.0) : uniform (40.0, 240.0);
        }

        // Moves the transport by the samples just played and wraps it into the loop. With a loop
        // from 4 to 5, a block of 0.3 quarters from 4.9 reaches 5.2 and goes on at 4.2. A position
        // that was already past the loop end is not wrapped and plays on.
        void advance (int n)
        {
            const auto wasBeforeLoopEnd = ppq < loopEnd;
            ppq += n / samplesPerBeat();

            // A block run across a loop shorter than itself goes on from where the engine's
            // chunks left it; the next block starts in the loop again.
            if (looping && wasBeforeLoopEnd && ppq >= loopEnd - 1.0e-9)
                ppq = loopStart + std::fmod (std::max (0.0, ppq - loopEnd), loopEnd - loopStart);
        }

        void randomiseSetting (EngineComparison& rig, const char* id)
        {
            const juce::String name (id);
            float value = 0.0f;

            if (name == "A_b")      value = (float) pick (14);
            else if (name == "A_f") value = chance (4) ? (float) (pick (3) - 1) : (float) uniform (-1.0, 1.0);
            else if (name == "A_d") value = chance (8) ? (float) pick (2) : (float) uniform (0.0, 1.0);
            else if (name == "A_g") value = (float) (advMode = chance (2) ? 0 : pick (3));
            else if (name == "A_a") value = chance (6) ? 0.0f : 1.0f;
            else if (name == "A_h") value = (float) pick (5);
            else if (name == "A_i") value = (float) pick (25);
            else if (name == "K_y") value = chance (4) ? 0.0f : (float) pick (129);
            else                    value = (float) uniform (0.0, 1.0);

            rig.set (id, value);
        }

        void randomiseLane (EngineComparison& rig, char lane, int pattern)
        {
            // Sets how full an on/off lane is: 0 to 3 turns each step on with a chance of one,
            // two, three or four quarters.
            const auto density = pick (4);
            // All values are drawn here, before the edit, because the edit runs once per model and
            // both must get the same steps.
            std::array<float, 16> values {};
            for (auto& v : values)
                v = lane == 'B' || lane == 'J' ? (pick (4) <= density ? 1.0f : 0.0f)
                  : lane == 'K'                ? (float) pick (128)
                                               : (float) uniform (0.0, 1.0);

            // Random directions too: the lanes' generators are seeded alike in both engines.
            const auto last = chance (3) ? 15 : pick (16);
            const auto direction = pick (6);

            rig.edit ([&] (GlobalData& gd)
            {
                gd.withLane (lane, [&] (auto& row)
                {
                    using Value = std::decay_t<decltype (row.stepVal[0][0].get())>;
                    for (int s = 0; s < 16; ++s)
                        row.stepVal[pattern][s] = (Value) values[(size_t) s];
                    row.lastStep[pattern] = last;
                    row.direction[pattern] = direction;
                });
            });
        }

        void changeBetweenBlocks (EngineComparison& rig)
        {
            // The odds are per block. Over a session of 4000 blocks the tempo changes about 13
            // times, while a new sample rate comes up less than once on average.
            if (chance (300))
                bpm = randomTempo();

            if (chance (400))
                ppq = uniform (0.0, 512.0);

            if (chance (500))
            {
                looping = ! looping;
                splitsAtLoopEnd = ! chance (3);
                // The loop is placed without regard to the current position, which may lie before,
                // inside or past it. It is at least 0.05 quarters long, so advance() never divides
                // by a zero length.
                loopStart = std::floor (uniform (0.0, 32.0));
                loopEnd = loopStart + (chance (2) ? uniform (0.05, 1.0) : (double) (1 + pick (8)));
            }

            if (chance (700))
            {
                // The new position is set as the stop begins, so the stopped blocks already report
                // the place from which play resumes.
                stoppedBlocks = 1 + pick (20);
                // Back with a count-in, or anywhere.
                ppq = chance (3) ? -uniform (0.01, 4.0) : uniform (0.0, 64.0);
            }

            noPosition = chance (2000) ? ! noPosition : noPosition;

            if (chance (40))
            {
                const char* ids[] = { "A_b", "A_f", "A_d", "A_g", "A_a", "A_h", "A_i", "F_h", "F_i", "K_y", "K_h", "K_i" };
                randomiseSetting (rig, ids[pick (12)]);
            }

            if (chance (150))
            {
                const char lanes[] = { 'B', 'C', 'F', 'J', 'K' };
                randomiseLane (rig, lanes[pick (5)], pick (3));
            }

            if (chance (250))
                rig.edit ([p = pick (3)] (GlobalData& gd) { gd.curPattern = p; gd.ptrnChanged = true; });

            if (chance (900))
                rig.forceNoteOff();

            if (chance (5000))
            {
                const double rates[] = { 44100.0, 48000.0, 96000.0, 192000.0 };
                const juce::uint32 maxBlocks[] = { 64, 256, 512, 1024, 2048, 4096 };
                sampleRate = rates[pick (4)];
                maxBlock = maxBlocks[pick (6)];
                // The session's own rate and the rig's have to change together: samplesPerBeat()
                // moves the transport by one, and the engines play by the other.
                rig.prepare (sampleRate, maxBlock);
            }
        }

        std::mt19937 rng;
        double ppq = 0.0, bpm = 120.0;
        bool looping = false, splitsAtLoopEnd = true, noPosition = false;
        double loopStart = 0.0, loopEnd = 0.0;
        // Counts down the blocks left in the current stop; 0 means the transport plays.
        int stoppedBlocks = 0;
        int advMode = 0;
    };
}

//==============================================================================
TEST (EngineComparison, BlockClockPlaysAsThePerSampleClockInRandomSessions)
{
    const auto total = comparisonBlocks();
    constexpr long long blocksPerSession = 4000;

    long long blocks = 0, events = 0;

    // The session number doubles as the seed. The default of a million blocks makes 250 sessions,
    // and the last one is cut short if needed so that the total is met exactly.
    for (unsigned session = 1; blocks < total; ++session)
    {
        RandomSession random (session);
        EngineComparison rig (random.sampleRate, random.maxBlock, random.startSync);
        random.setUp (rig);

        const auto ok = random.run (rig, std::min (blocksPerSession, total - blocks));
        ASSERT_TRUE (ok) << "session " << session << " (" << random.sampleRate << " Hz, prepared for "
                         << random.maxBlock << (random.startSync ? ", start sync" : "") << "): " << rig.failure;

        blocks += rig.blocks;
        events += rig.events;
    }

    // The sessions must actually play: notes, controllers and note-offs, about three for
    // every ten blocks.
    EXPECT_GT (events, total / 10);
    // The property is recorded as an int, so the count is capped just below the largest 32-bit
    // value.
    RecordProperty ("blocks", (int) std::min<long long> (blocks, 2000000000));
    RecordProperty ("events", (int) std::min<long long> (events, 2000000000));
}

//==============================================================================
// The transports and settings of the engine and host tests' cases, run through both
// clocks: the two must agree, which says nothing of whether the notes fall where those
// tests expect them.
TEST (EngineComparison, BlockClockPlaysAsThePerSampleClockInTheEngineAndHostCases)
{
    // play returns false at the first block that differs, which leaves the reason in the rig's
    // failure text.
    struct Case
    {
        const char* name;
        std::function<bool (EngineComparison&)> play;
    };

    const Case cases[] = {
        { "sixteenths at 120 bpm in blocks of 512", [] (EngineComparison& rig)
          {
              rig.allStepsOn();
              return playFor (rig, 0.0, 380, 512);
          } },
        { "blocks of 1000 into a clock prepared for 128", [] (EngineComparison& rig)
          {
              // Prepares again after the constructor's 512, so each block is almost eight times as
              // long as announced.
              rig.prepare (rig.sampleRate, 128);
              rig.allStepsOn();
              return playFor (rig, 0.0, 400, 1000);
          } },
        { "loop from quarter 5 to 7", [] (EngineComparison& rig)
          {
              rig.allStepsOn();
              // No loop points are given here: the engines see only a position that falls back by
              // two quarters between blocks. Subtracting the length keeps the overshoot, so 7.01
              // goes on at 5.01.
              double ppq = 5.0;
              for (int block = 0; block < 1200; ++block)
              {
                  if (! rig.block (playingAt (ppq), 512))
                      return false;
                  ppq += rig.beats (512, 120.0);
                  if (ppq >= 7.0)
                      ppq -= 2.0;
              }
              return true;
          } },
        { "loop from quarter 0 to 3 across blocks of 512 and 2000", [] (EngineComparison& rig)
          {
              rig.allStepsOn();
              for (int n : { 512, 2000 })
              {
                  double ppq = 0.0;
                  for (int block = 0; block < 600; ++block)
                  {
                      auto position = playingAt (ppq);
                      // The loop is announced this time, and blocks reach across its end, so the
                      // jump happens inside processBlock.
                      position->setIsLooping (true);
                      position->setLoopPoints (juce::AudioPlayHead::LoopPoints { 0.0, 3.0 });
                      if (! rig.block (position, n))
                          return false;
                      ppq += rig.beats (n, 120.0);
                      if (ppq >= 3.0)
                          ppq -= 3.0;
                  }
              }
              return true;
          } },
        { "loop from three samples before quarter 1, cut at and run across its end", [] (EngineComparison& rig)
          {
              rig.allStepsOn();
              // At 48 kHz this is 0.999875, so quarter 1 falls three samples into each lap, right
              // behind the jump.
              const auto loopStart = 1.0 - rig.beats (3, 120.0);
              const auto loopEnd = loopStart + 2.0;
              for (const bool splits : { true, false })
                  for (int n : { 480, 512, 2048 })
                  {
                      // Three laps: two quarter notes at 120 bpm are a second.
                      double ppq = loopStart;
                      for (int played = 0; played < (int) (3.0 * rig.sampleRate);)
                      {
                          // The length cannot come out as 0: the wrap below leaves at least 1.0e-9
                          // quarters, about 2.4e-5 samples at 48 kHz, which is more than the
                          // 1.0e-6 taken off here. The loop over played therefore always moves on.
                          const auto length = splits ? juce::jmin (n, (int) std::ceil ((loopEnd - ppq) / rig.beats (1, 120.0) - 1.0e-6))
                                                     : n;
                          auto position = playingAt (ppq);
                          position->setIsLooping (true);
                          position->setLoopPoints (juce::AudioPlayHead::LoopPoints { loopStart, loopEnd });
                          if (! rig.block (position, length))
                              return false;
                          played += length;
                          ppq += rig.beats (length, 120.0);
                          if (ppq >= loopEnd - 1.0e-9)
                              ppq = loopStart + std::max (0.0, ppq - loopEnd);
                      }
                  }
              return true;
          } },
        { "start sync waits for a beat", [] (EngineComparison& rig)
          {
              rig.allStepsOn();
              for (auto* e : std::initializer_list<MainEngine*> { &rig.reference, &rig.perEvent })
                  e->startSyncEnabled = true;
              // None of these blocks reaches quarter 3; at 48 kHz the last one ends near 2.971.
              // Play then goes on from 3.02, already past that beat, so quarter 4 is the first one
              // met. Even at 192 kHz the 300 blocks cover 1.6 quarters and get there.
              for (double ppq : { 2.5, 2.7, 2.95 })
                  if (! rig.block (playingAt (ppq), 512))
                      return false;
              return playFor (rig, 3.02, 300, 512);
          } },
        { "count-in, then play", [] (EngineComparison& rig)
          {
              rig.allStepsOn();
              // Four seconds at 120 bpm are eight quarters, so play runs from -2 through zero to
              // about 6.
              return playFor (rig, -2.0, (int) (4 * rig.sampleRate) / 256, 256);
          } },
        { "tempo 120 then 90, 60, 5, 0 and none", [] (EngineComparison& rig)
          {
              rig.allStepsOn();
              double ppq = 0.0;
              const juce::Optional<double> tempi[] = { 120.0, 90.0, 60.0, 5.0, 0.0, {} };
              for (const auto& bpm : tempi)
                  for (int block = 0; block < 150; ++block)
                  {
                      if (! rig.block (playingAt (ppq, bpm), 480))
                          return false;
                      // The position moves at no less than 10 bpm, so it keeps advancing through
                      // the blocks whose tempo is 5, 0 or missing.
                      ppq += rig.beats (480, std::max (bpm.orFallback (0.0), 10.0));
                  }
              return true;
          } },
        { "swing from -1 to 1 at every division", [] (EngineComparison& rig)
          {
              rig.allStepsOn();
              double ppq = 0.0;
              for (int division = 0; division < 14; ++division)
                  for (float swing : { -1.0f, -0.5f, 0.0f, 0.3f, 1.0f })
                  {
                      rig.set ("A_b", (float) division);
                      rig.set ("A_f", swing);
                      for (int block = 0; block < 40; ++block)
                      {
                          // Lengths cycle from 64 to 430 samples, so block edges fall at changing
                          // places within a step. The position carries on from one setting to the
                          // next, which makes each change happen during play.
                          if (! rig.block (playingAt (ppq, 133.0), 64 + 61 * (block % 7)))
                              return false;
                          ppq += rig.beats (64 + 61 * (block % 7), 133.0);
                      }
                  }
              return true;
          } },
        { "forced note-off, stop and a pattern change under slides", [] (EngineComparison& rig)
          {
              rig.allStepsOn();
              // Pattern 1 needs its steps on as well, or nothing would sound after the switch.
              rig.allStepsOn (1);
              rig.edit ([] (GlobalData& gd) { for (int s = 0; s < 16; s += 2) gd.slideRow.stepVal[0][s] = 1; });
              if (! playFor (rig, 0.0, 30, 512))
                  return false;
              rig.forceNoteOff();
              rig.edit ([] (GlobalData& gd) { gd.curPattern = 1; gd.ptrnChanged = true; });
              // Thirty blocks end at 0.32 quarters only at 96 kHz. At 48 kHz they end at 0.64, so
              // this is also a jump back, and at 192 kHz a jump forward.
              if (! playFor (rig, 0.32, 40, 512) || ! rig.block (stopped (1.0), 256))
                  return false;
              return playFor (rig, 1.0, 40, 512);
          } },
        { "Midi Trig notes at their offsets, and Gate mode", [] (EngineComparison& rig)
          {
              rig.allStepsOn();
              rig.set ("A_g", 2.0f);
              for (int block = 0; block < 200; ++block)
              {
                  // The offset always lies inside the block of 512 and moves around: block 15
                  // gives 555, which wraps to 43.
                  if (block % 3 == 0)
                      rig.edit ([block] (GlobalData& gd) { gd.midiTrigOffset = (block * 37) % 512; gd.midiTrigFlag = true; });
                  if (! rig.block (playingAt (rig.beats (block * 512, 120.0)), 512))
                      return false;
              }
              rig.set ("A_g", 1.0f);
              // Turns off steps 1, 4, 7, 10 and 13, so that the pattern has both kinds of step in
              // this mode.
              rig.edit ([] (GlobalData& gd) { for (int s = 1; s < 16; s += 3) gd.stepOnOffRow.stepVal[0][s] = 0; });
              return playFor (rig, 5.0, 300, 512);
          } },
        { "the demo preset at 64, 512 and 2048 samples", [] (EngineComparison& rig)
          {
              const int steps[] = { 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 1 };
              const float pitches[] = { 0.516f, 0.26f, 0.768f, 0.663f, 0.832f, 0.26f, 0.768f, 0.26f,
                                        0.579f, 0.26f, 0.832f, 0.726f, 0.916f, 0.26f, 0.874f, 0.832f };
              rig.set ("K_y", 75.0f);
              rig.edit ([&] (GlobalData& gd)
              {
                  for (int s = 0; s < 16; ++s)
                  {
                      gd.stepOnOffRow.stepVal[0][s] = steps[s];
                      gd.pitchRow.stepVal[0][s] = pitches[s];
                      gd.veloRow.stepVal[0][s] = s % 4 == 0 ? 1.0f : 0.787f;
                      gd.ccRow1.stepVal[0][s] = (s * 37) % 128;
                  }
              });
              // Eight seconds at each block size, starting from quarter 1 every time. The stopped
              // block in between ends one run before the next begins.
              for (int n : { 64, 512, 2048 })
                  if (! playFor (rig, 1.0, (int) (8 * rig.sampleRate) / n, n) || ! rig.block (stopped (0.0), n))
                      return false;
              return true;
          } },
    };

    for (const auto rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const auto& c : cases)
        {
            // A new rig for each case and rate, so no setting, position or sounding note carries
            // over. The checks do not abort the test, and one run lists every case that differs.
            EngineComparison rig (rate, 512);
            EXPECT_TRUE (c.play (rig)) << c.name << " at " << rate << " Hz: " << rig.failure;
            // Two silent engines would agree on every block, so a case must also produce events to
            // count.
            EXPECT_GT (rig.events, 0) << c.name;
        }
}
