/*
 * Loads the built VST3 bundle for host-level tests, plays it block by block and exchanges MIDI,
 * parameters and state with it; it also runs the command-line tool as a child process. A HostedSeq
 * loads an instance, prepares it and only then makes the runner, through which all playing goes.
 * When loading fails there is no runner, and playing or restoring does nothing. Preset and
 * property restores both end in restoreBlob(), which pumps the message loop before it returns. The
 * free functions build, filter and print the timed MIDI that goes in and comes out.
 */
#include "host/HostFixture.h"

#ifndef TAMSEL_PLAY_PATH
 #define TAMSEL_PLAY_PATH ""
#endif

namespace host_test
{
    juce::File builtBundle()    { return tamsel_play::fileFromBuildPath (TAMSEL_VST3_PATH); }
    juce::File fixturesDir()    { return juce::File (TAMSEL_TEST_FIXTURES); }
    juce::File sourceDir()      { return juce::File (TAMSEL_SOURCE_DIR); }

    bool haveWindowManager()
    {
        // An unset variable reads as empty and gives false; whatever non-empty value it has counts
        // as true, even "0".
        return juce::SystemStats::getEnvironmentVariable ("TAMSEL_WINDOW_MANAGER", {}).isNotEmpty();
    }

    juce::File savePicture (const juce::Image& image, const juce::String& name)
    {
        const auto file = juce::File (TAMSEL_TEST_IMAGE_DIR).getChildFile (name + ".png");
        file.getParentDirectory().createDirectory();
        // A FileOutputStream opens an existing file at its end, so a picture left by an earlier
        // run has to go first or the new PNG would be appended to it.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
        return file;
    }

    juce::File playTool()
    {
        const juce::String path (TAMSEL_PLAY_PATH);
        // Without a path the result is a default File, for which existsAsFile() is false, so
        // runPlayTool() reports the tool instead of starting it.
        return path.isNotEmpty() ? juce::File (path) : juce::File();
    }

    //==============================================================================
    HostedSeq::HostedSeq (double rate, int block)
        : sampleRate (rate),
          blockSize (block),
          loaded (tamsel_play::loadVst3Bundle (builtBundle(), rate, block))
    {
        // The play head must have the rate the instance is prepared with: runQuarters() turns
        // quarter notes into samples through it.
        playHead.sampleRate = rate;

        // The runner stays null from here on, which is what the later calls test before they play.
        if (loaded.instance == nullptr)
            return;

        tamsel_play::prepareInstance (*loaded.instance, rate, block);
        runner = std::make_unique<tamsel_play::BlockRunner> (*loaded.instance, playHead, block);
    }

    HostedSeq::~HostedSeq()
    {
        // The runner works on the instance, so it goes before the instance releases what
        // prepareInstance() set up.
        runner.reset();

        if (loaded.instance != nullptr)
            loaded.instance->releaseResources();
    }

    // Without a runner the result is empty, just like that of a plug-in that sent nothing; check
    // isLoaded() first to tell the two apart.
    std::vector<TimedMidi> HostedSeq::run (juce::int64 numSamples, const std::vector<TimedMidi>& input)
    {
        std::vector<TimedMidi> output;

        if (runner != nullptr)
            runner->run (numSamples, input, output);

        return output;
    }

    std::vector<TimedMidi> HostedSeq::runQuarters (double quarters, const std::vector<TimedMidi>& input)
    {
        // The tempo is read once, before the run. At 48000 Hz and 120 bpm a quarter note is 24000
        // samples, so 0.25 runs 6000. Rounding to the nearest keeps a product just below a whole
        // number from losing a sample.
        return run ((juce::int64) std::llround (quarters * playHead.samplesPerQuarter()), input);
    }

    void HostedSeq::processBlock (int n, juce::MidiBuffer& midi)
    {
        if (runner != nullptr)
            runner->processBlock (n, midi);
    }

    // Needs a loaded instance: the result is a reference into the runner, so there is no empty
    // value to fall back on.
    const juce::AudioBuffer<float>& HostedSeq::lastAudio() const
    {
        jassert (runner != nullptr);
        return runner->getLastAudio();
    }

    juce::int64 HostedSeq::position() const
    {
        return runner != nullptr ? runner->getSamplePosition() : 0;
    }

    void HostedSeq::restoreBlob (const juce::MemoryBlock& blob)
    {
        if (loaded.instance == nullptr)
            return;

        tamsel_play::restorePluginBlob (*loaded.instance, blob);
        settle();
    }

    juce::MemoryBlock HostedSeq::saveBlob()
    {
        return loaded.instance != nullptr ? tamsel_play::savePluginBlob (*loaded.instance) : juce::MemoryBlock();
    }

