/*
 * Runs the command-line player as a child process and judges it by its exit code, its printed text
 * and the files it writes. Printed event lines are parsed into records, then reduced to note-ons
 * or bare pitches to compare with the demo riff. The tests expect exit code 0 on success, 1 when a
 * bundle, preset or state can't be loaded and 2 for bad arguments. Where the tool isn't built, the
 * fixture skips them.
 */
#include "host/HostFixture.h"

#include <functional>

// tamsel-play run as a separate process, as the scripts and a user run it.

namespace
{
    juce::String demoPreset() { return host_test::sourceDir().getChildFile ("presets/Demo.tamselvo").getFullPathName(); }

    // The position is in samples when read from the printed text, but in ticks when the MIDI file
    // test fills it.
    struct PrintedEvent
    {
        juce::int64 position;
        juce::String kind;
        int channel, number, value;
    };

    // "    12000  note-on   ch1   60  vel 100" and friends; comments and other lines are skipped.
    std::vector<PrintedEvent> parseEvents (const juce::String& output)
    {
        std::vector<PrintedEvent> events;

        for (const auto& line : juce::StringArray::fromLines (output))
        {
            const auto t = juce::StringArray::fromTokens (line, " ", {});
            juce::StringArray tokens;

            // Columns are padded with several spaces, which split into empty tokens; these must go
            // before the tokens are counted.
            for (const auto& s : t)
                if (s.isNotEmpty())
                    tokens.add (s);

            // The sample line above gives 12000, note-on, ch1, 60, vel, 100: six tokens. The fifth
            // is only a label and is skipped, and "ch1" without its first two letters gives
            // channel 1.
            if (tokens.size() == 6 && tokens[0].containsOnly ("0123456789") && tokens[2].startsWith ("ch"))
                events.push_back ({ tokens[0].getLargeIntValue(), tokens[1], tokens[2].substring (2).getIntValue(),
                                    tokens[3].getIntValue(), tokens[5].getIntValue() });
        }

        return events;
    }

    std::vector<PrintedEvent> noteOns (const std::vector<PrintedEvent>& events)
    {
        std::vector<PrintedEvent> result;

        for (const auto& e : events)
            if (e.kind == "note-on")
                result.push_back (e);

        return result;
    }

    // Pitches alone, in playing order, for tests that care about the sequence and not the timing.
    std::vector<int> numbers (const std::vector<PrintedEvent>& events)
    {
        std::vector<int> result;

        for (const auto& e : events)
            result.push_back (e.number);

        return result;
    }

    class TamselPlay : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A skip in SetUp also keeps the test body from running.
            if (! host_test::playTool().existsAsFile())
                GTEST_SKIP() << "tamsel-play is not part of this build";
        }

        // Picks a name but creates no file; the tool writes it, and the destructor deletes it when
        // the test ends.
        juce::TemporaryFile scratch { ".bin" };
    };
}

TEST_F (TamselPlay, DescribeShowsThePluginItsBusesAndParameters)
{
    const auto r = host_test::runPlayTool ({ "--describe" });
    // Checked before the exit code, which says nothing about a process that didn't finish.
    ASSERT_TRUE (r.finished);
    ASSERT_EQ (r.exitCode, 0) << r.output;

    const auto lines = juce::StringArray::fromLines (r.output);

    // These must match whole lines, so "parameters: 13" isn't satisfied by "parameters: 130". The
    // checks after the loop look for parts of longer lines.
    for (const auto* expected : { "name: Tamsel Voro", "vendor: Orvane", "version: 1.0.2", "instrument: yes",
                                  "audio-in: 0 buses, 0 channels", "audio-out: 1 bus, 2 channels",
                                  "midi-in: yes", "midi-out: yes", "parameters: 13" })
        EXPECT_TRUE (lines.contains (expected)) << "missing \"" << expected << "\" in\n" << r.output;

    EXPECT_TRUE (r.output.contains ("name=\"Device Power\" text=\"ON\"")) << r.output;
    EXPECT_TRUE (r.output.contains ("name=\"Master Clock\" text=\"1/16\"")) << r.output;
    EXPECT_TRUE (r.output.contains ("name=\"CC Row CC Numb\" text=\"CC --\"")) << r.output;
    EXPECT_TRUE (r.output.contains (" bypass")) << r.output;
}

