#include "gui/editor/PluginEditor.h"

#include "engine/PluginProcessor.h"
#include "gui/base/DesktopServices.h"
#include "gui/base/MyCallout.h"
#include "gui/base/StackBlur.h"
#include "gui/editor/MainPanel.h"
#include "gui/lanes/StepEditing.h"

#include <utility>

VeskSeqAudioProcessorEditor::VeskSeqAudioProcessorEditor (VeskSeqAudioProcessor& owner, GlobalData& data,
                                                          juce::ValueTree modelTree, juce::UndoManager& undo)
    : juce::AudioProcessorEditor (owner),
      mainTree (modelTree),
      audioProcessor (owner)
{
    baseLaf->makeDefault();
    // Transparent, so that JUCE opens the pop-up menus in non-opaque windows; the menus
    // paint their own background.
    baseLaf->setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0x0040434a));
    baseLaf->setColour (juce::CaretComponent::caretColourId, juce::Colour (0xffd9d9d9));

    addAndMakeVisible (bgComp);

    mainPanel = std::make_unique<MainPanel> (owner.prmTreeState, data, modelTree, undo);
    addAndMakeVisible (*mainPanel);

    // The bottom area follows 100 ms later (the main view's start-up sync), and with it
    // the final height.
    const auto scale = juce::jmax (owner.scaleFactor, minOpeningScale);
    setSize ((int) ((float) baseWidth * scale), (int) ((float) baseHeight * scale));

    startTimer (resizeSetupTimer, resizeSetupMs);
    bgComp.toBack();

    // The settings' folder dialog opens as the editor's own do.
    owner.chooserLauncher = [] (std::unique_ptr<juce::FileChooser>& slot, const FileChooserRequest& request,
                                std::function<void (const juce::File&)> onResult)
    {
        DesktopServices::get().launchFileChooser (slot, request, std::move (onResult));
    };
    blurComp.setVisible (false);
}

VeskSeqAudioProcessorEditor::~VeskSeqAudioProcessorEditor()
{
    // The lane menus and the add-lane menu hold attachments to the processor's parameters
    // and refer to the lanes: they go now, while both still exist.
    closeCallOutsIn (*this);

    // No deferred refresh, write or backdrop show may run while members go.
    for (auto id : { scaleRefreshTimer, resizeSetupTimer, settingsWriteTimer, backdropTimer })
        stopTimer (id);

    // One write with everything, a resize still waiting for its write included.
    storeWindowSettings();
    audioProcessor.updateAndSaveSettingFile();
}

void VeskSeqAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void VeskSeqAudioProcessorEditor::resized()
{
    auto w = (float) getWidth();
    auto h = (float) getHeight();
    const auto factor = monitorFitFactor (w, h, DesktopServices::get().getUsableMonitorArea (*this));

    if (factor < 1.0f)
    {
        w *= factor;
        h *= factor;
        setBounds (getX(), getY(), juce::roundToInt (w), juce::roundToInt (h));
    }

    curScale = w / (float) juce::jmax (baseWidth, 10);

    if (curScale != audioProcessor.scaleFactor)
    {
        audioProcessor.scaleFactor = curScale;
        scaleChanged();
    }

    bgComp.setBounds (getLocalBounds());

    // Until the resize set-up the ratio is 0 and the main view is not laid out.
    const auto* boundsConstrainer = getConstrainer();
    const auto ratio = boundsConstrainer != nullptr ? boundsConstrainer->getFixedAspectRatio() : 0.0;

    if (ratio <= 0.0)
        return;

    // Rounded, not truncated: the ratio is a float quotient, and 1205 / (1205 / 574) must
    // give 574, not 573.
    const auto viewHeight = juce::roundToInt ((double) baseWidth / ratio);

    if (viewHeight <= 0)
        return;

    const auto transform = juce::AffineTransform::scale (curScale);

    if (mainPanel != nullptr)
    {
        mainPanel->setBounds (0, 0, baseWidth, viewHeight);
        mainPanel->resized();
        mainPanel->setTransform (transform);
    }

    blurComp.setBounds (0, 0, baseWidth, viewHeight);
    blurComp.setTransform (transform);
}

