#include "gui/base/DesktopServices.h"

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
