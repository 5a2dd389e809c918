#include "gui/base/DesktopServices.h"

#if JUCE_LINUX || JUCE_BSD
 #include <cerrno>
 #include <sys/wait.h>
 #include <unistd.h>
#endif

namespace
{
#if JUCE_LINUX || JUCE_BSD
    // xdg-open with the path as its one argument. JUCE's openDocument hands a command line
    // to /bin/sh, where a folder name with quotes or $(...) would run as a command. The
    // child forks once more and exits, so that nothing is left to reap.
    bool launchFileBrowser (const juce::File& folder)
    {
        const auto path = folder.getFullPathName().toStdString();
        const char* const argv[] = { "xdg-open", path.c_str(), nullptr };

        const auto child = fork();
        if (child < 0)
            return false;

        if (child == 0)
        {
            setsid();
            if (fork() == 0)
                execvp (argv[0], const_cast<char* const*> (argv));
            _exit (0);
        }

        int status = 0;
        while (waitpid (child, &status, 0) < 0 && errno == EINTR) {}
        return true;
    }
#else
    bool launchFileBrowser (const juce::File& folder)
    {
        return juce::Process::openDocument (folder.getFullPathName(), {});
    }
#endif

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
            slot = std::make_unique<juce::FileChooser> (request.title, request.initialLocation, request.patterns,
                                                        true, false, request.parent);
            slot->launchAsync (request.flags, [onResult = std::move (onResult)] (const juce::FileChooser& chooser)
            {
                if (onResult != nullptr)
                    onResult (chooser.getResult());
            });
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
