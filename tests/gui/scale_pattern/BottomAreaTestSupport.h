#pragma once

#include "gui/editor/EditorTestSupport.h"
#include "gui/scale_pattern/ScaleCatalogue.h"
#include "model/TextNumber.h"
#include "support/TestPlayHead.h"

#include <vector>

// The real editor with its bottom area open, a user scale folder of its own and helpers
// to click the panels as a user does: events go to the component that the editor finds
// under the point, so that hidden, covered and disabled controls behave as they do.
namespace bottom_area_test
{
    using namespace editor_test;
    using ScaleCatalogue::NoteSet;

    class BottomAreaTest : public EditorTest
    {
    protected:
        BottomAreaTest()
        {
            scaleFolder.createDirectory();
            processor->scalePresetFolder = scaleFolder.getFullPathName();
            setFolded (false);
        }

        ~BottomAreaTest() override
        {
            juce::PopupMenu::dismissAllActiveMenus();
            processor->setPlayHead (nullptr);
            scaleFolder.deleteRecursively();
        }

        // Runs the processor as a host does: blocks of 512 samples at 48 kHz, the first
        // with the given MIDI input, with the message thread running between them.
        // Returns the note numbers of the note-ons it sends.
        std::vector<int> play (int blocks, juce::MidiBuffer input = {})
        {
            if (! prepared)
            {
                processor->setPlayHead (&playHead);
                processor->prepareToPlay (48000.0, blockSize);
                prepared = true;
            }

            std::vector<int> notes;
            juce::AudioBuffer<float> buffer (2, blockSize);
            for (int b = 0; b < blocks; ++b)
            {
                auto midi = b == 0 ? input : juce::MidiBuffer();
                processor->processBlock (buffer, midi);
                playHead.ppq += blockSize / (48000.0 * 60.0 / 120.0);
                for (const auto m : midi)
                    if (m.getMessage().isNoteOn())
                        notes.push_back (m.getMessage().getNoteNumber());

                pump (1);
            }
            return notes;
        }

        static constexpr int blockSize = 512;
        TestPlayHead playHead;
        bool prepared = false;

        // Open, laid out and past the scale panel's start-up refresh (which scans the folder).
        void openArea()
        {
            openSettled();
            editor->setVisible (true);
            ASSERT_TRUE (hasBottomArea());
            ASSERT_TRUE (pumpUntil ([&] { return ! scale().isStartupRefreshPending(); }));
            pump (20);
        }

        ScaleType1Panel& scale()     { return main().bottomPanel->scalePanel.editor; }
        PatternPanel& patterns()     { return main().bottomPanel->patternPanel; }
        juce::ValueTree scaleTree()  { return processor->modelTree.getChildWithName ("scaletree"); }

        // The switches of a note set, written as a load would (no undo).
        void setScale (const NoteSet& notes)
        {
            const auto switches = ScaleCatalogue::switchesFor (notes);
            for (int i = 0; i < 12; ++i)
                scaleTree().setProperty (ScaleCatalogue::noteIds()[(size_t) i], switches[(size_t) i], nullptr);
        }

        NoteSet switchesOn()  { return ScaleCatalogue::switchedOnIntervals (scaleTree()); }

        // The model's rebuild of its note lists, which its timer runs 30 ms after the last
        // switch change, at once.
        void waitForScaleModel()
        {
            processor->globalData.scaleData.updateType1ScaleList();
        }

        // The pitch classes whose keys are lit.
        std::vector<int> litKeys()
        {
            std::vector<int> lit;
            for (int p = 0; p < 12; ++p)
                if (scale().noteBtns[(size_t) p].getToggleState())
                    lit.push_back (p);
            return lit;
        }

        // A press and a release at a point of a component, delivered to what the editor
        // finds under that point.
        juce::Component* clickAt (juce::Component& within, juce::Point<int> local,
                                  juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
        {
            const auto inEditor = editor->getLocalPoint (&within, local.toFloat());
            auto* target = editor->getComponentAt (inEditor);
            EXPECT_NE (target, nullptr);
            if (target == nullptr)
                return nullptr;

            const auto at = target->getLocalPoint (editor.get(), inEditor);
            target->mouseDown (gui_test::mouseEvent (*target, at, mods));
            target->mouseUp (gui_test::mouseEvent (*target, at, mods));
            return target;
        }

        juce::Component* clickOn (juce::Component& c, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
        {
            return clickAt (c, c.getLocalBounds().getCentre(), mods);
        }

        // A scale file as the panel writes it.
        juce::File writeScaleFile (const juce::String& relativePath, const NoteSet& notes)
        {
            const auto file = scaleFolder.getChildFile (relativePath);
            file.getParentDirectory().createDirectory();

            juce::String text ("<Preset");
            const auto switches = ScaleCatalogue::switchesFor (notes);
            for (auto interval : ScaleCatalogue::keyOrder)
                text << " " << ScaleCatalogue::noteIds()[(size_t) interval].toString() << "=\"" << switches[(size_t) interval] << "\"";
            file.replaceWithText (text + "/>");
            return file;
        }

        juce::File scaleFolder = juce::File::createTempFile ("user-scales");
    };
}
