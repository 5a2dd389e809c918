/*
 * Feeds broken saved states to the processor and checks for two different outcomes. A blob that
 * cannot be read as a whole goes through setStateInformation and has to leave the processor as it
 * was, which is shown by comparing a Snapshot taken before the call with one taken after it. A
 * well-formed document with bad values goes through loadStateFromXML instead and has to load, with
 * those values clamped or replaced by defaults. For the first kind, prepare must run before the
 * Snapshot, since a processor still at its defaults would look the same after an unwanted reset.
 */
#include "processor/ProcessorTestSupport.h"

#include <cstring>
#include <random>

using namespace processor_test;

namespace
{
    // Adds no closing zero byte and takes the header as raw bytes, so a case can carry a magic or
    // a length that wrap cannot write, such as -1.
    juce::MemoryBlock blobOf (const void* header, size_t headerSize, const juce::String& text = {})
    {
        juce::MemoryBlock blob (header, headerSize);
        blob.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
        return blob;
    }

    // Builds the layout JUCE uses for XML inside a binary state: four magic bytes, a 32-bit
    // little-endian length, the UTF-8 text and a zero byte that the length does not count. A
    // negative lengthField asks for the true length; 0 or more is written as given, so wrap
    // (valid, 100) claims 100 bytes whatever the text holds.
    juce::MemoryBlock wrap (const juce::String& text, juce::int64 lengthField = -1)
    {
        juce::MemoryOutputStream out;
        out.write ("VC2!", 4);
        out.writeInt ((int) (lengthField < 0 ? (juce::int64) text.getNumBytesAsUTF8() : lengthField));
        out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    // Copies values out of the processor instead of referring to it, so a Snapshot stays as it was
    // while the processor goes on changing. clockIdx stands for the parameters: prepare moves it
    // from its default 7 to 5, so a reset of the parameters shows here.
    struct Snapshot
    {
        explicit Snapshot (VeskSeqAudioProcessor& proc)
        {
            juce::MemoryBlock blob;
            proc.getStateInformation (blob);
            state = blob.toString();
            patterns = patternData (proc.globalData);
            canUndo = proc.undoManager.canUndo();
            startup = proc.isInStartupPhase();
            shown = proc.shownPattern;
            clockIdx = proc.globalData.clockIdx;
        }

        bool operator== (const Snapshot& o) const
        {
            return state == o.state && patterns == o.patterns && canUndo == o.canUndo && startup == o.startup
                && shown == o.shown && clockIdx == o.clockIdx;
        }

        juce::String state;
        std::vector<double> patterns;
        bool canUndo, startup;
        int shown, clockIdx;
    };

    // A processor with its own pattern data, an undo entry and the start-up phase on.
    void prepare (VeskSeqAudioProcessor& proc)
    {
        proc.modelTree.setProperty ("C_c0", 0.6, nullptr);
        // Pattern index 4 is not the shown one, so this value sits in the snapshot alone and is
        // lost if a load replaces the snapshots.
        proc.getSnapshot (4).setProperty ("C_stp1", 0.44, nullptr);
        setPlainValue (proc, "A_b", 5.0f);
        proc.setPresetName ("Untouched");
        // Unlike the tree edits above, this one goes through the undo manager, so canUndo is true
        // beforehand and a cleared history shows up.
        proc.modelTree.setProperty ("F_c2", 0.3, &proc.undoManager);
    }

    // The 0.9 is meant for the first pitch step of pattern 0, where prepare puts 0.6, so loading
    // this text by mistake would change the pattern data.
    juce::String validStateText()
    {
        StateText state;
        state.snapshots = "<snap1 C_stp1=\"0.9\"/>";
        return state.toString();
    }
}

TEST (MalformedState, RejectedBlobsChangeNothing)
{
    const auto valid = validStateText();
    // The length bytes 0x10, 0, 0, 0 read as 16 in little-endian order, but the blob ends right
    // behind them.
    const char eightBytes[] = { 'V', 'C', '2', '!', 0x10, 0, 0, 0 };
    const char wrongMagic[] = { 'V', 'C', '3', '!', 0x10, 0, 0, 0 };
    const char zeroLength[] = { 'V', 'C', '2', '!', 0, 0, 0, 0 };
    // Four 0xff bytes are -1 as a signed 32-bit number; read as unsigned they would be over four
    // billion.
    const char negativeLength[] = { 'V', 'C', '2', '!', (char) 0xff, (char) 0xff, (char) 0xff, (char) 0xff };

    // The root name is the expected one, so the nesting itself has to stop the load. A parser that
    // calls itself for each child would go 100000 levels deep.
    const auto deep = "<TAMSELVO>" + juce::String::repeatedString ("<a>", 100000);

    auto badUtf8 = wrap (valid);
    // 0xc3 opens a two-byte UTF-8 character and needs a byte from 0x80 to 0xbf after it, which
    // 0x28 is not. Offset 30 is byte 22 of the text, behind the 8 header bytes, so magic and
    // length stay correct.
    static_cast<char*> (badUtf8.getData())[30] = (char) 0xc3;
    static_cast<char*> (badUtf8.getData())[31] = (char) 0x28;

    struct Case
    {
        const char* name;
        juce::MemoryBlock blob;
    };

    // The blobOf cases break the header. The wrap cases have the right magic and, apart from the
    // one with 100, a matching length, so there the text must cause the rejection. In the entity
    // case, a is defined as two references to itself and would double without end.
    const Case cases[] = {
        { "empty", {} },
        { "magic and length only", blobOf (eightBytes, 8) },
        { "wrong magic", blobOf (wrongMagic, 8, valid) },
        { "length 0", blobOf (zeroLength, 8, valid) },
        { "negative length", blobOf (negativeLength, 8, valid) },
        { "length shorter than the text", wrap (valid, 100) },
        { "text cut in half", wrap (valid.substring (0, valid.length() / 2)) },
        { "wrong root", wrap (valid.replace ("TAMSELVO", "Preset")) },
        { "not xml", wrap ("this is no state") },
        { "invalid utf-8", badUtf8 },
        { "absurd nesting", wrap (deep) },
        { "entity expansion", wrap ("<?xml version=\"1.0\"?><!DOCTYPE TAMSELVO [<!ENTITY a \"&a;&a;\">]><TAMSELVO pname=\"&a;\"/>") },
        { "external entity", wrap ("<!DOCTYPE TAMSELVO SYSTEM \"/etc/passwd\"><TAMSELVO pname=\"&x;\"/>") },
    };

    for (const auto& c : cases)
    {
        // A new processor for each case keeps one case from hiding or causing a change in the
        // next.
        VeskSeqAudioProcessor proc;
        prepare (proc);
        const Snapshot before (proc);

        proc.setStateInformation (c.blob.getData(), (int) c.blob.getSize());

        EXPECT_TRUE (Snapshot (proc) == before) << c.name;
        EXPECT_EQ (proc.getPresetName(), "Untouched") << c.name;
    }

    // A null pointer with a positive size, then a good pointer with a negative size. Nothing is
    // compared afterwards; the calls just have to return.
    VeskSeqAudioProcessor proc;
    proc.setStateInformation (nullptr, 100);
    proc.setStateInformation (valid.toRawUTF8(), -5);
}

TEST (MalformedState, EveryTruncationOfARealBlobIsHarmless)
{
    VeskSeqAudioProcessor source;
    source.modelTree.setProperty ("C_c0", 0.6, nullptr);
    const auto blob = saveBlob (source);

    VeskSeqAudioProcessor proc;
    prepare (proc);
    const Snapshot before (proc);

    // Every cut before the end of the text leaves the document unterminated.
    const auto textEnd = (int) blob.getSize() - 1;
    // Sizes 0 and 7 end inside the 8-byte header, and 14 and up end inside the text. One processor
    // takes all the cuts in turn, so a single comparison at the end covers them. The source never
    // had prepare's other edits, such as A_b at 5, so a cut that loaded would show.
    for (int size = 0; size < textEnd - 1; size += 7)
        proc.setStateInformation (blob.getData(), size);

    EXPECT_TRUE (Snapshot (proc) == before);
}

TEST (MalformedState, RandomBytesBehindTheMagicAreHarmless)
{
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random (1234);
    VeskSeqAudioProcessor proc;
    prepare (proc);
    const Snapshot before (proc);

    for (int round = 0; round < 200; ++round)
    {
        juce::MemoryBlock blob (8 + (size_t) (random() % 400));
        auto* bytes = static_cast<juce::uint8*> (blob.getData());
        for (size_t i = 0; i < blob.getSize(); ++i)
            bytes[i] = (juce::uint8) random();
        // Written after the random fill, which would overwrite it. Bytes 4 to 7 stay random, so
        // the length field can be negative, too long or too short.
        std::memcpy (bytes, "VC2!", 4);
        if (round % 2 == 0)
            bytes[8] = '<';

        proc.setStateInformation (blob.getData(), (int) blob.getSize());
    }

    EXPECT_TRUE (Snapshot (proc) == before);
}

TEST (MalformedState, ParameterValuesAreClampedAndNonFiniteOnesTakeTheDefault)
{
    struct Case
    {
        const char* id;
        const char* stored;
        float expected;
    };

    // A non-finite value takes the default, a finite one goes to the nearest limit. So "1e400" for
    // K_y overflows to infinity and gives 0, while "200" gives the upper limit 128. "abc" reads as
    // the finite number 0 and stays 0, although the default of A_i is 12.
    const Case cases[] = {
        { "A_b", "nan", 7.0f },
        { "A_b", "99", 13.0f },
        { "A_b", "-4", 0.0f },
        { "A_d", "inf", 0.5f },
        { "A_d", "1e30", 1.0f },
        { "A_f", "-inf", 0.0f },
        { "A_f", "-5", -1.0f },
        { "A_i", "abc", 0.0f },
        { "K_y", "1e400", 0.0f },
        { "K_y", "200", 128.0f },
        { "A_b", "1e99999999999", 7.0f },
    };

    for (const auto& c : cases)
    {
        VeskSeqAudioProcessor proc;
        StateText state;
        // Q_q is an id the processor does not have. It rides along to show that an unknown entry
        // is left out of the next save.
        state.mainParams = juce::String ("<mainparams><PARAM id=\"") + c.id + "\" value=\"" + c.stored + "\"/>"
                           "<PARAM id=\"Q_q\" value=\"1\"/></mainparams>";
        auto xml = state.toXml();
        // A bad value must not reject the whole state, so the load has to report success.
        ASSERT_TRUE (proc.loadStateFromXML (xml.get()));

        const auto value = plainValue (proc, c.id);
        EXPECT_TRUE (std::isfinite (value)) << c.id << " " << c.stored;
        EXPECT_FLOAT_EQ (value, c.expected) << c.id << " " << c.stored;

        auto saved = proc.getXmlStateForSaveingPreset();
        auto* params = saved.getChildByName ("mainparams");
        // The state named just one known parameter, yet 12 are saved: those missing from the file
        // are still written and the unknown one is not added.
        EXPECT_EQ (params->getNumChildElements(), 12) << c.id << " " << c.stored;
        EXPECT_EQ (params->getChildByAttribute ("id", "Q_q"), nullptr);
    }
}

TEST (MalformedState, PatternIndexFromAFileIsClampedAndWrittenBack)
{
    struct Case
    {
        const char* stored;
        int pattern;
        bool rewritten;
    };

    // Indices run from 0 to 11, so "20" becomes 11. "1e1" is 10 as a floating number but 1 when
    // read as an integer; the integer reading wins and the text is rewritten, so that later
    // readers agree. "banana" reads as 0 and "4.9" as 4 without such a conflict, so their text
    // stays.
    const Case cases[] = {
        { "20", 11, true },
        { "-3", 0, true },
        { "1e1", 1, true },
        { "nan", 0, true },
        { "banana", 0, false },
        { "3.0", 3, false },
        { "7", 7, false },
        { "4.9", 4, false },
    };

    for (const auto& c : cases)
    {
        VeskSeqAudioProcessor proc;
        StateText state;
        state.treeAttrs = juce::String (" A_y=\"15\" Y_a=\"") + c.stored + "\"";
        state.snapshots.clear();
        // Snapshot p holds p hundredths, padded below 10 ("0.09", then "0.10"), so the live value
        // tells which snapshot was recalled: index 3 recalls snap4 and gives 0.04.
        for (int p = 1; p <= 12; ++p)
            state.snapshots << "<snap" << p << " C_stp1=\"0." << (p < 10 ? "0" : "") << p << "\"/>";
        auto xml = state.toXml();
        ASSERT_TRUE (proc.loadStateFromXML (xml.get())) << c.stored;

        // The shown lanes, the engine and the tree each keep an index, and all three must agree
        // after the load.
        EXPECT_EQ (proc.shownPattern, c.pattern) << c.stored;
        EXPECT_EQ (proc.globalData.curPattern, c.pattern) << c.stored;
        EXPECT_EQ (proc.getModelPatternIndex(), c.pattern) << c.stored;
        if (c.rewritten)
            EXPECT_EQ (proc.modelTree.getProperty ("Y_a").toString(), juce::String (c.pattern)) << c.stored;
        else
            EXPECT_EQ (proc.modelTree.getProperty ("Y_a").toString(), c.stored) << c.stored;

        // The live lanes show the pattern the engine plays.
        EXPECT_FLOAT_EQ ((float) number (proc.modelTree, "C_c0"), (float) (c.pattern + 1) / 100.0f) << c.stored;

        // The rewrite leaves a switch to the same pattern, which changes nothing.
        ASSERT_TRUE (waitForShownPattern (proc, c.pattern));
        EXPECT_FLOAT_EQ ((float) number (proc.modelTree, "C_c0"), (float) (c.pattern + 1) / 100.0f) << c.stored;
    }
}

TEST (MalformedState, NonFiniteTreeValuesAreDroppedSoReadersTakeDefaults)
{
    VeskSeqAudioProcessor proc;
    StateText state;
    state.treeAttrs = " A_y=\"inf\" Y_a=\"0\" C_c3=\"nan\" Z_d=\"-inf\"";
    // An exponent too long to read overflows JUCE's number reading.
    state.snapshots = "<snap1 C_stp1=\"nan\" C_size=\"99999\" F_stp2=\"inf\" B_stp1=\"-inf\" C_dir=\"nan\""
                      " C_stp2=\"1e2599999904\" C_stp3=\"2.5e-00000000004\"/>";
    auto xml = state.toXml();
    ASSERT_TRUE (proc.loadStateFromXML (xml.get()));

    const auto& tree = proc.modelTree;
    // A_y falls back to 15, and the steps with "nan", "inf" or the huge exponent to their lane's
    // default. "2.5e-00000000004" has a long exponent too, but it is just 2.5e-4, so it must
    // survive as 0.00025.
    EXPECT_EQ (number (tree, "A_y"), 15.0);
    EXPECT_EQ (number (tree, "C_c0"), 0.26);
    EXPECT_EQ (number (tree, "C_c3"), 0.26);
    EXPECT_EQ (number (tree, "C_c1"), 0.26);
    EXPECT_EQ (number (tree, "C_c2"), 0.00025);
    EXPECT_EQ (number (tree, "F_c1"), 0.79);
    EXPECT_EQ (number (tree, "B_c0"), 0.0);
    EXPECT_EQ (number (tree, "C_b"), 0.0);
    // Z_d is no lane value, so the recall does not fill it in again and the property stays absent;
    // the root key then reads 0.
    EXPECT_FALSE (tree.hasProperty ("Z_d"));

    const auto& g = proc.globalData;
    EXPECT_FLOAT_EQ (g.pitchRow.stepVal[0][0], 0.26f);
    // C_size was 99999, which is finite, so it is clamped to the last step 15 and not dropped.
    EXPECT_EQ (g.pitchRow.lastStep[0], 15);
    EXPECT_FLOAT_EQ (g.veloRow.stepVal[0][1], 0.79f);
    EXPECT_EQ (g.stepOnOffRow.stepVal[0][0], 0);
    EXPECT_EQ (g.scaleData.rootKey, 0);

    juce::MemoryBlock blob;
    proc.getStateInformation (blob);
    EXPECT_FALSE (blob.toString().containsIgnoreCase ("nan"));
    EXPECT_FALSE (blob.toString().containsIgnoreCase ("inf"));
}

TEST (MalformedState, HugeSnapshotValuesAreKeptInTheirRanges)
{
    VeskSeqAudioProcessor proc;
    StateText state;
    // Casting a double beyond the range of int is undefined in C++, so limits have to act before
    // the cast. 99999999999 must end as 15 and -7 as 0.
    state.snapshots = "<snap1 C_size=\"99999999999\" B_size=\"-7\" K_stp1=\"1e300\" B_stpl1=\"1e20\"/>";
    auto xml = state.toXml();
    ASSERT_TRUE (proc.loadStateFromXML (xml.get()));

    const auto& g = proc.globalData;
    EXPECT_EQ (g.pitchRow.lastStep[0], 15);
    EXPECT_EQ (g.stepOnOffRow.lastStep[0], 0);
}
