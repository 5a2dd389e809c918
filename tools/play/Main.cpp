// tamsel-play: a headless VST3 host for running the plug-in from a terminal or a test.

#include "HostTransport.h"
#include "HostedPlugin.h"
#include "MidiReport.h"
#include "PlayOptions.h"

#include <chrono>
#include <iostream>
#include <limits>
#include <memory>

#ifndef TAMSEL_DEFAULT_PLUGIN
 #define TAMSEL_DEFAULT_PLUGIN ""
#endif

#ifndef TAMSEL_DEFAULT_BASELINE
 #define TAMSEL_DEFAULT_BASELINE ""
#endif

namespace tp = tamsel_play;

namespace
{
    // The process returns 0 for a finished run or the help text, 1 when loading, restoring or
    // writing fails, and 2 when the command line is refused before any plug-in is loaded.
    constexpr int exitFailure = 1;
    constexpr int exitUsage = 2;

    // Ends the line without flushing, which keeps long event listings cheap to print; play()
    // flushes once when its listing is complete. printError() flushes each message at once.
    void printLine (const juce::String& text)   { std::cout << text.toStdString() << '\n'; }
    void printError (const juce::String& text)  { std::cerr << "tamsel-play: " << text.toStdString() << std::endl; }

    // The path set at build time wins only if something exists there; otherwise the bundle in the
    // user's home folder is returned, without a check that it exists.
    juce::File defaultPluginBundle()
    {
        const juce::String built (TAMSEL_DEFAULT_PLUGIN);

        if (built.isNotEmpty() && tp::fileFromBuildPath (built).exists())
            return tp::fileFromBuildPath (built);

        return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                   .getChildFile (".vst3").getChildFile ("Tamsel Voro.vst3");
    }

    // An empty File means that no baseline was built. Existence is not tested here, because
    // bench() does that itself and treats a path given by the user differently from this default.
    juce::File defaultBaselineBundle()
    {
        const juce::String built (TAMSEL_DEFAULT_BASELINE);
        return built.isNotEmpty() ? tp::fileFromBuildPath (built) : juce::File();
    }

    juce::String yesNo (bool b) { return b ? "yes" : "no"; }

    // A host sees only the VST3 id, which JUCE's wrapper derives from the parameter id text
    // (its hash, top bit cleared); naming the plug-in's own ids keeps the listing readable.
    juce::String knownParameterId (const juce::String& vst3Id)
    {
        // Each id is hashed again and compared as decimal text. "A_a" hashes to (65 * 31 + 95) *
        // 31 + 97 = 65507, so a host-side id of "65507" is listed as A_a.
        for (const auto* id : { "A_a", "A_b", "A_d", "A_f", "A_h", "A_i", "A_g", "F_h", "F_i", "K_y", "K_h", "K_i" })
            if (juce::String (juce::String (id).hashCode() & 0x7fffffff) == vst3Id)
                return id;

        // Empty means no match, and describe() then leaves out the param-id column.
        return {};
    }

    juce::String quoted (const juce::String& s) { return "\"" + s.replace ("\"", "\\\"") + "\""; }

    //==============================================================================
    // Brings the state given on the command line into the instance, as a host restoring a
    // project or a preset would, then gives the plug-in's deferred work time to finish.
    bool restoreState (const tp::PlayOptions& o, juce::AudioPluginInstance& instance)
    {
        // The parser refuses --state together with --preset, so the order of these two branches
        // never decides which one is used. Each failure prints its own message, so callers only
        // need to pass the false on.
        if (o.stateFile != juce::File())
        {
            juce::MemoryBlock data;

            // An empty file counts as unreadable, so the plug-in is never handed a state of zero
            // bytes.
            if (! o.stateFile.existsAsFile() || ! o.stateFile.loadFileAsData (data) || data.isEmpty())
            {
                printError ("cannot read state file " + o.stateFile.getFullPathName());
                return false;
            }

            // A file written from a hosted instance's own state is passed on unchanged.
            auto xml = juce::AudioProcessor::getXmlFromBinary (data.getData(), (int) data.getSize());

            // getXmlFromBinary() gives null for data that is not JUCE's binary XML, and a
            // plug-in's own blob may well be XML with another root tag. Both cases take the else
            // branch, where the bytes are treated as the plug-in's inner state and not as the
            // hosted wrapper's.
            if (xml != nullptr && xml->hasTagName ("VST3PluginState"))
                instance.setStateInformation (data.getData(), (int) data.getSize());
            else
                tp::restorePluginBlob (instance, data);
        }
        else if (o.presetFile != juce::File())
        {
            if (! o.presetFile.existsAsFile())
            {
                printError ("cannot read preset file " + o.presetFile.getFullPathName());
                return false;
            }

            juce::String error;
            const auto blob = tp::pluginBlobFromXmlText (o.presetFile.loadFileAsString(), error);

            // The error text is the only sign of failure here, so it has to be tested before the
            // blob is used.
            if (error.isNotEmpty())
            {
                printError ("preset " + o.presetFile.getFullPathName() + " is " + error);
                return false;
            }

            tp::restorePluginBlob (instance, blob);
        }
        else
        {
            // With nothing to restore there is nothing to wait for, so a plain run skips the
            // settle time.
            return true;
        }

        // Every caller prepares or describes the instance after this returns, so the wait also
        // delays those steps. With --settle 0 they follow the restore directly.
        juce::Thread::sleep (o.settleMs);
        return true;
    }

