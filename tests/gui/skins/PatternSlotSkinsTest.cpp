/*
 * Checks how the two pattern slot skins paint a button: where the number sits, how its colours
 * follow the on, hover, press and disabled states, how out-of-range text is clamped, and what
 * connected edges or a missing area change. A Slot pairs one skin with a button in the panel's
 * colours, and each test builds its own slots. Geometry and number colours are read from recorded
 * draw operations, with the body path first and the number second. Hover colours and corners are
 * read from pixels, and states meant to look alike are compared as whole images.
 */
#include "gui/skins/SkinTestSupport.h"

namespace
{
    using gui_test::DrawOp;
    using skin_test::pixelIs;

    const juce::Colour onBody { 0xff737fbc };
    const juce::Colour offBody { 0xff27282c };
    const juce::Colour onNumber { 0xff1a1b1e };
    // White at alpha 178 of 255. It is compared with recorded colours, which are taken before
    // blending; a rendered pixel would show a mix with the body.
    const juce::Colour offNumber { 0xb2ffffff };

    using PatternSlots = gui_test::GuiTest;

    // A slot with the pattern panel's colours.
    template <typename Skin>
    struct Slot : skin_test::SkinnedButton<Skin>
    {
        Slot (int w, int h, const juce::String& text) : skin_test::SkinnedButton<Skin> (w, h, text)
        {
            // The base class depends on Skin, so widget is found only through this->; the bare
            // name would not compile.
            auto& b = this->widget;
            b.setColour (juce::TextButton::buttonOnColourId, onBody);
            b.setColour (juce::TextButton::buttonColourId, offBody);
            b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xb2ffffff));
            b.setColour (juce::TextButton::textColourOnId, onNumber);
        }

        // Body, then number.
        std::vector<DrawOp> record()
        {
            return gui_test::record (this->widget).ofKind (DrawOp::Kind::path);
        }
    };

    using RowSlot = Slot<ZyCLAF_PatternButton>;
    using KeySlot = Slot<ZyCLAF_PatternButton2>;

    void expectNumber (const std::vector<DrawOp>& ops, float width, float height, juce::Point<float> centre)
    {
        // ASSERT leaves just this helper, not the calling test. It keeps ops[1] from being read
        // when the number is missing.
        ASSERT_EQ (ops.size(), 2u);
        const auto b = ops[1].bounds;
        EXPECT_NEAR (b.getWidth(), width, 0.05f);
        EXPECT_NEAR (b.getHeight(), height, 0.05f);
        EXPECT_NEAR (b.getCentreX(), centre.x, 0.01f);
        EXPECT_NEAR (b.getCentreY(), centre.y, 0.01f);
    }
}

TEST_F (PatternSlots, RowSlotNumberIsThirteenHighInAFullWidthBox)
{
    // 52 x 32: box (0, 9.5, 52, 13); 1 and 11 lose 2 at the right. Label sizes: 7 is
    // 25.2 high, 1 is 8.208 x 25.2, 10 is 32.472 x 25.992.
    RowSlot seven (52, 32, "7");
    const auto ops7 = seven.record();
    ASSERT_EQ (ops7.size(), 2u);
    // The box starts at (32 - 13) / 2 = 9.5, so a centred number 13 high runs from 9.5 to 22.5.
    EXPECT_NEAR (ops7[1].bounds.getHeight(), 13.0f, 0.01f);
    EXPECT_NEAR (ops7[1].bounds.getCentreX(), 26.0f, 0.01f);
    EXPECT_NEAR (ops7[1].bounds.getY(), 9.5f, 0.01f);
    EXPECT_EQ (ops7[1].colour, offNumber);
    EXPECT_EQ (ops7[0].colour, offBody);

    RowSlot one (52, 32, "1");
    // The width follows the scale of the height: 13 / 25.2 is about 0.516, which turns 8.208 into
    // about 4.23. Taking 2 off the right leaves a box from 0 to 50, so the centre moves from 26 to
    // 25.
    expectNumber (one.record(), 13.0f * 8.208f / 25.2f, 13.0f, { 25.0f, 16.0f });

    RowSlot ten (52, 32, "10");
    expectNumber (ten.record(), 13.0f * 32.472f / 25.992f, 13.0f, { 26.0f, 16.0f });
}

