#include "gui/FakeDesktopServices.h"
#include "gui/GuiTestSupport.h"
#include "gui/StandInEditor.h"
#include "gui/base/ZyMessageWindow.h"

namespace
{
    using gui_test::pump;
    using gui_test::pumpUntil;

    class ZyMessageWindowTest : public gui_test::GuiTest
    {
    protected:
        // Opens the overlay in the stand-in editor as the about click does, unscaled.
        ZyMessageWindow& open()
        {
            // The editor owns the overlay, so the returned reference dangles as soon as the editor
            // empties msgWindow. The x of 414 centres it in a 1205 wide editor: 1205 / 2 = 602,
            // less 188, half the overlay's width of 376.
            editor.msgWindow = std::make_unique<ZyMessageWindow>();
            editor.addAndMakeVisible (*editor.msgWindow);
            editor.msgWindow->setBounds (414, 96, ZyMessageWindow::width, ZyMessageWindow::height);
            editor.msgWindow->setAlwaysOnTop (true);
            return *editor.msgWindow;
        }

        // Declared before the editor: members die in reverse order, so the desktop outlives the
        // overlay that the editor holds.
        gui_test::FakeDesktopServices desktop;
        gui_test::StandInEditor editor;
    };

    // The wide tolerance lets softened edge pixels of thin lettering count as white too.
    const auto white = gui_test::near (juce::Colours::white, 100);
}

TEST_F (ZyMessageWindowTest, LinkHasBoundsOnlyInProTools)
{
    struct Case
    {
        juce::PluginHostType::HostType host;
        // Expected bounds in the overlay's own coordinates; empty where the link must take no
        // space.
        juce::Rectangle<int> link;
    };

    const Case cases[] = { { juce::PluginHostType::UnknownHost, {} },
                           { juce::PluginHostType::Ardour, {} },
                           { juce::PluginHostType::AvidProTools, { 32, 178, 312, 13 } } };

    for (const auto& c : cases)
    {
        desktop.hostType = c.host;
        ZyMessageWindow overlay;
        overlay.setBounds (0, 0, ZyMessageWindow::width, ZyMessageWindow::height);
        // getComponentAt finds nothing in an invisible component, so the hit test below needs
        // this.
        overlay.setVisible (true);
        EXPECT_EQ (overlay.linkButton.getBounds(), c.link) << (int) c.host;
        // (188, 184) lies inside the link's box, x 32 to 343 and y 178 to 190. With an empty box
        // the same point must fall through to the overlay. The cast gives both branches a common
        // pointer type.
        EXPECT_EQ (overlay.getComponentAt (188, 184), c.link.isEmpty() ? &overlay : (juce::Component*) &overlay.linkButton);
    }
}

TEST_F (ZyMessageWindowTest, LetteringWordmarkAndFooterLieInTheirBoxes)
{
    // Set before the overlay is made, so that the link has its box and the blue pixel count
    // further down can be reached.
    desktop.hostType = juce::PluginHostType::AvidProTools;
    auto& overlay = open();

    // 176 x 19 fitted into (91, 32, 191, 26), aspect kept: 191 wide, 20.6 high, centred.
    ASSERT_NE (overlay.titleSvg, nullptr);
    // The drawable's own bounds are in drawing units; only its transform brings them into the
    // overlay's coordinates.
    const auto wordmark = overlay.titleSvg->getDrawableBounds().transformedBy (overlay.titleSvg->getTransform());
    EXPECT_NEAR (wordmark.getX(), 91.0f, 0.5f);
    EXPECT_NEAR (wordmark.getWidth(), 191.0f, 0.5f);
    EXPECT_NEAR (wordmark.getHeight(), 191.0f * 19.0f / 176.0f, 0.5f);
    EXPECT_NEAR (wordmark.getCentreY(), 45.0f, 0.5f);

    // Version, credits and footer: one path from y 62 to 223, centred on x = 188.
    const auto text = overlay.textPath.getPath().getBounds();
    EXPECT_GE (text.getY(), 62.0f);
    EXPECT_LE (text.getBottom(), 223.0f);
    EXPECT_GE (text.getX(), 32.0f);
    EXPECT_LE (text.getRight(), 344.0f);
    EXPECT_NEAR (text.getCentreX(), 188.0f, 1.0f);

    // The whole editor is rendered, so the pixel checks also cover where the overlay sits in its
    // parent.
    const auto image = gui_test::render (editor, juce::Colour (0xff0d0d0d));
    gui_test::ImageOnFailure keep (image, "about-overlay");

    // In the editor's coordinates: the overlay starts at (414, 96).
    const auto inOverlay = [] (juce::Rectangle<int> r) { return r.translated (414, 96); };
    EXPECT_TRUE (gui_test::nearColour (gui_test::pixel (image, 414 + 10, 96 + 120), juce::Colours::black));
    // Lower limits rather than exact counts leave room for differences in how glyph edges are
    // rasterised.
    EXPECT_GT (gui_test::countPixels (image, inOverlay ({ 91, 32, 191, 26 }), white), 200);
    EXPECT_GT (gui_test::countPixels (image, inOverlay ({ 172, 62, 32, 16 }), white), 20);
    EXPECT_GT (gui_test::countPixels (image, inOverlay ({ 88, 106, 200, 60 }), white), 200);
    EXPECT_GT (gui_test::countPixels (image, inOverlay ({ 32, 210, 312, 13 }), white), 200);
    EXPECT_GT (gui_test::countPixels (image, inOverlay ({ 32, 178, 312, 13 }), gui_test::near (juce::Colour (0xff497db8), 60)), 50);

    // "1.0.2" is wider than its 32 units: squeezed into them, not past them.
    EXPECT_EQ (gui_test::countPixels (image, inOverlay ({ 88, 62, 80, 16 }), white), 0);
    // The two empty strips flank the version's box, x 172 to 204, at a distance of 4 units: they
    // span 88 to 168 and 208 to 288. Text running over its box would show up in them.
    EXPECT_EQ (gui_test::countPixels (image, inOverlay ({ 208, 62, 80, 16 }), white), 0);
}

