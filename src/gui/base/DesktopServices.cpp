#include "gui/base/DesktopServices.h"

#include <algorithm>
#include <vector>

namespace
{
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
            return juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
        }

        void launchPresetChooser (std::unique_ptr<juce::FileChooser>& slot, const PresetChooser& request,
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

        void openPresetFolder (const juce::File& folder) override
        {
           #if JUCE_LINUX || JUCE_BSD
            // JUCE's openDocument runs xdg-open through /bin/sh with the path in double
            // quotes, where a "$", "`" or '"' in a folder name would run as a command:
            // here the path is one argument of xdg-open, and no shell sees it.
            launched.erase (std::remove_if (launched.begin(), launched.end(),
                                            [] (const auto& process) { return ! process->isRunning(); }),
                            launched.end());

            auto process = std::make_unique<juce::ChildProcess>();
            if (process->start (juce::StringArray { "xdg-open", folder.getFullPathName() }, 0))
                launched.push_back (std::move (process));
           #else
            folder.startAsProcess();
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

    private:
        // xdg-open returns soon; isRunning() reaps it at the next launch.
        std::vector<std::unique_ptr<juce::ChildProcess>> launched;
    };

    DesktopServices* overrideServices = nullptr;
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
