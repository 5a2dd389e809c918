/*
 * Runs the left end of a lane and its floating play-mode chooser. A press on the direction control
 * places the strip's own chooser on the editor component, found through the parent chain, and a
 * chooser button writes its mode back into that control, whose binding carries it on. Open state
 * is kept on the editor rather than in the strip: the chooser is found there by component ID, and
 * its "prmindex" property tells which lane it belongs to. On the CC lane, setCcFlag comes first,
 * then setAttachment, then setAttachment2, which forwards the controller number using the index
 * set before it.
 */
#include "gui/lanes/LeftCtrlPanel.h"
#include "gui/base/ZyCLAF_Labels.h"
#include "gui/base/ZyParamAttacher.h"
#include "gui/lanes/LaneBasePanel.h"
#include "gui/lanes/LaneHost.h"
#include "gui/lanes/PanelCcSec.h"
#include "gui/lanes/ValueBox.h"
#include "gui/skins/ZyCLAF_VeskSeq.h"
#include "model/TextNumber.h"

namespace
{
    constexpr int dirBoxSize = 32;
    constexpr int dirBoxFromRight = 46;
    constexpr juce::uint32 buttonOffColour = 0xff40434a;
    constexpr juce::uint32 ccOutlineColour = 0xff707070;
    constexpr juce::uint32 ccHighlightColour = 0xff909090;
    constexpr int firstCcLaneKind = 9;
}

juce::String LeftCtrlPanel::playModeTooltip (int mode)
{
    static const char* const tips[] = { "Play mode: Forward.",
                                        "Play mode: Backward.",
                                        "Play mode: Pendulum (no step repeat).",
                                        "Play mode: Pendulum (repeats the first and last step ).",
                                        "Play mode: Random.",
                                        "Play mode: Random (no step repeat)." };
    // A mode outside 0 to 5 gives an empty tooltip instead of reading past the table.
    return juce::isPositiveAndBelow (mode, DirSelWindow::numModes) ? tips[mode] : "";
}

//==============================================================================
DirSelWindow::DirSelWindow (LeftCtrlPanel& strip)
    : owner (strip)
{
    for (int i = 0; i < numModes; ++i)
    {
        auto& b = dirButtons[(size_t) i];
        addAndMakeVisible (b);
        b.setLookAndFeel (buttonSkin);
        // The shared radio group makes switching one button on switch the other five off, which
        // toggleDirSelWindow relies on when it marks the current mode.
        b.setRadioGroupId (1000);
        b.onBright = 0.2f;
        b.offBright = 0.08f;
        b.setTooltip (LeftCtrlPanel::playModeTooltip (i));
        b.setButtonText (juce::String (i));
        b.getProperties().set ("index", i);
        b.onClick = [this, i] { owner.chooseMode (i); };
    }

    // prmIndex is still 0 here, so these colours are provisional; toggleDirSelWindow colours the
    // buttons again for the real lane each time it opens the chooser.
    colourButtons (theme->getLaneColour (prmIndex));
}

DirSelWindow::~DirSelWindow() = default;

void DirSelWindow::colourButtons (juce::Colour colour)
{
    for (auto& b : dirButtons)
    {
        b.setColour (juce::TextButton::buttonOnColourId, colour);
        b.setColour (juce::TextButton::buttonColourId, juce::Colour (buttonOffColour));
        b.setColour (juce::TextButton::textColourOffId, colour);
        b.setColour (juce::TextButton::textColourOnId, colour);
        b.onColour = colour;
        b.offColour = juce::Colour (buttonOffColour);
    }
}

void DirSelWindow::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (fillColour));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
}

void DirSelWindow::resized()
{
    const auto h = getHeight();
    // The factor lies just under one sixth and the cast rounds down, so the last button takes what
    // is left. At width 288 the first five get 47 pixels each, 235 in all, and the sixth gets 53.
    const auto s = (int) ((float) getWidth() * 0.1666666f);

    auto x = 0;
    for (int i = 0; i < numModes - 1; ++i)
    {
        const auto w = juce::jmax (0, juce::jmin (s, getWidth() - x));
        dirButtons[(size_t) i].setBounds (x, 0, w, h);
        x += w;
    }
    dirButtons[numModes - 1].setBounds (x, 0, juce::jmax (0, getWidth() - x), h);
}

//==============================================================================
void LeftCtrlPanel::PopupSlider::mouseDown (const juce::MouseEvent&)
{
    // The press never reaches the slider: the control is not dragged.
    owner.toggleDirSelWindow();
}