    // Saves the current state, decodes it to XML, sets one attribute and restores the whole again,
    // so the other properties go back as they were saved. Without an instance the blob is empty,
    // decodes to no XML and gives false.
    bool HostedSeq::restoreWithModelProperty (const juce::Identifier& id, const juce::var& value)
    {
        const auto blob = saveBlob();
        auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
        // Points into xml, which owns the element, so the attribute set below is part of what is
        // encoded from xml.
        auto* tree = xml != nullptr ? xml->getChildByName ("maintree") : nullptr;

        if (tree == nullptr)
            return false;

        tree->setAttribute (id, value.toString());
        juce::MemoryBlock changed;
        juce::AudioProcessor::copyXmlToBinary (*xml, changed);
        restoreBlob (changed);
        return true;
    }

    bool HostedSeq::loadPresetText (const juce::String& xmlText)
    {
        juce::String error;
        const auto blob = tamsel_play::pluginBlobFromXmlText (xmlText, error);

        // The error text is the only sign of failure looked at here; the instance keeps its state
        // when the text cannot be converted.
        if (error.isNotEmpty())
            return false;

        restoreBlob (blob);
        return true;
    }

    bool HostedSeq::loadPresetFile (const juce::File& file)
    {
        return file.existsAsFile() && loadPresetText (file.loadFileAsString());
    }

    juce::AudioProcessorParameter* HostedSeq::parameter (int index)
    {
        // JUCE's Array gives a null pointer for an index out of range, so a wrong index and a
        // missing instance look the same to callers, and setParameter() ignores both.
        return loaded.instance != nullptr ? loaded.instance->getParameters()[index] : nullptr;
    }

    void HostedSeq::setParameter (int index, float normalisedValue)
    {
        if (auto* p = parameter (index))
            p->setValueNotifyingHost (normalisedValue);
    }

    void HostedSeq::settle (int milliseconds)
    {
        // The plug-in runs its timers on a message thread of its own until an editor of it
        // is attached to the host's run loop; from then on they run on this thread, so the
        // host's loop is pumped while waiting.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    //==============================================================================
    TimedMidi noteOnAt (juce::int64 samplePosition, int note, int velocity, int channel)
    {
        return { samplePosition, juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity) };
    }

    TimedMidi noteOffAt (juce::int64 samplePosition, int note, int channel)
    {
        return { samplePosition, juce::MidiMessage::noteOff (channel, note) };
    }

    std::vector<TimedMidi> onlyNoteOns (const std::vector<TimedMidi>& events)
    {
        std::vector<TimedMidi> result;

        // JUCE does not count a note-on with velocity 0 as isNoteOn(), since it means a note-off,
        // so such events are dropped too.
        for (const auto& e : events)
            if (e.message.isNoteOn())
                result.push_back (e);

        return result;
    }

    // Meant for note messages: a note-off adds its number as well, and a controller message would
    // add its controller number. Filter with onlyNoteOns() first where that matters.
    std::vector<int> noteNumbers (const std::vector<TimedMidi>& events)
    {
        std::vector<int> result;

        for (const auto& e : events)
            result.push_back (e.message.getNoteNumber());

        return result;
    }

    juce::String describe (const std::vector<TimedMidi>& events)
    {
        juce::String text;

        for (const auto& e : events)
            text << juce::String (e.samplePosition) << "  " << e.message.getDescription() << "\n";

        return text.isEmpty() ? juce::String ("(no events)\n") : text;
    }

    //==============================================================================
    ToolResult runPlayTool (const juce::StringArray& args, int timeoutMs)
    {
        // Starts with exit code -1 and finished false, and keeps both on each early return and on
        // a timeout; output then holds the reason or what the tool printed so far.
        ToolResult result;
        const auto tool = playTool();

        if (! tool.existsAsFile())
        {
            result.output = "tamsel-play is not built";
            return result;
        }

        juce::StringArray command (tool.getFullPathName());
        command.addArray (args);

        juce::ChildProcess child;

        if (! child.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        {
            result.output = "could not start " + tool.getFullPathName();
            return result;
        }

        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        char buffer[4096];

        // Reads until nothing more comes and tells whether there was anything. Reading while the
        // tool still runs matters, because a child blocks once its output pipe is full.
        const auto drain = [&]
        {
            auto any = false;

            for (int n; (n = child.readProcessOutput (buffer, (int) sizeof (buffer))) > 0;)
            {
                result.output += juce::String::fromUTF8 (buffer, n);
                any = true;
            }

            return any;
        };

        // isRunning() is asked only until it says no: JUCE's next waitpid would fail and
        // overwrite the exit code with 0.
        for (;;)
        {
            if (drain())
                continue;

            if (! child.isRunning())
            {
                // The tool may have written more between the last read and its exit, so the pipe
                // is emptied once more.
                drain();
                result.finished = true;
                result.exitCode = (int) child.getExitCode();
                break;
            }

            if (juce::Time::getMillisecondCounter() > deadline)
            {
                child.kill();
                break;
            }

            juce::Thread::sleep (5);
        }

        return result;
    }
}
