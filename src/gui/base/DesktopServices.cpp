#include "gui/base/DesktopServices.h"

#if JUCE_LINUX || JUCE_BSD
 #include <algorithm>
 #include <cerrno>
 #include <csignal>
 #include <cstdlib>
 #include <dirent.h>
 #include <fcntl.h>
 #include <optional>
 #include <spawn.h>
 #include <string>
 #include <sys/wait.h>
 #include <unistd.h>
 #include <vector>

extern char** environ;

 // glibc 2.34 and later close the descriptors above 2 in the child themselves.
 #if defined (__GLIBC__)
  #if __GLIBC_PREREQ (2, 34)
   #define TAMSEL_SPAWN_HAS_CLOSEFROM 1
  #endif
 #endif
#endif

namespace
{
#if JUCE_LINUX || JUCE_BSD
    // Children of this process that are ours to reap: the xdg-open of a folder to show,
    // whose exit status tells whether it was shown, and a chooser's zenity or kdialog that
    // JUCE killed as the chooser went (JUCE keeps no handle to reap it with, and
    // "[zenity] <defunct>" would stay a child of the host). Polled on the message thread
    // with waitpid (WNOHANG), soon after a child is handed over and then less often, up to
    // once a second, while any is left: nothing waits on the message thread. Deleted at
    // JUCE's shutdown, when the last instance of the plug-in has gone.
    class ChildReaper final : private juce::Timer, private juce::DeletedAtShutdown
    {
    public:
        // onEnd gets the child's exit status, or nothing when a signal ended it or another
        // part of the host reaped it first.
        using OnEnd = std::function<void (std::optional<int> exitStatus)>;

        static void watch (pid_t pid, OnEnd onEnd)
        {
            if (pid <= 0)
                return;

            if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
            {
                // No message loop left to poll from: reaped now if it has ended, else left.
                reapNow (pid);
                return;
            }

            if (instance == nullptr)
                instance = new ChildReaper();

            instance->children.push_back ({ pid, std::move (onEnd) });
            instance->intervalMs = firstIntervalMs;
            instance->startTimer (firstIntervalMs);
        }

    private:
        ChildReaper() = default;

        ~ChildReaper() override
        {
            stopTimer();

            // Killed choosers end within moments: waited for briefly, once, at shutdown. An
            // xdg-open still running is left to end on its own.
            for (const auto& child : children)
                if (child.onEnd == nullptr)
                    for (int tries = 0; tries < 20 && ! reapNow (child.pid); ++tries)
                        juce::Thread::sleep (2);

            instance = nullptr;
        }

        // True once the child is gone: reaped here, or not ours (any more) to reap.
        static bool reapNow (pid_t pid, std::optional<int>* exitStatus = nullptr)
        {
            int status = 0;
            const auto result = waitpid (pid, &status, WNOHANG);

            if (result == 0 || (result < 0 && errno == EINTR))
                return false;

            if (exitStatus != nullptr && result == pid && WIFEXITED (status))
                *exitStatus = WEXITSTATUS (status);

            return true;
        }

        void timerCallback() override
        {
            std::vector<std::pair<OnEnd, std::optional<int>>> ended;

            for (auto it = children.begin(); it != children.end();)
            {
                std::optional<int> exitStatus;

                if (! reapNow (it->pid, &exitStatus))
                {
                    ++it;
                    continue;
                }

                ended.emplace_back (std::move (it->onEnd), exitStatus);
                it = children.erase (it);
            }

            if (children.empty())
                stopTimer();
            else if (intervalMs < maxIntervalMs)
                startTimer (intervalMs = juce::jmin (maxIntervalMs, intervalMs * 2));

            // Last, as an outcome may start another child.
            for (auto& [onEnd, exitStatus] : ended)
                if (onEnd != nullptr)
                    onEnd (exitStatus);
        }

        struct Child
        {
            pid_t pid;
            OnEnd onEnd;
        };

        static constexpr int firstIntervalMs = 10;
        static constexpr int maxIntervalMs = 1000;

