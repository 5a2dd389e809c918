#include "host/HostFixture.h"

#include "gui/base/DesktopServices.h"
#include "headless/NoDisplay.h"
#include "model/PluginSettingState.h"

#include <cstdlib>

// A host that scans or renders without an X display still asks for the editor. The test
// program makes the display-less host itself (headless/NoDisplay.h); ctest runs these tests
// a second time with DISPLAY unset (the names that start "DisplayUnset.").
namespace
{
    class EditorWithoutDisplayInHost : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (headless_test::displayIsUnset() && headless_test::serverAnswersAt (":0"))
                GTEST_SKIP() << "DISPLAY is unset and an X server answers at :0, where JUCE then connects: "
                                "no host without a display can be shown this way here (the same tests "
                                "without TAMSEL_HEADLESS_UNSET_DISPLAY show one)";
        }
    };

    // The settings file the plug-in reads at start-up, in the test's own home folder.
    void storeScale (double scale)
    {
        juce::PropertiesFile settings (PluginSettingState::getSettingsOptions());
        settings.setValue ("window_scalefactor", scale);
        ASSERT_TRUE (settings.save());
    }

    // The host's view of the editor follows the plug-in's resizes.
    bool waitForSize (juce::Component& view, juce::Rectangle<int> size, int limitMs)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + limitMs;

        while (view.getLocalBounds() != size)
        {
            if (juce::Time::getMillisecondCounterHiRes() > end)
                return false;

            host_test::HostedSeq::settle (5);
        }

        return true;
    }
}

// No X server answers where JUCE connects, whatever else runs on the machine.
TEST_F (EditorWithoutDisplayInHost, RunsWithoutADisplay)
{
    const auto display = headless_test::displayJuceConnectsTo();
    EXPECT_EQ (headless_test::displayIsUnset(), std::getenv ("DISPLAY") == nullptr);
    EXPECT_FALSE (headless_test::serverAnswersAt (display)) << display;
}

// The plug-in's own code asks the screen only through the desktop services.
TEST_F (EditorWithoutDisplayInHost, TheDesktopServicesAnswerWithoutADisplay)
{
    juce::Component component;
    component.setBounds (0, 0, 1205, 413);

    auto& services = DesktopServices::get();
    EXPECT_FALSE (DesktopServices::hasDisplay());
    EXPECT_TRUE (services.getUsableMonitorArea (component).isEmpty());
    EXPECT_EQ (services.getMousePosition(), juce::Point<float>());
    EXPECT_EQ (services.getMainPointer().component, nullptr);
}

// Made at the stored scale (2 x 1205 by 2 x 413), fitted to no monitor, and grown to the
// open height (2 x 574) by its own start-up work, which reads the displays again.
TEST_F (EditorWithoutDisplayInHost, MakesTheEditorAtItsStoredSize)
{
    storeScale (2.0);

    host_test::HostedSeq seq;
    ASSERT_HOSTED (seq);
    ASSERT_TRUE (seq.restoreWithModelProperty ("A_z", 0));

    auto& plugin = seq.plugin();
    ASSERT_TRUE (plugin.hasEditor());

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getLocalBounds(), juce::Rectangle<int> (2410, 826));

    EXPECT_TRUE (waitForSize (*editor, { 2410, 1148 }, 5000)) << editor->getLocalBounds().toString();

    editor.reset();

    juce::MidiBuffer midi;
    seq.processBlock (seq.getBlockSize(), midi);
}

TEST_F (EditorWithoutDisplayInHost, OpensAndClosesTheEditorRepeatedly)
{
    host_test::HostedSeq seq;
    ASSERT_HOSTED (seq);

    // Closed at once and within the start-up delays of 10, 100 and 200 ms.
    for (auto delayMs : { 0, 5, 50, 150, 300 })
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (seq.plugin().createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        host_test::HostedSeq::settle (delayMs);
    }
}
