/*
 * Checks the model tree, the ValueTree that holds the editable state, and how its changes reach
 * globalData, which the engine plays from. A property set on the root is dispatched to the model
 * within the same call, so many tests read globalData right after setProperty; the scale lists are
 * rebuilt later and need the message loop. Changes inside the snapshots stay out of the live model
 * until a recall or load brings them in. Since loaded properties are text and bound widgets write
 * numbers, several tests check the stored type as well as the value.
 */
#include "processor/ProcessorTestSupport.h"

using namespace processor_test;

namespace
{
    // Seven white and five black keys make the 12 switches of the scale tree; together with Z_g
    // they account for its 13 properties.
    const char* const whiteKeys[] = { "Z_e1", "Z_e2", "Z_e3", "Z_e4", "Z_e5", "Z_e6", "Z_e7" };
    const char* const blackKeys[] = { "Z_f1", "Z_f2", "Z_f3", "Z_f4", "Z_f5" };
}

// Lane values are absent from a new tree. They appear when a widget is bound, a property is set or
// a pattern is recalled, so code reading a lane must cope with a missing property.
TEST (ModelTree, FreshTreeHoldsOnlyRowOrderSnapshotsAndScale)
{
    VeskSeqAudioProcessor proc;
    const auto& tree = proc.modelTree;

    EXPECT_TRUE (tree.hasType ("maintree"));
    ASSERT_EQ (tree.getNumProperties(), 1);
    EXPECT_EQ (tree.getPropertyName (0).toString(), "roworder");
    EXPECT_TRUE (tree.getProperty ("roworder").isString());
    EXPECT_EQ (tree.getProperty ("roworder").toString(), "");

    ASSERT_EQ (tree.getNumChildren(), 2);
    const auto snapMain = tree.getChild (0);
    const auto scale = tree.getChild (1);
    EXPECT_TRUE (snapMain.hasType ("snapmain"));
    EXPECT_TRUE (scale.hasType ("scaletree"));

    ASSERT_EQ (snapMain.getNumChildren(), 12);
    for (int p = 0; p < 12; ++p)
    {
        // Snapshot tags count from 1 while pattern indices count from 0, so index 0 is "snap1" and
        // index 11 is "snap12".
        EXPECT_TRUE (snapMain.getChild (p).hasType (juce::Identifier ("snap" + juce::String (p + 1))));
        EXPECT_EQ (snapMain.getChild (p).getNumProperties(), 0);
        EXPECT_EQ (snapMain.getChild (p).getNumChildren(), 0);
    }

    EXPECT_EQ (scale.getNumProperties(), 13);
    for (auto* id : whiteKeys)
    {
        // The type needs its own check, because the cast to int below would also accept a double
        // or a text.
        EXPECT_TRUE (scale.getProperty (id).isInt()) << id;
        EXPECT_EQ ((int) scale.getProperty (id), 1) << id;
    }
    for (auto* id : blackKeys)
    {
        EXPECT_TRUE (scale.getProperty (id).isInt()) << id;
        EXPECT_EQ ((int) scale.getProperty (id), 1) << id;
    }
    EXPECT_TRUE (scale.getProperty ("Z_g").isDouble());
    EXPECT_EQ ((double) scale.getProperty ("Z_g"), 0.0);
}

TEST (ModelTree, FreshTreeSavesAsOneEmptyAttributeAndTwoChildrenInOrder)
{
    VeskSeqAudioProcessor proc;
    auto root = proc.getXmlStateForSaveingPreset();

    // The pointer leads into root, which therefore has to outlive it.
    auto* tree = root.getChildByName ("maintree");
    ASSERT_NE (tree, nullptr);
    ASSERT_EQ (tree->getNumAttributes(), 1);
    EXPECT_EQ (tree->getAttributeName (0), "roworder");
    EXPECT_EQ (tree->getAttributeValue (0), "");

    ASSERT_EQ (tree->getNumChildElements(), 2);
    EXPECT_EQ (tree->getChildElement (0)->getTagName(), "snapmain");
    EXPECT_EQ (tree->getChildElement (1)->getTagName(), "scaletree");
}

