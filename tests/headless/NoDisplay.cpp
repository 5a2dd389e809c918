#include "headless/NoDisplay.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace headless_test
{
    namespace
    {
        // A display number held as X servers hold theirs: the lock file /tmp/.X<n>-lock,
        // made exclusively and holding this process's id, for a number with no socket in
        // /tmp/.X11-unix at which no server answers. A server asked for that number finds
        // the lock of a live process and refuses to start, and xvfb-run -a passes it over.
        // The numbers lie far above those of desktops (from 0) and of xvfb-run -a (from 99).
        class ReservedDisplay
        {
        public:
            ~ReservedDisplay()
            {
                // A forked child that exits without exec must not take its parent's lock.
                if (! lockFile.empty() && getpid() == owner)
                    unlink (lockFile.c_str());
            }

            bool reserve()
            {
                for (int number = firstNumber; number < firstNumber + numbersToTry; ++number)
                    if (tryToHold (number))
                        return true;

                return false;
            }

            std::string name;

        private:
            bool tryToHold (int number)
            {
                const auto socket = "/tmp/.X11-unix/X" + std::to_string (number);
                if (access (socket.c_str(), F_OK) == 0)
                    return false;

                const auto lock = "/tmp/.X" + std::to_string (number) + "-lock";
                const auto fd = open (lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
                if (fd < 0)
                    return false;

                // The servers' own format: the id right-aligned in ten characters.
                char id[16];
                const auto length = std::snprintf (id, sizeof (id), "%10ld\n", (long) getpid());
                const auto written = write (fd, id, (size_t) length);
                const auto closed = close (fd) == 0;
                const auto display = ":" + std::to_string (number);

                // A server whose lock and socket file are gone, or one that shares only the
                // abstract sockets or the network, can still answer.
                if (written != length || ! closed || serverAnswersAt (display))
                {
                    unlink (lock.c_str());
                    return false;
                }

                name = display;
                lockFile = lock;
                owner = getpid();
                return true;
            }

            static constexpr int firstNumber = 5000;
            static constexpr int numbersToTry = 1000;

            std::string lockFile;
            pid_t owner = 0;
        };

        ReservedDisplay reserved;

        constexpr const char* unsetSwitch = "TAMSEL_HEADLESS_UNSET_DISPLAY";
    }

    bool leaveEveryDisplay()
    {
        if (displayIsUnset())
        {
            unsetenv ("DISPLAY");
            return true;
        }

        if (! reserved.reserve())
        {
            std::fprintf (stderr, "no free X display number to hold for the run: see /tmp/.X*-lock and /tmp/.X11-unix\n");
            return false;
        }

        setenv ("DISPLAY", reserved.name.c_str(), 1);
        return true;
    }

    bool displayIsUnset()
    {
        const auto* value = std::getenv (unsetSwitch);
        return value != nullptr && *value != '\0';
    }

    std::string displayJuceConnectsTo()
    {
        const auto* display = std::getenv ("DISPLAY");
        return display != nullptr && *display != '\0' ? display : ":0.0";
    }

    bool serverAnswersAt (const std::string& displayName)
    {
        auto* display = XOpenDisplay (displayName.c_str());
        if (display == nullptr)
            return false;

        XCloseDisplay (display);
        return true;
    }
}
