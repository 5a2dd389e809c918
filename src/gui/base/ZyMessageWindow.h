#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The about overlay: a black rounded panel of 376 x 246 units with the product's
// wordmark, its version, three credit lines and a footer, all lettering drawn as one
// white path; in Pro Tools also a link to the full version's page. Any click on it,
// except on the link, makes the editor close it. The opener gives it its bounds, scale
// and the always-on-top flag.
class ZyMessageWindow : public juce::Component
{
public:
    ZyMessageWindow();
    ~ZyMessageWindow() override;

    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;

    // The full version's product page: a setting of the build (TAMSEL_PRODUCT_URL).
    static juce::URL getProductPageUrl();

    static constexpr int width = 376;
    static constexpr int height = 246;
    static constexpr const char* versionText = "1.0.2";
    static constexpr const char* linkText = "Like TAMSEL Voro? Discover the full version now.";
    static constexpr juce::uint32 linkColour = 0xff497db8;


    bool isProTools = false;
    juce::DrawablePath bgPath;
    juce::DrawablePath textPath;
    std::unique_ptr<juce::Drawable> titleSvg;

    // Holds no address of its own, so that it never launches a browser itself: its click
    // opens the product page through the desktop services.
    juce::HyperlinkButton linkButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZyMessageWindow)
};

// The backdrop of the about overlay: covers the main view with the blurred snapshot of
// the editor, stretched to its bounds, and takes the clicks meant for the main view.
class BlurComp : public juce::Component
{
public:
    BlurComp();
    ~BlurComp() override;

    void paint (juce::Graphics&) override;

    juce::Image blurImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlurComp)
};

// The editor's background behind the scaled main view: one colour, opaque and buffered.
class ZyBgComp : public juce::Component
{
public:
    explicit ZyBgComp (juce::Colour colour);
    ~ZyBgComp() override;

    void paint (juce::Graphics&) override;

    juce::Colour bgColour;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZyBgComp)
};
