#pragma once

#include <juce_core/juce_core.h>

#include <sys/resource.h>

// What the benchmarks that measure CPU time beside the message loop share.
namespace bench_support
{
    // Under a window manager on the desktop (scripts/with-window-manager sets it).
    inline bool onDesktop()
    {
        return juce::SystemStats::getEnvironmentVariable ("TAMSEL_WINDOW_MANAGER", {}).isNotEmpty();
    }

    // User and system CPU seconds of who (RUSAGE_SELF, RUSAGE_THREAD).
    inline double cpuSeconds (int who)
    {
        rusage usage {};
        getrusage (who, &usage);
        return (double) usage.ru_utime.tv_sec + (double) usage.ru_stime.tv_sec
             + ((double) usage.ru_utime.tv_usec + (double) usage.ru_stime.tv_usec) * 1.0e-6;
    }
}
