// tamsel-snap: pictures the plug-in's editor as a host shows it. It loads the bundle
// through JUCE's VST3 hosting, restores the fold state of the bottom area, opens the
// editor in a window of its own, waits until the editor has its size and writes what the
// screen shows as a PNG. Needs a display with a window manager (scripts/screenshot).
//
//   tamsel-snap OUT.png [--folded] [--plugin BUNDLE]

#include "EditorWindow.h"
#include "HostedPlugin.h"

#include <iostream>

#ifndef TAMSEL_DEFAULT_PLUGIN
 #define TAMSEL_DEFAULT_PLUGIN ""
#endif

namespace
{
    int fail (const juce::String& message)
    {
        std::cerr << "tamsel-snap: " << message.toStdString() << std::endl;
        return 1;
    }

    // "A_z": 1 folds the bottom area, 0 opens it.
    bool restoreFoldState (juce::AudioPluginInstance& instance, bool folded)
    {
        const auto blob = tamsel_play::savePluginBlob (instance);
        auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
        auto* tree = xml != nullptr ? xml->getChildByName ("maintree") : nullptr;

        if (tree == nullptr)
            return false;

        tree->setAttribute ("A_z", folded ? 1 : 0);
        juce::MemoryBlock changed;
        juce::AudioProcessor::copyXmlToBinary (*xml, changed);
        tamsel_play::restorePluginBlob (instance, changed);
        return true;
    }

    int run (const juce::StringArray& args)
    {
        if (args.isEmpty() || args[0].startsWith ("-"))
            return fail ("usage: tamsel-snap OUT.png [--folded] [--plugin BUNDLE]");

        const juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (args[0]));
        const auto folded = args.contains ("--folded");
        const auto pluginIndex = args.indexOf ("--plugin");
        const auto bundle = pluginIndex > 0 ? juce::File::getCurrentWorkingDirectory().getChildFile (args[pluginIndex + 1])
                                            : tamsel_play::fileFromBuildPath (TAMSEL_DEFAULT_PLUGIN);

        auto loaded = tamsel_play::loadVst3Bundle (bundle, 48000.0, 512);
        if (! loaded)
            return fail (loaded.error);

        tamsel_play::prepareInstance (*loaded.instance, 48000.0, 512);

        if (! restoreFoldState (*loaded.instance, folded))
            return fail ("the plug-in's state has no model tree");

        // The plug-in applies a restored state on its own message thread.
        juce::Thread::sleep (300);

        const auto height = folded ? 413 : 574;
        juce::Image picture;

        {
            tamsel_snap::EditorWindow window (*loaded.instance);

            if (window.get() == nullptr)
                return fail ("the plug-in has no editor");

            if (! tamsel_snap::EditorWindow::pumpUntil ([&] { return window.get()->getHeight() == height; }, 5000))
                return fail ("the editor did not reach its height " + juce::String (height) + ": "
                             + window.get()->getBounds().toString());

            // Past the start-up work, so that every lane is painted.
            tamsel_snap::EditorWindow::pumpUntil ([] { return false; }, 800);
            picture = window.grab();
        }

        loaded.instance->releaseResources();

        if (! picture.isValid())
            return fail ("could not read the window from the screen");

        output.getParentDirectory().createDirectory();
        output.deleteFile();
        juce::FileOutputStream stream (output);

        if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (picture, stream))
            return fail ("could not write " + output.getFullPathName());

        std::cout << output.getFullPathName() << " (" << picture.getWidth() << " x " << picture.getHeight() << ")"
                  << std::endl;
        return 0;
    }
}

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    return run (args);
}