    //==============================================================================
    int describe (const tp::LoadedPlugin& loaded, const juce::File& bundle)
    {
        // Called after restoreState() but before prepareInstance(), so the listing shows an
        // instance that has not processed a block.
        auto& p = *loaded.instance;
        const auto& d = loaded.description;

        printLine ("name: " + d.name);
        printLine ("vendor: " + d.manufacturerName);
        printLine ("version: " + d.version);
        printLine ("category: " + d.category);
        printLine ("instrument: " + yesNo (d.isInstrument));
        printLine ("format: " + d.pluginFormatName);
        printLine ("file: " + bundle.getFullPathName());
        printLine ("latency: " + juce::String (p.getLatencySamples()) + " samples");

        // Inputs are listed first, then outputs, and the bus index starts again at 0 for each
        // direction.
        for (const auto isInput : { true, false })
        {
            const juce::String dir (isInput ? "in" : "out");
            const auto count = p.getBusCount (isInput);
            printLine ("audio-" + dir + ": " + juce::String (count) + (count == 1 ? " bus, " : " buses, ")
                       + juce::String (isInput ? p.getTotalNumInputChannels() : p.getTotalNumOutputChannels())
                       + " channels");

            for (int i = 0; i < count; ++i)
                if (auto* bus = p.getBus (isInput, i))
                    printLine ("  bus " + dir + " " + juce::String (i) + " " + quoted (bus->getName()) + " "
                               + juce::String (bus->getNumberOfChannels()) + " channels "
                               + quoted (bus->getCurrentLayout().getDescription())
                               + (bus->isEnabled() ? " enabled" : " disabled"));
        }

        printLine ("midi-in: " + yesNo (p.acceptsMidi()));
        printLine ("midi-out: " + yesNo (p.producesMidi()));

        const auto& params = p.getParameters();
        printLine ("parameters: " + juce::String (params.size()));

        for (int i = 0; i < params.size(); ++i)
        {
            auto* param = params[i];
            // Only hosted parameters carry an id from the plug-in format. For any other kind the
            // cast gives null and the id is printed as "?".
            auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (param);
            // A normalised value from 0 to 1; getText() below turns the same number into the text
            // the plug-in shows for it.
            const auto def = param->getDefaultValue();

            juce::String flags;
            if (param->isAutomatable())        flags << " automatable";
            if (param->isDiscrete())           flags << " discrete";
            if (param == p.getBypassParameter()) flags << " bypass";

            const auto vst3Id = hosted != nullptr ? hosted->getParameterID() : juce::String ("?");
            const auto knownId = knownParameterId (vst3Id);

            printLine ("  param " + juce::String (i)
                       + " id=" + vst3Id + (knownId.isNotEmpty() ? " param-id=" + knownId : juce::String())
                       + " name=" + quoted (param->getName (1024))
                       + " text=" + quoted (param->getCurrentValueAsText())
                       + " default=" + juce::String (def, 6) + " default-text=" + quoted (param->getText (def, 1024))
                       + " steps=" + juce::String (param->getNumSteps())
                       + flags);
        }

        return 0;
    }

