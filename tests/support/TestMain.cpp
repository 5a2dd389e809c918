#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

// Tests never touch the real user's settings, presets or documents: HOME and the XDG
// folders point into a fresh temporary folder for the whole run.
static void sandboxHome()
{
    if (std::getenv ("TAMSEL_KEEP_HOME") != nullptr)
        return;

    char pattern[] = "/tmp/tamsel-test-home-XXXXXX";
    if (auto* dir = mkdtemp (pattern))
    {
        setenv ("HOME", dir, 1);
        const std::string config = std::string (dir) + "/.config";
        setenv ("XDG_CONFIG_HOME", config.c_str(), 1);
    }
}

int main (int argc, char** argv)
{
    sandboxHome();
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInit;
    return RUN_ALL_TESTS();
}