TEST (ModelTree, NewProcessorHoldsParameterDefaultsInTheModel)
{
    VeskSeqAudioProcessor proc;
    const auto& g = proc.globalData;

    // The parameter defaults, not GlobalData's own initial 1.0 and 4.
    EXPECT_TRUE (g.devicePower);
    EXPECT_EQ (g.clockIdx, 7);
    EXPECT_FLOAT_EQ (g.masterLength, 0.5f);
    EXPECT_FLOAT_EQ (g.swing, 0.0f);
    EXPECT_EQ (g.glbOct, 2);
    EXPECT_EQ (g.glbTp, 12);
    EXPECT_EQ (g.advMode, 0);
    EXPECT_EQ (g.curPattern, 0);
    EXPECT_EQ (proc.shownPattern, 0);
    // -1 lies outside the pattern indices 0 to 11.
    EXPECT_EQ (proc.copySource, -1);
}

TEST (ModelTree, BinderCreatesMissingPropertiesWithTheirDefaultsWithoutUndo)
{
    VeskSeqAudioProcessor proc;
    auto& tree = proc.modelTree;

    juce::Slider pitch, cc;
    juce::TextButton onOff, fold;
    // The items must exist before the binding, which selects by item id; "Z_d" starts at 1 and so
    // selects "C".
    juce::ComboBox root;
    root.addItem ("C", 1);
    root.addItem ("C#", 2);

    proc.paramAttacher.attachToSlider (tree, "C_c3", 0.26f, { 0.0, 1.0 }, pitch);
    proc.paramAttacher.attachToSlider (tree, "K_c3", 0.0f, { 0.0, 127.0, 1.0 }, cc);
    proc.paramAttacher.attachToButton (tree, "B_c3", false, onOff);
    proc.paramAttacher.attachToButton (tree, "A_z", false, fold);
    proc.paramAttacher.attachToComboBox (tree, "Z_d", 1, root);

    EXPECT_TRUE (tree.getProperty ("C_c3").isDouble());
    // 0.26f widened to double is about 0.25999999, so this exact comparison holds only if the
    // binder stores a rounded default and not the widened float.
    EXPECT_EQ ((double) tree.getProperty ("C_c3"), 0.26);
    EXPECT_TRUE (tree.getProperty ("K_c3").isDouble());
    EXPECT_EQ ((double) tree.getProperty ("K_c3"), 0.0);
    EXPECT_TRUE (tree.getProperty ("B_c3").isInt());
    EXPECT_EQ ((int) tree.getProperty ("B_c3"), 0);
    EXPECT_TRUE (tree.getProperty ("A_z").isInt());
    EXPECT_TRUE (tree.getProperty ("Z_d").isInt());
    EXPECT_EQ ((int) tree.getProperty ("Z_d"), 1);

    EXPECT_DOUBLE_EQ (pitch.getValue(), 0.26);
    // The default also becomes the value a double click on the slider returns to.
    EXPECT_DOUBLE_EQ (pitch.getDoubleClickReturnValue(), 0.26);
    EXPECT_EQ (root.getSelectedId(), 1);

    // Waiting for the timer first shows that no undo entry turns up later either.
    ASSERT_TRUE (waitForTransactionTimer (proc));
    EXPECT_FALSE (proc.undoManager.canUndo());
}

TEST (ModelTree, BoundWidgetEditsAreRecordedAndReachTheModel)
{
    VeskSeqAudioProcessor proc;
    auto& tree = proc.modelTree;

    juce::Slider pitch;
    proc.paramAttacher.attachToSlider (tree, "C_c5", 0.26f, { 0.0, 1.0 }, pitch);
    pitch.setValue (0.5);

    // No message loop runs after setValue, so the edit has to pass from slider to tree to model
    // within that call. C_c5 is step index 5 of the shown pattern 0.
    EXPECT_EQ ((double) tree.getProperty ("C_c5"), 0.5);
    EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[0][5], 0.5f);
    EXPECT_TRUE (proc.undoManager.canUndo());

    proc.undoManager.undo();
    // Undo brings back 0.26 and does not remove the property, because the binder had created it
    // beforehand outside the undo history.
    EXPECT_EQ ((double) tree.getProperty ("C_c5"), 0.26);
    EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[0][5], 0.26f);
}

TEST (ModelTree, ExistingPropertyIsNotOverwrittenByTheBinding)
{
    VeskSeqAudioProcessor proc;
    auto& tree = proc.modelTree;
    // A loaded state leaves text like this in the tree. The binding has to read it as 7 for the
    // slider without rewriting it as a number, and the default 15 must not win.
    tree.setProperty ("A_y", "7.0", nullptr);

    juce::Slider length;
    proc.paramAttacher.attachToSlider (tree, "A_y", 15.0f, { 0.0, 15.0, 1.0 }, length);

    EXPECT_EQ (tree.getProperty ("A_y").toString(), "7.0");
    EXPECT_DOUBLE_EQ (length.getValue(), 7.0);
}