float VeskSeqAudioProcessorEditor::monitorFitFactor (float w, float h, juce::Rectangle<int> monitor) const
{
    const auto margin = (float) monitorMargin;
    auto factor = 1.0f;

    // Width and height alike, so that the corner and the right-hand controls stay on the
    // screen. A side the monitor reports no room for (no display) leaves the window as it is.
    const auto fit = [&] (float size, int room)
    {
        if (size > 0.0f && (float) room > margin && size + margin > (float) room)
            factor = juce::jmin (factor, ((float) room - margin) / size);
    };

    fit (w, monitor.getWidth());
    fit (h, monitor.getHeight());

    // Never below the smallest size the resize limits allow, nor larger than it was.
    const auto minWidth = (float) (int) ((float) baseWidth * minSizeFactor);

    if (factor < 1.0f && w * factor < minWidth)
        factor = juce::jmin (1.0f, minWidth / w);

    return factor;
}

void VeskSeqAudioProcessorEditor::scaleChanged()
{
    // Written once the resize is over, not at each of its steps.
    windowSettingsPending = true;
    startTimer (settingsWriteTimer, settingsWriteDelayMs);
}

void VeskSeqAudioProcessorEditor::storeWindowSettings()
{
    auto& settings = audioProcessor;

    // The stored height changes only together with a changed width.
    if (getWidth() != settings.windowSize.width)
        settings.windowSize = { getWidth(), getHeight() };

    settings.scaleFactor = (float) juce::jmax (getWidth(), 1) / (float) juce::jmax (baseWidth, 1);
}

void VeskSeqAudioProcessorEditor::writeWindowSettings()
{
    stopTimer (settingsWriteTimer);

    if (! std::exchange (windowSettingsPending, false))
        return;

    // As closing stores them, so that closing after this writes nothing new.
    storeWindowSettings();
    audioProcessor.updateAndSaveSettingFile();
}

bool VeskSeqAudioProcessorEditor::hostMayResize()
{
    // FruityLoops must not resize the window; there only the corner handle does.
    return ! DesktopServices::get().getPluginHostType().isFruityLoops();
}

void VeskSeqAudioProcessorEditor::setSizeLimits (float viewHeight, double ratio)
{
    setResizeLimits ((int) ((float) baseWidth * minSizeFactor), (int) (viewHeight * minSizeFactor),
                     (int) ((float) baseWidth * maxSizeFactor), (int) (viewHeight * maxSizeFactor));

    if (auto* boundsConstrainer = getConstrainer())
        boundsConstrainer->setFixedAspectRatio (ratio);

    // setResizeLimits lets the host resize whenever the limits allow more than one size.
    setResizable (hostMayResize(), true);
}

void VeskSeqAudioProcessorEditor::resizeSetUp()
{
    setResizable (true, true);
    setSizeLimits ((float) baseHeight, juce::jmax (0.0, (double) aspectRatio));

    // With the ratio known the main view can be laid out now, not only when the bottom
    // area's start-up sync recomputes the height.
    resized();
}

void VeskSeqAudioProcessorEditor::prmLaneSizeChanged()
{
    windowBounds = { 0, 0, juce::jmax (0, baseWidth), juce::jmax (0, baseHeight) };

    // The height follows the bottom area that exists, so that window and area agree also
    // when "A_z" changed without a fold (a state load, an undo).
    const auto open = mainPanel != nullptr ? mainPanel->bottomPanel != nullptr : audioProcessor.getBottomPanelState();

    if (windowBounds.getWidth() > 10)
    {
        const auto scale = juce::jmax (audioProcessor.scaleFactor, minOpeningScale);
        const auto viewHeight = (float) (baseHeight + (open ? bottomAreaExtraHeight : 0));

        windowBounds.setHeight ((int) (scale * viewHeight));
        windowBounds.setWidth (getWidth());

        setSizeLimits (viewHeight, (double) ((float) windowBounds.getWidth()
                                             / (float) juce::jmax (1, windowBounds.getHeight())));
    }

    setBounds (getX(), getY(), windowBounds.getWidth(), windowBounds.getHeight());
    resized();
}

void VeskSeqAudioProcessorEditor::handleCommandMessage (int commandId)
{
    switch (commandId)
    {
        case 1000:
            if (mainPanel != nullptr && mainPanel->bottomPanel != nullptr)
                mainPanel->bottomPanel->scalePanel.editor.setValueTree (audioProcessor.modelTree);

            mainTree = audioProcessor.modelTree;
            stepLockMode = step_editing::isLockModeOn (mainTree);
            break;

        case 1002:
            followLoadedState();
            break;

        case 1005:
            if (mainPanel != nullptr)
                mainPanel->startTimer (MainPanel::laneLengthCheckTimer, 100);
            break;

        case GlbSizePopPanel::yesCommandId:
        case GlbSizePopPanel::noCommandId:
            if (globalLengthPopup != nullptr)
            {
                globalLengthPopup->setVisible (false);
                globalLengthPopup.reset();
            }

            if (commandId == GlbSizePopPanel::yesCommandId && mainPanel != nullptr)
                mainPanel->glbSizeKnob.needConfirm = false;
            break;

        default:
            break;
    }
}

