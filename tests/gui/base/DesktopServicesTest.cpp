/*
 * Checks that a FakeDesktopServices is what DesktopServices::get() returns while it lives, and
 * that the end of its scope brings back the instance before it, be that another fake or the real
 * one.
 */
#include "gui/FakeDesktopServices.h"

#include <gtest/gtest.h>

TEST (DesktopServices, OverridesNestAndRestoreTheServicesBefore)
{
    auto& real = DesktopServices::get();
    {
        gui_test::FakeDesktopServices outer;
        EXPECT_EQ (&DesktopServices::get(), &outer);
        {
            gui_test::FakeDesktopServices inner;
            EXPECT_EQ (&DesktopServices::get(), &inner);
        }
        EXPECT_EQ (&DesktopServices::get(), &outer);
    }
    EXPECT_EQ (&DesktopServices::get(), &real);
}

TEST (DesktopServices, HostIdentityAnswersJucesPredicates)
{
    gui_test::FakeDesktopServices desktop;
    desktop.hostType = juce::PluginHostType::AvidProTools;
    EXPECT_TRUE (DesktopServices::get().getPluginHostType().isProTools());

    // Changed on the living fake: the next query already answers with it.
    desktop.hostType = juce::PluginHostType::Ardour;
    EXPECT_FALSE (DesktopServices::get().getPluginHostType().isProTools());
    EXPECT_TRUE (DesktopServices::get().getPluginHostType().isArdour());
}
