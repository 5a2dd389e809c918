#pragma once

#include "gui/lanes/SectionHeader.h"

// The CC section header: one toggle per CC lane (K, L, M) named after its controller
// number, which the CC lane's left strip reports.
class CcSecTopPanel : public SectionHeader,
                      public juce::Timer
{
public:
    explicit CcSecTopPanel (juce::ValueTree tree);
    ~CcSecTopPanel() override;

    void timerCallback() override {}

    // Toggle index (0 to 2) shows "Midi CC --" for 0, else "Midi CC " and ccValue - 1.
    void setCcNumb (int index, int ccValue);

    static juce::String ccText (int ccValue);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CcSecTopPanel)
};
