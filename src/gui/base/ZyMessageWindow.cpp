/*
 * Builds the about overlay from vector paths, an SVG wordmark and a link button, and paints the
 * two plain components that lie behind it and behind the main view. The overlay's constructor
 * creates the children and asks the desktop services for the host; resized then does the geometry,
 * so nothing has a shape until bounds are set. A click travels up to the editor, which destroys
 * the overlay.
 */
#include "gui/base/ZyMessageWindow.h"

#include "BinaryData.h"
#include "gui/base/DesktopServices.h"
#include "gui/base/ZyCLAF_Base.h"
#include "gui/base/ZyEditorAccess.h"
#include "gui/base/ZyFonts.h"
#include "gui/base/ZyIconPath.h"
#include "resources/BaseIcons.h"

#ifndef TAMSEL_PRODUCT_URL
 #define TAMSEL_PRODUCT_URL ""
#endif

namespace
{
    struct TextLine
    {
        const char* text;
        juce::Rectangle<float> box;
    };

    // Boxes are in the panel's own unscaled units. Each is centred on x = 188, half the panel
    // width of 376: for the version, 172 + 32 / 2.
    const TextLine lettering[] = {
        { ZyMessageWindow::versionText,  { 172.0f, 62.0f, 32.0f, 16.0f } },
        { "Design and code: Orvane",     { 88.5f, 106.0f, 199.0f, 20.0f } },
        { "Built with JUCE and VST3",    { 88.5f, 126.0f, 199.0f, 20.0f } },
        { "Set in DejaVu Sans",          { 88.5f, 146.0f, 199.0f, 20.0f } },
    };

    const juce::Rectangle<float> wordmarkBox { 91.0f, 32.0f, 191.0f, 26.0f };
    const juce::Rectangle<float> footerBox { 32.0f, 210.0f, 312.0f, 13.0f };
    const juce::Rectangle<int> linkBounds { 32, 178, 312, 13 };

    constexpr float letteringPointHeight = 13.0f;
    constexpr float letteringMinimumScale = 0.8f;
    constexpr float linkFontHeight = 13.0f;
    constexpr float panelCornerSize = 6.0f;
}

ZyMessageWindow::ZyMessageWindow()
{
    // The order of adding is the drawing order: the panel goes in first so that the lettering,
    // wordmark and link lie on top. Drawables let mouse clicks through, so clicks on them reach
    // mouseDown of the overlay.
    addAndMakeVisible (bgPath);
    bgPath.setFill (juce::Colours::black);

    addAndMakeVisible (textPath);
    textPath.setFill (juce::Colours::white);

    titleSvg = juce::Drawable::createFromImageData (BinaryData::wordmark_svg, BinaryData::wordmark_svgSize);
    // The drawable is null if the image data cannot be parsed; the overlay then works without a
    // wordmark, and resized tests for it again.
    if (titleSvg != nullptr)
        addAndMakeVisible (*titleSvg);

    addAndMakeVisible (linkButton);
    linkButton.setButtonText (linkText);
    linkButton.setTooltip (getProductPageUrl().toString (false));
    // The false keeps the font at its given height instead of fitting it to the button's height.
    linkButton.setFont (ZyFonts::withHeight ("Regular", linkFontHeight), false, juce::Justification::centred);
    linkButton.setColour (juce::HyperlinkButton::textColourId, juce::Colour (linkColour));
    linkButton.onClick = [] { DesktopServices::get().openUrl (getProductPageUrl()); };

    isProTools = DesktopServices::get().getPluginHostType().isProTools();
}

ZyMessageWindow::~ZyMessageWindow() = default;

juce::URL ZyMessageWindow::getProductPageUrl()
{
    return juce::URL (TAMSEL_PRODUCT_URL);
}

void ZyMessageWindow::mouseDown (const juce::MouseEvent&)
{
    // The editor destroys this overlay here: nothing of it is touched afterwards.
    if (auto* editor = ZyEditorAccess::find (*this))
        editor->closeMessageWindow();
}

void ZyMessageWindow::resized()
{
    // Only the panel follows the component's size. Everything else sits at fixed positions, so the
    // overlay has to be width by height units and be enlarged by a transform.
    juce::Path panel;
    panel.addRoundedRectangle (getLocalBounds().toFloat(), panelCornerSize);
    bgPath.setPath (panel);

    if (titleSvg != nullptr)
        titleSvg->setTransformToFit (wordmarkBox, juce::RectanglePlacement::centred);

    const auto font = ZyFonts::withPointHeight ("Regular", letteringPointHeight);
    juce::GlyphArrangement glyphs;
    for (const auto& line : lettering)
        glyphs.addGlyphArrangement (ZyCLAF_Base::layoutText (line.text, font, line.box, juce::Justification::centred,
                                                             letteringMinimumScale));

    juce::Path text;
    glyphs.createPath (text);
    // The footer icon is fitted on its own before it joins the text, because the fit uses the
    // bounds of the whole path it is given.
    text.addPath (ZyIconPath::fitted (ZyIconPath::load (ZyIcons::svgC), footerBox));
    textPath.setPath (text);

    // Outside Pro Tools the link stays a child but gets empty bounds, so it can be neither seen
    // nor clicked.
    linkButton.setBounds (isProTools ? linkBounds : juce::Rectangle<int>());
}

//==============================================================================
BlurComp::BlurComp() = default;
BlurComp::~BlurComp() = default;

void BlurComp::paint (juce::Graphics& g)
{
    // Black goes down first, so the main view stays covered while there is no snapshot or where
    // the snapshot is transparent.
    g.fillAll (juce::Colours::black);
    if (blurImage.isValid())
        g.drawImage (blurImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

//==============================================================================
ZyBgComp::ZyBgComp (juce::Colour colour)
    : bgColour (colour)
{
    // Being opaque promises JUCE that paint covers the whole area, so bgColour needs full alpha.
    // As painting is buffered, a later change of bgColour shows only after a repaint.
    setOpaque (true);
    setBufferedToImage (true);
}

ZyBgComp::~ZyBgComp() = default;

void ZyBgComp::paint (juce::Graphics& g)
{
    g.fillAll (bgColour);
}
