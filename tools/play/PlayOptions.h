/*
 * Holds the settings of one run as plain data, with the defaults that apply when an option is not
 * given. The parser fills them in once and the rest of the program only reads them.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace tamsel_play
{
    struct InputNote
    {
        // Counted from the start of the run, not from the song position, so --start does not shift
        // it.
        double ppq = 0.0;
        int note = 60;
        int velocity = 100;
        double lengthPpq = 1.0;
    };

    struct PlayOptions
    {
        enum class Mode { play, describe, bench, help };

        Mode mode = Mode::play;

        juce::File plugin;                  // empty: the built bundle, else ~/.vst3
        double sampleRate = 48000.0;
        int blockSize = 512;

        juce::File stateFile, presetFile, saveStateFile, midiOutFile;
        int settleMs = 250;

        double tempo = 120.0;
        double startPpq = 0.0;
        bool playing = true;
        bool looping = false;
        // Used only while looping is true.
        double loopStart = 0.0, loopEnd = 0.0;
        int bars = 2;
        std::vector<InputNote> notes;

        juce::File benchBaseline;           // empty: the built do-nothing plug-in, if any
        int benchBlocks = 20000;
        int benchRounds = 5;
    };

    struct ParsedOptions
    {
        PlayOptions options;
        juce::String error;                 // empty when the arguments were valid
    };

    ParsedOptions parsePlayOptions (const juce::StringArray& args);
    juce::String getUsageText();
}
