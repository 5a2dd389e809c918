#include "engine/PluginProcessor.h"
#include "gui/scale_pattern/UserScaleFiles.h"

#include <cstdlib>
#include <iostream>

// Writes the seed corpus: real states and presets of this build's processor, from a new
// instance to one with every pattern, lane, parameter and scale setting in use, and user
// scale files as the scale panel writes them.
namespace
{
    void writeBoth (VeskSeqAudioProcessor& proc, const juce::File& out, const juce::String& name)
    {
        juce::MemoryBlock blob;
        proc.getStateInformation (blob);
        out.getChildFile ("fuzz_state_blob").getChildFile (name + ".blob").replaceWithData (blob.getData(), blob.getSize());

        const auto preset = proc.getXmlStateForSaveingPreset();
        out.getChildFile ("fuzz_preset_text").getChildFile (name + ".tamselvo").replaceWithText (preset.toString());
    }

    // Patterns 0 to count - 1 with every lane in use; a full snapshot is some 8 KB, and
    // small seeds keep the fuzzer fast.
    void fillPatterns (VeskSeqAudioProcessor& proc, int count)
    {
        auto& tree = proc.modelTree;
        for (int p = 0; p < count; ++p)
        {
            tree.setProperty ("Y_a", p, nullptr);
            juce::Value unused;
            proc.globalData.timerCallback (0);
            proc.valueChanged (unused);

            for (char lane = 'B'; lane <= 'O'; ++lane)
            {
                const juce::String l = juce::String::charToString (lane);
                tree.setProperty (l + "_a", (p + lane) % 16, nullptr);
                tree.setProperty (l + "_b", (p + lane) % 6, nullptr);
                for (int s = 0; s < 16; ++s)
                {
                    const auto v = lane == 'K' ? (double) ((s * 8 + p) % 128) : ((s + p) % 10) / 10.0;
                    tree.setProperty (l + "_c" + juce::String (s), v, nullptr);
                    tree.setProperty (l + "_d" + juce::String (s), (s + p) % 3 == 0 ? 1 : 0, nullptr);
                }
            }
        }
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
        setenv ("HOME", dir, 1);
        setenv ("XDG_CONFIG_HOME", (std::string (dir) + "/.config").c_str(), 1);
    }

    juce::ScopedJuceInitialiser_GUI juceInit;
    const juce::File out (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    out.getChildFile ("fuzz_state_blob").createDirectory();
    out.getChildFile ("fuzz_preset_text").createDirectory();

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

        auto scale = proc.modelTree.getChildWithName ("scaletree");
        scale.setProperty ("Z_e2", 0, nullptr);
        scale.setProperty ("Z_f3", 0, nullptr);
        scale.setProperty ("Z_g", 1.0, nullptr);
        proc.modelTree.setProperty ("Z_d", 5, nullptr);
        proc.modelTree.setProperty ("Z_b", 2, nullptr);
        proc.modelTree.setProperty ("Y_b", 1, nullptr);
        proc.modelTree.setProperty ("A_y", 7.0, nullptr);
        writeBoth (proc, out, "three-patterns");

        proc.clearPtrn (3);
        proc.copyPasteSnapshot (1, 8);
        writeBoth (proc, out, "cleared-and-pasted");
    }

    {
        // A state as older versions wrote it: no version, the live lanes in "snap1".
        VeskSeqAudioProcessor proc;
        auto root = proc.getXmlStateForSaveingPreset();
        root.removeAttribute ("pluginVersion");
        root.getChildByName ("maintree")->getChildByName ("snapmain")->getChildByName ("snap1")->setAttribute ("C_size", 5);
        out.getChildFile ("fuzz_preset_text").getChildFile ("old-version.tamselvo").replaceWithText (root.toString());
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (root, blob);
        out.getChildFile ("fuzz_state_blob").getChildFile ("old-version.blob").replaceWithData (blob.getData(), blob.getSize());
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
        for (auto* text : small)
        {
            const juce::String name ("small-" + juce::String (++n));
            out.getChildFile ("fuzz_preset_text").getChildFile (name + ".tamselvo").replaceWithText (text);
            if (auto xml = juce::parseXML (text))
            {
                juce::MemoryBlock blob;
                juce::AudioProcessor::copyXmlToBinary (*xml, blob);
                out.getChildFile ("fuzz_state_blob").getChildFile (name + ".blob").replaceWithData (blob.getData(), blob.getSize());
            }
        }
    }

    {
        // Scale files: the writer's output for several scales, roots and names.
        struct Scale { const char* file; const char* name; int root; bool rootShift; std::vector<int> notes; bool renamed; };
        const Scale scales[] = { { "major-on-d", "My Scale", 2, false, { 0, 2, 4, 5, 7, 9, 11 }, false },
                                 { "chromatic", "Chromatic", 0, false, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }, false },
                                 { "escaped-name", "Pent <&> \"5\"", 9, true, { 0, 3, 5, 7, 10 }, false },
                                 { "renamed", "Renamed", 11, false, { 0, 1, 6 }, true },
                                 { "no-notes-no-root", "Empty", -1, false, {}, false } };

        const auto folder = out.getChildFile ("fuzz_user_scale_file");
        folder.createDirectory();

        for (const auto& scale : scales)
        {
            juce::ValueTree tree ("scaletree");
            const auto switches = ScaleCatalogue::switchesFor (scale.notes);
            for (int i = 0; i < 12; ++i)
                tree.setProperty (ScaleCatalogue::noteIds()[(size_t) i], switches[(size_t) i], nullptr);

            auto xml = UserScaleFiles::makeScaleXml (scale.name, scale.root, scale.rootShift, tree);
            if (scale.renamed)
                xml.setAttribute ("pname", scale.name);

            UserScaleFiles::write (xml, folder.getChildFile (juce::String (scale.file) + UserScaleFiles::extension));
        }
    }

    std::cout << "corpus written to " << out.getFullPathName() << "\n";
    return 0;
}
