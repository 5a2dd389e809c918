#include "FuzzSupport.h"

#include <limits>

// The host's restore: any bytes a project file may hold.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    tamsel_fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    auto& proc = tamsel_fuzz::freshProcessor();
    proc.setStateInformation (data, (int) size);
    tamsel_fuzz::exerciseLoadedState (proc, data, size);
    return 0;
}
