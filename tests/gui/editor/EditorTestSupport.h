#pragma once

#include "engine/PluginProcessor.h"
#include "gui/GuiTestSupport.h"
#include "gui/base/DesktopServices.h"
#include "gui/editor/MainPanel.h"
#include "gui/editor/PluginEditor.h"

#include <atomic>
#include <memory>

// A processor with its editor, opened as a host opens it (createEditorIfNeeded), so that
// the processor's commands reach it. The fold state and the scale are set before opening.
namespace editor_test
{
    using gui_test::pump;
    using gui_test::pumpUntil;

    // Desktop services with a monitor of a chosen height and a host of a chosen type;
    // records the addresses it is asked to open.
    class FakeDesktop : public DesktopServices
    {
    public:
        bool performExternalDragDropOfFiles (const juce::StringArray&, bool, juce::Component*,
                                             std::function<void()>) override  { return false; }
        bool isForegroundProcess() override                                  { return true; }
        juce::PluginHostType::HostType getHostType() override                { return hostType; }
        bool openUrl (const juce::URL& url) override                         { openedUrls.add (url.toString (true)); return true; }
        juce::File getTemporaryFolder() override                             { return juce::File::getSpecialLocation (juce::File::tempDirectory); }
        juce::Point<float> getMousePosition() override                       { return {}; }
        juce::Rectangle<int> getUsableMonitorArea (const juce::Component&) override  { return monitor; }

        juce::PluginHostType::HostType hostType = juce::PluginHostType::UnknownHost;
        juce::Rectangle<int> monitor { 0, 0, 8000, 4000 };
        juce::StringArray openedUrls;
    };

    // Windows on the desktop need a window manager under Xvfb (scripts/with-window-manager).
    inline bool haveWindowManager()  { return juce::SystemStats::getEnvironmentVariable ("TAMSEL_WINDOW_MANAGER", {}).isNotEmpty(); }

    // The pointer moves over a point of a component on the desktop, as the window system
    // reports it to the window's peer.
    inline void movePointerTo (juce::Component& target, juce::Point<int> local)
    {
        auto* peer = target.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto position = peer->getComponent().getLocalPoint (&target, local.toFloat());
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, {},
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }

    class EditorTest : public gui_test::GuiTest
    {
    protected:
        ~EditorTest() override
        {
            if (editor != nullptr && editor->isOnDesktop())
                editor->removeFromDesktop();

            editor.reset();
            processor.reset();

            // The lanes' own start-up delay (500 ms) runs out before the test ends, so that
            // no delayed call is left behind at exit: a later one, started after the last
            // lanes were built, fires after theirs.
            pumpUntil ([this] { return lanesStarted->load(); }, 20000);
        }

        void markLanesStartup()
        {
            auto flag = std::make_shared<std::atomic<bool>> (false);
            juce::Timer::callAfterDelay (550, [flag] { flag->store (true); });
            lanesStarted = flag;
        }

        // "A_z": 1 folded, 0 open.
        void setFolded (bool folded)  { processor->modelTree.setProperty ("A_z", folded ? 1 : 0, nullptr); }

        VeskSeqAudioProcessorEditor& open()
        {
            editor.reset (dynamic_cast<VeskSeqAudioProcessorEditor*> (processor->createEditorIfNeeded()));
            markLanesStartup();
            return *editor;
        }

        // Opened and past the resize set-up and the bottom area's start-up sync.
        VeskSeqAudioProcessorEditor& openSettled()
        {
            open();
            const auto shouldBeOpen = processor->getBottomPanelState();
            EXPECT_TRUE (pumpUntil ([&] { return ratio() > 0.0 && hasBottomArea() == shouldBeOpen; }));
            pump (50);
            return *editor;
        }

        // The editor in a window of its own, as a host shows it, away from the top left
        // corner where the host tests picture their windows.
        void putOnDesktop()
        {
            editor->setTopLeftPosition (1300, 900);
            editor->addToDesktop (0);
            editor->setVisible (true);
            EXPECT_TRUE (pumpUntil ([&] { return editor->isShowing(); }));
        }

        double ratio() const         { return editor->getConstrainer()->getFixedAspectRatio(); }
        bool hasBottomArea() const   { return editor->mainPanel->bottomPanel != nullptr; }
        MainPanel& main() const      { return *editor->mainPanel; }

        // Every test starts from no settings file, also when several run in one process.
        static bool removeSettingsFile()  { return PluginSettingState::getSettingsOptions().getDefaultFile().deleteFile(); }

        FakeDesktop desktop;
        DesktopServices::ScopedOverride desktopOverride { desktop };
        const bool settingsRemoved = removeSettingsFile();
        std::unique_ptr<VeskSeqAudioProcessor> processor = std::make_unique<VeskSeqAudioProcessor>();
        std::unique_ptr<VeskSeqAudioProcessorEditor> editor;
        std::shared_ptr<std::atomic<bool>> lanesStarted = std::make_shared<std::atomic<bool>> (true);
    };
}
