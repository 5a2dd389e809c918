#pragma once

#include <juce_core/juce_core.h>

#include <sys/inotify.h>
#include <unistd.h>

// Counts the writes of one file as the kernel reports them (inotify): JUCE writes a
// temporary file and moves it over the old one, a direct write closes the file itself.
// Counting starts with the counter; the folder is created if it is missing. Linux only.
class FileWriteCounter
{
public:
    explicit FileWriteCounter (const juce::File& fileToWatch)
        : file (fileToWatch)
    {
        file.getParentDirectory().createDirectory();
        descriptor = inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);

        if (descriptor >= 0
            && inotify_add_watch (descriptor, file.getParentDirectory().getFullPathName().toRawUTF8(),
                                  IN_MOVED_TO | IN_CLOSE_WRITE) < 0)
        {
            ::close (descriptor);
            descriptor = -1;
        }
    }

    ~FileWriteCounter()
    {
        if (descriptor >= 0)
            ::close (descriptor);
    }

    bool isWatching() const noexcept  { return descriptor >= 0; }

    // The writes so far; the kernel has queued a write by the time the writing call returns.
    int count()
    {
        if (descriptor < 0)
            return 0;

        alignas (inotify_event) char buffer[8192];

        for (;;)
        {
            const auto n = ::read (descriptor, buffer, sizeof (buffer));

            if (n <= 0)
                break;

            for (ssize_t offset = 0; offset < n;)
            {
                const auto* event = reinterpret_cast<const inotify_event*> (buffer + offset);

                if (event->len > 0 && file.getFileName() == juce::String::fromUTF8 (event->name))
                    ++writes;

                offset += (ssize_t) (sizeof (inotify_event) + event->len);
            }
        }

        return writes;
    }

private:
    juce::File file;
    int descriptor = -1;
    int writes = 0;

    JUCE_DECLARE_NON_COPYABLE (FileWriteCounter)
};