TEST_F (TamselPlay, BadArgumentsPrintUsageAndExitWith2)
{
    // Covers unknown and stray words, missing values, text that isn't wholly a number ("48000x"),
    // values out of range, a loop that ends before it starts (4:2), incomplete pairs, a note above
    // 127, and options that exclude each other.
    const juce::StringArray cases[] =
    {
        { "--bogus" },
        { "stray" },
        { "--rate" },
        { "--rate", "fast" },
        { "--rate", "48000x" },
        { "--block", "0" },
        { "--tempo", "0" },
        { "--bars", "-1" },
        { "--loop", "4:2" },
        { "--loop", "4" },
        { "--note", "1:128" },
        { "--note", "1" },
        { "--note", "-1:60" },
        { "--note", "0:60:0" },
        { "--describe", "--bench" },
        { "--state", "a.bin", "--preset", "b.tamselvo" },
    };

    for (const auto& args : cases)
    {
        SCOPED_TRACE (args.joinIntoString (" "));
        const auto r = host_test::runPlayTool (args);
        ASSERT_TRUE (r.finished);
        EXPECT_EQ (r.exitCode, 2) << r.output;
        EXPECT_TRUE (r.output.contains ("usage: tamsel-play")) << r.output;
    }
}

TEST_F (TamselPlay, MissingOrBrokenBundlesFailWithAMessage)
{
    const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tamsel-bundles", {});
    ASSERT_TRUE (root.createDirectory());
    // Used as a scope guard: the deleter removes the directory even when an ASSERT leaves the test
    // early. The pointer only has to be non-null for the deleter to run, so "this" serves, and
    // root is captured by copy.
    const std::unique_ptr<void, std::function<void (void*)>> cleanUp (this, [root] (void*) { root.deleteRecursively(); });

    // A bundle whose module is garbage, one without a module, and a plain file.
    const auto garbage = root.getChildFile ("x.vst3");
    garbage.getChildFile ("Contents/x86_64-linux").createDirectory();
    // Begins with the ELF mark, so only the rest gives it away. The literal is split after \x7f
    // because the E of "ELF" is a hex digit and would be read as part of the escape.
    garbage.getChildFile ("Contents/x86_64-linux/x.so").replaceWithText ("\x7f" "ELF this is not a shared object");

    const auto empty = root.getChildFile ("empty.vst3");
    empty.getChildFile ("Contents/x86_64-linux").createDirectory();

    const auto plainFile = root.getChildFile ("plain.vst3");
    plainFile.replaceWithText ("not a bundle");

    const juce::File cases[] = { root.getChildFile ("missing.vst3"), garbage, empty, plainFile };

    for (const auto& bundle : cases)
    {
        // Both modes must fail alike, so the four bundles give eight runs.
        for (const auto* mode : { "--describe", "--bench" })
        {
            SCOPED_TRACE (bundle.getFileName() + " " + mode);
            const auto r = host_test::runPlayTool ({ mode, "--plugin", bundle.getFullPathName() });
            ASSERT_TRUE (r.finished);
            EXPECT_EQ (r.exitCode, 1) << r.output;
            EXPECT_TRUE (r.output.contains ("tamsel-play: ")) << r.output;
            // The message has to name the bundle, so that a user can tell which one failed.
            EXPECT_TRUE (r.output.contains (bundle.getFileName())) << r.output;
        }
    }
}

