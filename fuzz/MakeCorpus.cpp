/*
 * Run once from the command line, it fills one folder per fuzz target below the folder given as
 * argument. The blocks in main bring a processor into some condition, or parse a short text, and
 * hand the resulting XML to writeState, which strips lane defaults and stores it both as a binary
 * blob and as preset text. Settings seeds go through writeSettings instead. No message loop runs
 * here, so work that normally waits for a callback has to be called directly.
 */
#include "engine/PluginProcessor.h"

#include <cstdlib>
#include <iostream>

// Writes the seed corpus: real states and presets of this build's processor, from a new
// instance to one with patterns, lanes, parameters and the scale in use, and settings files
// as the plug-in writes them. Lane values at their defaults are left out of the states (the
// loader fills them in): seeds of a few kilobytes keep every execution fast, and a value
// the loader fills in reaches the same code as one it reads.
namespace
{
    // Only a letter from B to O, an underscore and a field name can match, so Y_a, Z_g, A_y and
    // the id and value of a PARAM stay whatever they hold.
    bool isLaneDefault (const juce::String& name, const juce::String& value)
    {
        if (name.length() < 3 || name[0] < 'B' || name[0] > 'O' || name[1] != '_')
            return false;

        const auto field = name.substring (2);
        const auto number = value.getDoubleValue();

        if (field == "a" || field == "size")
            return number == 15.0;
        // The stpl test has to come before the stp test below, which would match those names too
        // and compare them with the lane's default instead of 0.
        if (field == "b" || field == "dir" || field.startsWith ("d") || field.startsWith ("stpl"))
            return number == 0.0;
        if (field.startsWith ("c") || field.startsWith ("stp"))
            return (float) number == GlobalData::laneDefault ((char) name[0]);
        return false;
    }

    void dropLaneDefaults (juce::XmlElement& element)
    {
        // Counts down because removing an attribute moves the later ones forward; going up would
        // skip the one after each removal.
        for (int i = element.getNumAttributes(); --i >= 0;)
            if (isLaneDefault (element.getAttributeName (i), element.getAttributeValue (i)))
                element.removeAttribute (element.getAttributeName (i));

        for (auto* child : element.getChildIterator())
            dropLaneDefaults (*child);
    }

    // Takes the element by value, so the stripping works on a copy and both files are written from
    // the same reduced state.
    void writeState (juce::XmlElement state, const juce::File& out, const juce::String& name)
    {
        dropLaneDefaults (state);

        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (state, blob);
        out.getChildFile ("fuzz_state_blob").getChildFile (name + ".blob").replaceWithData (blob.getData(), blob.getSize());
        out.getChildFile ("fuzz_preset_text").getChildFile (name + ".tamselvo").replaceWithText (state.toString());
    }

    void writeBoth (VeskSeqAudioProcessor& proc, const juce::File& out, const juce::String& name)
    {
        writeState (proc.getXmlStateForSaveingPreset(), out, name);
    }

    // Patterns 0 to count - 1 with the first half of three playing lanes and one stored lane
    // in use.
    void fillPatterns (VeskSeqAudioProcessor& proc, int count)
    {
        auto& tree = proc.modelTree;
        for (int p = 0; p < count; ++p)
        {
            // The pattern number is set and both callbacks are run by hand before any lane value
            // is written, since no timer or asynchronous notification arrives by itself in this
            // program.
            tree.setProperty ("Y_a", p, nullptr);
            juce::Value unused;
            proc.globalData.timerCallback (0);
            proc.valueChanged (unused);

            for (auto lane : { 'B', 'C', 'K', 'O' })
            {
                const juce::String l = juce::String::charToString (lane);
                // The character code takes part, so the lanes differ: in pattern 0, B (66) gets 2
                // for _a and 0 for _b, while O (79) gets 15 and 1. Values that equal a default,
                // such as that 15, are dropped again on writing.
                tree.setProperty (l + "_a", (p + lane) % 16, nullptr);
                tree.setProperty (l + "_b", (p + lane) % 6, nullptr);
                for (int s = 0; s < 8; ++s)
                {
                    const auto v = lane == 'K' ? (double) ((s * 8 + p) % 128) : ((s + p) % 10) / 10.0;
                    tree.setProperty (l + "_c" + juce::String (s), v, nullptr);
                    tree.setProperty (l + "_d" + juce::String (s), (s + p) % 3 == 0 ? 1 : 0, nullptr);
                }
            }
        }
    }

