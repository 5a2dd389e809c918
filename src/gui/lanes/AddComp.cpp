/*
 * Draws the "+" button and builds the lane menu it opens. A press creates an AddMenuContent,
 * attaches it to the parameter state, sizes it from the editor's width and hands it to a call-out.
 * The hover flag drives the frame colour through updateDrawable; mouse events set it, and a timer
 * started by each press clears it if no exit event arrives. In the menu, laneRows and laneToggles
 * share one index, and switching a toggle on dismisses the surrounding call-out.
 */
#include "gui/lanes/AddComp.h"
#include "engine/PluginProcessor.h"
#include "gui/base/MyCallout.h"
#include "gui/base/ZyIconPath.h"
#include "gui/lanes/LaneHost.h"
#include "gui/skins/ZyCLAF_VeskSeq.h"
#include "resources/BaseIcons.h"

namespace
{
    constexpr float boundsInset = 0.2f;
    constexpr float frameInset = 1.0f;
    constexpr float frameCorner = 3.0f;
    constexpr float plusInsetFraction = 0.2f;
    constexpr float anchorSideFraction = 0.33f;

    constexpr float contentWidthFraction = 0.12f;
    constexpr float contentHeightFraction = 0.2f;
    constexpr float marginFraction = 0.03f;
    constexpr int minimumMargin = 2;
    constexpr float rowFraction = 0.092f;
    constexpr float gapFraction = 0.022f;
}

// The order is the menu's top-to-bottom order, and each index also selects the toggle and
// attachment of that row.
const std::array<AddMenuContent::LaneRow, AddMenuContent::numLanes> AddMenuContent::laneRows { {
    { "Velocity", "F_z" },
    { "Step Length", "G_z" },
    { "Octave", "H_z" },
    { "Transpose", "I_z" },
    { "Slide", "J_z" },
    { "Trig Chance", "N_z" },
    { "CC1", "K_z" },
    { "CC2", "L_z" },
    { "CC3", "M_z" },
} };

AddComp::AddComp()
{
    setTooltip ("Click to insert an audio effect module here");

    addAndMakeVisible (iconComposite, 0);
    iconComposite.toBack();

    addAndMakeVisible (calloutAnchor);
    // The anchor lies over the button and merely marks where the call-out points; letting clicks
    // through keeps the press arriving at mouseDown.
    calloutAnchor.setInterceptsMouseClicks (false, true);
}

AddComp::~AddComp()
{
    stopTimer (hoverTimer);

    // A composite deletes the children it still holds; these two are members.
    iconComposite.removeChildComponent (&plusDrawable);
    iconComposite.removeChildComponent (&frameDrawable);
}

void AddComp::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    updateDrawable();
}

void AddComp::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    updateDrawable();
}

void AddComp::mouseDown (const juce::MouseEvent&)
{
    if (auto* host = findParentComponentOfClass<LaneEditorHost>())
    {
        auto& editor = host->getLaneOverlayParent();
        auto content = std::make_unique<AddMenuContent> (this);
        content->setAttachment (host->getLaneProcessor().prmTreeState);

        const auto width = (float) editor.getWidth();
        // Both sides derive from the editor's width, so the menu keeps its proportions: a 1200
        // wide editor gives 144 x 240.
        content->setSize ((int) (contentWidthFraction * width), (int) (contentHeightFraction * width));

        // Ownership of the content moves to the call, so content must not be used afterwards. The
        // anchor's area is converted to the editor's coordinates, as the editor is passed along as
        // the parent.
        launchCallOutBox (std::move (content), editor.getLocalArea (&calloutAnchor, calloutAnchor.getLocalBounds()),
                          &editor);
    }

    updateDrawable();
    startTimer (hoverTimer, hoverPollMs);
}

void AddComp::timerCallback (int)
{
    // While the pointer is still over the button the timer keeps running and checks again 500 ms
    // later.
    if (isMouseOver (false))
        return;

    hover = false;
    stopTimer (hoverTimer);
    updateDrawable();
}

