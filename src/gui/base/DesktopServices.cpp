#include "gui/base/DesktopServices.h"

#if JUCE_LINUX || JUCE_BSD
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/wait.h>
 #include <unistd.h>
#endif

namespace
{
#if JUCE_LINUX || JUCE_BSD
    // xdg-open with the path as its one argument. JUCE's openDocument hands a command line
    // to /bin/sh, where a folder name with quotes or $(...) would run as a command. The
    // child forks once more and exits, so that nothing is left to reap. A pipe closed on
    // exec tells whether xdg-open started: the program writes into it only when its exec
    // failed (no xdg-open on this desktop).
    bool launchFileBrowser (const juce::File& folder)
    {
        const auto path = folder.getFullPathName().toStdString();
        const char* const argv[] = { "xdg-open", path.c_str(), nullptr };

        int execFailed[2];
        if (pipe2 (execFailed, O_CLOEXEC) != 0)
            return false;

        const auto child = fork();
        if (child < 0)
        {
            close (execFailed[0]);
            close (execFailed[1]);
            return false;
        }

        if (child == 0)
        {
            setsid();
            if (fork() == 0)
            {
                execvp (argv[0], const_cast<char* const*> (argv));
                const char failed = 1;
                [[maybe_unused]] const auto written = write (execFailed[1], &failed, 1);
            }
            _exit (0);
        }

        close (execFailed[1]);

        int status = 0;
        while (waitpid (child, &status, 0) < 0 && errno == EINTR) {}

        // End of file once the program has started or the grandchild has gone.
        char failed = 0;
        ssize_t got = 0;
        while ((got = read (execFailed[0], &failed, 1)) < 0 && errno == EINTR) {}
        close (execFailed[0]);

        return got == 0;
    }
#else
    bool launchFileBrowser (const juce::File& folder)
    {
        return juce::Process::openDocument (folder.getFullPathName(), {});
    }
#endif

    // JUCE's own file dialog keeps for itself the keyboard focus its window gets, and inside
    // a host its new window may not get the window system's focus at all: typed keys went
    // to the editor until the user clicked the name field. The dialog gives its focus to
    // the name field instead, as it gets it, and asks for its window to be made active
    // once it is mapped. In a folder dialog, Return in the field enters the folder typed and
    // also reaches the dialog's button, which chooses it; in a file dialog the field's own
    // Return already chooses the file.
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
            const auto workingDirectory = juce::File::getCurrentWorkingDirectory();

            // No parent component: a window of its own, which takes typed keys in a host.
            slot = std::make_unique<juce::FileChooser> (request.title, request.initialLocation, request.patterns,
                                                        true, false, nullptr);
            slot->launchAsync (request.flags, [onResult = std::move (onResult)] (const juce::FileChooser& chooser)
            {
                if (onResult != nullptr)
                    onResult (chooser.getResult());
            });

            // zenity and kdialog have started in the chooser's folder and report full paths.
            if (juce::File::getCurrentWorkingDirectory() != workingDirectory)
                workingDirectory.setAsCurrentWorkingDirectory();

            // JUCE's own dialog is modal from its launch.
            nameFieldFocus.reset();
            const auto choosesFolders = (request.flags & juce::FileBrowserComponent::canSelectFiles) == 0;

            if (auto* dialog = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent()))
                nameFieldFocus = std::make_unique<NameFieldFocus> (*dialog, choosesFolders);
        }

        bool openFolder (const juce::File& folder) override
        {
            return folder.isDirectory() && launchFileBrowser (folder);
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

void DesktopServices::reportFailedWrite (juce::Component* parent, const juce::File& file)
{
    showProblem (parent, "Not saved",
                 "\"" + file.getFileName() + "\" could not be written in \"" + file.getParentDirectory().getFullPathName()
                     + "\". Nothing was saved.");
}

void DesktopServices::reportFolderNotShown (juce::Component* parent, const juce::File& folder)
{
   #if JUCE_LINUX || JUCE_BSD
    const juce::String opener = " (xdg-open)";
   #else
    const juce::String opener;
   #endif

    showProblem (parent, "Cannot show the folder",
                 "Nothing could be started to show the folder \"" + folder.getFullPathName()
                     + "\": this desktop has no program to open folders with" + opener + ".");
}

void DesktopServices::reportFolderNotMade (juce::Component* parent, const juce::File& folder)
{
    showProblem (parent, "Cannot make the folder",
                 "The folder \"" + folder.getFullPathName() + "\" does not exist and could not be made.");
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
