/*
 * Checks what the skins have in common: one shared, reference-counted instance per type, the
 * colours and number heights of their base class, and, for a listed group of button skins, a text
 * painter that draws nothing. Two type lists drive the typed tests, so one test body runs for each
 * listed skin, and a skin left out of a list is not covered by that test. The number, keyboard,
 * grid and arrow paths that some skins hold as members are then checked by their bounds or by
 * probing points.
 */
#include "gui/GuiTestSupport.h"
#include "gui/skins/ZyCLAF_VeskSeq.h"

#include <optional>

namespace
{
    using gui_test::DrawOp;

    // The fixture is empty and just carries the type, which the test body receives as TypeParam.
    template <typename Skin>
    class SkinFamily : public ::testing::Test {};

    using AllSkins = ::testing::Types<
        ZyCLAF_MidiKeyButton, ZyCLAF_StepGateButton2, ZyCLAF_ScalePresetButton, ZyCLAF_GlobalSettingButton,
        ZyCLAF_DirButton, ZyCLAF_ScaleNoteButton, ZyCLAF_PowerButton, ZyCLAF_StepGateButton, ZyCLAF_PresetButton,
        ZyCLAF_SecTopButton, ZyCLAF_IconButton, ZyCLAF_IconMenuButton, ZyCLAF_DirSvgButton, ZyCLAF_NudgeButton,
        ZyCLAF_PatternButton, ZyCLAF_PatternButton2, ZyCLAF_GenButton, ZyCLAF_RndRstButton, ZyCLAF_RstLocksButton,
        ZyCLAF_ClkGateButton, ZyCLAF_OkButton, ZyCLAF_StpLckButton, ZyCLAF_StpLockButton, ZyCLAF_NudgeButton3,
        ZyCLAF_MSlider, ZyCLAF_MSliderTp, ZyCLAF_MSliderPrb, ZyCLAF_MSliderRcht, ZyCLAF_MSliderOct,
        ZyCLAF_FlatKnob, ZyCLAF_Numbox2, ZyCLAF_Dirbox, ZyCLAF_CtrlBox, ZyCLAF_CtrlBoxCc, ZyCLAF_Barbox,
        ZyCLAF_StepSizebox, ZyCLAF_StepSizebox2, ZyCLAF_StepSizebox3>;

    TYPED_TEST_SUITE (SkinFamily, AllSkins);

    // The 21 button skins whose text is part of their picture.
    template <typename Skin>
    class EmptyTextPainter : public gui_test::GuiTest {};

    using SkinsWithoutTextPainter = ::testing::Types<
        ZyCLAF_MidiKeyButton, ZyCLAF_StepGateButton2, ZyCLAF_ScalePresetButton, ZyCLAF_GlobalSettingButton,
        ZyCLAF_ScaleNoteButton, ZyCLAF_PowerButton, ZyCLAF_StepGateButton, ZyCLAF_SecTopButton, ZyCLAF_IconButton,
        ZyCLAF_IconMenuButton, ZyCLAF_DirSvgButton, ZyCLAF_NudgeButton, ZyCLAF_PatternButton, ZyCLAF_PatternButton2,
        ZyCLAF_GenButton, ZyCLAF_RndRstButton, ZyCLAF_RstLocksButton, ZyCLAF_ClkGateButton, ZyCLAF_OkButton,
        ZyCLAF_StpLckButton, ZyCLAF_NudgeButton3>;

    // ZyCLAF_DirButton, ZyCLAF_PresetButton and ZyCLAF_StpLockButton are in the full list but not
    // in this one. ZyCLAF_StpLckButton is in both, so mind the one-letter difference when editing.
    TYPED_TEST_SUITE (EmptyTextPainter, SkinsWithoutTextPainter);

    using ButtonTextRecording = gui_test::GuiTest;

    // juce::Rectangle takes a width and a height, while the table below holds two corners: (4.21,
    // 3.40) to (8.62, 16.00) becomes 4.41 wide and 12.6 high.
    juce::Rectangle<float> corners (float x0, float y0, float x1, float y1)
    {
        return { x0, y0, x1 - x0, y1 - y0 };
    }

    // Compares the four edges rather than the size, so a wrong width shows up at the right edge. A
    // tolerance of 0 demands exact equality.
    void expectBounds (juce::Rectangle<float> actual, juce::Rectangle<float> expected, float tolerance)
    {
        EXPECT_NEAR (actual.getX(), expected.getX(), tolerance);
        EXPECT_NEAR (actual.getY(), expected.getY(), tolerance);
        EXPECT_NEAR (actual.getRight(), expected.getRight(), tolerance);
        EXPECT_NEAR (actual.getBottom(), expected.getBottom(), tolerance);
    }