TEST_F (PatternSlots, KeySlotNumberFitsTheInsetBox)
{
    // 34 x 34: d = 12, or 11 for 10 and 12; 1 and 11 lose 2 at the right.
    const struct { const char* text; float boxX, boxW, boxH; } cases[] = {
        { "5", 12, 10, 10 }, { "10", 11, 12, 12 }, { "11", 12, 8, 10 }, { "12", 11, 12, 12 }, { "1", 12, 8, 10 },
    };

    // The inset d applies to all four sides: 34 - 2 * 12 leaves 10, and 34 - 2 * 11 leaves 12. For
    // 1 and 11 the width alone loses 2 more, so the centre x drops from 17 to 16 while y stays at
    // 17.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        KeySlot slot (34, 34, c.text);
        const auto ops = slot.record();
        ASSERT_EQ (ops.size(), 2u);
        const juce::Rectangle<float> box (c.boxX, c.boxX, c.boxW, c.boxH);
        const auto b = ops[1].bounds;
        // fitted: fills the box's width or its height, centred in it
        EXPECT_TRUE (std::abs (b.getWidth() - box.getWidth()) < 0.01f || std::abs (b.getHeight() - box.getHeight()) < 0.01f)
            << b.toString();
        // The check above passes when one dimension matches; this one makes sure the other does
        // not overflow. The extra 0.01 absorbs float rounding.
        EXPECT_TRUE (box.expanded (0.01f).contains (b)) << b.toString();
        EXPECT_NEAR (b.getCentreX(), box.getCentreX(), 0.01f);
        EXPECT_NEAR (b.getCentreY(), box.getCentreY(), 0.01f);
    }

    // the sizes the layout gives: 5 is 10 high, 10 is 12 wide and about 9.6 high,
    // 11 is 8 wide and about 9.8 high, 12 is 12 wide and about 10.6 high
    KeySlot five (34, 34, "5"), ten (34, 34, "10"), eleven (34, 34, "11"), twelve (34, 34, "12");
    EXPECT_NEAR (five.record()[1].bounds.getHeight(), 10.0f, 0.01f);
    EXPECT_NEAR (ten.record()[1].bounds.getHeight(), 12.0f * 25.992f / 32.472f, 0.01f);
    EXPECT_NEAR (eleven.record()[1].bounds.getWidth(), 8.0f, 0.01f);
    EXPECT_NEAR (eleven.record()[1].bounds.getHeight(), 9.8f, 0.15f);
    EXPECT_NEAR (twelve.record()[1].bounds.getWidth(), 12.0f, 0.01f);
    EXPECT_NEAR (twelve.record()[1].bounds.getHeight(), 10.6f, 0.15f);
}

TEST_F (PatternSlots, BodyColourFollowsLitAndHover)
{
    // Brighter by k, truncated: 0xff27282c by 0.08 is 0xff37373b, 0xff737fbc by 0.05 is
    // 0xff7985bf. A disabled slot is never lit, but its number still shows it is on.
    const struct { bool on, enabled, highlighted; juce::uint32 body; juce::Colour number; } cases[] = {
        { false, true, false, 0xff27282c, offNumber }, { false, true, true, 0xff37373b, offNumber },
        { true, true, false, 0xff737fbc, onNumber },   { true, true, true, 0xff7985bf, onNumber },
        { true, false, false, 0xff27282c, onNumber },  { true, false, true, 0xff37373b, onNumber },
    };

    // JUCE's brighter (k) computes 255 - (255 - c) / (1 + k) for each colour channel. For blue
    // 0x2c (44) and 0.08 that is 255 - 211 / 1.08 = 59.6, cut to 59, or 0x3b.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.on ? "on" : "off") + (c.enabled ? "" : " disabled") + (c.highlighted ? " hover" : ""));
        RowSlot row (52, 32, "3");
        KeySlot key (34, 34, "3");
        for (auto* b : { &row.widget, &key.widget })
        {
            b->setToggleState (c.on, juce::dontSendNotification);
            b->setEnabled (c.enabled);
        }

        const auto rowImage = row.paintBackground (c.highlighted);
        const auto keyImage = key.paintBackground (c.highlighted);
        const gui_test::ImageOnFailure keep (rowImage, "pattern-slot");
        // Both probes miss the number: x = 6 is far left of a digit centred on 26, and y = 5 is
        // above the key slot's box, which starts at 12.
        EXPECT_TRUE (pixelIs (rowImage, 6, 16, juce::Colour (c.body), 0));
        EXPECT_TRUE (pixelIs (keyImage, 17, 5, juce::Colour (c.body), 0));

        const auto ops = gui_test::record ([&] (juce::Graphics& g)
                                           { row.skin->drawButtonBackground (g, row.widget, {}, c.highlighted, false); });
        ASSERT_EQ (ops.ofKind (DrawOp::Kind::path).size(), 2u);
        EXPECT_EQ (ops.ofKind (DrawOp::Kind::path)[1].colour, c.number);
    }
}

