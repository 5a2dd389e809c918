/*
 * Checks what the processor writes into a saved state and what a load changes, from the binary
 * wrapper down to single steps, parameters and the scale. Most tests build XML with StateText,
 * load it into a new processor and compare the tree with the model, since a load has to bring both
 * to the same values. Others save one processor and load the result into a second one. Results
 * that arrive through timers are awaited by pumping the message loop. The start-up phase matters
 * throughout: the first accepted load ends it, and from then on the scale lock decides which scale
 * stays.
 */
#include "processor/ProcessorTestSupport.h"

#include <cstring>

using namespace processor_test;

namespace
{
    // A processor with something in every part of the state.
    void makeEdits (VeskSeqAudioProcessor& proc)
    {
        setPlainValue (proc, "A_b", 3.0f);
        setPlainValue (proc, "A_f", 0.25f);
        setPlainValue (proc, "K_y", 12.0f);
        proc.setPresetName ("Bass Line");

        auto& tree = proc.modelTree;
        // The lane edits from here to the switch go into pattern 0, which is shown first; those
        // after the switch go into pattern 2. The round-trip test relies on finding both groups in
        // their own pattern.
        tree.setProperty ("C_c0", 0.7, nullptr);
        tree.setProperty ("B_c2", 1, nullptr);
        tree.setProperty ("F_a", 5.0, nullptr);
        tree.setProperty ("Z_d", 4, nullptr);
        tree.setProperty ("A_y", 15.0, nullptr);
        tree.getChildWithName ("scaletree").setProperty ("Z_e2", 0, nullptr);

        tree.setProperty ("Y_a", 2.0, nullptr);
        // A failed ASSERT leaves just this helper, and the calling test goes on. The wait is
        // needed because the switch runs later from a timer, and edits made too early would change
        // pattern 0.
        ASSERT_TRUE (waitForShownPattern (proc, 2));
        tree.setProperty ("C_c1", 0.1, nullptr);
        tree.setProperty ("K_c7", 100.0, nullptr);
    }

    // Cuts out the text between the wrapper's 8 header bytes and its final zero, so a blob of 109
    // bytes holds 100 bytes of text. The blob has to be longer than 9 bytes.
    juce::String blobText (const juce::MemoryBlock& blob)
    {
        const auto* bytes = static_cast<const char*> (blob.getData());
        return juce::String::fromUTF8 (bytes + 8, (int) blob.getSize() - 9);
    }

    // Everything a load could change, for "changes nothing" checks.
    struct Fingerprint
    {
        // Copies all values at the time of the call, so one taken before an operation can be
        // compared with one taken after it.
        explicit Fingerprint (VeskSeqAudioProcessor& proc)
            : tree (proc.modelTree.createXml()->toString()),
              patterns (patternData (proc.globalData)),
              name (proc.getPresetName()),
              clockIdx (proc.globalData.clockIdx),
              clockParam (plainValue (proc, "A_b")),
              canUndo (proc.undoManager.canUndo()),
              startup (proc.isInStartupPhase()),
              shown (proc.shownPattern)
        {
        }

        // Compares numbers exactly, since an operation that changes nothing has no reason to
        // recompute them. The tree is compared as text, which also covers its children and their
        // order.
        bool operator== (const Fingerprint& o) const
        {
            return tree == o.tree && patterns == o.patterns && name == o.name && clockIdx == o.clockIdx
                && clockParam == o.clockParam && canUndo == o.canUndo && startup == o.startup && shown == o.shown;
        }

        juce::String tree;
        std::vector<double> patterns;
        juce::String name;
        int clockIdx;
        float clockParam;
        bool canUndo;
        bool startup;
        int shown;
    };

    // Passes the undo manager, as an edit made with nullptr leaves no history. The check makes
    // sure that later tests of canUndo start from true.
    void makeUndoableEdit (VeskSeqAudioProcessor& proc)
    {
        proc.modelTree.setProperty ("C_c9", 0.4, &proc.undoManager);
        ASSERT_TRUE (proc.undoManager.canUndo());
    }
}