TEST_F (TamselPlay, UnreadablePresetOrStateFailsWithAMessage)
{
    // This file exists but isn't well-formed, so it tests the parsing; the paths under
    // /nonexistent test the opening.
    const juce::TemporaryFile notXml (".tamselvo");
    notXml.getFile().replaceWithText ("<TAMSELVO unterminated");

    const juce::StringArray cases[] =
    {
        { "--preset", "/nonexistent/Demo.tamselvo" },
        { "--preset", notXml.getFile().getFullPathName() },
        { "--state", "/nonexistent/state.bin" },
    };

    for (const auto& args : cases)
    {
        SCOPED_TRACE (args.joinIntoString (" "));
        const auto r = host_test::runPlayTool (args);
        ASSERT_TRUE (r.finished);
        // The arguments themselves are valid, so the code is 1 and not the 2 of a usage error.
        EXPECT_EQ (r.exitCode, 1) << r.output;
        EXPECT_TRUE (r.output.contains ("tamsel-play: ")) << r.output;
    }
}

TEST_F (TamselPlay, DemoPresetPlaysItsRiffOnTheSixteenthGrid)
{
    const auto r = host_test::runPlayTool ({ "--preset", demoPreset(), "--bars", "1" });
    ASSERT_TRUE (r.finished);
    ASSERT_EQ (r.exitCode, 0) << r.output;

    // The preset's pitch steps are (note - 24 + 0.5) / 47.5 on the chromatic scale, its
    // velocities 1.0 on the beats and 100/127 between; 1/16 at 120 bpm is 6000 samples.
    struct Expected { int step, note, velocity; };
    // Steps count from 0 and silent ones are left out, so 11 of the 16 are listed. For note 48 the
    // formula gives 24.5 / 47.5, about 0.516.
    const Expected riff[] = { { 0, 48, 127 }, { 2, 60, 100 }, { 3, 55, 100 }, { 4, 63, 127 }, { 6, 60, 100 },
                              { 8, 51, 127 }, { 10, 63, 100 }, { 11, 58, 100 }, { 12, 67, 127 },
                              { 14, 65, 100 }, { 15, 63, 100 } };

    const auto played = noteOns (parseEvents (r.output));
    // Has to stop the test on a mismatch, since the loop indexes riff by the number of notes
    // played.
    ASSERT_EQ (played.size(), std::size (riff)) << r.output;

    for (size_t i = 0; i < played.size(); ++i)
    {
        SCOPED_TRACE ("step " + juce::String (riff[i].step + 1));
        EXPECT_EQ (played[i].number, riff[i].note);
        EXPECT_EQ (played[i].value, riff[i].velocity);
        EXPECT_EQ (played[i].channel, 1);
        // Allows 8 samples either way: step 15 is due at 90000, so 89992 to 90008 pass.
        EXPECT_NEAR ((double) played[i].position, riff[i].step * 6000.0, 8.0);
    }
}

TEST_F (TamselPlay, LoopReplaysTheLoopedQuarter)
{
    // Looping quarter note 1 to 2 over one bar: steps 1 to 8 once, then steps 5 to 8 twice.
    const auto r = host_test::runPlayTool ({ "--preset", demoPreset(), "--bars", "1", "--loop", "1:2" });
    ASSERT_TRUE (r.finished);
    ASSERT_EQ (r.exitCode, 0) << r.output;

    // The first pass plays 48, 60, 55, 63, 60; steps 5 to 8 hold only 63 and 60, which then come
    // twice more. That fills the bar: two quarters, then one quarter twice.
    EXPECT_EQ (numbers (noteOns (parseEvents (r.output))), (std::vector<int> { 48, 60, 55, 63, 60, 63, 60, 63, 60 }))
        << r.output;
}

TEST_F (TamselPlay, StoppedTransportPlaysNothing)
{
    const auto r = host_test::runPlayTool ({ "--preset", demoPreset(), "--stop" });
    ASSERT_TRUE (r.finished);
    ASSERT_EQ (r.exitCode, 0) << r.output;

    // Looks at all parsed events and not just note-ons, so a stray note-off or controller fails
    // too.
    EXPECT_TRUE (parseEvents (r.output).empty()) << r.output;
}

