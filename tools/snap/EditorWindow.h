#pragma once

#include "WindowGrab.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// A hosted plug-in's editor in a window of its own on the desktop, as a host shows it, and
// pictures of that window. The desktop needs a window manager under Xvfb
// (scripts/with-window-manager). Message thread only.
namespace tamsel_snap
{
    class EditorWindow
    {
    public:
        explicit EditorWindow (juce::AudioPluginInstance& instance)
            : editor (instance.createEditorIfNeeded())
        {
            if (editor == nullptr)
                return;

            editor->setTopLeftPosition (0, 0);
            editor->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
            editor->setVisible (true);
        }

        // The editor leaves the desktop as it is deleted: the embedding deletes its own X
        // windows first, which must still exist then.
        ~EditorWindow() = default;

        juce::AudioProcessorEditor* get() const noexcept  { return editor.get(); }

        // The X window the editor shows in; 0 while it has none.
        unsigned long nativeWindow() const
        {
            auto* peer = editor != nullptr ? editor->getPeer() : nullptr;
            return peer != nullptr ? (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
        }

        // Pumps the host's message loop, which also runs the plug-in's once its view is
        // attached, until the condition holds; false after limitMs.
        static bool pumpUntil (const std::function<bool()>& condition, int limitMs = 10000)
        {
            const auto end = juce::Time::getMillisecondCounterHiRes() + limitMs;

            while (! condition())
            {
                if (juce::Time::getMillisecondCounterHiRes() > end)
                    return false;

                juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
            }

            return true;
        }

        // What the window shows now; a null image when it cannot be read.
        juce::Image grab() const
        {
            const auto window = nativeWindow();
            Pixels pixels;

            if (window == 0 || ! grabWindow (window, pixels))
                return {};

            juce::Image image (juce::Image::RGB, pixels.width, pixels.height, false);
            juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

            for (int y = 0; y < pixels.height; ++y)
                for (int x = 0; x < pixels.width; ++x)
                    data.setPixelColour (x, y, juce::Colour (pixels.argb[(size_t) (y * pixels.width + x)]));

            return image;
        }

    private:
        std::unique_ptr<juce::AudioProcessorEditor> editor;

        JUCE_DECLARE_NON_COPYABLE (EditorWindow)
    };
}