TEST (StateXml, BlobIsJuceBinaryXmlAroundOneLineOfText)
{
    VeskSeqAudioProcessor proc;
    const auto blob = saveBlob (proc);
    const auto* bytes = static_cast<const juce::uint8*> (blob.getData());

    // The reads below need the 8 header bytes and the terminator, so the size has to be asserted
    // first.
    ASSERT_GT (blob.getSize(), 9u);
    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);
    // The length is stored with its low byte first: 34 12 00 00 in hex would mean 0x1234 = 4660.
    // It counts the text without header and terminator, hence the 9 in the next check.
    const auto length = (size_t) bytes[4] | ((size_t) bytes[5] << 8) | ((size_t) bytes[6] << 16) | ((size_t) bytes[7] << 24);
    EXPECT_EQ (length, blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    const auto text = blobText (blob);
    EXPECT_TRUE (text.startsWith ("<?xml"));
    EXPECT_FALSE (text.containsChar ('\n'));
}

TEST (StateXml, SavedRootCarriesVersionNameAndBothChildren)
{
    VeskSeqAudioProcessor proc;
    proc.setPresetName ("Lead");
    const auto blob = saveBlob (proc);
    auto xml = parse (blobText (blob));
    ASSERT_NE (xml, nullptr);

    EXPECT_EQ (xml->getTagName(), "TAMSELVO");
    ASSERT_GE (xml->getNumAttributes(), 2);
    // Attributes are read by position here, so their order is part of what is fixed: the version
    // first, then the name.
    EXPECT_EQ (xml->getAttributeName (0), "pluginVersion");
    EXPECT_EQ (xml->getAttributeValue (0), "1.02");
    EXPECT_EQ (xml->getAttributeName (1), "pname");
    EXPECT_EQ (xml->getAttributeValue (1), "Lead");

    ASSERT_EQ (xml->getNumChildElements(), 2);
    auto* params = xml->getChildElement (0);
    EXPECT_EQ (params->getTagName(), "mainparams");
    EXPECT_EQ (xml->getChildElement (1)->getTagName(), "maintree");

    const char* const ids[] = { "A_a", "A_b", "A_d", "A_f", "A_h", "A_i", "A_g", "F_h", "F_i", "K_y", "K_h", "K_i" };
    for (auto* id : ids)
    {
        // Looked up by id, so the order of the parameters inside mainparams is left open.
        auto* param = params->getChildByAttribute ("id", id);
        ASSERT_NE (param, nullptr) << id;
        EXPECT_TRUE (param->hasTagName ("PARAM"));
        EXPECT_TRUE (param->hasAttribute ("value"));
    }
}

TEST (StateXml, SaveThenLoadGivesAnIdenticalState)
{
    // After one load the tree holds the loader's fill-ins, as every tree the host saves.
    VeskSeqAudioProcessor first;
    endStartupPhase (first);
    makeEdits (first);
    const auto blob = saveBlob (first);

    VeskSeqAudioProcessor second;
    loadBlob (second, blob);

    // Saving the second processor has to give the same bytes, so anything that a load drops, adds
    // or reorders makes this fail, even where the values agree.
    EXPECT_EQ (saveBlob (second), blob);
    EXPECT_EQ (patternData (second.globalData), patternData (first.globalData));
    EXPECT_EQ (second.getPresetName(), "Bass Line");
    EXPECT_EQ (second.shownPattern, 2);
    EXPECT_EQ (second.globalData.curPattern, 2);
    EXPECT_EQ (second.globalData.clockIdx, 3);
    EXPECT_FLOAT_EQ (second.globalData.swing, 0.25f);
    // Z_d counts from one and rootKey from zero, so 4 in the tree becomes 3 in the model.
    EXPECT_EQ (second.globalData.scaleData.rootKey, 3);
    EXPECT_FLOAT_EQ (plainValue (second, "K_y"), 12.0f);
    // C_c1 was edited after the switch and belongs to pattern 2, the one shown, so it is found in
    // the live lanes. Pattern 0 has to be read from the model instead.
    EXPECT_EQ (text (second.modelTree, "C_c1"), "0.1");
    EXPECT_EQ (text (second.modelTree.getChildWithName ("scaletree"), "Z_e2"), "0");

    // Pattern 0 was edited before the switch; its snapshot holds the edits.
    EXPECT_FLOAT_EQ (second.globalData.pitchRow.stepVal[0][0], 0.7f);
    EXPECT_EQ (second.globalData.stepOnOffRow.stepVal[0][2], 1);
    EXPECT_EQ (second.globalData.veloRow.lastStep[0], 5);
    EXPECT_EQ (second.globalData.ccRow1.stepVal[2][7], 100);
}

