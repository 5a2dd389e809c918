#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Loading a .vst3 bundle the way a host does. Header-only so that tamsel-play and the
// host tests share it without another library.
namespace tamsel_play
{
    struct LoadedPlugin
    {
        juce::PluginDescription description;
        std::unique_ptr<juce::AudioPluginInstance> instance;
        juce::String error;

        explicit operator bool() const noexcept { return instance != nullptr; }
    };

    // Build paths arrive as ".../Contents/x86_64-linux/../.."; folding the dots keeps the
    // paths that get printed readable.
    inline juce::File fileFromBuildPath (const juce::String& path)
    {
        if (! path.startsWithChar ('/'))
            return juce::File (path);

        juce::StringArray kept;

        for (const auto& part : juce::StringArray::fromTokens (path, "/", {}))
        {
            if (part == "..")
                kept.removeRange (kept.size() - 1, 1);
            else if (part.isNotEmpty() && part != ".")
                kept.add (part);
        }

        return juce::File ("/" + kept.joinIntoString ("/"));
    }

    inline juce::VST3PluginFormat& vst3Format()
    {
        static juce::VST3PluginFormat format;
        return format;
    }

    // Finds the plug-in class in the bundle and creates an instance. Never throws; a missing
    // or unloadable bundle gives an empty instance and a readable error.
    // Message thread only.
    inline LoadedPlugin loadVst3Bundle (const juce::File& bundle, double sampleRate, int blockSize)
    {
        LoadedPlugin result;

        if (! bundle.exists())
        {
            result.error = "no such plug-in: " + bundle.getFullPathName();
            return result;
        }

        auto& format = vst3Format();
        const auto path = bundle.getFullPathName();

        if (! format.fileMightContainThisPluginType (path))
        {
            result.error = "not a VST3 bundle: " + path;
            return result;
        }

        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, path);

        if (types.isEmpty())
        {
            result.error = "could not load a VST3 plug-in from " + path
                         + " (the module does not open or has no audio processor class)";
            return result;
        }

        result.description = *types.getFirst();

        juce::String createError;
        result.instance = format.createInstanceFromDescription (result.description, sampleRate, blockSize, createError);

        if (result.instance == nullptr)
            result.error = "could not create an instance of " + result.description.name
                         + (createError.isNotEmpty() ? ": " + createError : juce::String());

        return result;
    }

    // Brings an instance into the playing state with its default bus layout.
    inline void prepareInstance (juce::AudioPluginInstance& instance, double sampleRate, int blockSize)
    {
        instance.setRateAndBufferSizeDetails (sampleRate, blockSize);
        instance.prepareToPlay (sampleRate, blockSize);
    }

    //==============================================================================
    // The hosted instance's own state wraps the plug-in's blob (what a host keeps in its
    // project) as base64 in a "VST3PluginState" element. These convert between the two so
    // that files hold the plug-in's blob itself.
    inline juce::MemoryBlock hostStateFromPluginBlob (const juce::MemoryBlock& pluginBlob)
    {
        juce::XmlElement state ("VST3PluginState");
        state.createNewChildElement ("IComponent")->addTextElement (pluginBlob.toBase64Encoding());

        juce::MemoryBlock hostState;
        juce::AudioProcessor::copyXmlToBinary (state, hostState);
        return hostState;
    }

    inline juce::MemoryBlock pluginBlobFromHostState (const juce::MemoryBlock& hostState)
    {
        juce::MemoryBlock blob;

        if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
            if (auto* component = xml->getChildByName ("IComponent"))
                blob.fromBase64Encoding (component->getAllSubText());

        return blob;
    }

    // Restores a plug-in blob, as a host does when it reopens a project.
    inline void restorePluginBlob (juce::AudioPluginInstance& instance, const juce::MemoryBlock& pluginBlob)
    {
        const auto hostState = hostStateFromPluginBlob (pluginBlob);
        instance.setStateInformation (hostState.getData(), (int) hostState.getSize());
    }

    inline juce::MemoryBlock savePluginBlob (juce::AudioPluginInstance& instance)
    {
        juce::MemoryBlock hostState;
        instance.getStateInformation (hostState);
        return pluginBlobFromHostState (hostState);
    }

    // A preset file holds the state XML as text; a host restoring it sees the same XML
    // in JUCE's binary wrapper.
    inline juce::MemoryBlock pluginBlobFromXmlText (const juce::String& xmlText, juce::String& error)
    {
        juce::MemoryBlock blob;
        auto xml = juce::parseXML (xmlText);

        if (xml == nullptr)
        {
            error = "not well-formed XML";
            return blob;
        }

        juce::AudioProcessor::copyXmlToBinary (*xml, blob);
        return blob;
    }
}
