/*
 * Builds the parameter tree from a freshly filled profile table and writes single plain values to
 * host parameters, finding each one by its id in prmIdList.
 */
#include "model/ZyParamBase.h"

// Returns the profile it filled so that createLayout can run inside the initialiser list;
// prmProfile must stay declared before prmTreeState.
VeskSeq_ParamProfile& ZyParamBase::filled (VeskSeq_ParamProfile& profile)
{
    profile.makeMyParamProfiles();
    return profile;
}

ZyParamBase::ZyParamBase (juce::AudioProcessor& processor)
    : prmTreeState (processor, &undoManager, "VESKSEQVO", filled (prmProfile).createLayout())
{
    undoManager.clearUndoHistory();
    undoManager.setMaxNumberOfStoredUnits (200, 30);
    stateRootTag = "TAMSELVO";
    presetExtension = ".tamselvo";
    presetWildcard = "*.tamselvo";
}

ZyParamBase::~ZyParamBase() = default;

void ZyParamBase::setValueToValueTree (int idx, float value)
{
    if (! juce::isPositiveAndBelow (idx, prmIdList.size()))
        return;

    if (auto* parameter = prmTreeState.getParameter (prmIdList[idx]))
    {
        const auto normalised = parameter->convertTo0to1 (value);
        parameter->setValue (normalised);
        parameter->sendValueChangedMessageToListeners (normalised);
    }
}
