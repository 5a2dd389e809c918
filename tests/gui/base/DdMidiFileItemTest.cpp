/*
 * Checks the item that exports the rendered pattern as a MIDI file and drags that file out of the
 * window. A press writes the generator's sequence to the export path and hands the path to the
 * desktop services, where a fake records the drag. The fixture places the item inside a small test
 * editor that supplies the generator, so a test can set up a render, press, and then inspect the
 * file, the recorded drags or the item's colours. Hover fades are stepped by calling timerCallback
 * directly.
 */
#include "gui/FakeDesktopServices.h"
#include "gui/GuiTestSupport.h"
#include "gui/StandInEditor.h"
#include "gui/base/DdMidiFileItem.h"

#include <csignal>
#include <sys/resource.h>

namespace
{
    // An empty render as a standard MIDI file: header (format 1, one track, 960 ticks per
    // quarter), then the track: the name "Pattern Data" at tick 0 and the end of track.
    const juce::uint8 emptyRenderFile[] = {
        'M', 'T', 'h', 'd', 0x00, 0x00, 0x00, 0x06, 0x00, 0x01, 0x00, 0x01, 0x03, 0xc0,
        'M', 'T', 'r', 'k', 0x00, 0x00, 0x00, 0x14,
        0x00, 0xff, 0x03, 0x0c, 'P', 'a', 't', 't', 'e', 'r', 'n', ' ', 'D', 'a', 't', 'a',
        0x00, 0xff, 0x2f, 0x00,
    };

    juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    }

    // The track holds 4 bytes that open the name event, 12 of text and 4 of end marker, 20 or 0x14
    // in all. With the 14-byte file header and the 8-byte track header the file has 42 bytes.
    const juce::MemoryBlock emptyRender (emptyRenderFile, sizeof (emptyRenderFile));

    // Limits the size of files this process writes for the scope (the fault of a full disk:
    // the write stops part-way).
    class ScopedFileSizeLimit
    {
    public:
        explicit ScopedFileSizeLimit (rlim_t bytes)
        {
            getrlimit (RLIMIT_FSIZE, &previous);
            // By default SIGXFSZ ends the process, so it is ignored before the limit drops; a
            // write past the limit then fails with an error instead.
            previousHandler = std::signal (SIGXFSZ, SIG_IGN);
            auto limited = previous;
            // Only the soft limit is lowered, because an unprivileged process could not raise the
            // hard one again.
            limited.rlim_cur = bytes;
            setrlimit (RLIMIT_FSIZE, &limited);
        }

        ~ScopedFileSizeLimit()
        {
            // The limit goes back first, so that no write can run into it once the old signal
            // handler is in place.
            setrlimit (RLIMIT_FSIZE, &previous);
            std::signal (SIGXFSZ, previousHandler);
        }

    private:
        rlimit previous {};
        void (*previousHandler) (int) = nullptr;
    };

    // Members are destroyed in reverse order, so the item goes before the editor it sits in, and
    // the fake desktop outlives both.
    class DdMidiFileItemTest : public gui_test::GuiTest
    {
    protected:
        DdMidiFileItemTest()
        {
            item.setBounds (20, 20, 40, 30);
            editor.addAndMakeVisible (item);
        }

        // A one-bar render at 120 bpm with every step of the gate lane on.
        void render()
        {
            auto& gd = editor.globalData;
            gd.parameterChanged ("A_a", 1.0f);
            gd.parameterChanged ("A_b", 7.0f);
            gd.parameterChanged ("A_d", 0.5f);
            gd.parameterChanged ("A_h", 2.0f);
            gd.parameterChanged ("A_i", 12.0f);
            gd.hostBpm = 120.0;
            for (int s = 0; s < 16; ++s)
                gd.stepOnOffRow.stepVal[0][s] = 1;

            // The generator works from globalData, so the parameters, tempo and steps above are
            // set before it renders.
            editor.generator.prepare ({ 44100.0, 512, 2 });
            editor.generator.reset();
            editor.generator.generateMidiFile (1);
            // A fatal failure here leaves only this helper; the calling test goes on.
            ASSERT_GT (editor.generator.getExportSequence().getNumEvents(), 1);
        }

        void press()
        {
            item.mouseDown (gui_test::mouseEvent (item, { 20.0f, 15.0f }, juce::ModifierKeys::leftButtonModifier));
        }

        // Asks the generator for the path, so the tests follow it wherever it places the file
        // inside the temporary folder.
        juce::File exportFile()  { return editor.generator.getExportFileIn (desktop.temporaryFolder); }

        gui_test::FakeDesktopServices desktop;
        gui_test::StandInEditor editor;
        DdMidiFileItem item;
    };
}