TEST_F (ZyMessageWindowTest, AnyClickBesideTheLinkMakesTheEditorCloseIt)
{
    auto& overlay = open();
    // No host is chosen here, so (188, 184), which belongs to the link in Pro Tools, must hit the
    // overlay like the other points.
    for (const auto p : { juce::Point<int> (188, 45), juce::Point<int> (188, 70), juce::Point<int> (188, 184),
                          juce::Point<int> (188, 216), juce::Point<int> (5, 5) })
        EXPECT_EQ (overlay.getComponentAt (p), &overlay) << p.toString();

    // This call destroys the overlay, so the checks after it may look only at the editor. The
    // child count drops to zero because a JUCE component leaves its parent when it is destroyed.
    overlay.mouseDown (gui_test::mouseEvent (overlay, { 188.0f, 45.0f }));
    EXPECT_EQ (editor.closeCalls, 1);
    EXPECT_EQ (editor.msgWindow, nullptr);
    EXPECT_EQ (editor.getNumChildComponents(), 0);
}

TEST_F (ZyMessageWindowTest, ClickWithoutAnEditorDoesNothing)
{
    ZyMessageWindow overlay;
    overlay.setSize (ZyMessageWindow::width, ZyMessageWindow::height);
    // The overlay has no parent here, so the click has to end without finding an editor to notify.
    overlay.mouseDown (gui_test::mouseEvent (overlay, { 188.0f, 45.0f }));
    EXPECT_EQ (editor.closeCalls, 0);
}

TEST_F (ZyMessageWindowTest, LinkOpensTheProductPageThroughTheDesktopAndLeavesTheOverlayOpen)
{
    desktop.hostType = juce::PluginHostType::AvidProTools;
    auto& overlay = open();
    // triggerClick only posts the click, so the address is recorded on a later turn of the message
    // loop.
    overlay.linkButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([this] { return ! desktop.openedUrls.empty(); }));

    EXPECT_EQ (desktop.openedUrls.size(), 1u);
    EXPECT_EQ (desktop.openedUrls[0].toString (true), ZyMessageWindow::getProductPageUrl().toString (true));
    EXPECT_TRUE (ZyMessageWindow::getProductPageUrl().isWellFormed());
    EXPECT_EQ (overlay.linkButton.getButtonText(), juce::String ("Like TAMSEL Voro? Discover the full version now."));
    EXPECT_EQ (editor.closeCalls, 0);
    EXPECT_NE (editor.msgWindow, nullptr);
}

TEST_F (ZyMessageWindowTest, BackdropPaintsBlackOrItsImageStretchedOverItsBounds)
{
    BlurComp backdrop;
    backdrop.setSize (100, 50);
    bool takesClicks = false, childrenTakeClicks = false;
    // The call reports both flags at once; only the component's own flag matters here, as it
    // decides whether presses pass through the backdrop.
    backdrop.getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
    EXPECT_TRUE (takesClicks);

    auto plain = gui_test::render (backdrop);
    // Without an image every one of the 5000 pixels must be exactly black.
    EXPECT_EQ (gui_test::countPixels (plain, plain.getBounds(), gui_test::near (juce::Colours::black, 0)), 100 * 50);

    // Stretched to 100 x 50, each of the two source pixels covers 50 columns. The samples at x 10
    // and 90 keep clear of the middle, where interpolation may blend red and blue, and y 5 and 45
    // prove that the single row fills the height.
    juce::Image picture (juce::Image::RGB, 2, 1, true);
    picture.setPixelAt (0, 0, juce::Colours::red);
    picture.setPixelAt (1, 0, juce::Colours::blue);
    backdrop.blurImage = picture;

    const auto stretched = gui_test::render (backdrop);
    EXPECT_TRUE (gui_test::nearColour (gui_test::pixel (stretched, 10, 5), juce::Colours::red, 2));
    EXPECT_TRUE (gui_test::nearColour (gui_test::pixel (stretched, 10, 45), juce::Colours::red, 2));
    EXPECT_TRUE (gui_test::nearColour (gui_test::pixel (stretched, 90, 25), juce::Colours::blue, 2));
}

TEST_F (ZyMessageWindowTest, BackgroundIsOpaqueAndPaintsOnlyAVisibleColour)
{
    ZyBgComp background (juce::Colour (0xff0d0d0d));
    background.setSize (30, 20);
    EXPECT_TRUE (background.isOpaque());
    // A cache object is present only if the component has been set up to be buffered.
    EXPECT_NE (background.getCachedComponentImage(), nullptr);
    const auto filled = gui_test::render (background);
    EXPECT_EQ (gui_test::countPixels (filled, filled.getBounds(), gui_test::near (juce::Colour (0xff0d0d0d), 0)), 600);

    ZyBgComp clear (juce::Colours::transparentBlack);
    clear.setSize (30, 20);
    const auto nothing = gui_test::render (clear, juce::Colours::white);
    // A fully transparent colour must leave all 30 x 20 = 600 pixels of the white ground as they
    // were.
    EXPECT_EQ (gui_test::countPixels (nothing, nothing.getBounds(), gui_test::near (juce::Colours::white, 0)), 600);
}
