#pragma once

#include "engine/PluginProcessor.h"

#include <cstddef>
#include <cstdint>

// What the fuzz targets share: JUCE set up once with the user's folders in a fresh
// temporary folder, and one processor that every input finds in the same baseline state,
// so that a crash reproduces from its input alone.
namespace tamsel_fuzz
{
    VeskSeqAudioProcessor& processor();

    // After an input was loaded: runs the deferred work a load leaves (timers, pattern
    // switch, scale rebuild) at once, plays a few blocks, applies pattern operations
    // chosen by the input and saves and restores the result, then returns the processor to
    // the baseline. Inputs that were rejected leave nothing to undo and skip all of this.
    void exerciseAndReset (const uint8_t* data, size_t size);
}
