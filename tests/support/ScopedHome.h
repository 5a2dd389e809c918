#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// A fresh home folder for the scope, removed with it: the default preset and scale folders
// (in the documents folder below it) start missing, and a test may delete them without
// reaching any other home.
class ScopedHome
{
public:
    ScopedHome()
    {
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedHome()
    {
        setenv ("HOME", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    const juce::File& get() const noexcept { return folder; }

private:
    juce::String previous { juce::SystemStats::getEnvironmentVariable ("HOME", {}) };
    juce::File folder { juce::File::createTempFile ("home") };

    JUCE_DECLARE_NON_COPYABLE (ScopedHome)
};
