#pragma once

#include "engine/PluginProcessor.h"

#include <cstddef>
#include <cstdint>

// What the fuzz targets share: JUCE set up once with the user's folders in a fresh
// temporary folder, one processor that every input starts from the same state, and the
// deferred work a state load leaves (timers, pattern switch, scale rebuild) run at once,
// so that a crash reproduces from its input alone.
namespace tamsel_fuzz
{
    void initialise();

    // The processor, reset to the baseline state.
    VeskSeqAudioProcessor& freshProcessor();

    // Runs the load's deferred work, a few playing blocks and the pattern operations,
    // then saves and restores the result: every path a loaded state reaches.
    void exerciseLoadedState (VeskSeqAudioProcessor& proc, const uint8_t* data, size_t size);
}