        std::vector<Child> children;
        int intervalMs = firstIntervalMs;

        static inline ChildReaper* instance = nullptr;
    };

    // The children that the calling thread has started, as the kernel lists them; nothing
    // where it does not (a kernel without that list). JUCE's Linux chooser starts zenity or
    // kdialog from the thread that launches it; threads of the host that start programs at
    // the same time have lists of their own.
    std::optional<std::vector<pid_t>> childrenOfThisThread()
    {
        const auto fd = open ("/proc/thread-self/children", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return std::nullopt;

        std::string text;
        char buffer[256];

        for (;;)
        {
            const auto got = read (fd, buffer, sizeof (buffer));

            if (got > 0)
                text.append (buffer, (size_t) got);
            else if (got == 0 || errno != EINTR)
                break;
        }

        close (fd);

        std::vector<pid_t> children;
        for (const auto& token : juce::StringArray::fromTokens (juce::String (text), " \n", {}))
            if (token.isNotEmpty() && token.containsOnly ("0123456789"))
                children.push_back ((pid_t) token.getIntValue());

        return children;
    }

    // The chooser's zenity or kdialog: the one child that launching it added. Where the
    // launch added none (JUCE's own dialog) or more than one, none is taken for it.
    pid_t chooserProgram (const std::optional<std::vector<pid_t>>& before, const std::optional<std::vector<pid_t>>& after)
    {
        if (! before.has_value() || ! after.has_value())
            return 0;

        pid_t added = 0;

        for (auto pid : *after)
        {
            if (std::find (before->begin(), before->end(), pid) != before->end())
                continue;

            if (added != 0)
                return 0;

            added = pid;
        }

        return added;
    }

    // The working directory when a chooser starts, held open: JUCE's Linux chooser moves
    // the whole process into the chooser's folder to start zenity, and the host's relative
    // paths must not move with it. Held by descriptor, as a deleted directory has no path
    // to go back by (getcwd fails there).
    class SavedWorkingDirectory
    {
    public:
        SavedWorkingDirectory()
        {
           #ifdef O_PATH
            fd = open (".", O_PATH | O_DIRECTORY | O_CLOEXEC);
           #endif

            // O_PATH needs no read permission on the folder; without it, reading does.
            if (fd < 0)
                fd = open (".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);

            if (fd < 0)
                path = juce::File::getCurrentWorkingDirectory();
        }

        ~SavedWorkingDirectory()
        {
            if (fd >= 0)
                close (fd);
        }

        void restore() const
        {
            if (fd >= 0)
            {
                [[maybe_unused]] const auto result = fchdir (fd);
            }
            else if (path != juce::File() && juce::File::getCurrentWorkingDirectory() != path)
                path.setAsCurrentWorkingDirectory();
        }

    private:
        int fd = -1;
        juce::File path;

        JUCE_DECLARE_NON_COPYABLE (SavedWorkingDirectory)
    };

    // Where the C library cannot close the descriptors above 2 itself in the child: close
    // actions for the descriptors this process has open now. Where they cannot be listed,
    // the program still starts, with those not marked close-on-exec.
    [[maybe_unused]] bool addCloseActionsForOpenDescriptors (posix_spawn_file_actions_t& actions)
    {
        auto* dir = opendir ("/proc/self/fd");
        if (dir == nullptr)
            return true;

        const auto listing = dirfd (dir);
        auto ok = true;

        while (auto* entry = readdir (dir))
        {
            const juce::String name (entry->d_name);
            if (name.isEmpty() || ! name.containsOnly ("0123456789"))
                continue;

            const auto fd = name.getIntValue();
            if (fd > STDERR_FILENO && fd != listing)
                ok = ok && posix_spawn_file_actions_addclose (&actions, fd) == 0;
        }

        closedir (dir);
        return ok;
    }

    // Starts xdg-open with the path as its one argument; the child's pid, or 0 when nothing
    // started (no xdg-open on this desktop). JUCE's openDocument hands a command line to
    // /bin/sh, where a folder name with quotes or $(...) would run as a command.
    //
    // xdg-open may leave a file browser running for a long time, with what it inherited:
    // it starts in a session of its own, with default signal dispositions, an empty signal
    // mask and only descriptors 0 to 2, never the host's audio devices, sockets or blocked
    // signals.
    pid_t startFileBrowser (const juce::File& folder)
    {
        const auto path = folder.getFullPathName().toStdString();
        const char* const argv[] = { "xdg-open", path.c_str(), nullptr };

        posix_spawnattr_t attributes;
        posix_spawn_file_actions_t actions;

        if (posix_spawnattr_init (&attributes) != 0)
            return 0;

        if (posix_spawn_file_actions_init (&actions) != 0)
        {
            posix_spawnattr_destroy (&attributes);
            return 0;
        }

        sigset_t none, all;
        sigemptyset (&none);
        sigfillset (&all);

        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
       #ifdef POSIX_SPAWN_SETSID
        flags |= POSIX_SPAWN_SETSID;
       #endif

       #ifdef TAMSEL_SPAWN_HAS_CLOSEFROM
        const auto closed = posix_spawn_file_actions_addclosefrom_np (&actions, STDERR_FILENO + 1) == 0;
       #else
        const auto closed = addCloseActionsForOpenDescriptors (actions);
       #endif

        pid_t child = 0;
        auto ready = closed
                  && posix_spawnattr_setsigmask (&attributes, &none) == 0
                  && posix_spawnattr_setsigdefault (&attributes, &all) == 0
                  && posix_spawnattr_setflags (&attributes, flags) == 0;

        // The C library reports a failed exec (no xdg-open) as the result, and reaps that
        // child itself.
        if (ready && posix_spawnp (&child, argv[0], &actions, &attributes, const_cast<char* const*> (argv), environ) != 0)
            child = 0;

        posix_spawn_file_actions_destroy (&actions);
        posix_spawnattr_destroy (&attributes);
        return ready ? child : 0;
    }
#endif

    // The program a native chooser started, handed to the reaper when the chooser goes
    // without having answered: JUCE then killed the program (a new chooser in its slot, or
    // its owner destroyed while it showed) and forgot it. Once the chooser has answered,
    // JUCE has reaped the program itself, and its pid is no longer ours to wait for. Held
    // by the chooser's callback, which JUCE's chooser destroys before it kills the program:
    // the reaper's first look comes later, from the message loop.
    struct ChooserProgram
    {
        int pid = 0;
        bool answered = false;

        ~ChooserProgram()
        {
           #if JUCE_LINUX || JUCE_BSD
            if (! answered)
                ChildReaper::watch ((pid_t) pid, nullptr);
           #endif
        }
    };

    // JUCE's own file dialog keeps for itself the keyboard focus its window gets, and inside
    // a host its new window may not get the window system's focus at all: typed keys went
    // to the editor until the user clicked the name field. The dialog gives its focus to
    // the name field instead, as it gets it, and asks for its window to be made active
    // once it is mapped. In a folder dialog, Return and Escape in the field also reach the
    // dialog's buttons: Return enters the folder typed and chooses it, Escape cancels. In a
    // file dialog the field's own Return already chooses the file, so the field keeps
    // Return, and with it Escape (JUCE passes on both or neither): its Escape presses the
    // dialog's Cancel.
    class NameFieldFocus final : private juce::Timer
    {
    public:
        NameFieldFocus (juce::Component& dialogToWatch, bool choosesFolders)
            : dialog (&dialogToWatch)
        {
            if (auto* field = nameFieldIn (dialogToWatch))
            {
                field->setExplicitFocusOrder (1);
                field->setEscapeAndReturnKeysConsumed (! choosesFolders);
                dialogToWatch.setWantsKeyboardFocus (false);

                if (! choosesFolders)
                    field->onEscapeKey = [safe = dialog]
                    {
                        if (safe != nullptr)
                            if (auto* cancel = buttonFor (*safe, juce::KeyPress (juce::KeyPress::escapeKey)))
                                cancel->triggerClick();
                    };
            }

            startTimer (intervalMs);
        }

    private:
        static constexpr int intervalMs = 20;
        static constexpr int giveUpAfterMs = 5000;

        void timerCallback() override
        {
            elapsedMs += intervalMs;
            auto* peer = dialog != nullptr && dialog->isShowing() ? dialog->getPeer() : nullptr;

            if (dialog == nullptr || elapsedMs > giveUpAfterMs || (peer != nullptr && peer->isFocused()))
            {
                stopTimer();
                return;
            }

            if (peer != nullptr)
                dialog->toFront (true);
        }

        // The dialog's button that the key presses (Cancel for Escape).
        static juce::Button* buttonFor (juce::Component& parent, const juce::KeyPress& key)
        {
            for (auto* child : parent.getChildren())
            {
                if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->isShowing()
                    && button->isRegisteredForShortcut (key))
                    return button;

                if (auto* button = buttonFor (*child, key))
                    return button;
            }

            return nullptr;
        }

        // The browser's one editable text field: the file or folder name.
        static juce::TextEditor* nameFieldIn (juce::Component& parent)
        {
            for (auto* child : parent.getChildren())
            {
                if (auto* field = dynamic_cast<juce::TextEditor*> (child); field != nullptr && ! field->isReadOnly()
                    && field->isShowing() && field->findParentComponentOfClass<juce::FileBrowserComponent>() != nullptr)
                    return field;

                if (auto* field = nameFieldIn (*child))
                    return field;
            }

            return nullptr;
        }

        juce::Component::SafePointer<juce::Component> dialog;
        int elapsedMs = 0;
    };

    class RealDesktopServices final : public DesktopServices
    {
    public:
        bool performExternalDragDropOfFiles (const juce::StringArray& files, bool canMoveFiles,
                                             juce::Component* sourceComponent,
                                             std::function<void()> callback) override
        {
            return juce::DragAndDropContainer::performExternalDragDropOfFiles (files, canMoveFiles, sourceComponent,
                                                                              std::move (callback));
        }

        bool isForegroundProcess() override
        {
            return juce::Process::isForegroundProcess();
        }

        juce::PluginHostType::HostType getHostType() override
        {
            return juce::PluginHostType().type;
        }

        bool openUrl (const juce::URL& url) override
        {
            return url.isWellFormed() && url.launchInDefaultBrowser();
        }

        juce::File getTemporaryFolder() override
        {
            return juce::File::getSpecialLocation (juce::File::tempDirectory);
        }

        juce::Point<float> getMousePosition() override
        {
            if (! hasDisplay())
                return {};

            return juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
        }

        void launchFileChooser (std::unique_ptr<juce::FileChooser>& slot, const FileChooserRequest& request,
                                std::function<void (const juce::File&)> onResult) override
        {
            // The chooser shown in the slot goes first: its zenity, killed, is then not
            // taken for the new one's.
            slot.reset();

           #if JUCE_LINUX || JUCE_BSD
            const SavedWorkingDirectory workingDirectory;
            const auto childrenBefore = childrenOfThisThread();
           #endif

            auto program = std::make_shared<ChooserProgram>();

            // No parent component: a window of its own, which takes typed keys in a host.
            slot = std::make_unique<juce::FileChooser> (request.title, request.initialLocation, request.patterns,
                                                        true, false, nullptr);
            slot->launchAsync (request.flags, [onResult = std::move (onResult), program] (const juce::FileChooser& chooser)
            {
                program->answered = true;

                if (onResult != nullptr)
                    onResult (chooser.getResult());
            });

           #if JUCE_LINUX || JUCE_BSD
            program->pid = (int) chooserProgram (childrenBefore, childrenOfThisThread());

            // zenity and kdialog have started in the chooser's folder and report full paths.
            workingDirectory.restore();
           #endif

            // JUCE's own dialog is modal from its launch.
            nameFieldFocus.reset();
            const auto choosesFolders = (request.flags & juce::FileBrowserComponent::canSelectFiles) == 0;

            if (auto* dialog = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent()))
                nameFieldFocus = std::make_unique<NameFieldFocus> (*dialog, choosesFolders);
        }

        void openFolder (const juce::File& folder, std::function<void (bool)> onOutcome) override
        {
            auto answer = [onOutcome = std::move (onOutcome)] (bool shown)
            {
                if (onOutcome != nullptr)
                    onOutcome (shown);
            };

            if (! folder.isDirectory())
            {
                answer (false);
                return;
            }

           #if JUCE_LINUX || JUCE_BSD
            const auto child = startFileBrowser (folder);

            if (child <= 0)
            {
                answer (false);
                return;
            }

            // xdg-open's exit status: 0 once it has handed the folder on, else its error
            // (no handler for folders, the handler failed). One that a signal ended, or that
            // the host reaped first, is taken as shown: there is nothing to say about it.
            ChildReaper::watch (child, [answer] (std::optional<int> exitStatus)
            {
                answer (exitStatus.value_or (0) == 0);
            });
           #else
            answer (juce::Process::openDocument (folder.getFullPathName(), {}));
           #endif
        }

        void confirmPresetOverwrite (juce::Component* parent, const juce::File& existing,
                                     std::function<void (bool)> answer) override
        {
            const auto options = juce::MessageBoxOptions()
                                     .withIconType (juce::MessageBoxIconType::WarningIcon)
                                     .withTitle ("Replace preset?")
                                     .withMessage ("\"" + existing.getFileName() + "\" already exists in \""
                                                   + existing.getParentDirectory().getFileName()
                                                   + "\". Do you want to replace it?")
                                     .withButton ("Replace")
                                     .withButton ("Cancel")
                                     .withAssociatedComponent (parent);

            // The first button gives 1, the last 0.
            juce::AlertWindow::showAsync (options, [answer = std::move (answer)] (int result)
            {
                if (answer != nullptr)
                    answer (result == 1);
            });
        }

        void showProblem (juce::Component* parent, const juce::String& title, const juce::String& message) override
        {
            const auto options = juce::MessageBoxOptions()
                                     .withIconType (juce::MessageBoxIconType::WarningIcon)
                                     .withTitle (title)
                                     .withMessage (message)
                                     .withButton ("OK")
                                     .withAssociatedComponent (parent);

            juce::AlertWindow::showAsync (options, std::function<void (int)>());
        }

    private:
        std::unique_ptr<NameFieldFocus> nameFieldFocus;
    };

