/*
 * Checks that a saved state survives the trip through a host. A processor built in the test writes
 * an edited state; one hosted instance restores and saves it, and a second restores that save and
 * saves again. Whole blobs are compared between the hosted instances, and the XML inside them with
 * the edited original. Other tests follow a host parameter change through the same path and
 * restore broken blobs, which must leave the state as it was.
 */
#include "host/HostFixture.h"

#include "engine/PluginProcessor.h"

#include <cstring>

// The state as a host keeps it: saved from one instance of the built bundle, restored
// into another through JUCE's VST3 hosting.

namespace
{
    // The state XML inside the plug-in's blob ("VC2!", length, text), ignoring what JUCE's
    // VST3 wrapper appends behind it.
    std::unique_ptr<juce::XmlElement> stateXmlOf (const juce::MemoryBlock& blob)
    {
        // The size test comes first so that memcmp doesn't read past a short blob. Eight bytes are
        // the header alone, with no text to parse.
        if (blob.getSize() <= 8 || std::memcmp (blob.getData(), "VC2!", 4) != 0)
            return {};

        return juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    }

    // A state with something in every part, written by this build's processor.
    juce::MemoryBlock editedState()
    {
        VeskSeqAudioProcessor proc;

        const juce::String start = "<TAMSELVO pluginVersion=\"1.02\" pname=\"Start\"><maintree A_y=\"15\" Y_a=\"0\" A_i=\"12\">"
                                   "<snapmain><snap1/><snap2/><snap3/><snap4/><snap5/><snap6/><snap7/><snap8/><snap9/>"
                                   "<snap10/><snap11/><snap12/></snapmain></maintree></TAMSELVO>";
        auto xml = juce::parseXML (start);
        proc.loadStateFromXML (xml.get());

        auto& tree = proc.modelTree;
        // These edits must precede storePattern: the first test looks for this 0.7 in snap1, under
        // C_stp1.
        tree.setProperty ("C_c0", 0.7, nullptr);
        tree.setProperty ("B_c4", 1, nullptr);
        tree.setProperty ("Z_d", 3, nullptr);
        tree.getChildWithName ("scaletree").setProperty ("Z_e3", 0, nullptr);
        proc.storePattern (0);
        // The index counts from zero, so 6 is the element snap7, where the first test reads the 99
        // back. The edited snapshot is then loaded into globalData under the same index.
        proc.getSnapshot (6).setProperty ("K_stp3", 99, nullptr);
        proc.globalData.loadSinglePatternDataFromVt (proc.getSnapshot (6), 6);

        auto* clock = proc.prmTreeState.getParameter ("A_b");
        // The setter takes a value from 0 to 1, so 10 is converted first; on a range of 0 to 13
        // that is about 0.769.
        clock->setValueNotifyingHost (clock->convertTo0to1 (10.0f));
        proc.setPresetName ("Hosted");

        juce::MemoryBlock blob;
        proc.getStateInformation (blob);
        return blob;
    }

    std::vector<float> parameterValues (host_test::HostedSeq& seq)
    {
        std::vector<float> values;
        for (int i = 0; i < 12; ++i)
            values.push_back (seq.parameter (i)->getValue());
        return values;
    }
}

TEST (HostState, SaveAndRestoreThroughTheHostGiveAnIdenticalState)
{
    const auto edited = editedState();

    host_test::HostedSeq first;
    ASSERT_HOSTED (first);
    first.restoreBlob (edited);
    const auto saved = first.saveBlob();

    host_test::HostedSeq second;
    ASSERT_HOSTED (second);
    second.restoreBlob (saved);
    const auto resaved = second.saveBlob();

    // The first save is the reference here, not the edited blob, which didn't pass through the
    // wrapper and so lacks the bytes it appends.
    EXPECT_EQ (resaved, saved);
    EXPECT_EQ (parameterValues (second), parameterValues (first));

    auto original = stateXmlOf (edited);
    auto restored = stateXmlOf (resaved);
    ASSERT_NE (original, nullptr);
    ASSERT_NE (restored, nullptr);
    EXPECT_EQ (restored->toString(), original->toString());

    // Equal states could still be equally wrong, so single values are checked against what
    // editedState set.
    EXPECT_EQ (restored->getStringAttribute ("pname"), "Hosted");
    auto* snapMain = restored->getChildByName ("maintree")->getChildByName ("snapmain");
    EXPECT_FLOAT_EQ ((float) snapMain->getChildByName ("snap1")->getDoubleAttribute ("C_stp1"), 0.7f);
    EXPECT_EQ (snapMain->getChildByName ("snap7")->getStringAttribute ("K_stp3"), "99");
    EXPECT_EQ (restored->getChildByName ("mainparams")->getChildByAttribute ("id", "A_b")->getStringAttribute ("value"), "10.0");
}

TEST (HostState, HostParameterChangeIsSavedAndRestored)
{
    host_test::HostedSeq first;
    ASSERT_HOSTED (first);

    // "Master Clock" is parameter 1, 0 to 13.
    first.setParameter (1, 3.0f / 13.0f);
    // Sits between the change and the save, so that the change has time to arrive.
    host_test::HostedSeq::settle();
    const auto saved = first.saveBlob();

    auto xml = stateXmlOf (saved);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getChildByName ("mainparams")->getChildByAttribute ("id", "A_b")->getStringAttribute ("value"), "3.0");

    host_test::HostedSeq second;
    ASSERT_HOSTED (second);
    second.restoreBlob (saved);
    // The value was saved as the text "3.0" and scaled back to 3/13, hence a small tolerance.
    EXPECT_NEAR (second.parameter (1)->getValue(), 3.0f / 13.0f, 1.0e-6f);
    EXPECT_EQ (second.parameter (1)->getText (second.parameter (1)->getValue(), 32), "1/4");
}

TEST (HostState, MalformedRestoreThroughTheHostChangesNothing)
{
    host_test::HostedSeq seq;
    ASSERT_HOSTED (seq);
    // Starting from an edited state makes a fall back to defaults show up as a change.
    seq.restoreBlob (editedState());
    const auto before = seq.saveBlob();

    // A correct mark and a length of 16 (0x10, lowest byte first), but no text behind them.
    const char eightBytes[] = { 'V', 'C', '2', '!', 0x10, 0, 0, 0 };
    const juce::String cut = "<TAMSELVO pname=\"Half";
    // Keeps the real header while the data behind it stops halfway.
    juce::MemoryBlock truncated (before.getData(), before.getSize() / 2);

    const juce::MemoryBlock blobs[] = {
        juce::MemoryBlock (eightBytes, sizeof (eightBytes)),
        truncated,
        juce::MemoryBlock (cut.toRawUTF8(), cut.getNumBytesAsUTF8()),
        juce::MemoryBlock (),
    };

    for (const auto& blob : blobs)
    {
        seq.restoreBlob (blob);
        EXPECT_EQ (seq.saveBlob(), before);
    }
}