    // The bounds of the number outlines 1 to 16 as drawn.
    const juce::Rectangle<float> numberBounds[16] = {
        corners (4.21f, 3.40f, 8.62f, 16.00f),  corners (3.99f, 3.18f, 12.00f, 16.00f),
        corners (4.77f, 3.40f, 13.05f, 16.22f), corners (4.23f, 3.40f, 13.77f, 16.00f),
        corners (4.86f, 3.40f, 13.14f, 16.22f), corners (4.77f, 3.40f, 13.23f, 16.22f),
        corners (4.95f, 3.40f, 12.69f, 16.00f), corners (4.79f, 3.18f, 13.21f, 16.22f),
        corners (4.77f, 3.18f, 13.23f, 16.00f), corners (4.54f, 3.18f, 20.83f, 16.22f),
        corners (4.15f, 3.40f, 14.68f, 16.00f), corners (4.48f, 3.18f, 19.06f, 16.00f),
        corners (4.44f, 3.40f, 19.11f, 16.22f), corners (3.99f, 3.40f, 19.83f, 16.00f),
        corners (4.35f, 3.40f, 19.20f, 16.22f), corners (4.44f, 3.40f, 19.29f, 16.22f),
    };

    void expectNumberGlyphs (const std::array<juce::Path, 16>& glyphs)
    {
        for (int k = 1; k <= 16; ++k)
        {
            SCOPED_TRACE ("number " + juce::String (k));
            // Numbers start at 1 and both arrays at 0, so number 16 is read at index 15. The
            // tolerance matches the table's two decimals.
            expectBounds (glyphs[(size_t) k - 1].getBounds(), numberBounds[k - 1], 0.01f);
        }
    }

    template <typename Skin>
    void expectNumberGlyphsIfAny (const Skin& skin)
    {
        // if constexpr drops the call for other skins, so this also compiles for types without
        // numGlyphs; a plain if would not. A skin that gains number outlines must be added here,
        // or they go unchecked.
        if constexpr (std::is_same_v<Skin, ZyCLAF_StepGateButton2> || std::is_same_v<Skin, ZyCLAF_StepSizebox>
                      || std::is_same_v<Skin, ZyCLAF_StepSizebox2> || std::is_same_v<Skin, ZyCLAF_StepSizebox3>)
            expectNumberGlyphs (skin.numGlyphs);
    }
}

TYPED_TEST (SkinFamily, HoldersShareOneInstanceThatTheLastHolderDeletesAndTheNextRebuilds)
{
    using Skin = TypeParam;
    static_assert (std::is_base_of_v<ZyCLAF_Base, Skin>);

    // Declared first and so destroyed last: the widget has to outlive the skin for the check of
    // its weak link.
    juce::TextButton widget;
    // optional lets the test choose when each holder lets go, instead of waiting for the end of
    // the scope.
    std::optional<juce::SharedResourcePointer<Skin>> first, second;
    first.emplace();
    second.emplace();
    ASSERT_EQ (&first->get(), &second->get());
    // The count covers the whole process, so a holder left behind by another test would raise it
    // above 2.
    EXPECT_EQ (first->getReferenceCount(), 2);

    widget.setLookAndFeel (&first->get());
    first.reset();
    EXPECT_EQ (&widget.getLookAndFeel(), static_cast<juce::LookAndFeel*> (&second->get()));

    // The widget's link is weak: once the skin is gone it paints with JUCE's default.
    second.reset();
    EXPECT_EQ (&widget.getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());

    juce::SharedResourcePointer<Skin> next;
    // A count of 1 shows that this holder built a new instance instead of joining an old one.
    EXPECT_EQ (next.getReferenceCount(), 1);
    const ZyCLAF_Base& base = next.get();
    EXPECT_EQ (base.stepBgColours[0].getARGB(), 0xff27282cu);
    EXPECT_EQ (base.stepBgColours[1].getARGB(), 0xff2c2e33u);
    EXPECT_EQ (base.stepBgColours[2].getARGB(), 0xff3b3f45u);
    EXPECT_EQ (base.numGlyphHeight, 13.0f);
    EXPECT_EQ (base.numGlyphHeight2, 12.5f);
    // Passes the skin as its own type. Handing over base would deduce ZyCLAF_Base and silently
    // skip the outline check.
    expectNumberGlyphsIfAny (next.get());
    widget.setLookAndFeel (nullptr);
}

