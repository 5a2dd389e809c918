/*
 * Drives the editor through numbered commands, either handled directly or posted to the message
 * loop, and through whole state loads. Command 1000 reads the step lock mode again, 1005 starts
 * the lane length timer, and two more answer the global length pop-up. A load takes the longer
 * way: the processor accepts the XML, posts its own command, and the editor then refolds or
 * rebinds the bottom area, so those tests wait for results instead of reading them at once.
 */
#include "gui/editor/EditorTestSupport.h"

#include "model/TextNumber.h"

using namespace editor_test;

class EditorCommands : public EditorTest
{
protected:
    // The current state with one model-tree property changed, loaded as a host or a
    // preset loads it; the processor posts 1002 about 10 ms later.
    void loadStateWith (const char* property, const juce::var& value)
    {
        // Starting from the complete current state means that the loaded one differs in a single
        // attribute.
        auto state = processor->getXmlStateForSaveingPreset();
        auto* tree = state.getChildByName ("maintree");
        // A fatal assertion here leaves only this helper; the calling test carries on.
        ASSERT_NE (tree, nullptr);
        tree->setAttribute (property, value.toString());
        ASSERT_TRUE (processor->loadStateFromXML (&state));
    }

    void openPopUp()
    {
        // Places the pop-up in the editor's slot directly and raises the flag by hand, so each
        // test starts from the same state without working the knob.
        editor->globalLengthPopup = std::make_unique<GlbSizePopPanel> (*editor);
        editor->addAndMakeVisible (*editor->globalLengthPopup);
        main().glbSizeKnob.needConfirm = true;
    }
};

TEST_F (EditorCommands, UnknownIdsDoNothing)
{
    setFolded (true);
    openSettled();
    openPopUp();
    const auto bounds = editor->getBounds();

    // The list mixes ids lying between the handled ones with others outside them; each must leave
    // size, pop-up, flag and area untouched.
    for (auto id : { 999, 1001, 1003, 1004, 1008, 2000 })
        editor->handleCommandMessage (id);

    EXPECT_EQ (editor->getBounds(), bounds);
    EXPECT_NE (editor->globalLengthPopup, nullptr);
    EXPECT_TRUE (main().glbSizeKnob.needConfirm);
    EXPECT_FALSE (hasBottomArea());
}

TEST_F (EditorCommands, YesClosesThePopUpAndLowersNeedConfirmNoOnlyCloses)
{
    setFolded (true);
    openSettled();

    openPopUp();
    // A posted command is delivered on a later turn, hence the wait; handleCommandMessage takes
    // effect before it returns.
    editor->postCommandMessage (GlbSizePopPanel::noCommandId);
    ASSERT_TRUE (pumpUntil ([&] { return editor->globalLengthPopup == nullptr; }));
    EXPECT_TRUE (main().glbSizeKnob.needConfirm);

    openPopUp();
    editor->postCommandMessage (GlbSizePopPanel::yesCommandId);
    ASSERT_TRUE (pumpUntil ([&] { return editor->globalLengthPopup == nullptr; }));
    EXPECT_FALSE (main().glbSizeKnob.needConfirm);

    // With the slot already empty, yes still lowers the flag.
    main().glbSizeKnob.needConfirm = true;
    editor->handleCommandMessage (GlbSizePopPanel::yesCommandId);
    EXPECT_FALSE (main().glbSizeKnob.needConfirm);
}

TEST_F (EditorCommands, ReattachReadsTheStepLockMode)
{
    setFolded (true);
    openSettled();

    struct Case { juce::var value; bool expected; };
    // Text counts by its number, so "2" switches the mode on, and a missing property counts as
    // off.
    const Case cases[] = { { 1, true }, { 0, false }, { "2", true }, { juce::var(), false }, { true, true } };

    for (const auto& c : cases)
    {
        // An empty var stands for a missing property, so it is removed rather than stored as an
        // empty value.
        if (c.value.isVoid())
            processor->modelTree.removeProperty ("A_x", nullptr);
        else
            processor->modelTree.setProperty ("A_x", c.value, nullptr);

        // Starting from the opposite value proves that the command itself set the mode.
        editor->stepLockMode = ! c.expected;
        editor->handleCommandMessage (1000);
        EXPECT_EQ (editor->stepLockMode, c.expected) << c.value.toString();
    }
}

