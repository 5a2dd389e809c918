/*
 * Checks how sliders, combo boxes and buttons are tied to properties of a value tree. A control's
 * edit reaches the tree and the undo history at once, while a change in the tree reaches the
 * controls only after messages have been dispatched, so tests read the tree directly but pump
 * before they expect a control to follow. The last test binds to an invalid tree and shows that
 * the controls then work alone.
 */
#include "gui/GuiTestSupport.h"
#include "processor/ProcessorTestSupport.h"

// Bindings as the editor makes them: through the binder of a real processor, into its
// model tree, recorded by its undo manager (the creation of missing properties is
// tested with the model tree).
namespace
{
    using processor_test::settle;

    struct Binding : ::testing::Test
    {
        // A fatal failure in SetUp keeps the test body from running on a processor that has not
        // settled.
        void SetUp() override  { ASSERT_TRUE (settle (proc)); }

        juce::var property (const char* id) const  { return proc.modelTree.getProperty (id); }

        VeskSeqAudioProcessor proc;
        // Refers into proc, so proc has to be declared first and outlive it.
        ZyParamAttacher& binder = proc.paramAttacher;
        const juce::NormalisableRange<double> unitRange { 0.0, 1.0 };
    };

    // What the slider shows: the text of its value box.
    juce::String shownText (juce::Slider& slider)
    {
        // JUCE keeps the value box as a Label child; a slider without a text box yields an empty
        // string. The text can lag behind the tree, which is what the tests observe.
        for (auto* child : slider.getChildren())
            if (auto* box = dynamic_cast<juce::Label*> (child))
                return box->getText();
        return {};
    }

    struct CountingCombo : juce::ComboBox
    {
        CountingCombo()
        {
            for (int id = 1; id <= 4; ++id)
                addItem ("item " + juce::String (id), id);
            // Installed after the items, so filling the list cannot add to the count.
            onChange = [this] { ++changes; };
        }

        int changes = 0;
    };
}

TEST_F (Binding, ControlEditsAreUndoableAndTreeChangesReachControlsAfterADispatch)
{
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxLeft);
    juce::Slider twin (juce::Slider::LinearHorizontal, juce::Slider::TextBoxLeft);
    slider.setNumDecimalPlacesToDisplay (2);
    twin.setNumDecimalPlacesToDisplay (2);
    // Both sliders share one property, so an edit of the first can be observed through the second.
    binder.attachToSlider (proc.modelTree, "C_c0", 0.26f, unitRange, slider);
    binder.attachToSlider (proc.modelTree, "C_c0", 0.26f, unitRange, twin);
    // Waits for the starting text; otherwise the later check that the twin still shows 0.26 would
    // prove nothing.
    ASSERT_TRUE (gui_test::pumpUntil ([&] { return shownText (twin) == "0.26"; }));

    slider.setValue (0.75, juce::sendNotificationSync);
    EXPECT_EQ (static_cast<double> (property ("C_c0")), 0.75);
    EXPECT_TRUE (proc.undoManager.canUndo());
    // The processor's own copy of the step follows within the same call, without a dispatch.
    EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[0][0].get(), 0.75f);
    EXPECT_EQ (shownText (twin), "0.26");  // the other slider follows on a later turn

    EXPECT_TRUE (gui_test::pumpUntil ([&] { return shownText (twin) == "0.75"; }));

    ASSERT_TRUE (proc.undoManager.undo());
    EXPECT_EQ (static_cast<double> (property ("C_c0")), 0.26);
    // Undo restores the tree immediately, but even the slider that made the edit keeps its old
    // text until messages run.
    EXPECT_EQ (shownText (slider), "0.75");

    EXPECT_TRUE (gui_test::pumpUntil ([&] { return shownText (slider) == "0.26"; }));
    EXPECT_TRUE (gui_test::pumpUntil ([&] { return shownText (twin) == "0.26"; }));
}

TEST_F (Binding, AComboBoxBoundToAStoredItemSelectsItAndNotifiesOnce)
{
    // Stored without an undo manager, so the empty history checked at the end speaks for the
    // binding alone.
    proc.modelTree.setProperty ("Y_b", 3, nullptr);
    CountingCombo combo;

    // The default of 1 must give way to the stored 3.
    binder.attachToComboBox (proc.modelTree, "Y_b", 1, combo);
    EXPECT_EQ (combo.getSelectedId(), 3);
    EXPECT_EQ (combo.changes, 0);  // JUCE delivers the change asynchronously

    ASSERT_TRUE (gui_test::pumpUntil ([&] { return combo.changes > 0; }));
    // The first notification has arrived by now; the extra 20 ms give a second one time to show
    // itself.
    gui_test::pump (20);
    EXPECT_EQ (combo.changes, 1);
    EXPECT_FALSE (proc.undoManager.canUndo());
}

