#pragma once

#include "model/SafeFile.h"

#include <cerrno>

// System calls that fail as a disk does: writes that store only part of what they are
// given, then none; a failing sync, close or rename.
class FailingSystemCalls : public safe_file::SystemCalls
{
public:
    ssize_t writeLimit = -1;          // bytes stored in all before writes fail (-1: no limit)
    ssize_t chunk = 0;                // at most this much a call (0: all)
    int writeError = ENOSPC;
    bool interruptEveryOtherWrite = false;
    int syncError = 0, closeError = 0, renameError = 0;

    ssize_t write (int fd, const void* data, size_t numBytes) override
    {
        if (interruptEveryOtherWrite && (++writes % 2) == 1)
        {
            errno = EINTR;
            return -1;
        }

        auto n = (ssize_t) numBytes;
        if (chunk > 0)
            n = juce::jmin (n, chunk);
        if (writeLimit >= 0)
            n = juce::jmin (n, writeLimit - stored);

        if (n <= 0)
        {
            errno = writeError;
            return writeError == 0 ? 0 : -1;
        }

        const auto written = SystemCalls::write (fd, data, (size_t) n);
        stored += juce::jmax ((ssize_t) 0, written);
        return written;
    }

    int sync (int fd) override                              { return fail (syncError, [&] { return SystemCalls::sync (fd); }); }
    int rename (const char* from, const char* to) override  { return fail (renameError, [&] { return SystemCalls::rename (from, to); }); }

    int close (int fd) override
    {
        const auto closed = SystemCalls::close (fd);
        return closeError != 0 ? fail (closeError, [] { return -1; }) : closed;
    }

private:
    template <typename Call>
    static int fail (int error, Call&& call)
    {
        if (error == 0)
            return call();

        errno = error;
        return -1;
    }

    ssize_t stored = 0;
    int writes = 0;
    ScopedOverride installed { *this };
};