TEST (ModelTree, ScaleSwitchChangesReachOnlyTheScaleModel)
{
    VeskSeqAudioProcessor proc;
    const auto before = patternData (proc.globalData);
    const int rootKey = proc.globalData.scaleData.rootKey;

    // Z_e2 is the second white key, D, two semitones above C, which is why keyMap index 2 is
    // watched below. The pattern data and root key are compared at once; the key map only after
    // the message loop has run.
    proc.modelTree.getChildWithName ("scaletree").setProperty ("Z_e2", 0, nullptr);

    EXPECT_EQ (patternData (proc.globalData), before);
    EXPECT_EQ (proc.globalData.scaleData.rootKey, rootKey);

    // D off: D snaps to a neighbour once the scale model has rebuilt its lists.
    ASSERT_TRUE (pumpUntil ([&] { return proc.globalData.scaleData.keyMap[2] != 2; }));
}

TEST (ModelTree, ChangesInsideSnapshotsAndScaleTreeDoNotReachTheLiveModel)
{
    VeskSeqAudioProcessor proc;
    // The lock starts at 1, so a 0 leaking in from the snapshot would be seen; at the default 0 it
    // would go unnoticed.
    proc.modelTree.setProperty ("F_d3", 1, nullptr);
    ASSERT_EQ (proc.globalData.veloRow.stepLock[0][3], 1);

    // Ids that the dispatch would take if sub-tree changes were passed on.
    auto snapshot = proc.getSnapshot (0);
    snapshot.setProperty ("F_d3", 0, nullptr);
    snapshot.setProperty ("C_c0", 0.9, nullptr);
    snapshot.setProperty ("F_dir", 3, nullptr);
    // The root key is taken from Z_d on the root of the tree, so the same id inside the scale tree
    // has no effect.
    proc.modelTree.getChildWithName ("scaletree").setProperty ("Z_d", 6, nullptr);

    EXPECT_EQ (proc.globalData.veloRow.stepLock[0][3], 1);
    EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[0][0], 0.26f);
    EXPECT_EQ (proc.globalData.veloRow.direction[0], 0);
    EXPECT_EQ (proc.globalData.scaleData.rootKey, 0);
}

// Host-parameter ids written into the model tree go through the model's dispatch, which
// keeps them in the engine's ranges.
TEST (ModelTree, HostParameterIdsInTheTreeNeverPushOutOfRangeValues)
{
    struct Case
    {
        const char* id;
        // A var lets the table mix integers, doubles and text, the forms a property can have after
        // an edit or a load.
        juce::var value;
        int clockIdx, advMode, glbOct, glbTp;
    };

    // Each row changes one of the four results and leaves the others at 7, 0, 2 and 12. "1e400"
    // reads as infinity and is clamped to 13; here an infinite value goes to the limit, while a
    // parameter loaded from a state takes its default. 7.5 for A_g ends at 2, and "text" reads as
    // 0, not as the default 12.
    const Case cases[] = {
        { "A_b", 99, 13, 0, 2, 12 },
        { "A_b", -4, 0, 0, 2, 12 },
        { "A_b", "1e400", 13, 0, 2, 12 },
        { "A_g", 7.5, 7, 2, 2, 12 },
        { "A_g", -1, 7, 0, 2, 12 },
        { "A_h", 1.0e9, 7, 0, 4, 12 },
        { "A_h", "-3", 7, 0, 0, 12 },
        { "A_i", 30, 7, 0, 2, 24 },
        { "A_i", "-1e400", 7, 0, 2, 0 },
        { "A_i", "text", 7, 0, 2, 0 },
    };

    for (const auto& c : cases)
    {
        VeskSeqAudioProcessor proc;
        proc.modelTree.setProperty (c.id, c.value, nullptr);

        const auto& g = proc.globalData;
        EXPECT_EQ (g.clockIdx, c.clockIdx) << c.id << " = " << c.value.toString();
        EXPECT_EQ (g.advMode, c.advMode) << c.id << " = " << c.value.toString();
        EXPECT_EQ (g.glbOct, c.glbOct) << c.id << " = " << c.value.toString();
        EXPECT_EQ (g.glbTp, c.glbTp) << c.id << " = " << c.value.toString();
    }
}