TEST (StateXml, FreshStateGainsOnlyTheLoaderFillInsOnItsFirstRoundTrip)
{
    VeskSeqAudioProcessor first;
    first.modelTree.setProperty ("C_c0", 0.7, nullptr);
    auto saved = first.getXmlStateForSaveingPreset();

    VeskSeqAudioProcessor second;
    ASSERT_TRUE (second.loadStateFromXML (&saved));
    auto resaved = second.getXmlStateForSaveingPreset();

    auto* before = saved.getChildByName ("maintree");
    auto* after = resaved.getChildByName ("maintree");
    // Goes through the attributes of the first save, so attributes that exist only in the second
    // one do not fail here. Those are the loader's fill-ins, checked by name below.
    for (int i = 0; i < before->getNumAttributes(); ++i)
        EXPECT_EQ (after->getStringAttribute (before->getAttributeName (i)), before->getAttributeValue (i));

    EXPECT_EQ (after->getStringAttribute ("A_y"), "15");
    EXPECT_EQ (after->getStringAttribute ("Y_a"), "0");
    EXPECT_EQ (after->getStringAttribute ("A_i"), "12");

    // The fill-ins are added once: from the second save on, loading and saving has to give back
    // the same text.
    VeskSeqAudioProcessor third;
    ASSERT_TRUE (third.loadStateFromXML (&resaved));
    EXPECT_EQ (third.getXmlStateForSaveingPreset().toString(), resaved.toString());
}

TEST (StateXml, EditWithoutSwitchIsSavedIntoTheCurrentSnapshot)
{
    VeskSeqAudioProcessor proc;
    proc.modelTree.setProperty ("C_c4", 0.8, nullptr);
    proc.modelTree.setProperty ("J_c0", 1, nullptr);

    // No pattern switch has taken place, so the save itself has to bring the live lanes into the
    // snapshot of the current pattern.
    auto root = proc.getXmlStateForSaveingPreset();
    auto* snap1 = root.getChildByName ("maintree")->getChildByName ("snapmain")->getChildByName ("snap1");
    ASSERT_NE (snap1, nullptr);

    // Live steps count from 0 and snapshot steps from 1, so C_c4 is saved as C_stp5 and J_c0 as
    // J_stp1.
    EXPECT_FLOAT_EQ ((float) snap1->getDoubleAttribute ("C_stp5"), 0.8f);
    EXPECT_EQ (snap1->getStringAttribute ("J_stp1"), "1");
    // Fields that were not edited are written too, here the lane size and the lock of the same
    // step.
    EXPECT_EQ (snap1->getStringAttribute ("C_size"), "15");
    EXPECT_EQ (snap1->getStringAttribute ("C_stpl5"), "0");
}

TEST (StateXml, RootTagIsComparedIgnoringCase)
{
    // A new processor for each spelling, so that a value left by an earlier round cannot make a
    // later one pass.
    for (auto* tag : { "tamselvo", "TamselVo", "TAMSELVO" })
    {
        VeskSeqAudioProcessor proc;
        StateText state;
        state.root = tag;
        state.snapshots = "<snap1 C_stp1=\"0.75\"/>";
        auto xml = state.toXml();

        EXPECT_TRUE (proc.loadStateFromXML (xml.get())) << tag;
        EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[0][0], 0.75f) << tag;
        EXPECT_EQ (text (proc.modelTree, "C_c0"), "0.75") << tag;
    }
}

