#pragma once

#include "gui/editor/EditorTestSupport.h"
#include "gui/editor/PresetFiles.h"

#include <vector>

// The editor over a preset folder of its own, a fresh temporary folder per test, with
// helpers that write real preset files and read back what a file holds.
namespace preset_test
{
    using namespace editor_test;

    // A folder below base whose full path is exactly the given length: for writes that
    // fail because the temporary file beside the target does not fit the system's limit.
    inline juce::File folderWithPathLength (const juce::File& base, int length)
    {
        auto folder = base;

        // Each step adds a separator and a name of at most 200 characters, never leaving
        // room for a separator alone.
        for (auto needed = length - base.getFullPathName().length(); needed >= 2;
             needed = length - folder.getFullPathName().length())
        {
            const auto n = needed <= 201 ? needed - 1 : (needed == 202 ? 199 : 200);
            folder = folder.getChildFile (juce::String::repeatedString ("d", n));
        }

        return folder;
    }

    class PresetTest : public EditorTest
    {
    protected:
        PresetTest()
        {
            presets.createDirectory();
            processor->presetFolder = presets.getFullPathName();
            open();
        }

        ~PresetTest() override
        {
            root.deleteRecursively();
        }

        // The clock division "A_b" tells the states of the files apart.
        float clock() const          { return parameterValue ("A_b"); }
        void setClock (float value)  { setParameter ("A_b", value); }

        // A preset file of the current state with the clock at the given value and the
        // stored name, written as a user's earlier session would have left it.
        juce::File writePreset (const juce::String& relativePath, float clockValue, const juce::String& storedName = "Old")
        {
            const auto before = clock();
            setClock (clockValue);
            auto state = processor->getXmlStateForSaveingPreset();
            state.setAttribute ("pname", storedName);
            setClock (before);

            const auto file = presets.getChildFile (relativePath);
            file.getParentDirectory().createDirectory();
            EXPECT_TRUE (state.writeTo (file)) << relativePath;
            return file;
        }

        juce::File writeText (const juce::String& relativePath, const juce::String& text)
        {
            const auto file = presets.getChildFile (relativePath);
            file.getParentDirectory().createDirectory();
            EXPECT_TRUE (file.replaceWithText (text, false, false, nullptr)) << relativePath;
            return file;
        }

        // The clock stored in a preset file (the "A_b" entry of its parameters), or -1.
        static float storedClock (const juce::File& file)
        {
            if (auto xml = juce::parseXML (file))
                if (auto* params = xml->getChildByName ("mainparams"))
                    for (auto* param : params->getChildIterator())
                        if (param->getStringAttribute ("id") == "A_b")
                            return (float) param->getDoubleAttribute ("value", -1.0);
            return -1.0f;
        }

        static juce::String storedName (const juce::File& file)
        {
            auto xml = juce::parseXML (file);
            return xml != nullptr ? xml->getStringAttribute ("pname", "<none>") : "<no xml>";
        }

        // The current preset as the editor keeps it: path, folder and the name shown.
        struct Current
        {
            juce::String path, folder, name;
            bool operator== (const Current& o) const  { return path == o.path && folder == o.folder && name == o.name; }
        };

        Current current() const
        {
            return { processor->curPresetPath, processor->curPresetFolder, processor->getPresetName() };
        }

        void makeCurrent (const juce::File& file)
        {
            processor->setCurPresetPath (file.getFullPathName());
            processor->curPresetFolder = file.getParentDirectory().getFullPathName();
            processor->setPresetName (file.getFileNameWithoutExtension());
        }

        // Every file below the sandbox, as paths relative to it.
        juce::StringArray filesBelowRoot() const
        {
            juce::StringArray names;
            for (const auto& f : root.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, true, "*"))
                names.add (f.getRelativePathFrom (root));
            names.sort (false);
            return names;
        }

        // The last chooser the editor asked for, answered with a file.
        void answerChooser (const juce::File& result)
        {
            ASSERT_FALSE (desktop.choosers.empty());
            desktop.choosers.back().onResult (result);
        }

        juce::File root = juce::File::createTempFile ("presets");
        juce::File presets = root.getChildFile ("Presets");
    };
}
