#pragma once

#include "engine/PluginProcessor.h"

#include <cstddef>
#include <cstdint>

// libFuzzer's entry points, which every target defines.
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

// What the fuzz targets share: JUCE set up once with the user's folders in a fresh
// temporary folder, and one processor that every input reuses. Each input finds the
// processor as if it were the first, so that a crash reproduces from its input alone.
namespace tamsel_fuzz
{
    // Sets up JUCE and the sandbox folders.
    void initialise();

    // Loads a parsed state element (nothing, for an input that gives none) with the
    // processor's loader, then, when it was loaded, runs at once the work the load leaves
    // for later (pattern switch, scale rebuild) and plays a few blocks; some inputs, chosen
    // by their bytes, also get a pattern operation (paste, clear, recall) and a save.
    void loadAndExercise (std::unique_ptr<juce::XmlElement> state, const uint8_t* data, size_t size);

    // Now and then forgets the pooled identifiers that no longer name anything: inputs bring
    // new attribute names all the time, and JUCE keeps every name it has seen.
    void collectGarbage();
}
