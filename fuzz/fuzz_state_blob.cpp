#include "FuzzSupport.h"

#include <limits>

// The host's restore: any bytes a project file may hold.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    tamsel_fuzz::processor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    tamsel_fuzz::processor().setStateInformation (data, (int) size);
    tamsel_fuzz::exerciseAndReset (data, size);
    return 0;
}