    //==============================================================================
    std::vector<tp::TimedMidi> inputEvents (const tp::PlayOptions& o)
    {
        std::vector<tp::TimedMidi> events;
        // At 48000 Hz and 120 bpm a quarter note is 48000 * 60 / 120 = 24000 samples, so a note at
        // PPQ 1.5 with length 0.5 starts at sample 36000 and ends at 48000.
        const auto samplesPerQuarter = o.sampleRate * 60.0 / o.tempo;

        for (const auto& n : o.notes)
        {
            // Start and end are each rounded from their own quarter-note position, so no rounding
            // error is carried from the start into the end.
            const auto on = (juce::int64) std::llround (n.ppq * samplesPerQuarter);
            const auto off = (juce::int64) std::llround ((n.ppq + n.lengthPpq) * samplesPerQuarter);
            events.push_back ({ on, juce::MidiMessage::noteOn (1, n.note, (juce::uint8) n.velocity) });
            events.push_back ({ off, juce::MidiMessage::noteOff (1, n.note) });
        }

        // Stability matters when one note ends on the sample where the next begins. The notes
        // arrive sorted by start, so the earlier note's off was pushed before the later note's on
        // and stays ahead of it; a repeated key is released before it is struck again.
        std::stable_sort (events.begin(), events.end(),
                          [] (const tp::TimedMidi& a, const tp::TimedMidi& b) { return a.samplePosition < b.samplePosition; });
        return events;
    }

    tp::TransportPlayHead makeTransport (const tp::PlayOptions& o)
    {
        // Each call builds a fresh transport at the start position, so play() and every bench
        // subject begin from the same place whatever ran before.
        tp::TransportPlayHead t;
        t.sampleRate = o.sampleRate;
        t.bpm = o.tempo;
        t.ppq = o.startPpq;
        t.playing = o.playing;
        t.looping = o.looping;
        t.loopStart = o.loopStart;
        t.loopEnd = o.loopEnd;
        return t;
    }

    int play (const tp::PlayOptions& o, tp::LoadedPlugin& loaded)
    {
        auto& instance = *loaded.instance;
        auto transport = makeTransport (o);
        // A bar is always four quarters here. With 24000 samples per quarter, the default 2 bars
        // come to 192000 samples; 0 bars process nothing but still print both comment lines.
        const auto totalSamples = (juce::int64) std::llround (o.bars * 4.0 * transport.samplesPerQuarter());

        std::vector<tp::TimedMidi> output;

        {
            // The inner scope destroys the runner before the results are printed and before the
            // instance is asked for its state.
            tp::BlockRunner runner (instance, transport, o.blockSize);
            runner.run (totalSamples, inputEvents (o), output);
        }

        printLine ("# " + loaded.description.name + " " + loaded.description.version
                   + " | " + juce::String (o.sampleRate, 0) + " Hz | block " + juce::String (o.blockSize)
                   + " | " + juce::String (o.tempo) + " bpm | " + (o.playing ? "playing" : "stopped")
                   + " from ppq " + juce::String (o.startPpq)
                   + (o.looping ? " | loop " + juce::String (o.loopStart) + ":" + juce::String (o.loopEnd) : juce::String())
                   + " | " + juce::String (o.bars) + " bars = " + juce::String (totalSamples) + " samples");

        for (const auto& e : output)
            printLine (tp::formatMidiEvent (e));

        printLine ("# " + juce::String ((int) output.size()) + " events");
        // Pushes the whole listing out before an error from the file steps below can reach stderr,
        // so the two stay in order on a shared terminal.
        std::cout.flush();

        // The listing is already printed, so a failed write costs only the file. It also ends the
        // run here, and the state file is then not written.
        if (o.midiOutFile != juce::File())
        {
            juce::String error;

            if (! tp::writeMidiFile (output, o.sampleRate, o.tempo, o.midiOutFile, error))
            {
                printError (error);
                return exitFailure;
            }
        }

        if (o.saveStateFile != juce::File())
        {
            // Read after the last block, so the saved state includes whatever the run itself
            // changed in the plug-in.
            const auto blob = tp::savePluginBlob (instance);

            if (! o.saveStateFile.replaceWithData (blob.getData(), blob.getSize()))
            {
                printError ("cannot write " + o.saveStateFile.getFullPathName());
                return exitFailure;
            }
        }

        return 0;
    }

