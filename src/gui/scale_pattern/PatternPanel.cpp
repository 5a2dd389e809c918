#include "gui/scale_pattern/PatternPanel.h"

PatternPanel::PatternPanel (juce::ValueTree tree, GlobalData&)
    : modelTree (tree),
      scaleTree (tree.getChildWithName ("scaletree"))
{
    midiKeyButton.setClickingTogglesState (true);
    scaleLockButton.setClickingTogglesState (true);
    barSizeBox.setName ("Bar Size");
}

PatternPanel::~PatternPanel() = default;