TEST (StateXml, ChildElementsAreFoundIgnoringCase)
{
    VeskSeqAudioProcessor proc;
    // Written by hand because StateText spells the child tags in lower case itself.
    const juce::String xml = "<TAMSELVO pluginVersion=\"1.02\"><MainParams><PARAM id=\"A_b\" value=\"2.0\"/></MainParams>"
                             "<MAINTREE Y_a=\"0\"><snapmain><snap1 B_stp3=\"1\"/></snapmain></MAINTREE></TAMSELVO>";
    auto state = parse (xml);
    ASSERT_TRUE (proc.loadStateFromXML (state.get()));

    EXPECT_EQ (proc.globalData.clockIdx, 2);
    EXPECT_EQ (proc.globalData.stepOnOffRow.stepVal[0][2], 1);
    // The live tree has to keep its own type name and must not take over the spelling from the
    // file, as saving and later lookups go by that name.
    EXPECT_TRUE (proc.modelTree.hasType ("maintree"));
}

TEST (StateXml, RejectedElementChangesNothingAndKeepsHistoryAndStartupPhase)
{
    VeskSeqAudioProcessor proc;
    proc.setPresetName ("Kept");
    proc.modelTree.setProperty ("C_c0", 0.6, nullptr);
    makeUndoableEdit (proc);
    // Taken after the edits, so it includes a preset name, a changed step and a history that can
    // be undone. Each of them would be lost if the load began its work before checking the root.
    const Fingerprint before (proc);

    StateText state;
    // Everything apart from the root tag is valid, so the refusal can come only from the tag.
    state.root = "Preset";
    state.snapshots = "<snap1 C_stp1=\"0.1\"/>";
    auto xml = state.toXml();

    EXPECT_FALSE (proc.loadStateFromXML (xml.get()));
    EXPECT_FALSE (proc.loadStateFromXML (nullptr));
    EXPECT_TRUE (Fingerprint (proc) == before);
    EXPECT_TRUE (proc.isInStartupPhase());
    // Timers 2 and 4 are started by an accepted load, as the next test shows, so they must stay
    // idle after a refusal.
    EXPECT_FALSE (proc.isTimerRunning (2));
    EXPECT_FALSE (proc.isTimerRunning (4));
}

TEST (StateXml, AcceptedLoadEndsStartupPhaseAndClearsHistory)
{
    VeskSeqAudioProcessor proc;
    makeUndoableEdit (proc);
    ASSERT_TRUE (proc.isInStartupPhase());

    StateText state;
    auto xml = state.toXml();
    EXPECT_TRUE (proc.loadStateFromXML (xml.get()));

    EXPECT_FALSE (proc.isInStartupPhase());
    // The history has to be empty as soon as the load returns, before any timer has run.
    EXPECT_FALSE (proc.undoManager.canUndo());
    // Timer 9 clears the history once more, for steps that follow-up work may add after the load.
    // The test then waits for it and checks again.
    for (int id : { 2, 4, 9 })
        EXPECT_TRUE (proc.isTimerRunning (id)) << id;

    ASSERT_TRUE (pumpUntil ([&] { return ! proc.isTimerRunning (9); }));
    EXPECT_FALSE (proc.undoManager.canUndo());
}

TEST (StateXml, MissingLengthAndSnapshotsAreFilledIn)
{
    VeskSeqAudioProcessor proc;
    StateText state;
    // Leaves out A_y, Y_a and A_i, which the loader has to fill in with 15, 0 and 12.
    state.treeAttrs = " roworder=\"\"";
    state.withSnapMain = false;
    auto xml = state.toXml();
    ASSERT_TRUE (proc.loadStateFromXML (xml.get()));

    EXPECT_EQ ((int) proc.modelTree.getProperty ("A_y"), 15);
    EXPECT_EQ ((int) proc.modelTree.getProperty ("Y_a"), 0);
    EXPECT_EQ ((int) proc.modelTree.getProperty ("A_i"), 12);

    const auto snapMain = proc.modelTree.getChildWithName ("snapmain");
    ASSERT_TRUE (snapMain.isValid());
    ASSERT_EQ (snapMain.getNumChildren(), 12);
    for (int p = 0; p < 12; ++p)
    {
        EXPECT_TRUE (snapMain.getChild (p).hasType (juce::Identifier ("snap" + juce::String (p + 1))));
        // The snapshots that are filled in exist but stay empty; they do not receive a copy of the
        // live lanes.
        EXPECT_EQ (snapMain.getChild (p).getNumProperties(), 0);
    }
}