    DesktopServices* overrideServices = nullptr;
}

bool DesktopServices::hasDisplay()
{
    // Without an X connection JUCE 7 finds no displays; with one it always lists at least one.
    return ! juce::Desktop::getInstance().getDisplays().displays.isEmpty();
}

juce::Rectangle<int> DesktopServices::getUsableMonitorArea (const juce::Component& component)
{
    if (! hasDisplay())
        return {};

    // Component::getParentMonitorArea, without its unchecked dereference.
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (component.getScreenBounds());
    return display != nullptr ? display->userArea : juce::Rectangle<int>();
}

juce::PluginHostType DesktopServices::getPluginHostType()
{
    juce::PluginHostType host;
    host.type = getHostType();
    return host;
}

DesktopServices& DesktopServices::get()
{
    static RealDesktopServices real;
    return overrideServices != nullptr ? *overrideServices : real;
}

DesktopServices::ScopedOverride::ScopedOverride (DesktopServices& services)
    : previous (overrideServices)
{
    overrideServices = &services;
}

DesktopServices::ScopedOverride::~ScopedOverride()
{
    overrideServices = previous;
}

DesktopServices::MainPointer DesktopServices::getMainPointer()
{
    if (! hasDisplay())
        return {};

    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    return { source.getType(), source.getComponentUnderMouse() };
}
