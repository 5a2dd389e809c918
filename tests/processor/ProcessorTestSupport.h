/*
 * Shared helpers for the processor tests: waiting for timer-driven work, reading and setting tree
 * properties and parameters, dumping the patterns, writing state XML by hand and cleaning up
 * template files. Part of the processor's work runs from timers, so a test makes an edit, pumps
 * the message loop through a wait helper and then reads the model. StateText supplies the XML for
 * loads, and endStartupPhase loads its defaults to bring a processor past its first restore.
 * TemplateFolderGuard has to exist before the files it is to remove.
 */
#pragma once

#include "engine/PluginProcessor.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace processor_test
{
    using message_loop::pump;
    using message_loop::pumpUntil;

    // The pattern switch has run once the live lanes name the wanted pattern and no
    // switch is pending.
    inline bool waitForShownPattern (VeskSeqAudioProcessor& proc, int pattern)
    {
        // Both conditions have to hold in the same check, since the pattern number may already
        // match while timer 0 still has a switch to run.
        return pumpUntil ([&] { return proc.shownPattern == pattern && ! proc.globalData.isTimerRunning (0); })
            && pumpUntil ([&] { return proc.shownPattern == pattern; });
    }

    // Lets every pending undo-transaction timer run.
    inline bool waitForTransactionTimer (VeskSeqAudioProcessor& proc)
    {
        return pumpUntil ([&] { return ! proc.isTimerRunning (7); });
    }

    // Lets the history clearing that follows construction and loads run, so that later
    // edits stay in the history.
    inline bool settle (VeskSeqAudioProcessor& proc)
    {
        return pumpUntil ([&] { return ! proc.isTimerRunning (9) && ! proc.isTimerRunning (7); });
    }

    // Joins a lane letter and a suffix into a property name: lane ('C', "_c0") gives "C_c0".
    inline juce::String lane (char letter, const char* suffix)
    {
        return juce::String::charToString (letter) + suffix;
    }

    // A missing property gives an empty string, because a void var converts to one.
    inline juce::String text (const juce::ValueTree& tree, const juce::String& id)
    {
        return tree.getProperty (juce::Identifier (id)).toString();
    }

    // Goes through the text form, so a value compares the same whether the tree holds it as a
    // string from XML or as a number. A missing property reads as 0.0, the same as a stored zero.
    inline double number (const juce::ValueTree& tree, const juce::String& id)
    {
        return tree.getProperty (juce::Identifier (id)).toString().getDoubleValue();
    }

    // Parameters work in the range 0 to 1; this converts back to the unit the state files use, for
    // example 3.0 for A_b. The id has to name an existing parameter, as the pointer is not
    // checked.
    inline float plainValue (VeskSeqAudioProcessor& proc, const juce::String& id)
    {
        auto* p = proc.prmTreeState.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    // Takes the value in the parameter's own range and sends it the way a control does, so that
    // listeners and the host are told.
    inline void setPlainValue (VeskSeqAudioProcessor& proc, const juce::String& id, float value)
    {
        auto* p = proc.prmTreeState.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    // Every stored field of every lane and pattern, for "the same patterns" checks.
    inline std::vector<double> patternData (GlobalData& g)
    {
        std::vector<double> out;
        // The lanes, patterns and steps are visited in a fixed order, so two vectors are equal
        // exactly when the same places hold the same values. One lane adds 12 * (2 + 16 * 2) = 408
        // numbers.
        for (char letter = 'B'; letter <= 'O'; ++letter)
        {
            g.withLane (letter, [&] (auto& block)
            {
                for (int p = 0; p < 12; ++p)
                {
                    out.push_back (block.lastStep[p].get());
                    out.push_back (block.direction[p].get());
                    for (int s = 0; s < 16; ++s)
                    {
                        out.push_back ((double) block.stepVal[p][s].get());
                        out.push_back (block.stepLock[p][s].get());
                    }
                }
            });
        }
        return out;
    }

    inline juce::MemoryBlock saveBlob (VeskSeqAudioProcessor& proc)
    {
        juce::MemoryBlock blob;
        proc.getStateInformation (blob);
        return blob;
    }

    inline void loadBlob (VeskSeqAudioProcessor& proc, const juce::MemoryBlock& blob)
    {
        proc.setStateInformation (blob.getData(), (int) blob.getSize());
    }

    // Uses JUCE's parser directly, without the checks of parseStateText, and gives null for text
    // that is not well-formed.
    inline std::unique_ptr<juce::XmlElement> parse (const juce::String& xml)
    {
        return juce::parseXML (xml);
    }

    // A hand-written state: root, version, name, parameters and model tree as given.
    struct StateText
    {
        juce::String root = "TAMSELVO";
        // Holds the whole attribute with its leading space, so an empty string removes the
        // attribute instead of leaving it blank. The same goes for nameAttr.
        juce::String versionAttr = " pluginVersion=\"1.02\"";
        juce::String nameAttr = " pname=\"Loaded\"";
        juce::String mainParams = "<mainparams>"
                                  "<PARAM id=\"A_a\" value=\"1.0\"/><PARAM id=\"A_b\" value=\"7.0\"/>"
                                  "<PARAM id=\"A_d\" value=\"0.5\"/><PARAM id=\"A_f\" value=\"0.0\"/>"
                                  "<PARAM id=\"A_h\" value=\"2.0\"/><PARAM id=\"A_i\" value=\"12.0\"/>"
                                  "<PARAM id=\"A_g\" value=\"0.0\"/><PARAM id=\"F_h\" value=\"0.0\"/>"
                                  "<PARAM id=\"F_i\" value=\"1.0\"/><PARAM id=\"K_y\" value=\"0.0\"/>"
                                  "<PARAM id=\"K_h\" value=\"0.0\"/><PARAM id=\"K_i\" value=\"1.0\"/>"
                                  "</mainparams>";
        juce::String treeAttrs = " roworder=\"\" A_y=\"15.0\" Y_a=\"0\" A_i=\"12\"";
        juce::String snapshots;       // children of snapmain; empty: twelve empty snapshots
        bool withSnapMain = true;
        juce::String scaleTree = "<scaletree Z_e1=\"1\" Z_e2=\"1\" Z_e3=\"1\" Z_e4=\"1\" Z_e5=\"1\" Z_e6=\"1\" Z_e7=\"1\""
                                 " Z_f1=\"1\" Z_f2=\"1\" Z_f3=\"1\" Z_f4=\"1\" Z_f5=\"1\" Z_g=\"0.0\"/>";
        bool withTree = true;

        juce::String toString() const
        {
            juce::String snaps = snapshots;
            // An empty string stands for twelve empty snapshots, so leaving them out altogether
            // needs withSnapMain = false. Any other text is used as it is: a single snap1 means
            // that the other eleven are missing.
            if (snaps.isEmpty())
                for (int p = 1; p <= 12; ++p)
                    snaps << "<snap" << p << "/>";

            juce::String s;
            // The fields are inserted without escaping, so a caller has to write special
            // characters as entities.
            s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" << root << versionAttr << nameAttr << ">" << mainParams;
            if (withTree)
            {
                s << "<maintree" << treeAttrs << ">";
                if (withSnapMain)
                    s << "<snapmain>" << snaps << "</snapmain>";
                s << scaleTree << "</maintree>";
            }
            s << "</" << root << ">";
            return s;
        }

        std::unique_ptr<juce::XmlElement> toXml() const { return juce::parseXML (toString()); }
    };

    // Loads a state, which ends the start-up phase as the host's first restore does.
    inline void endStartupPhase (VeskSeqAudioProcessor& proc)
    {
        // The default state also brings its own name, parameters and patterns, so a test has to
        // call this before making its edits.
        StateText state;
        auto xml = state.toXml();
        proc.loadStateFromXML (xml.get());
        // The load schedules another history clearing; waiting for it here keeps it from wiping
        // edits made afterwards.
        pumpUntil ([&] { return ! proc.isTimerRunning (9); });
    }

    // The preset folder a new processor starts with, and its "Default" template.
    inline juce::File presetFolderOfNewProcessor()
    {
        VeskSeqAudioProcessor probe;
        return juce::File (probe.presetFolder.toString());
    }

    // Removes template files that a test put into the shared preset folder tree.
    struct TemplateFolderGuard
    {
        TemplateFolderGuard() : folder (presetFolderOfNewProcessor()), root (folder.getParentDirectory()) {}

        ~TemplateFolderGuard()
        {
            // Works for files and folders alike. An entry may already be gone because a folder
            // recorded earlier contained it; the result is ignored for that reason.
            for (const auto& f : written)
                f.deleteRecursively();
        }

        juce::File write (const juce::File& file, const juce::String& content)
        {
            // Parent folders made here are not recorded. A test that wants them removed has to
            // pass them to keep.
            file.getParentDirectory().createDirectory();
            file.replaceWithText (content);
            written.add (file);
            return file;
        }

        juce::File writeDefault (const juce::String& content)
        {
            return write (folder.getChildFile (VeskSeqAudioProcessor::templateFileName), content);
        }

        void keep (const juce::File& f) { written.add (f); }

        // Has to stay declared before root: members are initialised in declaration order, and root
        // is derived from this one.
        juce::File folder;
        juce::File root;
        juce::Array<juce::File> written;
    };
}