TEST (StateXml, MissingNameKeepsTheCurrentName)
{
    VeskSeqAudioProcessor proc;
    proc.setPresetName ("Current");

    StateText state;
    state.nameAttr = "";
    auto xml = state.toXml();
    ASSERT_TRUE (proc.loadStateFromXML (xml.get()));
    EXPECT_EQ (proc.getPresetName(), "Current");

    state.nameAttr = " pname=\"From File\"";
    // The second load uses the same processor, so a name in the file has to replace one that was
    // kept before.
    xml = state.toXml();
    ASSERT_TRUE (proc.loadStateFromXML (xml.get()));
    EXPECT_EQ (proc.getPresetName(), "From File");
}

TEST (StateXml, MissingTreeKeepsPatternsAndMissingParametersKeepParameters)
{
    VeskSeqAudioProcessor proc;
    proc.modelTree.setProperty ("C_c0", 0.6, nullptr);
    setPlainValue (proc, "A_b", 5.0f);

    StateText withoutTree;
    withoutTree.withTree = false;
    auto xml = withoutTree.toXml();
    ASSERT_TRUE (proc.loadStateFromXML (xml.get()));
    EXPECT_EQ (text (proc.modelTree, "C_c0"), "0.6");
    EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[0][0], 0.6f);
    // The default parameters of StateText hold A_b = 7.0, so the 5 set above is replaced although
    // the tree part is missing.
    EXPECT_EQ (proc.globalData.clockIdx, 7);

    // Set again because the first load has changed it to 7; otherwise the next check could not
    // tell whether the parameter was kept.
    setPlainValue (proc, "A_b", 5.0f);
    StateText withoutParams;
    withoutParams.mainParams = "";
    xml = withoutParams.toXml();
    ASSERT_TRUE (proc.loadStateFromXML (xml.get()));
    EXPECT_EQ (proc.globalData.clockIdx, 5);
    EXPECT_FLOAT_EQ (plainValue (proc, "A_b"), 5.0f);
    // This state does have a tree, but one without pitch values, so the pattern goes back to the
    // default 0.26 and does not keep 0.6.
    EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[0][0], 0.26f);
}

TEST (StateXml, OldStateTakesLiveLanesFromFirstSnapshotWhenItsPatternHasNone)
{
    VeskSeqAudioProcessor proc;

    StateText state;
    // A state without a version counts as old, which makes the loader convert it.
    state.versionAttr = "";
    // Pattern 5 has no snapshot; the live locks are the state's own.
    state.treeAttrs = " Y_a=\"5\" C_a=\"15\" C_c0=\"0.26\" C_d0=\"1\" B_c0=\"0\"";
    // Just a few fields are given, so the test can tell values taken from the snapshot from those
    // kept or filled in.
    state.snapshots = "<snap1 C_size=\"3\" C_dir=\"2\" C_stp1=\"0.5\" C_stp16=\"0.125\" C_stpl1=\"0\" B_stp1=\"1\"/>";
    auto xml = state.toXml();
    ASSERT_TRUE (proc.loadStateFromXML (xml.get()));

    const auto& tree = proc.modelTree;
    // In the conversion C_size goes to C_a, C_dir to C_b, and C_stp16 to C_c15, again one number
    // lower than in the snapshot.
    EXPECT_EQ (text (tree, "C_a"), "3");
    EXPECT_EQ (text (tree, "C_b"), "2");
    EXPECT_EQ (text (tree, "C_c0"), "0.5");
    EXPECT_EQ (text (tree, "C_c15"), "0.125");
    // The snapshot has no second step, so that live step gets the default 0.26.
    EXPECT_EQ (number (tree, "C_c1"), 0.26);
    EXPECT_EQ (text (tree, "B_c0"), "1");
    // The snapshot says C_stpl1 = 0 but the live lock stays 1: the conversion copies sizes,
    // directions and steps and leaves the locks to the state.
    EXPECT_EQ (text (tree, "C_d0"), "1");
    // The F lane appears neither in the live values nor in the snapshot, so its defaults are used.
    EXPECT_EQ (number (tree, "F_a"), 15.0);
    EXPECT_EQ (number (tree, "F_c0"), 0.79);
    EXPECT_EQ (proc.shownPattern, 5);

    // The model plays what the lanes show, also where a value did not change.
    const auto& g = proc.globalData;
    // The index is 5 because the state shows pattern 5, although the values come from the first
    // snapshot. C_c0 matters most here, as its new value has to reach a pattern that is not the
    // snapshot's own.
    EXPECT_EQ (g.pitchRow.lastStep[5], 3);
    EXPECT_EQ (g.pitchRow.direction[5], 2);
    EXPECT_FLOAT_EQ (g.pitchRow.stepVal[5][0], 0.5f);
    EXPECT_FLOAT_EQ (g.pitchRow.stepVal[5][15], 0.125f);
    EXPECT_EQ (g.stepOnOffRow.stepVal[5][0], 1);
}