TEST_F (PatternSlots, PressingAnOffSlotPaintsItLit)
{
    // The hover flag apart (JUCE sets it while a button is down), a press looks like on.
    RowSlot pressed (52, 32, "4"), on (52, 32, "4");
    // The toggle stays off, so a match with the other slot has to come from the pressed state
    // alone.
    pressed->setState (juce::Button::buttonDown);
    on->setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (gui_test::sameImage (pressed.paintBackground (false), on.paintBackground (false)));
    EXPECT_TRUE (gui_test::sameImage (pressed.render(), on.paintBackground (true)));

    KeySlot pressedKey (34, 34, "4"), onKey (34, 34, "4");
    pressedKey->setState (juce::Button::buttonDown);
    onKey->setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (gui_test::sameImage (pressedKey.paintBackground (false), onKey.paintBackground (false)));
}

TEST_F (PatternSlots, NumbersOutsideZeroToTwelveShowTheNearestEnd)
{
    const auto zero = RowSlot (52, 32, "0").render();
    for (auto* text : { "abc", "", "-4" })
        EXPECT_TRUE (gui_test::sameImage (RowSlot (52, 32, text).render(), zero)) << text;

    const auto twelve = RowSlot (52, 32, "12").render();
    for (auto* text : { "13", "99" })
        EXPECT_TRUE (gui_test::sameImage (RowSlot (52, 32, text).render(), twelve)) << text;

    // A key slot keeps the box of the text's own number: 13 shows 12 in the d = 12 box,
    // width-limited (12 is about 12 x 10.6) to 10 wide.
    KeySlot thirteen (34, 34, "13");
    // The inset is chosen from 13, so d stays 12 although the outline drawn is that of 12. Scaled
    // by 10 / 12, it ends up about 10 x 8.8.
    const auto ops = thirteen.record();
    ASSERT_EQ (ops.size(), 2u);
    EXPECT_NEAR (ops[1].bounds.getWidth(), 10.0f, 0.01f);
    EXPECT_NEAR (ops[1].bounds.getCentreX(), 17.0f, 0.01f);
    EXPECT_TRUE (gui_test::sameImage (KeySlot (34, 34, "-4").render(), KeySlot (34, 34, "0").render()));
}

TEST_F (PatternSlots, RowSlotSquaresTheCornersOnConnectedEdges)
{
    RowSlot free (52, 32, "2"), joined (52, 32, "2");
    joined->setConnectedEdges (juce::Button::ConnectedOnLeft);
    const auto freeImage = free.render();
    const auto joinedImage = joined.render();
    const gui_test::ImageOnFailure keep (joinedImage, "connected-slot");

    // Control for the next checks: without a connected edge the corner is rounded, so this pixel
    // is not the plain body colour.
    EXPECT_FALSE (pixelIs (freeImage, 0, 0, offBody, 0));
    EXPECT_TRUE (pixelIs (joinedImage, 0, 0, offBody, 0));
    EXPECT_TRUE (pixelIs (joinedImage, 0, 31, offBody, 0));
    EXPECT_FALSE (pixelIs (joinedImage, 51, 0, offBody, 0));
    EXPECT_FALSE (pixelIs (joinedImage, 51, 31, offBody, 0));

    KeySlot key (34, 34, "2"), joinedKey (34, 34, "2");
    joinedKey->setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnTop);
    // Key slots ignore connected edges, so joining two sides leaves the picture unchanged.
    EXPECT_TRUE (gui_test::sameImage (key.render(), joinedKey.render()));
}

TEST_F (PatternSlots, SlotWithoutAreaPaintsNothingAndATinyKeySlotLeavesItsNumberUnscaled)
{
    RowSlot flat (0, 32, "5");
    KeySlot thin (34, 0, "5");
    // One slot lacks width and the other height, so each case is tested alone. The painter is
    // called directly, since a normal component paint could skip an empty widget and hide what the
    // skin does.
    for (auto* b : { &flat.widget, &thin.widget })
    {
        auto& skin = b->getLookAndFeel();
        EXPECT_TRUE (gui_test::record ([&] (juce::Graphics& g)
                                       { skin.drawButtonBackground (g, *b, {}, false, false); }).ops.empty());
    }

    // 24 wide: the box has no width, so the outline stays at its table coordinates.
    KeySlot tiny (24, 24, "1");
    // With d = 12, 24 - 2 * 12 leaves nothing even before 1 gives up its 2. The number is still
    // drawn, so two paths are expected.
    const auto ops = tiny.record();
    ASSERT_EQ (ops.size(), 2u);
    skin_test::expectBounds (ops[1].bounds, { 31.456f, -1.264f, 8.208f, 25.2f }, 0.01f);
}
