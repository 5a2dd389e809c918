/*
 * Titles the CC header's toggles, which all start unassigned and are renamed one at a time as
 * controller values arrive.
 */
#include "gui/lanes/PanelCcSec.h"

namespace
{
    const SectionHeader::Style ccStyle { 0xff8dd0d8, 0x668dd0d8, 0.46f, 0.9f, { 24, 146, 265 }, { 90, 90, 90 } };
}

CcSecTopPanel::CcSecTopPanel (juce::ValueTree)
    : SectionHeader (ccStyle, { ccText (0), ccText (0), ccText (0) })
{
}

CcSecTopPanel::~CcSecTopPanel()
{
    stopTimer();
}

juce::String CcSecTopPanel::ccText (int ccValue)
{
    // Values are controller numbers plus one, leaving 0 for none: 1 gives "Midi CC 0", 75 gives
    // "Midi CC 74".
    return ccValue == 0 ? juce::String ("Midi CC --") : "Midi CC " + juce::String (ccValue - 1);
}

void CcSecTopPanel::setCcNumb (int index, int ccValue)
{
    // Only the three CC lanes have a toggle.
    if (! juce::isPositiveAndBelow (index, (int) laneButtons.size()))
        return;

    laneButtons[(size_t) index].setButtonText (ccText (ccValue));
}
