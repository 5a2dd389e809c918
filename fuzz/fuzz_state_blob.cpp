#include "FuzzSupport.h"

#include <limits>

// The host's restore: any bytes a project file may hold, decoded and loaded as
// setStateInformation does.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    tamsel_fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    tamsel_fuzz::loadAndExercise (VeskSeqAudioProcessor::parseStateBlob (data, (int) size), data, size);
    return 0;
}
