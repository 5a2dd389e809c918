/*
 * Checks the shared colour table: its fixed entries, the choice of an entry by lane kind and the
 * way its lifetime follows its holders. The table is reached through JUCE's SharedResourcePointer,
 * so it exists while at least one holder does, and a new one is built after the last has gone.
 */
#include "gui/base/VeskSeq_ColorTheme.h"

#include <gtest/gtest.h>

namespace
{
    // Entries 5 and 8 hold one colour, as do 6 and 7, so a lane's colour alone does not say which
    // entry it came from. In the last entry red is 255 - 194 / 1.1 = 78.6, truncated to 0x4e,
    // while the alpha 114.75 is rounded up to 0x73.
    const juce::uint32 expectedColours[11] = { 0xff0d0d0d, 0xff3d4147, 0xff121212, 0xffffafe4, 0xffedaf91, 0xffffe484,
                                               0xfff6c481, 0xfff6c481, 0xffffe484, 0xff737fbc,
                                               // entry 1 brightened by 0.1: 255 - (255 - c) / 1.1, alpha 0.45 * 255
                                               0x734e5257 };
}

TEST (ColorTheme, HoldsElevenColoursAndTheAnimationRate)
{
    const juce::SharedResourcePointer<VeskSeq_ColorTheme> theme;

    for (int i = 0; i < 11; ++i)
        EXPECT_EQ (theme->colours[i].getARGB(), expectedColours[i]) << "entry " << i;

    EXPECT_EQ (theme->aniFps, 45);
}

TEST (ColorTheme, LaneColourFollowsTheKindTableAndUnknownKindsGetEntryThree)
{
    const juce::SharedResourcePointer<VeskSeq_ColorTheme> theme;

    const struct { int kind; int entry; } cases[] = {
        { 0, 4 }, { 1, 5 }, { 2, 6 }, { 3, 3 }, { 4, 7 }, { 5, 3 }, { 6, 7 }, { 7, 7 },
        { 8, 3 }, { 9, 8 }, { 10, 8 }, { 11, 8 }, { 12, 3 },
        { -1, 3 }, { 13, 3 }, { 99, 3 }, { std::numeric_limits<int>::min(), 3 }
    };

    for (const auto& c : cases)
        EXPECT_EQ (theme->getLaneColour (c.kind).getARGB(), expectedColours[c.entry]) << "kind " << c.kind;
}

TEST (ColorTheme, HoldersShareOneTableAndALaterHolderBuildsTheSameValues)
{
    // Serves only to compare addresses inside the block and must not be dereferenced after it,
    // when its holders are gone.
    VeskSeq_ColorTheme* first = nullptr;
    {
        const juce::SharedResourcePointer<VeskSeq_ColorTheme> a;
        const juce::SharedResourcePointer<VeskSeq_ColorTheme> b;
        EXPECT_EQ (&a.get(), &b.get());
        first = &a.get();
        {
            const juce::SharedResourcePointer<VeskSeq_ColorTheme> c;
            EXPECT_EQ (&c.get(), first);
        }
        EXPECT_EQ (a->colours[4].getARGB(), 0xffedaf91u);  // a closed holder leaves the others intact
    }

    const juce::SharedResourcePointer<VeskSeq_ColorTheme> again;
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ (again->colours[i].getARGB(), expectedColours[i]);
    EXPECT_EQ (again->aniFps, 45);
}