LeftCtrlPanel::LeftCtrlPanel()
{
    nameLabel.setText ("NAME", juce::dontSendNotification);
    addAndMakeVisible (nameLabel);
    nameLabel.setLookAndFeel (nameSkin);
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    nameLabel.setEditable (false, false, false);
    nameLabel.setColour (juce::Label::textColourId, juce::Colours::white);

    addAndMakeVisible (dirBox);
    dirBox.setName ("Directions");
    dirBox.setLookAndFeel (dirSkin);
    dirBox.setTooltip ("Play direction. Click to open the play mode menu.");
    dirBox.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    dirBox.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    dirBox.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    dirBox.baseColour = bgColour;
    dirBox.bright = 0.06f;
    dirBox.setDoubleClickReturnValue (false, 0.0);
}

LeftCtrlPanel::~LeftCtrlPanel()
{
    // Before the box it is attached to.
    ccAttachment.reset();
}

void LeftCtrlPanel::setAttachment (juce::ValueTree& tree, const juce::Identifier& directionId, int laneKind,
                                   juce::Colour colour)
{
    // The lane kind also identifies this strip's chooser on the editor. CC lane kinds start at 9,
    // so kind 9 gives CC index 0; for other lanes ccIndex is negative and must not be used.
    prmIndex = laneKind;
    ccIndex = laneKind - 9;

    // The range 0 to 5 in whole steps matches the chooser's six button indices. The binder has to
    // be set before this call, otherwise the control stays unbound and takes on the colour alone.
    if (binder != nullptr)
        binder->attachToSlider (tree, directionId, 0.0f, { 0.0, 5.0, 1.0 }, dirBox);
    // Repeated after the binding, so that double-click reset ends up off whatever the binding has
    // set.
    dirBox.setDoubleClickReturnValue (false, 0.0);

    laneColour = colour;
    nameLabel.setColour (juce::Label::textColourId, laneColour);
    dirBox.setColour (juce::Slider::textBoxTextColourId, laneColour);
}

void LeftCtrlPanel::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    int c = 0;

    if (ccFlag)
    {
        // The box keeps 19 pixels free above and 17 below, and c centres the 32-pixel direction
        // control on it. At height 60 the box is 24 high with its middle at 31, and c = 19 - 16 +
        // 12 = 15 puts the control's middle at 31 too.
        const auto a = juce::jmin (8, w);
        const auto t = juce::jmin (19, h);
        const auto b = juce::jmin (17, h - t);
        ccBox.setBounds (a, t, juce::jmin (91, w - a), h - t - b);
        c = t - 16 + (h - t - b) / 2;
    }
    else
    {
        const auto a = juce::jmin (16, w);
        // Here c centres the control on the caption: at height 60 the caption covers 15 to 45, and
        // c = 14 puts the control's middle at 30.
        const auto lh = juce::jmax (0, h - 30);
        nameLabel.setBounds (a, 15, juce::jmin (90, juce::jmax (0, w - a)), lh);
        c = lh / 2 - 1;
    }

    // Counted from the strip's right edge as it lies in the lane frame.
    dirBox.setBounds (getX() + w - dirBoxFromRight, c, dirBoxSize, dirBoxSize);
}

void LeftCtrlPanel::parentSizeChanged()
{
    // The chooser's place and size are worked out once, on opening, from the editor's size, so it
    // is closed rather than left at outdated bounds.
    closeDirSelWindow();
}

//==============================================================================
void LeftCtrlPanel::toggleDirSelWindow()
{
    auto* host = findParentComponentOfClass<LaneEditorHost>();
    if (host == nullptr)
        return;

    auto& editor = host->getLaneOverlayParent();
    // The chooser found may belong to another strip. It is taken off the editor in either case,
    // but only a matching lane kind ends the call: with lane 3's chooser open, a press on lane 3
    // closes it, while a press on lane 5 replaces it with lane 5's.
    if (auto* open = editor.findChildWithID (chooserId))
    {
        const auto& index = open->getProperties()["prmindex"];
        // A missing property gives -1, which matches no lane kind, so that chooser is replaced and
        // not taken for this strip's own.
        const auto k = index.isVoid() ? -1 : text_number::leadingInt (index.toString());
        // Removing a child does not delete it; each chooser is a member of its strip and can be
        // opened again.
        editor.removeChildComponent (open);
        if (k == prmIndex)
        {
            dirSelWindow.setVisible (false);
            return;
        }
    }

    const auto W = (float) editor.getWidth();
    const auto H = (float) editor.getHeight();
    const auto r = editor.getLocalArea (&dirBox, dirBox.getLocalBounds());

    dirSelWindow.setComponentID (chooserId);
    dirSelWindow.getProperties().set ("prmindex", prmIndex);
    dirSelWindow.prmIndex = prmIndex;
    dirSelWindow.colourButtons (theme->getLaneColour (prmIndex));

    // Limited because the value becomes an array index. The button is set without notification,
    // since a notified change would run its onClick and so chooseMode, which writes the mode and
    // closes the chooser.
    const auto mode = juce::jlimit (0, DirSelWindow::numModes - 1, (int) dirBox.getValue());
    dirSelWindow.dirButtons[(size_t) mode].setToggleState (true, juce::dontSendNotification);

    dirSelWindow.setVisible (true);
    // addChildComponent leaves visibility as it is, hence the setVisible before it.
    editor.addChildComponent (dirSelWindow);

    // Place and size are fractions of the editor, so the chooser scales with it: an editor 1205
    // wide gives a chooser of 288 by 48, starting 113 pixels left of the direction control.
    const auto width = W * 0.239006f;
    dirSelWindow.setBounds (r.getX() - (int) (W * 0.094f), r.getBottom() + (int) (H * 0.004f),
                            (int) width, (int) (width * 0.16666666f));
}