    void writeSettings (const juce::File& out, const juce::String& name, const juce::String& text)
    {
        out.getChildFile ("fuzz_settings_file").getChildFile (name + ".ini").replaceWithText (text);
    }
}

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: fuzz_make_corpus <corpus folder>\n";
        return 2;
    }

    char pattern[] = "/tmp/tamsel-corpus-home-XXXXXX";
    if (auto* dir = mkdtemp (pattern))
    {
        // Must happen before JUCE starts and before a folder is looked up, so that folders found
        // through these variables lie in the temporary folder.
        setenv ("HOME", dir, 1);
        setenv ("XDG_CONFIG_HOME", (std::string (dir) + "/.config").c_str(), 1);
    }

    // Has to outlive every processor; each one below sits in its own scope and is destroyed before
    // the next is made.
    juce::ScopedJuceInitialiser_GUI juceInit;
    const juce::File out (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    for (auto* target : { "fuzz_state_blob", "fuzz_preset_text", "fuzz_settings_file" })
        out.getChildFile (target).createDirectory();

    {
        VeskSeqAudioProcessor proc;
        writeBoth (proc, out, "new-instance");
    }

    {
        VeskSeqAudioProcessor proc;
        proc.setPresetName ("Full");
        fillPatterns (proc, 3);

        const float values[] = { 1.0f, 9.0f, 0.3f, -0.4f, 3.0f, 17.0f, 1.0f, 0.2f, 0.9f, 12.0f, 0.1f, 0.8f };
        for (int i = 0; i < 12; ++i)
            proc.setValueToValueTree (i, values[i]);

        // A ValueTree is a handle to shared data, so setting properties on this copy changes the
        // processor's model.
        auto scale = proc.modelTree.getChildWithName ("scaletree");
        scale.setProperty ("Z_e2", 0, nullptr);
        scale.setProperty ("Z_f3", 0, nullptr);
        scale.setProperty ("Z_g", 1.0, nullptr);
        proc.modelTree.setProperty ("Z_d", 5, nullptr);
        proc.modelTree.setProperty ("Z_b", 2, nullptr);
        proc.modelTree.setProperty ("Y_b", 1, nullptr);
        proc.modelTree.setProperty ("A_y", 7.0, nullptr);
        writeBoth (proc, out, "three-patterns");

        // Goes on with the same processor after its state was written, so this seed has the same
        // parameters and scale and differs by the clear and the paste.
        proc.clearPtrn (3);
        proc.copyPasteSnapshot (1, 8);
        writeBoth (proc, out, "cleared-and-pasted");
    }

    {
        // A state as older versions wrote it: no version, the live lanes in "snap1".
        VeskSeqAudioProcessor proc;
        auto root = proc.getXmlStateForSaveingPreset();
        root.removeAttribute ("pluginVersion");
        // Each child is used without a null check, so this relies on a new instance's state
        // holding all three levels. The 5 differs from the default size of 15 and therefore
        // survives dropLaneDefaults.
        root.getChildByName ("maintree")->getChildByName ("snapmain")->getChildByName ("snap1")->setAttribute ("C_size", 5);
        writeState (root, out, "old-version");
    }

    {
        // Small states that reach the loader's branches quickly.
        const char* const small[] = {
            "<TAMSELVO pluginVersion=\"1.02\" pname=\"m\"><maintree Y_a=\"3.0\"><snapmain><snap4 C_stp1=\"0.5\" C_size=\"7\"/></snapmain>"
            "<scaletree Z_e1=\"1\" Z_e2=\"0\" Z_g=\"1.0\"/></maintree></TAMSELVO>",
            "<TAMSELVO><mainparams><PARAM id=\"A_b\" value=\"3.0\"/><PARAM id=\"K_y\" value=\"12\"/></mainparams>"
            "<maintree Y_a=\"1\" Z_d=\"4\"><snapmain><snap1 B_stp1=\"1\" C_stp1=\"0.9\"/></snapmain></maintree></TAMSELVO>",
        };

        int n = 0;
        // The number rises only for text that parses, so the file names run on without gaps.
        for (auto* text : small)
            if (auto xml = juce::parseXML (text))
                writeState (*xml, out, "small-" + juce::String (++n));
    }

    {
        // Settings files: one as the plug-in writes it, one with every value out of range.
        PluginSettingState settings;
        settings.readSettingsFile();
        settings.windowSize = { 1500, 700 };
        settings.scaleFactor = 1.25f;
        settings.midimapTp = 30;
        settings.updateAndSaveSettingFile();
        writeSettings (out, "written", PluginSettingState::getSettingsOptions().getDefaultFile().loadFileAsString());

        // Written as text to choose values freely: 99999999999 does not fit a 32-bit int, 1e400
        // exceeds the largest double, and x is no number.
        writeSettings (out, "out-of-range",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>"
                       "<VALUE name=\"presetLocation\" val=\"relative/path\"/>"
                       "<VALUE name=\"window_width\" val=\"-5\"/><VALUE name=\"window_height\" val=\"99999999999\"/>"
                       "<VALUE name=\"window_scalefactor\" val=\"1e400\"/><VALUE name=\"midimap_tp\" val=\"300\"/>"
                       "<VALUE name=\"midimap_ptrn\" val=\"x\"/></PROPERTIES>\n");
    }

    std::cout << "corpus written to " << out.getFullPathName() << "\n";
    return 0;
}
