/*
 * Checks how a MIDI note number becomes a note name: the host type gives an octave offset, note
 * and offset give the name, and a shared table holds the names for the host found when it was
 * built. The last test swaps the host type through the fake desktop, so the order in which holders
 * of the table are made and released decides which names it sees.
 */
#include "gui/FakeDesktopServices.h"
#include "gui/scale_pattern/NoteDispHandler.h"

#include <gtest/gtest.h>

TEST (NoteDispHandler, TheOctaveOffsetFollowsTheHostType)
{
    using Host = juce::PluginHostType;

    struct Case { Host::HostType host; int offset; };
    const Case cases[] = { { Host::CakewalkSonar8, 0 }, { Host::CakewalkSonarGeneric, 0 }, { Host::CakewalkByBandlab, 0 },
                           { Host::FruityLoops, 0 }, { Host::Reaper, -1 }, { Host::UnknownHost, -2 },
                           { Host::Ardour, -2 }, { Host::BitwigStudio, -2 }, { Host::AbletonLiveGeneric, -2 } };

    for (const auto& c : cases)
        EXPECT_EQ (NoteDispHandler::octaveOffsetFor (c.host), c.offset) << (int) c.host;
}

TEST (NoteDispHandler, NamesPutTheSignBeforeThePitchAndUseSharps)
{
    struct Case { int note; const char* minus2; const char* minus1; const char* zero; };
    // The octave is note / 12 plus the offset: note 23 at -2 is 1 - 2 = -1, hence "-B1", and note
    // 127 at 0 is 10, hence "G10".
    const Case cases[] = { { 0, "-C2", "-C1", "C0" },   { 11, "-B2", "-B1", "B0" }, { 12, "-C1", "C0", "C1" },
                           { 23, "-B1", "B0", "B1" },   { 24, "C0", "C1", "C2" },   { 35, "B0", "B1", "B2" },
                           { 60, "C3", "C4", "C5" },    { 61, "C#3", "C#4", "C#5" }, { 127, "G8", "G9", "G10" } };

    for (const auto& c : cases)
    {
        EXPECT_EQ (NoteDispHandler::nameOf (c.note, -2), c.minus2) << c.note;
        EXPECT_EQ (NoteDispHandler::nameOf (c.note, -1), c.minus1) << c.note;
        EXPECT_EQ (NoteDispHandler::nameOf (c.note, 0), c.zero) << c.note;
    }
}

TEST (NoteDispHandler, TheTableIsBuiltForTheHostOfItsTimeAndShared)
{
    gui_test::FakeDesktopServices desktop;

    desktop.hostType = juce::PluginHostType::Reaper;
    {
        // These holders must die with the inner block. One that outlived it would keep the Reaper
        // names alive and fail the checks after it.
        juce::SharedResourcePointer<NoteDispHandler> first, second;
        EXPECT_EQ (&first.get(), &second.get());
        EXPECT_EQ (first->noteNames[0], "-C1");
        EXPECT_EQ (first->noteNames[12], "C0");

        // A holder made while the table exists shares it, whatever the host says now.
        desktop.hostType = juce::PluginHostType::FruityLoops;
        juce::SharedResourcePointer<NoteDispHandler> third;
        EXPECT_EQ (third->noteNames[0], "-C1");
    }

    // Once every holder is gone, the next builds a new table.
    juce::SharedResourcePointer<NoteDispHandler> later;
    EXPECT_EQ (later->noteNames[0], "C0");
    EXPECT_EQ (later->noteNames[127], "G10");
}
