#pragma once

#include "engine/PluginProcessor.h"
#include "gui/FakeDesktopServices.h"
#include "gui/GuiTestSupport.h"
#include "gui/base/DesktopServices.h"
#include "gui/editor/MainPanel.h"
#include "gui/editor/PluginEditor.h"

#include <memory>

// A processor with its editor, opened as a host opens it (createEditorIfNeeded), so that
// the processor's commands reach it. The fold state and the scale are set before opening.
namespace editor_test
{
    using gui_test::pump;
    using gui_test::pumpUntil;

    // The recording desktop services with a monitor of a chosen size.
    class FakeDesktop : public gui_test::FakeDesktopServices
    {
    public:
        juce::Rectangle<int> getUsableMonitorArea (const juce::Component&) override  { return monitor; }

        juce::Rectangle<int> monitor { 0, 0, 8000, 4000 };
    };

    // A click as the button delivers it, and a moment for what it starts.
    inline void click (juce::Button& button)
    {
        gui_test::deliverClick (button);
        pump (10);
    }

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

    // JUCE closes its menus at once while none of its windows has the window system's
    // keyboard focus, which a window manager on a busy machine gives late: the window asks
    // for it until it has it. False after the deadline.
    inline bool waitForKeyboardFocus (juce::Component& window)
    {
        auto lastAsked = 0.0;

        return pumpUntil ([&]
        {
            if (juce::Process::isForegroundProcess())
                return true;

            if (const auto now = juce::Time::getMillisecondCounterHiRes(); now - lastAsked > 100.0)
            {
                window.toFront (true);
                lastAsked = now;
            }

            return false;
        }, 10000);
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
        }

        // "A_z": 1 folded, 0 open.
        void setFolded (bool folded)  { processor->modelTree.setProperty ("A_z", folded ? 1 : 0, nullptr); }

        VeskSeqAudioProcessorEditor& open()
        {
            editor.reset (dynamic_cast<VeskSeqAudioProcessorEditor*> (processor->createEditorIfNeeded()));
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
        // On the desktop, with the window system's keyboard focus.
        void putOnDesktop()
        {
            editor->setTopLeftPosition (1300, 900);
            editor->addToDesktop (0);
            editor->setVisible (true);
            EXPECT_TRUE (pumpUntil ([&] { return editor->isShowing(); }));
            EXPECT_TRUE (waitForKeyboardFocus (*editor)) << "the editor's window has no keyboard focus";
        }

        // A host parameter by id, as the host sets it and as its plain value.
        void setParameter (const juce::String& id, float value)  { processor->setValueToValueTree (processor->prmIdList.indexOf (id), value); }

        float parameterValue (const juce::String& id) const
        {
            auto* parameter = processor->prmTreeState.getParameter (id);
            return parameter->convertFrom0to1 (parameter->getValue());
        }

        double ratio() const         { return editor->getConstrainer()->getFixedAspectRatio(); }
        bool hasBottomArea() const   { return editor->mainPanel->bottomPanel != nullptr; }
        MainPanel& main() const      { return *editor->mainPanel; }

        // Every test starts from no settings file, also when several run in one process.
        static bool removeSettingsFile()  { return PluginSettingState::getSettingsOptions().getDefaultFile().deleteFile(); }

        FakeDesktop desktop;
        const bool settingsRemoved = removeSettingsFile();
        std::unique_ptr<VeskSeqAudioProcessor> processor = std::make_unique<VeskSeqAudioProcessor>();
        std::unique_ptr<VeskSeqAudioProcessorEditor> editor;
    };
}