TEST (StateXml, CurrentStateIsNotConverted)
{
    VeskSeqAudioProcessor proc;

    StateText state;
    state.treeAttrs = " Y_a=\"5\" C_a=\"9\"";
    // The same arrangement as in an old state, with a shown pattern that has no snapshot. Only the
    // current version in the default header keeps the live 9 from turning into 3.
    state.snapshots = "<snap1 C_size=\"3\"/>";
    auto xml = state.toXml();
    ASSERT_TRUE (proc.loadStateFromXML (xml.get()));

    EXPECT_EQ (text (proc.modelTree, "C_a"), "9");
}

TEST (StateXml, OldStateWithoutParametersIsNotConverted)
{
    VeskSeqAudioProcessor proc;

    StateText state;
    // The version is old, but without mainparams the conversion has to stay off, so C_a keeps its
    // 9.
    state.versionAttr = " pluginVersion=\"0.84\"";
    state.mainParams = "";
    state.treeAttrs = " Y_a=\"5\" C_a=\"9\"";
    state.snapshots = "<snap1 C_size=\"3\"/>";
    auto xml = state.toXml();
    ASSERT_TRUE (proc.loadStateFromXML (xml.get()));

    EXPECT_EQ (text (proc.modelTree, "C_a"), "9");
}

namespace
{
    // One row for the lock rules. The first two flags set up the processor, presetLock is the text
    // put into the state's Z_g, and the last two fields are what the load has to leave behind.
    struct ScaleCase
    {
        const char* name;
        bool endPhaseFirst;
        bool lockBefore;
        const char* presetLock;
        // Expected after the load:
        bool lockAfter;
        bool keepsScale;
    };

    // After start-up the processor's own lock decides and also survives, whatever the preset says.
    // Within start-up the state wins completely, so its lock is taken over and the old scale goes
    // even if it was locked.
    const ScaleCase scaleCases[] = {
        { "lock on after start-up keeps scale and lock", true, true, "0.0", true, true },
        { "lock on after start-up, preset locked too", true, true, "1.0", true, true },
        { "lock off after start-up takes the scale but not the lock", true, false, "1.0", false, false },
        { "lock off after start-up, preset unlocked", true, false, "0.0", false, false },
        { "within start-up the state applies as stored", false, true, "1.0", true, false },
        { "within start-up an unlocked state unlocks", false, true, "0.0", false, false },
    };
}