TEST (ModelTree, LoadedStateFollowsItsParametersNotTheTreeCopiesOfTheirIds)
{
    VeskSeqAudioProcessor proc;
    setPlainValue (proc, "A_b", 3.0f);
    setPlainValue (proc, "A_h", 1.0f);
    setPlainValue (proc, "A_i", 20.0f);

    // The parameters keep their values, so the parameter state sends no change.
    StateText state;
    // If these copies won, A_b would be clamped to 13 and A_h to 0. The parameters say 3 and 1,
    // and since they do not change during the load, no parameter callback would put the model
    // right afterwards.
    state.treeAttrs = " roworder=\"\" A_y=\"15.0\" Y_a=\"0\" A_b=\"99\" A_h=\"-5\"";
    state.mainParams = "<mainparams><PARAM id=\"A_b\" value=\"3.0\"/><PARAM id=\"A_h\" value=\"1.0\"/>"
                       "<PARAM id=\"A_i\" value=\"20.0\"/></mainparams>";
    auto xml = state.toXml();
    ASSERT_TRUE (proc.loadStateFromXML (xml.get()));

    EXPECT_EQ (proc.globalData.clockIdx, 3);
    EXPECT_EQ (proc.globalData.glbOct, 1);
    // The loader's "A_i" fill-in does not override the parameter.
    EXPECT_EQ (proc.globalData.glbTp, 20);
    EXPECT_FLOAT_EQ (plainValue (proc, "A_i"), 20.0f);
}

TEST (ModelTree, PatternIndexAsTextSelectsItsSnapshot)
{
    VeskSeqAudioProcessor proc;

    StateText state;
    state.treeAttrs = " roworder=\"\" A_y=\"15.0\" Y_a=\"3.0\"";
    // Just snap4 carries values, so whatever appears in the live lanes below must come from index
    // 3.
    for (int p = 1; p <= 12; ++p)
        state.snapshots << "<snap" << p << (p == 4 ? " C_stp1=\"0.9\" B_stp1=\"1\" C_size=\"7\"" : "") << "/>";
    auto xml = state.toXml();
    ASSERT_TRUE (proc.loadStateFromXML (xml.get()));

    EXPECT_TRUE (proc.modelTree.getProperty ("Y_a").isString());
    EXPECT_EQ (proc.modelTree.getProperty ("Y_a").toString(), "3.0");
    EXPECT_EQ (proc.globalData.curPattern, 3);
    EXPECT_EQ (proc.shownPattern, 3);
    // Compared as text, because a recall copies the loaded strings unchanged. The names differ
    // between the two places: C_stp1 becomes C_c0 and C_size becomes C_a.
    EXPECT_EQ (text (proc.modelTree, "C_c0"), "0.9");
    EXPECT_EQ (text (proc.modelTree, "B_c0"), "1");
    EXPECT_EQ (text (proc.modelTree, "C_a"), "7");
    EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[3][0], 0.9f);
    EXPECT_EQ (proc.globalData.pitchRow.lastStep[3], 7);
}

TEST (ModelTree, RowOrderNeverAddsLanes)
{
    VeskSeqAudioProcessor proc;
    proc.modelTree.setProperty ("roworder", "4,5,6", nullptr);

    // The vector is both input and output. None of 1, 2 and 3 is named in "4,5,6", so all are
    // removed, and the named rows are not added because they were not active.
    std::vector<int> rows { 1, 2, 3 };
    proc.getCurActivePrmRowList (rows);
    EXPECT_TRUE (rows.empty());
}

TEST (ModelTree, BottomAreaIsOpenWhileTheFoldStateReadsZero)
{
    VeskSeqAudioProcessor proc;
    // Read before A_z has been set at all: a missing property counts as zero, so the area starts
    // open.
    EXPECT_TRUE (proc.getBottomPanelState()) << "missing";

    struct Case { juce::var value; bool open; };
    // "abc" reads as 0 and so means open. "nan" reads as not-a-number, which is unequal to zero,
    // so it means closed.
    const Case cases[] = { { 0, true }, { 0.0, true }, { false, true }, { "abc", true },
                           { 1, false }, { true, false }, { "1", false }, { "nan", false } };
    for (const auto& c : cases)
    {
        proc.modelTree.setProperty ("A_z", c.value, nullptr);
        EXPECT_EQ (proc.getBottomPanelState(), c.open) << c.value.toString();
    }
}