    //==============================================================================
    // One plug-in under the bench: its instance, its own transport and block loop, and the
    // fastest round so far.
    struct BenchSubject
    {
        tp::LoadedPlugin loaded;
        tp::TransportPlayHead transport;
        std::unique_ptr<tp::BlockRunner> runner;
        std::vector<tp::TimedMidi> sink;
        // Starts at the largest double so that the first timed round always replaces it.
        double microsecondsPerBlock = std::numeric_limits<double>::max();

        void runBlocks (int blockSize, int numBlocks)
        {
            // Declared outside the loop so that the same empty vector serves every block.
            const std::vector<tp::TimedMidi> noInput;

            for (int i = 0; i < numBlocks; ++i)
            {
                // The runner was built with this same block size, so each call covers exactly one
                // block. Clearing the sink afterwards keeps its capacity, so collected events
                // neither pile up nor force a new allocation for every block.
                runner->run (blockSize, noInput, sink);
                sink.clear();
            }
        }

        void timeRound (int blockSize, int numBlocks)
        {
            // The steady clock cannot jump when the system time is adjusted. A round of 20000
            // blocks that takes 640 ms gives 640000 / 20000 = 32 us per block, kept only if it
            // beats the earlier rounds.
            const auto start = std::chrono::steady_clock::now();
            runBlocks (blockSize, numBlocks);
            const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
            microsecondsPerBlock = std::min (microsecondsPerBlock, elapsed.count() / numBlocks);
        }

        ~BenchSubject()
        {
            // The runner works on the instance, so it has to go before the instance releases its
            // resources. This body runs before the members are destroyed, so the plug-in is still
            // loaded at that point. A subject whose bundle failed to load skips the release.
            runner.reset();

            if (loaded)
                loaded.instance->releaseResources();
        }
    };

    std::unique_ptr<BenchSubject> openBenchSubject (const tp::PlayOptions& o, const juce::File& bundle, bool withState)
    {
        // Held by pointer so that the transport and the loaded plug-in keep their addresses when
        // the subject is handed to bench(); the runner is built from both.
        auto subject = std::make_unique<BenchSubject>();
        subject->loaded = tp::loadVst3Bundle (bundle, o.sampleRate, o.blockSize);

        // On failure the message is printed here and null is returned, so bench() only has to
        // choose the exit code.
        if (! subject->loaded)
        {
            printError (subject->loaded.error);
            return {};
        }

        auto& instance = *subject->loaded.instance;

        // The state on the command line belongs to the plug-in under test, so the baseline is
        // opened without it.
        if (withState && ! restoreState (o, instance))
            return {};

        // Restoring comes before preparing, as in runWithJuce(), so the bench measures the plug-in
        // in the same order of calls as a normal run.
        tp::prepareInstance (instance, o.sampleRate, o.blockSize);

        subject->transport = makeTransport (o);
        // Room for the events of a block is set aside before timing starts; up to 4096 of them fit
        // without an allocation inside a timed round.
        subject->sink.reserve (4096);
        subject->runner = std::make_unique<tp::BlockRunner> (instance, subject->transport, o.blockSize);
        // Set for the bench only; play() leaves the runner's own default in place.
        subject->runner->setPrefillWithNoise (false);
        return subject;
    }