TEST (StateXml, ScaleLockDecidesWhichScaleSurvivesALoad)
{
    for (const auto& c : scaleCases)
    {
        VeskSeqAudioProcessor proc;
        // Has to come before the scale edits below, because this load brings a scale of its own
        // and would overwrite them.
        if (c.endPhaseFirst)
            endStartupPhase (proc);

        auto& tree = proc.modelTree;
        auto scale = tree.getChildWithName ("scaletree");
        scale.setProperty ("Z_g", c.lockBefore ? 1.0 : 0.0, nullptr);
        scale.setProperty ("Z_e2", 0, nullptr);
        scale.setProperty ("Z_f3", 0, nullptr);
        tree.setProperty ("Z_d", 5, nullptr);
        tree.setProperty ("Z_b", 2, nullptr);

        StateText preset;
        // The two scales differ in Z_e2, Z_e3, Z_f1 and Z_f3, two of them on in one scale and two
        // in the other, so a mixture of both would fail. Root and order differ as well.
        preset.treeAttrs = " Y_a=\"0\" Z_d=\"8\" Z_b=\"1\"";
        preset.scaleTree = juce::String ("<scaletree Z_e1=\"1\" Z_e2=\"1\" Z_e3=\"0\" Z_e4=\"1\" Z_e5=\"1\" Z_e6=\"1\" Z_e7=\"1\""
                                         " Z_f1=\"0\" Z_f2=\"0\" Z_f3=\"1\" Z_f4=\"0\" Z_f5=\"0\" Z_g=\"")
                           + c.presetLock + "\"/>";
        preset.snapshots = "<snap1 C_stp1=\"0.9\"/>";
        preset.mainParams = "<mainparams><PARAM id=\"A_b\" value=\"3.0\"/></mainparams>";
        auto xml = preset.toXml();
        ASSERT_TRUE (proc.loadStateFromXML (xml.get())) << c.name;

        // Fetched again because a load may put a new child into the tree, and the older handle
        // would then refer to the former one.
        scale = tree.getChildWithName ("scaletree");
        EXPECT_EQ (number (scale, "Z_g") > 0.5, c.lockAfter) << c.name;

        // Patterns and parameters always come from the state.
        EXPECT_EQ (text (tree, "C_c0"), "0.9") << c.name;
        EXPECT_EQ (proc.globalData.clockIdx, 3) << c.name;

        if (c.keepsScale)
        {
            EXPECT_EQ (number (scale, "Z_e2"), 0.0) << c.name;
            // The edits above did not touch Z_e3. It is on because the state loaded by
            // endStartupPhase turns all twelve keys on, and every row that keeps its scale has
            // gone through that load.
            EXPECT_EQ (number (scale, "Z_e3"), 1.0) << c.name;
            EXPECT_EQ (number (scale, "Z_f1"), 1.0) << c.name;
            EXPECT_EQ (number (scale, "Z_f3"), 0.0) << c.name;
            EXPECT_EQ (number (tree, "Z_d"), 5.0) << c.name;
            EXPECT_EQ (number (tree, "Z_b"), 2.0) << c.name;
            // Root and order count from one in the tree and from zero in the model: 5 becomes 4
            // and 2 becomes 1. In the other branch 8 becomes 7 and 1 becomes 0.
            EXPECT_EQ (proc.globalData.scaleData.rootKey, 4) << c.name;
            EXPECT_EQ (proc.globalData.scaleData.scaleOrder, 1) << c.name;
        }
        else
        {
            EXPECT_EQ (number (scale, "Z_e2"), 1.0) << c.name;
            EXPECT_EQ (number (scale, "Z_e3"), 0.0) << c.name;
            EXPECT_EQ (number (scale, "Z_f1"), 0.0) << c.name;
            EXPECT_EQ (number (scale, "Z_f3"), 1.0) << c.name;
            EXPECT_EQ (number (tree, "Z_d"), 8.0) << c.name;
            EXPECT_EQ (number (tree, "Z_b"), 1.0) << c.name;
            EXPECT_EQ (proc.globalData.scaleData.rootKey, 7) << c.name;
            EXPECT_EQ (proc.globalData.scaleData.scaleOrder, 0) << c.name;
        }
    }
}