TEST_F (DdMidiFileItemTest, PressWritesTheEmptyRenderAsTheTrackNameAloneAndDragsACopy)
{
    press();

    EXPECT_EQ (bytesOf (exportFile()), emptyRender);
    ASSERT_EQ (desktop.drags.size(), 1u);
    EXPECT_EQ (desktop.drags[0].files, juce::StringArray (exportFile().getFullPathName()));
    // Without permission to move, the drop target copies the file and the export stays in place.
    EXPECT_FALSE (desktop.drags[0].canMoveFiles);
    EXPECT_EQ (desktop.drags[0].sourceComponent, nullptr);
    EXPECT_EQ (exportFile().getFileName(), juce::String ("file.mid"));
}

// The name goes in after the render's own events at time 0 (its tempo event). The first
// step's note-on lies one sample in (0.04 ticks at 120 bpm and 44.1 kHz): it follows the
// name, also at tick 0 in the file.
TEST_F (DdMidiFileItemTest, TrackNameFollowsTheTempoEventOfARender)
{
    render();
    press();

    juce::MidiFile midi;
    juce::FileInputStream in (exportFile());
    ASSERT_TRUE (midi.readFrom (in));
    EXPECT_EQ (midi.getTimeFormat(), 960);
    ASSERT_EQ (midi.getNumTracks(), 1);

    const auto& track = *midi.getTrack (0);
    // Tempo, name and first note-on, plus at least one event after them.
    ASSERT_GE (track.getNumEvents(), 4);
    const auto& tempo = track.getEventPointer (0)->message;
    const auto& name = track.getEventPointer (1)->message;
    const auto& firstNote = track.getEventPointer (2)->message;

    EXPECT_TRUE (tempo.isTempoMetaEvent());
    // 60 seconds / 120 beats = 0.5 seconds for a quarter note.
    EXPECT_NEAR (tempo.getTempoSecondsPerQuarterNote(), 0.5, 1.0e-6);
    EXPECT_TRUE (name.isTrackNameEvent());
    EXPECT_EQ (name.getTextFromTextMetaEvent(), juce::String ("Pattern Data"));
    EXPECT_EQ (name.getTimeStamp(), 0.0);
    EXPECT_TRUE (firstNote.isNoteOn());
    // At 120 bpm a second holds 2 x 960 = 1920 ticks, so one sample is 1920 / 44100 = 0.0435 of a
    // tick; the file stores whole ticks, which leaves 0.
    EXPECT_EQ (firstNote.getTimeStamp(), 0.0);
    EXPECT_EQ (desktop.drags.size(), 1u);
}

TEST_F (DdMidiFileItemTest, SecondPressRewritesTheFileWhole)
{
    render();
    press();
    ASSERT_GT (exportFile().getSize(), (juce::int64) sizeof (emptyRenderFile));

    // Empties the sequence, so the second file is shorter than the first. Equal bytes then show
    // that no tail of the older file is left.
    editor.generator.reset();
    press();
    EXPECT_EQ (bytesOf (exportFile()), emptyRender);
    EXPECT_EQ (desktop.drags.size(), 2u);
}

