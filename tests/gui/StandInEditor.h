#pragma once

#include "engine/MidiFileGenerator.h"
#include "gui/base/GlbSizeKnob.h"
#include "gui/base/ZyEditorAccess.h"
#include "gui/base/ZyMessageWindow.h"
#include "model/GlobalData.h"

#include <vector>

namespace gui_test
{
    // The parts of the editor that the GUI foundation's widgets use, as the editor
    // behaves: its renderer, the general lane-length pop-up slot and the commands that
    // close it, the about overlay slot and its backdrop. 1205 x 413 like the editor at
    // its base size; not on the desktop.
    class StandInEditor : public juce::Component,
                          public ZyEditorAccess
    {
    public:
        StandInEditor()
        {
            setSize (1205, 413);
        }

        MidiFileGenerator& getMidiFileGenerator() override          { return generator; }
        std::unique_ptr<GlbSizePopPanel>& getGlbSizePopSlot() override { return popUpSlot; }

        void closeMessageWindow() override
        {
            ++closeCalls;
            if (msgWindow != nullptr)
            {
                removeChildComponent (msgWindow.get());
                msgWindow.reset();
            }

            if (blurComp.isVisible())
                removeChildComponent (&blurComp);
        }

        void handleCommandMessage (int commandId) override
        {
            commands.push_back (commandId);
            if (commandId != GlbSizePopPanel::yesCommandId && commandId != GlbSizePopPanel::noCommandId)
                return;

            if (popUpSlot != nullptr)
            {
                popUpSlot->setVisible (false);
                popUpSlot.reset();
            }

            if (commandId == GlbSizePopPanel::yesCommandId && mainViewKnob != nullptr)
                mainViewKnob->needConfirm = false;
        }

        GlobalData globalData;
        MidiFileGenerator generator { globalData };
        std::unique_ptr<GlbSizePopPanel> popUpSlot;
        GlbSizeKnob* mainViewKnob = nullptr;
        std::unique_ptr<ZyMessageWindow> msgWindow;
        BlurComp blurComp;
        std::vector<int> commands;
        int closeCalls = 0;
    };
}