void LeftCtrlPanel::closeDirSelWindow()
{
    if (auto* host = findParentComponentOfClass<LaneEditorHost>())
    {
        auto& editor = host->getLaneOverlayParent();
        auto* open = editor.findChildWithID (chooserId);
        if (open == nullptr)
            return;
        editor.removeChildComponent (open);
    }

    dirSelWindow.setVisible (false);
}

void LeftCtrlPanel::chooseMode (int mode)
{
    // The notification is what lets the binding see the new mode; a silent change would move the
    // control alone.
    dirBox.setValue ((double) mode, juce::sendNotification);
    closeDirSelWindow();
}

//==============================================================================
void LeftCtrlPanel::setCcFlag()
{
    // resized does not touch the caption once this flag is set, so set it before the first layout;
    // a caption already placed would keep its bounds beside the box.
    ccFlag = true;
    addAndMakeVisible (ccBox);
    ccBox.setName ("CC");

    // The strip is coloured by the lane binding only later; every CC lane has the same
    // colour, so the box takes it now.
    const auto ccLaneColour = theme->getLaneColour (firstCcLaneKind);
    value_box::style (ccBox, *ccSkin, ccLaneColour, ccLaneColour);

    // Dragged in both directions, unlike the lane menus' boxes.
    ccBox.setMouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor);
    ccBox.getProperties().set ("fontsize", 0.8);
    ccBox.setColour (juce::Slider::backgroundColourId, ccLaneColour);
    ccBox.setColour (juce::Slider::textBoxBackgroundColourId, ccLaneColour);
    ccBox.setColour (juce::Slider::thumbColourId, juce::Colours::transparentBlack);
    ccBox.setColour (juce::Slider::trackColourId, juce::Colours::transparentBlack);
    ccBox.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (ccOutlineColour));
    ccBox.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (ccHighlightColour));
    // A drag reports its value once, on release, so the numbers passed on the way are not sent to
    // the lane.
    ccBox.setChangeNotificationOnlyOnRelease (true);
    ccBox.setTooltip ("Define the CC to be controlled.");
    // Serves until setAttachment2 replaces it with the handler that also informs the section
    // header.
    ccBox.onValueChange = [this]
    {
        if (auto* lane = findParentComponentOfClass<LaneBasePanel>())
            lane->setCcNumber ((int) ccBox.getValue());
    };
}

void LeftCtrlPanel::setAttachment2 (juce::AudioProcessorValueTreeState& params, juce::String letter)
{
    // The old attachment goes first, so that two never drive the box at once. Letter "A" gives the
    // parameter ID "A_y"; if no such parameter exists, the box stays unbound but still forwards
    // its value.
    ccAttachment.reset();
    const auto id = letter + "_y";
    if (params.getParameter (id) != nullptr)
        ccAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (params, id, ccBox);

    // The attachment has already put the parameter's value into the box by now, so one direct call
    // delivers that first value through the new handler.
    ccBox.onValueChange = [this] { forwardCcNumber(); };
    forwardCcNumber();
}

void LeftCtrlPanel::forwardCcNumber()
{
    const auto v = (int) ccBox.getValue();

    // Header and lane are looked up separately, so a missing view or header does not keep the
    // number from the lane.
    if (auto* view = findParentComponentOfClass<LaneViewHost>())
        if (auto* header = view->getCcSectionHeader())
            header->setCcNumb (ccIndex, v);

    if (auto* lane = findParentComponentOfClass<LaneBasePanel>())
        lane->setCcNumber (v);
}
