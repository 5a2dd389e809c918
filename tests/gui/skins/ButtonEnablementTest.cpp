#include "gui/skins/SkinnedButton.h"

// The button skins that read no enablement: a disabled button (or one in a disabled
// panel) looks exactly as it does enabled, toggled on or off.
namespace
{
    template <typename Skin>
    class PaintsAlikeWhenDisabled : public gui_test::GuiTest {};

    using SkinsWithoutEnablement = ::testing::Types<
        ZyCLAF_IconButton, ZyCLAF_IconMenuButton, ZyCLAF_DirSvgButton, ZyCLAF_NudgeButton, ZyCLAF_NudgeButton3,
        ZyCLAF_GenButton, ZyCLAF_ScalePresetButton, ZyCLAF_GlobalSettingButton, ZyCLAF_ClkGateButton, ZyCLAF_OkButton,
        ZyCLAF_ScaleNoteButton, ZyCLAF_StepGateButton>;

    TYPED_TEST_SUITE (PaintsAlikeWhenDisabled, SkinsWithoutEnablement);
}

TYPED_TEST (PaintsAlikeWhenDisabled, ToggledOnOrOff)
{
    for (const auto* text : { "dice", "menu", "0", "OK" })
        for (const auto on : { false, true })
        {
            skin_test::Skinned<TypeParam> enabled (40, 30, text), disabled (40, 30, text);
            for (auto* b : { &enabled, &disabled })
                b->colours (0xff2c2e33, 0xff737fbc, 0xffa0a0a0, 0xff121212).set ("istext", 1).toggled (on);
            disabled.disabled();

            const auto image = disabled.image();
            gui_test::ImageOnFailure keep (image, juce::String (text) + (on ? "-on" : "-off"));
            EXPECT_TRUE (gui_test::sameImage (enabled.image(), image)) << text << " " << on;
        }
}