    int bench (const tp::PlayOptions& o, const juce::File& bundle)
    {
        // The real time one block lasts: 512 samples at 48000 Hz give 10666.7 us. A plug-in that
        // needs 32 us per block is then reported as 0.300% of it.
        const auto budget = o.blockSize / o.sampleRate * 1.0e6;

        const auto row = [budget] (const juce::String& role, const BenchSubject& s)
        {
            printLine (role.paddedRight (' ', 10) + s.loaded.description.name.paddedRight (' ', 16)
                       + juce::String (s.microsecondsPerBlock, 3).paddedLeft (' ', 10) + " us/block  "
                       + juce::String (100.0 * s.microsecondsPerBlock / budget, 3) + "% of the "
                       + juce::String (budget, 1) + " us block");
        };

        auto plugin = openBenchSubject (o, bundle, true);

        if (plugin == nullptr)
            return exitFailure;

        // A baseline named by the user must load, or the bench fails. The default one is optional:
        // if it is not there, the plug-in is timed alone and the last line says so.
        auto baselineBundle = o.benchBaseline != juce::File() ? o.benchBaseline : defaultBaselineBundle();
        const auto explicitBaseline = o.benchBaseline != juce::File();
        std::unique_ptr<BenchSubject> baseline;

        if (baselineBundle != juce::File() && (explicitBaseline || baselineBundle.exists()))
        {
            baseline = openBenchSubject (o, baselineBundle, false);

            if (baseline == nullptr)
                return exitFailure;
        }

        // These pointers do not own anything; plugin and baseline hold the subjects until the
        // function returns.
        std::vector<BenchSubject*> subjects { plugin.get() };
        if (baseline != nullptr)
            subjects.push_back (baseline.get());

        // 200 untimed blocks for each subject, so that first-use costs such as cold caches fall
        // outside the rounds.
        for (auto* s : subjects)
            s->runBlocks (o.blockSize, 200);

        // Rounds alternate between the plug-ins so that both meet the same machine load; the
        // fastest round of each counts, slower ones measure the machine, not the plug-in.
        for (int round = 0; round < o.benchRounds; ++round)
            for (auto* s : subjects)
                s->timeRound (o.blockSize, o.benchBlocks);

        printLine ("# bench: " + juce::String (o.benchBlocks) + " blocks of " + juce::String (o.blockSize)
                   + " samples at " + juce::String (o.sampleRate, 0) + " Hz, " + juce::String (o.tempo)
                   + " bpm, transport " + (o.playing ? "playing" : "stopped")
                   + ", through the VST3 hosting path (fastest of " + juce::String (o.benchRounds)
                   + " interleaved rounds)");
        row ("plugin", *plugin);

        if (baseline != nullptr)
        {
            row ("baseline", *baseline);
            // The lower bound keeps the division defined if the baseline's time comes out as zero.
            // 30 us against 20 us prints 1.50.
            printLine ("ratio     " + juce::String (plugin->microsecondsPerBlock / juce::jmax (1.0e-9, baseline->microsecondsPerBlock), 2));
        }
        else
        {
            printLine ("baseline  none (build with TAMSEL_BUILD_BENCH=ON or give --bench-baseline PATH)");
        }

        return 0;
    }

    int runWithJuce (const tp::PlayOptions& o)
    {
        const auto bundle = o.plugin != juce::File() ? o.plugin : defaultPluginBundle();

        // Branches off before loading, because the bench opens its own instances and would
        // otherwise leave an extra one running beside them.
        if (o.mode == tp::PlayOptions::Mode::bench)
            return bench (o, bundle);

        auto loaded = tp::loadVst3Bundle (bundle, o.sampleRate, o.blockSize);

        if (! loaded)
        {
            printError (loaded.error);
            return exitFailure;
        }

        // A restored state shows in --describe as the parameters' current texts.
        if (! restoreState (o, *loaded.instance))
            return exitFailure;

        if (o.mode == tp::PlayOptions::Mode::describe)
            return describe (loaded, bundle);

        // Describing has already returned by now; only a run that processes audio needs the
        // instance prepared.
        tp::prepareInstance (*loaded.instance, o.sampleRate, o.blockSize);
        const auto result = play (o, loaded);
        // The result is held back so that resources are released even when play() fails to write a
        // file.
        loaded.instance->releaseResources();
        return result;
    }
}

int main (int argc, char* argv[])
{
    juce::StringArray args;

    // Starts at 1 to leave out the program name. The arguments are read as UTF-8 so that paths
    // with non-ASCII characters survive.
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    // Parsed before JUCE is started, so help and usage errors need neither a message thread nor a
    // plug-in.
    const auto parsed = tp::parsePlayOptions (args);

    if (parsed.error.isNotEmpty())
    {
        std::cerr << "tamsel-play: " << parsed.error.toStdString() << "\n\n" << tp::getUsageText().toStdString();
        return exitUsage;
    }

    if (parsed.options.mode == tp::PlayOptions::Mode::help)
    {
        std::cout << tp::getUsageText().toStdString();
        return 0;
    }

    // Has to outlive every plug-in instance. Those are local to the functions below runWithJuce(),
    // so they are gone before this shuts JUCE down at the end of main.
    juce::ScopedJuceInitialiser_GUI juceInit;
    return runWithJuce (parsed.options);
}