TYPED_TEST (EmptyTextPainter, DrawsNothingWhateverTheTextAndState)
{
    juce::SharedResourcePointer<TypeParam> skin;
    // Letters and digits, a size with area and opaque white text give a painter that did draw
    // something to record.
    juce::TextButton button ("Play 12");
    button.setSize (60, 30);
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::white);

    for (const auto toggled : { false, true })
        for (const auto highlighted : { false, true })
            for (const auto down : { false, true })
            {
                button.setToggleState (toggled, juce::dontSendNotification);
                const auto ops = gui_test::record ([&] (juce::Graphics& g)
                                                   { skin->drawButtonText (g, button, highlighted, down); });
                // The flags print as digits: 101 means toggled, not highlighted, down.
                EXPECT_TRUE (ops.ops.empty()) << toggled << highlighted << down;
            }
}

TEST_F (ButtonTextRecording, SeesTheTextOfJucesOwnPainter)
{
    // The control for the empty text painters: JUCE's painter does draw glyphs here.
    juce::LookAndFeel_V4 plain;
    juce::TextButton button ("Play 12");
    button.setSize (60, 30);
    // Uses the same text and size as the empty painter tests, so a recorder blind to glyphs fails
    // here instead of letting those tests pass.
    const auto ops = gui_test::record ([&] (juce::Graphics& g) { plain.drawButtonText (g, button, true, true); });
    EXPECT_FALSE (ops.glyphs().empty());
}

TEST (SkinMembers, KeyboardGlyphIsAFrameWithTwoKeysAndGapsUnderTheSeparators)
{
    juce::SharedResourcePointer<ZyCLAF_MidiKeyButton> skin;
    const auto& glyph = skin->iconPath;
    // With even-odd winding, an area covered by two sub-shapes turns empty again. The holes probed
    // below rely on the path keeping this rule.
    EXPECT_FALSE (glyph.isUsingNonZeroWinding());
    expectBounds (glyph.getBounds(), { 0, 0, 14, 14 }, 0.0f);

    // Probe the centre of each unit cell: filled cells are the frame, keys and separators.
    const struct { float x, y; bool filled; const char* what; } cells[] = {
        { 0.5f, 7.5f, true, "left frame" },       { 13.5f, 7.5f, true, "right frame" },
        { 7.5f, 0.5f, true, "top frame" },        { 1.5f, 13.5f, true, "bottom frame" },
        { 4.5f, 13.5f, false, "gap under the first separator" },
        { 9.5f, 13.5f, false, "gap under the second separator" },
        { 4.5f, 4.5f, true, "first key" },        { 9.5f, 8.5f, true, "second key" },
        { 4.5f, 11.5f, true, "first separator" }, { 9.5f, 11.5f, true, "second separator" },
        { 1.5f, 4.5f, false, "left of the keys" }, { 7.0f, 4.5f, false, "between the keys" },
        { 3.5f, 11.5f, false, "beside a separator" }, { 12.5f, 12.5f, false, "right of the keys" },
    };
    // Points at .5 stay clear of the whole-number edges. The probe between the keys uses x = 7,
    // midway between the key probes at 4.5 and 9.5.
    for (const auto& c : cells)
        EXPECT_EQ (glyph.contains (c.x, c.y), c.filled) << c.what;
}

TEST (SkinMembers, OctaveGridIsFiveRowsWithOneUnitGaps)
{
    juce::SharedResourcePointer<ZyCLAF_MSliderOct> skin;
    const auto& grid = skin->iconPath;
    EXPECT_TRUE (grid.isUsingNonZeroWinding());
    expectBounds (grid.getBounds(), { 2, 2, 52, 64 }, 0.0f);
    for (int row = 0; row < 5; ++row)
    {
        // Rows of 12 and gaps of 1 repeat every 13 units, and 5 * 12 + 4 = 64 gives the height.
        // Row 1 starts at 15, so its middle is probed at 21 and the gap below it, 27 to 28, at
        // 27.5.
        const auto top = 2.0f + 13.0f * (float) row;
        EXPECT_TRUE (grid.contains (28.0f, top + 6.0f)) << row;
        if (row < 4)
        {
            EXPECT_FALSE (grid.contains (28.0f, top + 12.5f)) << row;
        }
    }
    // Half a unit outside the left edge at 2 and the right edge at 54, at a height inside the
    // first row.
    EXPECT_FALSE (grid.contains (1.5f, 8.0f));
    EXPECT_FALSE (grid.contains (54.5f, 8.0f));
}

TEST (SkinMembers, AccentColourAndTheStepCellArrowPlacedInItsBox)
{
    juce::SharedResourcePointer<ZyCLAF_MSliderPrb> prb;
    EXPECT_EQ (prb->accentColour.getARGB(), 0xfff6c481u);

    juce::SharedResourcePointer<ZyCLAF_StepGateButton2> cell;
    // The four edges must match, so the arrow has to fill a box 20 wide and 16 high, not just lie
    // somewhere inside it.
    expectBounds (cell->iconPath.getBounds(), corners (18, 18, 38, 34), 0.01f);
}