void AddComp::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto rw = juce::jmax (0.0f, (float) w - 2.0f * boundsInset);
    const auto rh = juce::jmax (0.0f, (float) h - 2.0f * boundsInset);
    const juce::Rectangle<float> r (boundsInset, boundsInset, rw, rh);

    // The path still holds the previous outline, and adding a rectangle appends, so it has to be
    // emptied first.
    framePath.clear();
    framePath.addRoundedRectangle (r.reduced (frameInset), frameCorner);
    // Turns the rectangle into the outline of a 1 unit stroke, so that filling framePath draws
    // just the border. JUCE accepts the same path as source and destination.
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (framePath, framePath);

    // Unscaled when the area has no room.
    const auto inset = plusInsetFraction * rh;
    plusPath = ZyIconPath::fitted (ZyIconPath::load (ZyIcons::svgPlus),
                                   { r.getX() + inset, r.getY() + inset, rw - 2.0f * inset, rh - 2.0f * inset });

    // Cuts a third off each side and keeps the full height: at width 90, 29 is removed twice,
    // leaving an anchor 32 wide at x = 29.
    const auto aw = juce::jmax (0, w - 2 * (int) (anchorSideFraction * (float) w));
    const auto ah = juce::jmax (0, h);
    calloutAnchor.setBounds (w / 2 - aw / 2, h / 2 - ah / 2, aw, ah);

    updateDrawable();
}

void AddComp::updateDrawable()
{
    // Runs backwards because each removal shifts the later indices. Removing only detaches the
    // drawables, which are members; the frame is then added first so that the plus lies above it.
    for (auto i = iconComposite.getNumChildComponents(); --i >= 0;)
        iconComposite.removeChildComponent (i);

    frameDrawable.setFill (juce::Colour (hover ? hoverColour : frameColour));
    frameDrawable.setPath (framePath);
    iconComposite.addAndMakeVisible (frameDrawable);

    plusDrawable.setFill (juce::Colour (hoverColour));
    plusDrawable.setPath (plusPath);
    iconComposite.addAndMakeVisible (plusDrawable);
}

//==============================================================================
AddMenuContent::AddMenuContent (AddComp* opener)
    : addComp (opener)
{
    for (size_t i = 0; i < laneToggles.size(); ++i)
    {
        auto& t = laneToggles[i];
        addAndMakeVisible (t);
        t.setButtonText (laneRows[i].caption);
        t.setLookAndFeel (dirButtonSkin);
        t.setClickingTogglesState (true);
        t.getProperties().set ("fontsize", 0.68);
        t.getProperties().set ("fontface", "Regular");
        t.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff656565));
        t.setColour (juce::TextButton::buttonColourId, juce::Colour (0xffa0a0a0));
        t.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffffffff));
        t.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffc0c0c0));
    }
}

AddMenuContent::~AddMenuContent() = default;

void AddMenuContent::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    for (size_t i = 0; i < laneToggles.size(); ++i)
    {
        auto& attachment = laneToggleAttachments[i];
        // Releases the old attachment before a new one is made, so a repeated call never has two
        // bound to the same toggle.
        attachment.reset();
        if (state.getParameter (laneRows[i].id) != nullptr)
            attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, laneRows[i].id,
                                                                                                 laneToggles[i]);
    }

    for (auto& t : laneToggles)
        t.onClick = [this, &t]
        {
            // JUCE flips the toggle before calling onClick, so this is the new state: switching a
            // lane off leaves the menu open.
            if (! t.getToggleState())
                return;

            // The dismissal is posted as a message, so the box and this toggle still exist when
            // the handler returns.
            if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
                box->dismiss();
        };
}

void AddMenuContent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (panelColour));
}

void AddMenuContent::resized()
{
    const auto m = juce::jmax (minimumMargin, (int) (marginFraction * (float) getHeight()));
    const auto w = juce::jmax (0, getWidth() - 2 * m);
    const auto h = juce::jmax (0, getHeight() - 2 * m);
    const auto rowH = (int) (rowFraction * (float) h);
    const auto gap = (int) (gapFraction * (float) h);
    // Centres nine rows and eight gaps; both literals have to follow numLanes. At height 240 the
    // margin is 7 and h is 226, so rows are 20 high with gaps of 4, taking 212. The first row
    // starts at 7 + 7 = 14 and the last ends at 226, 14 above the bottom.
    const auto y0 = (int) (0.5f * (float) (h - 8 * gap - 9 * rowH)) + m;

    for (size_t i = 0; i < laneToggles.size(); ++i)
        laneToggles[i].setBounds (m, y0 + (int) i * (rowH + gap), w, rowH);
}