TEST_F (EditorCommands, TheCompareCommandStartsItsTimer)
{
    setFolded (true);
    openSettled();

    editor->handleCommandMessage (1005);
    EXPECT_EQ (main().getTimerInterval (MainPanel::laneLengthCheckTimer), 100);
}

TEST_F (EditorCommands, ALoadThatFoldsOrUnfoldsMovesAreaAndWindowTogether)
{
    setFolded (false);
    openSettled();
    ASSERT_TRUE (hasBottomArea());

    loadStateWith ("A_z", 1);
    ASSERT_TRUE (pumpUntil ([&] { return ! hasBottomArea(); }));
    // Waited for separately, as the area may disappear on an earlier turn than the one that
    // resizes the window.
    EXPECT_TRUE (pumpUntil ([&] { return editor->getHeight() == 413; }));
    EXPECT_EQ (editor->getHeight(), 413);
    EXPECT_EQ (main().getHeight(), 413);

    loadStateWith ("A_z", 0);
    ASSERT_TRUE (pumpUntil ([&] { return hasBottomArea(); }));
    EXPECT_TRUE (pumpUntil ([&] { return editor->getHeight() == 574; }));
    EXPECT_EQ (editor->getHeight(), 574);
    // The unfolded area must return to its full place, not merely exist: 153 high and as wide as
    // the 1205 wide view.
    EXPECT_EQ (main().bottomPanel->getBounds(), juce::Rectangle<int> (0, 389, 1205, 153));
}

TEST_F (EditorCommands, ALoadWithTheAreaOpenKeepsTheLoadedPitchStepsAndRebindsTheArea)
{
    setFolded (false);
    openSettled();
    ASSERT_TRUE (hasBottomArea());

    // Whatever scale the area shows before the load, the loaded pitch steps stay as loaded.
    auto state = processor->getXmlStateForSaveingPreset();
    auto* tree = state.getChildByName ("maintree");
    ASSERT_NE (tree, nullptr);
    // Looks up both levels with a null check between them, so a state without "snapmain" fails at
    // the assertion below instead of crashing.
    auto* pattern = tree->getChildByName ("snapmain") != nullptr ? tree->getChildByName ("snapmain")->getChildByName ("snap1")
                                                                 : nullptr;
    auto* scale = tree->getChildByName ("scaletree");
    ASSERT_NE (pattern, nullptr);
    ASSERT_NE (scale, nullptr);

    // The first pattern's pitch steps 1 to 3, which the load recalls into "C_c0" to "C_c2".
    const double loaded[] = { 0.1, 0.55, 0.9 };
    for (int i = 0; i < 3; ++i)
        pattern->setAttribute ("C_stp" + juce::String (i + 1), loaded[i]);

    // Switches the lock on in the loaded state; the last check finds it again in the rebuilt
    // binding of the button.
    scale->setAttribute ("Z_g", 1);

    ASSERT_TRUE (processor->loadStateFromXML (&state));

    // Taken after the load call but before its command is dispatched, so the waits below rely on
    // this panel staying in place while the area is open.
    auto& scaleEditor = main().bottomPanel->scalePanel.editor;
    // The root key box's own refresh may run first; the load's is the one of 200 ms.
    ASSERT_TRUE (pumpUntil ([&] { return scaleEditor.getTimerInterval (0) == 200; }));
    EXPECT_EQ (scaleEditor.getTimerInterval (1), 100);
    EXPECT_EQ (scaleEditor.getTimerInterval (0), 200);
    EXPECT_TRUE (main().isTimerRunning (MainPanel::laneLengthCheckTimer));

    // Longer than the 200 ms and 100 ms timers seen above, so the refresh that could move the
    // pitch steps has had its turn before they are compared.
    pump (300);
    // The tolerance of 1e-6 absorbs rounding but would still reveal a step such as 0.55 shifted to
    // another note.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR (text_number::readDouble (processor->modelTree["C_c" + juce::String (i)]), loaded[i], 1.0e-6) << i;

    // The scale lock follows "Z_g" of the loaded scale tree.
    auto& patterns = main().bottomPanel->patternPanel;
    // A valid tree shows that the panel was bound again after the load; the toggle state then
    // proves that it reads the loaded value.
    EXPECT_TRUE (patterns.scaleTree.isValid());
    EXPECT_TRUE (patterns.scaleLockButton.getToggleState());
}
