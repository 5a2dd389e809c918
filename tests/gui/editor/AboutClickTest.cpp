/*
 * Sends presses straight to the main view of a real editor and follows the about overlay from
 * there. A press in the wordmark area creates the overlay at once and the blurred backdrop about
 * 100 ms later; a second press or closeMessageWindow takes them away again. The logo area instead
 * opens an address through the fake desktop, depending on the host.
 */
#include "gui/editor/EditorTestSupport.h"

using namespace editor_test;

class AboutClick : public EditorTest
{
protected:
    void press (int x, int y, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        // Calls the handler directly, so the press arrives even when another component covers that
        // point.
        main().mouseDown (gui_test::mouseEvent (main(), { (float) x, (float) y }, mods));
    }

    // The index is -1 when the backdrop is not a child, so this tests whether it has been added,
    // not its visible flag.
    bool backdropShown() const  { return editor->getIndexOfChildComponent (&editor->blurComp) >= 0; }
};

TEST_F (AboutClick, OnlyPressesInsideTheWordmarkAreaOpenTheOverlay)
{
    setFolded (true);
    openSettled();

    struct Case { int x, y; bool opens; };
    // The pairs probe both sides of each edge: x 19 and 191 open but 18 and 192 do not, and y 99
    // opens but 100 does not.
    const Case cases[] = { { 19, 99, true }, { 191, 99, true }, { 100, 0, true },
                           { 18, 50, false }, { 192, 50, false }, { 100, 100, false } };

    for (const auto& c : cases)
    {
        press (c.x, c.y);
        EXPECT_EQ (editor->aboutOverlay != nullptr, c.opens) << c.x << ", " << c.y;
        // An overlay left open would be closed by the next case's press instead of being opened by
        // it.
        editor->closeMessageWindow();
    }

    press (50, 20, juce::ModifierKeys::rightButtonModifier);
    EXPECT_NE (editor->aboutOverlay, nullptr);
}

TEST_F (AboutClick, TheBackdropFollowsAfter100MsUnlessTheSecondPressCameFirst)
{
    setFolded (true);
    openSettled();

    press (50, 20);
    ASSERT_NE (editor->aboutOverlay, nullptr);
    EXPECT_FALSE (backdropShown());
    EXPECT_TRUE (editor->aboutOverlay->isAlwaysOnTop());

    press (50, 20);
    EXPECT_EQ (editor->aboutOverlay, nullptr);
    EXPECT_FALSE (editor->isTimerRunning (VeskSeqAudioProcessorEditor::backdropTimer));
    // Waits well past the 100 ms delay, so a timer that survived would have shown the backdrop.
    pump (250);
    EXPECT_FALSE (backdropShown());

    press (50, 20);
    ASSERT_TRUE (pumpUntil ([&] { return backdropShown(); }));
    EXPECT_EQ (editor->blurComp.getBounds(), main().getBounds());
    // The picture covers the whole editor, while the component showing it covers the main view.
    EXPECT_EQ (editor->blurComp.blurImage.getBounds(), editor->getLocalBounds());

    // The backdrop lies over the main view, below the overlay, and takes its presses.
    editor->setVisible (true);
    EXPECT_GT (editor->getIndexOfChildComponent (&editor->blurComp), editor->getIndexOfChildComponent (&main()));
    // (60, 30) lies beside the overlay, so the backdrop catches it; once closed, the same point
    // reaches the main view again.
    EXPECT_EQ (editor->getComponentAt (60, 30), &editor->blurComp);

    editor->closeMessageWindow();
    EXPECT_FALSE (backdropShown());
    EXPECT_EQ (editor->getComponentAt (60, 30), &main());
}

TEST_F (AboutClick, TheOverlayIsCentredAndScaledLikeTheMainView)
{
    processor->scaleFactor = 2.0f;
    setFolded (true);
    openSettled();
    ASSERT_EQ (editor->getWidth(), 2410);

    press (50, 20);
    ASSERT_NE (editor->aboutOverlay, nullptr);

    // x = 2410 / 2 - 188, y = 2 x 96, scaled by 2 about (1205, 192).
    EXPECT_EQ (editor->aboutOverlay->getBounds(), juce::Rectangle<int> (1017, 192, 376, 246));
    // getBounds leaves the transform out, getBoundsInParent applies it. Left edge: 1205 - 2 x 188
    // = 829; the top stays at 192 because the scaling is centred there; the size doubles from 376
    // x 246 to 752 x 492.
    EXPECT_EQ (editor->aboutOverlay->getBoundsInParent(), juce::Rectangle<int> (829, 192, 752, 492));
}

TEST_F (AboutClick, EachOpeningTakesAFreshSnapshot)
{
    setFolded (true);
    openSettled();

    press (50, 20);
    // Holding this image keeps its pixel data alive, so the second snapshot cannot reuse the same
    // address and the pointer comparison is meaningful.
    const auto first = editor->snapshot;
    editor->closeMessageWindow();
    press (50, 20);

    ASSERT_TRUE (first.isValid());
    EXPECT_NE (editor->snapshot.getPixelData(), first.getPixelData());
}

TEST_F (AboutClick, TheLogoOpensTheProductPageOnlyInProTools)
{
    struct Case { juce::PluginHostType::HostType host; int x, y; bool opens; };
    const Case cases[] = {
        { juce::PluginHostType::UnknownHost, 1130, 20, false },
        { juce::PluginHostType::AvidProTools, 1130, 20, true },
        { juce::PluginHostType::AvidProTools, 1126, 12, true },
        { juce::PluginHostType::AvidProTools, 1189, 20, false },
        { juce::PluginHostType::AvidProTools, 1130, 36, false },
    };

    for (const auto& c : cases)
    {
        desktop.hostType = c.host;
        desktop.openedUrls.clear();
        setFolded (true);
        openSettled();

        press (c.x, c.y);
        // A fixed wait, since the cases that open nothing offer no event to wait for.
        pump (50);
        EXPECT_EQ ((int) desktop.openedUrls.size(), c.opens ? 1 : 0) << c.x << ", " << c.y;
        EXPECT_EQ (editor->aboutOverlay, nullptr);
        // The next case needs a new editor, opened after its own host type is set.
        editor.reset();
    }
}