TEST_F (Binding, AButtonClickStoresItsToggleStateAsABoolean)
{
    juce::TextButton button;
    // Without this a click would leave the toggle state unchanged and nothing would be stored.
    button.setClickingTogglesState (true);
    binder.attachToButton (proc.modelTree, "B_d5", false, button);

    button.triggerClick();
    ASSERT_TRUE (gui_test::pumpUntil ([&] { return button.getToggleState(); }));

    EXPECT_TRUE (property ("B_d5").isBool());
    EXPECT_TRUE (static_cast<bool> (property ("B_d5")));
    EXPECT_TRUE (proc.undoManager.canUndo());
}

TEST_F (Binding, DoubleClickReturnsToTheDefaultOnlyWhenItLiesInTheRange)
{
    juce::Slider inRange, outOfRange;
    binder.attachToSlider (proc.modelTree, "C_e", 0.26f, unitRange, inRange);
    binder.attachToSlider (proc.modelTree, "K_e", 5.0f, unitRange, outOfRange);
    inRange.setValue (0.9);
    outOfRange.setValue (0.9);

    for (auto* slider : { &inRange, &outOfRange })
        slider->mouseDoubleClick (gui_test::mouseEvent (*slider, { 5.0f, 5.0f }, {}, 2));

    // The default 0.26 lies within 0 to 1, so the double click writes it back. For the other
    // slider 5.0 lies outside, so there is no value to return to and 0.9 stays.
    EXPECT_EQ (static_cast<double> (property ("C_e")), 0.26);
    EXPECT_EQ (static_cast<double> (property ("K_e")), 0.9);
}

TEST_F (Binding, AnInvalidTreeGetsNothingAndTheControlKeepsWorking)
{
    juce::Slider slider;
    CountingCombo combo;
    juce::TextButton button;
    button.setClickingTogglesState (true);
    const juce::NormalisableRange<double> range { 0.0, 15.0, 1.0 };

    // What each control holds before: the binding must leave it.
    combo.setSelectedId (3, juce::dontSendNotification);
    button.setToggleState (true, juce::dontSendNotification);
    // A deep copy is needed: a plain ValueTree copy shares its data with the original and would
    // compare equal after any change.
    const auto modelBefore = proc.modelTree.createCopy();

    // The empty braces make an invalid ValueTree, which has no place to store a property.
    binder.attachToSlider ({}, "A_y", 15.0f, range, slider);
    binder.attachToComboBox ({}, "Y_b", 1, combo);
    binder.attachToButton ({}, "B_d0", false, button);
    gui_test::pump (20);

    EXPECT_EQ (combo.getSelectedId(), 3);
    EXPECT_EQ (combo.changes, 0);
    EXPECT_TRUE (button.getToggleState());

    // Each keeps working as a control of its own.
    slider.setValue (7.0);
    EXPECT_EQ (slider.getValue(), 7.0);
    // A fresh JUCE slider ends at 10, so 15 shows that the range is applied even though no
    // property is bound.
    EXPECT_EQ (slider.getMaximum(), 15.0);

    combo.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (combo.getSelectedId(), 2);
    // The Value object behind the selection has to agree with the visible item, or a later refresh
    // from it could undo the choice.
    EXPECT_EQ ((int) combo.getSelectedIdAsValue().getValue(), 2);
    EXPECT_EQ (combo.changes, 1);

    button.triggerClick();
    ASSERT_TRUE (gui_test::pumpUntil ([&] { return ! button.getToggleState(); }));
    EXPECT_FALSE ((bool) button.getToggleStateValue().getValue());

    // Gives late asynchronous updates a chance to overwrite the controls before they are compared
    // again.
    gui_test::pump (20);
    EXPECT_EQ (slider.getValue(), 7.0);
    EXPECT_EQ (combo.getSelectedId(), 2);
    EXPECT_FALSE (button.getToggleState());

    // Nothing reached the processor's model or its history.
    EXPECT_TRUE (proc.modelTree.isEquivalentTo (modelBefore));
    EXPECT_FALSE (proc.undoManager.canUndo());
}