TEST_F (TamselPlay, MidiFileHoldsThePrintedEventsAt960TicksPerQuarter)
{
    const juce::TemporaryFile midiFile (".mid");
    const auto r = host_test::runPlayTool ({ "--preset", demoPreset(), "--bars", "1",
                                             "--midi-out", midiFile.getFile().getFullPathName() });
    ASSERT_TRUE (r.finished);
    ASSERT_EQ (r.exitCode, 0) << r.output;

    juce::FileInputStream in (midiFile.getFile());
    juce::MidiFile file;
    // The stream is read only if it opened.
    ASSERT_TRUE (in.openedOk() && file.readFrom (in));
    EXPECT_EQ (file.getTimeFormat(), 960);
    ASSERT_EQ (file.getNumTracks(), 1);

    const auto& track = *file.getTrack (0);
    std::vector<PrintedEvent> fromFile;
    auto sawTempo = false;

    for (const auto* holder : track)
    {
        const auto& m = holder->message;

        if (m.isTempoMetaEvent())
        {
            sawTempo = true;
            // Half a second per quarter note is 120 bpm.
            EXPECT_NEAR (m.getTempoSecondsPerQuarterNote(), 0.5, 1.0e-9);
        }
        else if (m.isNoteOn())
        {
            // Timestamps stay in ticks as read from the file. Note-ons with velocity 0 aren't
            // counted here, as MIDI treats them as note-offs.
            fromFile.push_back ({ (juce::int64) m.getTimeStamp(), "note-on", m.getChannel(), m.getNoteNumber(), m.getVelocity() });
        }
    }

    EXPECT_TRUE (sawTempo);

    // 120 bpm at 48 kHz: 24000 samples, 960 ticks per quarter, so one tick is 25 samples.
    const auto printed = noteOns (parseEvents (r.output));
    ASSERT_EQ (fromFile.size(), printed.size());

    for (size_t i = 0; i < printed.size(); ++i)
    {
        EXPECT_EQ (fromFile[i].number, printed[i].number);
        EXPECT_EQ (fromFile[i].value, printed[i].value);
        // A note printed at sample 12000 must be at tick 480. Rounding to the nearest tick absorbs
        // small offsets: 12010 / 25 is 480.4 and still gives 480.
        EXPECT_EQ (fromFile[i].position, std::llround (printed[i].position / 25.0));
    }
}

TEST_F (TamselPlay, SavedStateIsThePluginsBlobAndPlaysTheSameAgain)
{
    const auto stateFile = scratch.getFile().getFullPathName();
    const auto first = host_test::runPlayTool ({ "--preset", demoPreset(), "--bars", "1", "--save-state", stateFile });
    ASSERT_TRUE (first.finished);
    ASSERT_EQ (first.exitCode, 0) << first.output;

    juce::MemoryBlock blob;
    ASSERT_TRUE (scratch.getFile().loadFileAsData (blob));
    // More than the 8-byte header, so there is text to parse.
    ASSERT_GT (blob.getSize(), 8u);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (blob.getData()), 4), "VC2!");

    auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("TAMSELVO"));

    // This run gets no preset, so the riff can only come from the saved state.
    const auto second = host_test::runPlayTool ({ "--state", stateFile, "--bars", "1" });
    ASSERT_TRUE (second.finished);
    ASSERT_EQ (second.exitCode, 0) << second.output;

    const auto a = parseEvents (first.output), b = parseEvents (second.output);
    // Two silent runs would also be equal, so the first must have played something.
    ASSERT_FALSE (a.empty());
    EXPECT_EQ (numbers (noteOns (b)), numbers (noteOns (a)));
    // The total also covers the events that aren't note-ons, which the pitch comparison leaves
    // out.
    EXPECT_EQ (b.size(), a.size());
}