// A switch the state lacks reads as on; the lock must keep it as the locked scale has it.
TEST (StateXml, ScaleLockKeepsTheLockedScaleWhenTheStateLacksSwitches)
{
    VeskSeqAudioProcessor proc;
    endStartupPhase (proc);
    auto scale = proc.modelTree.getChildWithName ("scaletree");
    for (auto* black : { "Z_f1", "Z_f2", "Z_f3", "Z_f4", "Z_f5" })
        scale.setProperty (black, 0, nullptr);
    scale.setProperty ("Z_g", 1.0, nullptr);

    StateText preset;
    // Lists the seven Z_e switches and leaves out the black keys and Z_g. Read as on, they would
    // turn the locked C major into a chromatic scale.
    preset.scaleTree = "<scaletree Z_e1=\"1\" Z_e2=\"1\" Z_e3=\"1\" Z_e4=\"1\" Z_e5=\"1\" Z_e6=\"1\" Z_e7=\"1\"/>";
    auto xml = preset.toXml();
    ASSERT_TRUE (proc.loadStateFromXML (xml.get()));

    scale = proc.modelTree.getChildWithName ("scaletree");
    for (auto* black : { "Z_f1", "Z_f2", "Z_f3", "Z_f4", "Z_f5" })
        EXPECT_EQ (number (scale, black), 0.0) << black;
    EXPECT_EQ (number (scale, "Z_g"), 1.0);

    // C major: the white keys only.
    const std::vector<int> cMajor { 0, 2, 4, 5, 7, 9, 11 };
    auto& scaleData = proc.globalData.scaleData;
    // The scale model works out its lists after the load, so the test waits for the result before
    // it compares another list.
    ASSERT_TRUE (pumpUntil ([&] { return scaleData.getMessageLists()[0] == cMajor; }));
    // List 2 is the same scale two semitones higher: 0, 2, 4, 5, 7, 9, 11 become 2, 4, 6, 7, 9,
    // 11, 13. The 13 wraps round to 1 and the list is sorted.
    EXPECT_EQ (scaleData.getMessageLists()[2], (std::vector<int> { 1, 2, 4, 6, 7, 9, 11 }));
}

TEST (StateXml, StateWithoutScaleKeepsTheScaleInTheTree)
{
    VeskSeqAudioProcessor proc;
    auto scale = proc.modelTree.getChildWithName ("scaletree");
    scale.setProperty ("Z_e4", 0, nullptr);
    scale.setProperty ("Z_g", 1.0, nullptr);

    StateText state;
    // The state has no scaletree at all, unlike the test above, where the element exists but lacks
    // switches. The load takes place within start-up, so the scale survives because there is
    // nothing to replace it and not because of the lock.
    state.scaleTree = "";
    auto xml = state.toXml();
    ASSERT_TRUE (proc.loadStateFromXML (xml.get()));

    scale = proc.modelTree.getChildWithName ("scaletree");
    ASSERT_TRUE (scale.isValid());
    EXPECT_EQ (number (scale, "Z_e4"), 0.0);
    EXPECT_EQ (number (scale, "Z_g"), 1.0);
    // Comparing two ValueTrees asks whether they refer to the same node. The scale model has to
    // follow the node in the live tree, otherwise later edits of the scale would not reach it.
    EXPECT_TRUE (proc.globalData.scaleData.scaleTree == scale);

    auto saved = proc.getXmlStateForSaveingPreset();
    EXPECT_NE (saved.getChildByName ("maintree")->getChildByName ("scaletree"), nullptr);
}

TEST (StateXml, LoadedScaleReachesTheScaleModel)
{
    VeskSeqAudioProcessor proc;
    StateText preset;
    // Only C on: every key snaps to C.
    preset.scaleTree = "<scaletree Z_e1=\"1\" Z_e2=\"0\" Z_e3=\"0\" Z_e4=\"0\" Z_e5=\"0\" Z_e6=\"0\" Z_e7=\"0\""
                       " Z_f1=\"0\" Z_f2=\"0\" Z_f3=\"0\" Z_f4=\"0\" Z_f5=\"0\" Z_g=\"0\"/>";
    auto xml = preset.toXml();
    ASSERT_TRUE (proc.loadStateFromXML (xml.get()));

    // Key 7 is 7 semitones above the lower C and 5 below the upper one, so it maps to 12. Key 5 is
    // nearer to the lower C and maps to 0.
    ASSERT_TRUE (pumpUntil ([&] { return proc.globalData.scaleData.keyMap[7] == 12; }));
    EXPECT_EQ (proc.globalData.scaleData.keyMap[5], 0);
}