TEST_F (DdMidiFileItemTest, FailedWriteLeavesNoFileAndStartsNoDrag)
{
    struct Case
    {
        const char* name;
        bool folderBlocked;
        rlim_t sizeLimit;
    };

    // The first case sets no size limit, as the blocked folder is its only obstacle. In the
    // second, 20 bytes end inside the track header, which starts at byte 14 and takes 8.
    const Case cases[] = {
        { "folder cannot be created", true, RLIM_INFINITY },
        { "write stops part-way", false, 20 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        desktop.drags.clear();
        render();
        press();  // an earlier export that must not survive the failure
        // If no earlier file existed, the later check for its absence would prove nothing.
        ASSERT_TRUE (exportFile().existsAsFile());

        const auto folder = exportFile().getParentDirectory();
        if (c.folderBlocked)
        {
            ASSERT_TRUE (folder.deleteRecursively());
            // A plain file at the folder's path keeps the folder from being created.
            ASSERT_TRUE (folder.replaceWithText ("in the way"));
        }

        // Forgets the drag of the successful export above.
        desktop.drags.clear();
        {
            // The limit applies to the whole process, so this block confines it to the press.
            ScopedFileSizeLimit limit (c.sizeLimit);
            press();
        }

        EXPECT_FALSE (exportFile().existsAsFile());
        EXPECT_TRUE (desktop.drags.empty());
        if (! c.folderBlocked)
        {
            // Counts everything in the folder, so a partial file under another name would show up
            // as well.
            EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
        }
        // Also removes the plain file of the blocked case, so the next case can create the folder
        // again.
        folder.deleteRecursively();
    }
}

TEST_F (DdMidiFileItemTest, WithoutAnEditorAboveItAPressWritesAndDragsNothing)
{
    // Has no parent, so there is no editor from which to get a generator.
    DdMidiFileItem loose;
    loose.setSize (40, 30);
    loose.mouseDown (gui_test::mouseEvent (loose, { 20.0f, 15.0f }, juce::ModifierKeys::leftButtonModifier));

    EXPECT_TRUE (desktop.drags.empty());
    EXPECT_TRUE (desktop.temporaryFolder.findChildFiles (juce::File::findFilesAndDirectories, true).isEmpty());
}

TEST_F (DdMidiFileItemTest, DisabledItemIgnoresPressAndHover)
{
    item.setEnabled (false);
    // The colours change inside setEnabled, with no fade. The icon keeps its grey but drops to
    // alpha 0x1a, which is 26 / 255 or about a tenth.
    EXPECT_EQ (item.plate.getFill().colour, juce::Colour (0x0affffff));
    EXPECT_EQ (item.iconDrawable.getFill().colour, juce::Colour (0x1acccccc));

    // press() calls the handler directly, so it is the item itself that turns the press down.
    press();
    gui_test::enter (item);
    EXPECT_TRUE (desktop.drags.empty());
    EXPECT_FALSE (item.isTimerRunning());
    EXPECT_EQ (item.plate.getFill().colour, juce::Colour (0x0affffff));

    item.setEnabled (true);
    EXPECT_EQ (item.plate.getFill().colour, juce::Colour (0xff27282c));
    EXPECT_EQ (item.iconDrawable.getFill().colour, juce::Colour (0xffcccccc));
}

// The plate at fade position t is 0xff27282c brightened by 0.05 t: each of red, green and
// blue becomes 255 - (255 - c) / (1 + 0.05 t), truncated.
TEST_F (DdMidiFileItemTest, HoverFadesThePlateInTenStepsAndBackThroughTheSameColours)
{
    struct Step
    {
        int tick;
        juce::uint32 plate;
    };

    // After one tick red is 255 - 216 / 1.005 = 40.07, so 0x28; after ten it is 255 - 216 / 1.05 =
    // 49.3, so 0x31.
    const Step fadeIn[] = { { 1, 0xff28292d }, { 9, 0xff303135 }, { 10, 0xff313236 } };
    const Step fadeOut[] = { { 1, 0xff303135 }, { 10, 0xff27282c } };

    gui_test::enter (item);
    EXPECT_TRUE (item.isTimerRunning());
    // i moves on only when the tick of its entry comes up, so ticks without an entry pass
    // unchecked.
    for (int tick = 1, i = 0; tick <= 10; ++tick)
    {
        item.timerCallback();
        if (i < 3 && fadeIn[i].tick == tick)
        {
            EXPECT_EQ (item.plate.getFill().colour, juce::Colour (fadeIn[i++].plate)) << "in " << tick;
        }
    }
    // The tenth tick reached the full hover look; it takes one more for the timer to stop.
    item.timerCallback();
    EXPECT_FALSE (item.isTimerRunning());

    press();
    EXPECT_EQ (item.plate.getFill().colour, juce::Colour (0xff737fbc));
    EXPECT_EQ (item.iconDrawable.getFill().colour, juce::Colour (0xff1a1b1e));

    // The icon gets its colour back at once, while the plate waits for the ticks. Its first step
    // is 0.9 of the hover brightness, not a blend with the pressed colour.
    gui_test::leave (item);
    EXPECT_EQ (item.iconDrawable.getFill().colour, juce::Colour (0xffcccccc));
    for (int tick = 1, i = 0; tick <= 10; ++tick)
    {
        item.timerCallback();
        if (i < 2 && fadeOut[i].tick == tick)
        {
            EXPECT_EQ (item.plate.getFill().colour, juce::Colour (fadeOut[i++].plate)) << "out " << tick;
        }
    }
}

TEST_F (DdMidiFileItemTest, IconStaysSixteenUnitsInTheMiddleOfAPlateOfAnySize)
{
    for (const auto size : { juce::Point<int> (40, 30), juce::Point<int> (100, 24) })
    {
        item.setSize (size.x, size.y);
        const auto icon = item.iconDrawable.getPath().getBounds();
        EXPECT_NEAR (icon.getWidth(), 16.0f, 0.01f);
        EXPECT_NEAR (icon.getHeight(), 16.0f, 0.01f);
        // The halves are whole numbers: 40 by 30 gives (20, 15) and 100 by 24 gives (50, 12).
        EXPECT_NEAR (icon.getCentreX(), (float) (size.x / 2), 0.01f);
        EXPECT_NEAR (icon.getCentreY(), (float) (size.y / 2), 0.01f);
        EXPECT_EQ (item.plate.getPath().getBounds(), juce::Rectangle<float> (0.0f, 0.0f, (float) size.x, (float) size.y));
    }

    item.setSize (40, 30);
    const auto image = gui_test::render (item, juce::Colour (0xff0d0d0d));
    gui_test::ImageOnFailure keep (image, "drag-item");
    // The 16-unit icon centred on (20, 15) covers x 12 to 28 and y 7 to 23, so (3, 3) is bare
    // plate.
    EXPECT_TRUE (gui_test::nearColour (gui_test::pixel (image, 3, 3), juce::Colour (0xff27282c), 2));
    EXPECT_GT (gui_test::countPixels (image, { 12, 7, 16, 16 }, gui_test::near (juce::Colour (0xffcccccc), 40)), 20);
}