void VeskSeqAudioProcessorEditor::followLoadedState()
{
    if (mainPanel == nullptr)
        return;

    // A loaded "A_z" folds or unfolds the area first, so that area and window agree.
    mainPanel->bottomFoldBtnClicked();

    for (int laneId = 4; laneId <= 13; ++laneId)
        mainPanel->delRowPanel (laneId);

    prmLaneSizeChanged();
    mainPanel->resized();

    // No switch to chromatic here: the pitch steps just loaded belong to the loaded scale,
    // and converting them with the scale shown before the load would rewrite them.
    if (auto* bottom = mainPanel->bottomPanel.get())
    {
        auto& scaleEditor = bottom->scalePanel.editor;
        scaleEditor.setValueTree (bottom->scalePanel.modelTree);
        scaleEditor.startTimer (1, 100);
        scaleEditor.startTimer (0, 200);

        auto& patterns = bottom->patternPanel;

        if (patterns.modelTree.isValid())
            if (auto loadedScale = patterns.modelTree.getChildWithName ("scaletree"); loadedScale.isValid())
                patterns.scaleTree = loadedScale;

        if (patterns.scaleTree.isValid())
            audioProcessor.paramAttacher.attachToButton (patterns.scaleTree, "Z_g", false, patterns.scaleLockButton);

        patterns.midiKeyBtnClicked();
    }

    handleCommandMessage (1005);
}

void VeskSeqAudioProcessorEditor::timerCallback (int timerId)
{
    switch (timerId)
    {
        case scaleRefreshTimer:
            stopTimer (scaleRefreshTimer);
            if (mainPanel != nullptr && mainPanel->bottomPanel != nullptr)
                mainPanel->bottomPanel->scalePanel.editor.startTimer (0, 100);
            break;

        case resizeSetupTimer:
            stopTimer (resizeSetupTimer);
            resizeSetUp();
            break;

        case settingsWriteTimer:
            // The corner still held: the resize is not over.
            if (resizableCorner == nullptr || ! resizableCorner->isMouseButtonDown())
                writeWindowSettings();
            break;

        case backdropTimer:
            stopTimer (backdropTimer);
            blurComp.blurImage = snapshot;
            addAndMakeVisible (blurComp);
            break;

        default:
            break;
    }
}

void VeskSeqAudioProcessorEditor::toggleMessageWindow()
{
    if (aboutOverlay != nullptr)
    {
        closeMessageWindow();
        return;
    }

    aboutOverlay = std::make_unique<ZyMessageWindow>();

    // Taken before the overlay and the backdrop are children, so neither is in the picture.
    makeBlurSnapshot();

    addAndMakeVisible (*aboutOverlay);

    // Centred over the window, 96 base units below its top, scaled like the main view.
    const auto width = (float) getWidth();
    aboutOverlay->setBounds ((int) (width * 0.5f) - ZyMessageWindow::width / 2, (int) (curScale * 96.0f),
                             ZyMessageWindow::width, ZyMessageWindow::height);
    aboutOverlay->setTransform (juce::AffineTransform::scale (curScale, curScale, width * 0.5f, curScale * 96.0f));
    aboutOverlay->setAlwaysOnTop (true);

    startTimer (backdropTimer, backdropDelayMs);
}

void VeskSeqAudioProcessorEditor::makeBlurSnapshot()
{
    snapshot = createComponentSnapshot (getLocalBounds(), true, 1.0f);
    applyStackBlur (snapshot, (unsigned int) blurRadius);
}

void VeskSeqAudioProcessorEditor::closeMessageWindow()
{
    if (aboutOverlay != nullptr)
    {
        removeChildComponent (aboutOverlay.get());
        aboutOverlay.reset();
    }

    // The backdrop is never shown after the overlay has gone.
    stopTimer (backdropTimer);

    if (blurComp.isVisible())
        removeChildComponent (&blurComp);
}

MidiFileGenerator& VeskSeqAudioProcessorEditor::getMidiFileGenerator()
{
    return audioProcessor.midiFileGenerator;
}
