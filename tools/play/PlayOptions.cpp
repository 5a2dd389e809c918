/*
 * Reads the command line into a PlayOptions and checks every value on the way. A small parser
 * walks the arguments with one shared index: each option takes its own value by moving that index,
 * and the outer loop then steps on to the next option. The first failure is recorded and stops the
 * walk. Rules that involve two options are checked after the loop, so the order of options does
 * not matter, and the notes are sorted last.
 */
#include "PlayOptions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace tamsel_play
{
    namespace
    {
        // Strict: the whole text must be a finite number, so "12x" or "" is an error rather
        // than 12 or 0.
        bool readNumber (const juce::String& text, double& out)
        {
            const auto trimmed = text.trim();

            if (trimmed.isEmpty())
                return false;

            // Kept in a named string because end points into its buffer and is read after the
            // conversion.
            const auto utf8 = trimmed.toStdString();
            char* end = nullptr;
            // strtod() sets errno on a range error but never clears it, so an old value would look
            // like a failure here.
            errno = 0;
            const auto value = std::strtod (utf8.c_str(), &end);

            // Each test catches something else: 1e999 is out of range, "abc" converts nothing,
            // "12x" leaves text behind, and "nan" or "inf" are valid to strtod() but not finite.
            // On failure out is left untouched.
            if (errno != 0 || end == utf8.c_str() || *end != '\0' || ! std::isfinite (value))
                return false;

            out = value;
            return true;
        }

        bool readInt (const juce::String& text, int& out)
        {
            double value = 0.0;

            // Reading through a double means that "12.0" and "5e2" pass as 12 and 500, while "1.5"
            // is refused. The limit of 1e9 keeps the cast below within the range of int.
            if (! readNumber (text, value) || value != std::floor (value) || std::abs (value) > 1.0e9)
                return false;

            out = (int) value;
            return true;
        }

        struct Parser
        {
            // A reference, so the caller's array has to outlive the parser.
            const juce::StringArray& args;
            int index = 0;
            juce::String error;

            bool fail (const juce::String& message)
            {
                // Keeps the first message, since a later one may only follow from it. Always
                // returning false lets callers report and leave in a single return statement.
                if (error.isEmpty())
                    error = message;

                return false;
            }

            bool nextValue (const juce::String& option, juce::String& value)
            {
                // Leaves the index on the value, not behind it; the loop in parsePlayOptions()
                // steps past it. Whatever comes next is taken, even if it begins with a dash,
                // which is what makes "--start -4" work.
                if (index + 1 >= args.size())
                    return fail (option + " needs a value");

                value = args[++index];
                return true;
            }

            bool numberIn (const juce::String& option, double low, double high, double& out)
            {
                juce::String text;

                if (! nextValue (option, text))
                    return false;

                // Parsed into a local first, so the option keeps its earlier value when the text
                // is refused. Both limits are inclusive.
                double value = 0.0;

                if (! readNumber (text, value) || value < low || value > high)
                    return fail (option + " needs a number from " + juce::String (low) + " to "
                                 + juce::String (high) + ", not '" + text + "'");

                out = value;
                return true;
            }

            bool intIn (const juce::String& option, int low, int high, int& out)
            {
                juce::String text;

                if (! nextValue (option, text))
                    return false;

                // Same pattern as numberIn(), with readInt() refusing fractions before the range
                // is looked at.
                int value = 0;

                if (! readInt (text, value) || value < low || value > high)
                    return fail (option + " needs a whole number from " + juce::String (low) + " to "
                                 + juce::String (high) + ", not '" + text + "'");

                out = value;
                return true;
            }

            bool file (const juce::String& option, juce::File& out)
            {
                juce::String text;

                if (! nextValue (option, text))
                    return false;

                // An empty path would otherwise resolve to the working directory itself.
                if (text.isEmpty())
                    return fail (option + " needs a path");

                // Relative paths start from the working directory and absolute ones are kept.
                // Nothing is opened here, so a missing file shows up only when it is used.
                out = juce::File::getCurrentWorkingDirectory().getChildFile (text);
                return true;
            }

            bool loop (PlayOptions& o)
            {
                juce::String text;

                if (! nextValue ("--loop", text))
                    return false;

                const auto parts = juce::StringArray::fromTokens (text, ":", {});

                // The count is tested first, then both numbers are written straight into the
                // options, so a refused loop can leave them changed. "4:8" is accepted; "4:4" is
                // not, because a loop needs some length.
                if (parts.size() != 2 || ! readNumber (parts[0], o.loopStart) || ! readNumber (parts[1], o.loopEnd)
                    || o.loopStart < 0.0 || o.loopEnd <= o.loopStart)
                    return fail ("--loop needs A:B in quarter notes with 0 <= A < B, not '" + text + "'");

                // Set only once both ends are valid, so looping always implies 0 <= A < B.
                o.looping = true;
                return true;
            }

            bool note (PlayOptions& o)
            {
                juce::String text;

                if (! nextValue ("--note", text))
                    return false;

                const auto parts = juce::StringArray::fromTokens (text, ":", {});
                // Parts left out keep the defaults of InputNote: "0:60" plays at velocity 100 for
                // one quarter note.
                InputNote n;
                // Shared by the checks below so that they all give the same message; the text is
                // built only when one of them fails.
                const auto bad = [&] { return fail ("--note needs PPQ:NOTE[:VEL[:LEN_PPQ]] (PPQ >= 0, NOTE 0-127, "
                                                    "VEL 1-127, LEN_PPQ > 0), not '" + text + "'"); };

                if (parts.size() < 2 || parts.size() > 4)
                    return bad();

                if (! readNumber (parts[0], n.ppq) || n.ppq < 0.0)
                    return bad();

                if (! readInt (parts[1], n.note) || n.note < 0 || n.note > 127)
                    return bad();

                // Velocity 0 is refused because in MIDI a note-on with velocity 0 means note-off.
                if (parts.size() > 2 && (! readInt (parts[2], n.velocity) || n.velocity < 1 || n.velocity > 127))
                    return bad();

                if (parts.size() > 3 && (! readNumber (parts[3], n.lengthPpq) || n.lengthPpq <= 0.0))
                    return bad();

                // Added only after every part has passed, and added to the earlier ones: --note
                // may be repeated, while repeating most other options replaces the value.
                o.notes.push_back (n);
                return true;
            }

            bool mode (PlayOptions& o, PlayOptions::Mode m)
            {
                // Mode::play doubles as "nothing chosen yet". Giving the same mode twice is
                // harmless; only two different ones clash.
                if (o.mode != PlayOptions::Mode::play && o.mode != m)
                    return fail ("choose one of --describe and --bench, not both");

                o.mode = m;
                return true;
            }

            bool parseOne (PlayOptions& o)
            {
                // A copy of the option's name, still needed for messages after the index has moved
                // on to the value.
                const auto arg = args[index];

                if (arg == "--describe")                return mode (o, PlayOptions::Mode::describe);
                if (arg == "--bench")                   return mode (o, PlayOptions::Mode::bench);
                if (arg == "--plugin")                  return file (arg, o.plugin);
                if (arg == "--rate")                    return numberIn (arg, 8000.0, 768000.0, o.sampleRate);
                if (arg == "--block")                   return intIn (arg, 1, 65536, o.blockSize);
                if (arg == "--state")                   return file (arg, o.stateFile);
                if (arg == "--preset")                  return file (arg, o.presetFile);
                if (arg == "--save-state")              return file (arg, o.saveStateFile);
                if (arg == "--midi-out")                return file (arg, o.midiOutFile);
                if (arg == "--settle")                  return intIn (arg, 0, 60000, o.settleMs);
                if (arg == "--tempo")                   return numberIn (arg, 1.0, 999.0, o.tempo);
                // Negative positions are allowed, so a run can begin before quarter note 0.
                if (arg == "--start")                   return numberIn (arg, -1.0e6, 1.0e6, o.startPpq);
                if (arg == "--stop")                    { o.playing = false; return true; }
                if (arg == "--loop")                    return loop (o);
                if (arg == "--bars")                    return intIn (arg, 0, 10000, o.bars);
                if (arg == "--note")                    return note (o);
                if (arg == "--bench-baseline")          return file (arg, o.benchBaseline);
                if (arg == "--bench-blocks")            return intIn (arg, 1, 10000000, o.benchBlocks);
                if (arg == "--bench-rounds")            return intIn (arg, 1, 1000, o.benchRounds);

                // Reached by anything that matches no option. A leading dash suggests a mistyped
                // option, anything else a stray word.
                return fail (arg.startsWith ("-") ? "unknown option " + arg
                                                  : "unexpected argument '" + arg + "'");
            }
        };
    }

    ParsedOptions parsePlayOptions (const juce::StringArray& args)
    {
        ParsedOptions result;

        // Help wins over everything else, so it is shown even when other arguments are wrong.
        if (args.contains ("--help") || args.contains ("-h"))
        {
            result.options.mode = PlayOptions::Mode::help;
            return result;
        }

        Parser parser { args, 0, {} };

        // An option with a value has already moved the index onto it, so this increment always
        // lands on the next option.
        for (; parser.index < args.size(); ++parser.index)
            if (! parser.parseOne (result.options))
                break;

        // Skipped after an earlier error, so that the first problem is the one reported.
        if (parser.error.isEmpty() && result.options.stateFile != juce::File()
            && result.options.presetFile != juce::File())
            parser.fail ("--state and --preset both restore the whole state; give one of them");

        // inputEvents() relies on this order to put a note's end before a later note's start on
        // the same sample. Notes with equal starts keep their command-line order.
        std::stable_sort (result.options.notes.begin(), result.options.notes.end(),
                          [] (const InputNote& a, const InputNote& b) { return a.ppq < b.ppq; });

        // When this is not empty the options may be only partly filled in, so callers must check
        // it before using them.
        result.error = parser.error;
        return result;
    }

    juce::String getUsageText()
    {
        // The defaults quoted here are typed by hand and repeat the initialisers in PlayOptions,
        // and the output summary repeats formatMidiEvent(). A change in either place needs the
        // same change here.
        return "usage: tamsel-play [options]\n"
               "\n"
               "Loads a VST3 plug-in as a host does, plays it against a simulated transport and\n"
               "prints every MIDI event it sends, one per line, at its sample position.\n"
               "\n"
               "  --plugin PATH          the .vst3 bundle (default: the built Tamsel Voro bundle,\n"
               "                         else ~/.vst3/Tamsel Voro.vst3)\n"
               "  --describe             print the plug-in's name, buses and parameters and exit\n"
               "  --bench                time processBlock against the do-nothing plug-in, in\n"
               "                         alternating rounds (with --stop: the transport stopped)\n"
               "  --bench-baseline PATH  the plug-in to compare with (default: the built one)\n"
               "  --bench-blocks N       blocks per round (default 20000)\n"
               "  --bench-rounds N       rounds of each plug-in; the fastest counts (default 5)\n"
               "  --rate HZ              sample rate (default 48000)\n"
               "  --block N              block size (default 512)\n"
               "  --state FILE           restore a saved plug-in state blob\n"
               "  --preset FILE          load a preset file (the state XML as text)\n"
               "  --save-state FILE      write the plug-in's state blob after the run\n"
               "  --settle MS            wait after a restore for the plug-in's deferred work\n"
               "                         (default 250)\n"
               "  --tempo BPM            tempo (default 120)\n"
               "  --start PPQ            transport start in quarter notes (default 0)\n"
               "  --stop                 leave the transport stopped\n"
               "  --loop A:B             loop from quarter note A to B\n"
               "  --bars N               bars of 4/4 to run (default 2)\n"
               "  --note PPQ:NOTE[:VEL[:LEN_PPQ]]\n"
               "                         send a note to the plug-in PPQ quarter notes after the\n"
               "                         start (velocity 100, length 1 by default); repeatable\n"
               "  --midi-out FILE.mid    also write the output as a standard MIDI file\n"
               "  --help                 show this text\n"
               "\n"
               "Output lines: SAMPLE note-on|note-off chN NOTE vel V, SAMPLE cc chN CONTROLLER val V,\n"
               "SAMPLE pitch-bend chN VALUE, SAMPLE other HEX-BYTES; lines starting with # are comments.\n";
    }
}
