#include "engine/PluginProcessor.h"
#include "model/SafeXml.h"
#include "model/TextNumber.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
    constexpr int numPatterns = 12;
    constexpr int numSteps = 16;

    const char* const scaleSwitchIds[] = { "Z_e1", "Z_e2", "Z_e3", "Z_e4", "Z_e5", "Z_e6", "Z_e7",
                                           "Z_f1", "Z_f2", "Z_f3", "Z_f4", "Z_f5" };

    // Nesting depth of an element, without recursion.
    int elementDepth (const juce::XmlElement& root)
    {
        struct Item { const juce::XmlElement* element; int depth; };
        juce::Array<Item> stack { Item { &root, 1 } };
        int deepest = 0;

        while (! stack.isEmpty())
        {
            const auto item = stack.removeAndReturn (stack.size() - 1);
            deepest = juce::jmax (deepest, item.depth);
            if (deepest > safe_xml::maxDepth)
                return deepest;

            for (auto* child : item.element->getChildIterator())
                stack.add ({ child, item.depth + 1 });
        }

        return deepest;
    }

    // "nan", "inf" and numbers too long to read are of no use to any reader; without the
    // property every reader takes its default.
    void removeUnusableNumbers (juce::ValueTree tree)
    {
        for (int i = tree.getNumProperties(); --i >= 0;)
        {
            const auto name = tree.getPropertyName (i);
            if (! text_number::readsAsFinite (tree.getProperty (name)))
                tree.removeProperty (name, nullptr);
        }

        for (auto child : tree)
            removeUnusableNumbers (child);
    }

    juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, const juce::String& tag)
    {
        for (auto* child : parent.getChildIterator())
            if (child->getTagName().equalsIgnoreCase (tag))
                return child;

        return nullptr;
    }

    bool hasTemplateExtension (const juce::File& file)
    {
        return file.getFileName().matchesWildcard (juce::String ("*") + VeskSeqAudioProcessor::templateExtension,
                                                   ! juce::File::areFileNamesCaseSensitive());
    }

    // Depth-first over sorted directory listings, symbolic links not followed, at most
    // maxEntries entries looked at in all.
    void collectTemplates (const juce::File& folder, int depth, int& entriesLeft, juce::Array<juce::File>& found)
    {
        juce::Array<juce::File> entries;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*",
                                                                juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles))
        {
            if (entriesLeft <= 0)
                break;

            --entriesLeft;
            entries.add (entry.getFile());
        }

        std::sort (entries.begin(), entries.end(),
                   [] (const juce::File& a, const juce::File& b) { return a.getFullPathName() < b.getFullPathName(); });

        for (const auto& entry : entries)
        {
            if (entry.isSymbolicLink())
                continue;

            if (entry.isDirectory())
            {
                if (depth < VeskSeqAudioProcessor::maxTemplateSearchDepth)
                    collectTemplates (entry, depth + 1, entriesLeft, found);
            }
            else if (hasTemplateExtension (entry))
            {
                found.add (entry);
            }
        }
    }

    // A parameter value as the range allows it: not finite gives the default.
    float sanitiseParameterValue (const juce::RangedAudioParameter& parameter, const juce::var& stored)
    {
        const auto& range = parameter.getNormalisableRange();
        const auto fallback = parameter.convertFrom0to1 (parameter.getDefaultValue());
        const auto value = text_number::finiteOr (text_number::readDouble (stored), fallback);
        return juce::jlimit (range.start, range.end, value);
    }
}

//==============================================================================
double VeskSeqAudioProcessor::getVersionNumber()
{
    const auto parts = juce::StringArray::fromTokens (JucePlugin_VersionString, ".", {});
    const auto major = parts[0].getIntValue();
    const auto minor = parts[1].getIntValue();
    const auto patch = parts[2];
    const auto digits = juce::jmax (1, patch.length());

    return major + minor * 0.1 + patch.getIntValue() / std::pow (10.0, digits + 1);
}

std::unique_ptr<juce::XmlElement> VeskSeqAudioProcessor::parseStateText (const juce::String& text)
{
    return safe_xml::parse (text);
}

std::unique_ptr<juce::XmlElement> VeskSeqAudioProcessor::parseStateFile (const juce::File& file)
{
    juce::String text;
    if (! safe_xml::readTextFile (file, maxStateFileBytes, text))
        return {};

    return parseStateText (text);
}

//==============================================================================
// On Linux JUCE's VST3 wrapper runs the plug-in's message loop on a thread of its own until
// the host attaches its run loop to an editor, so a host calls these from another thread
// than the one the timers and tree listeners run on. Holding that loop keeps them apart; on
// the message thread itself the lock is free.
void VeskSeqAudioProcessor::getStateInformation (juce::MemoryBlock& dest)
{
    const juce::MessageManagerLock messageLoop;
    juce::XmlElement root (stateRootTag);
    saveStateToXML (root);
    copyXmlToBinary (root, dest);
}

void VeskSeqAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto xml = parseStateBlob (data, sizeInBytes))
    {
        const juce::MessageManagerLock messageLoop;
        loadStateFromXML (xml.get());
    }
}

std::unique_ptr<juce::XmlElement> VeskSeqAudioProcessor::parseStateBlob (const void* data, int sizeInBytes)
{
    // JUCE's binary XML: "VC2!", the text length (32 bits, little-endian), the text.
    if (data == nullptr || sizeInBytes <= 8)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    if (std::memcmp (bytes, "VC2!", 4) != 0)
        return {};

    const auto storedLength = static_cast<juce::int32> (juce::ByteOrder::littleEndianInt (bytes + 4));
    if (storedLength <= 0)
        return {};

    const auto length = juce::jmin (storedLength, sizeInBytes - 8);

    juce::String text;
    if (! safe_xml::decodeUtf8 (bytes + 8, (size_t) length, text))
        return {};

    return parseStateText (text);
}

//==============================================================================
void VeskSeqAudioProcessor::saveStateToXML (juce::XmlElement& root)
{
    root.setTagName (stateRootTag);
    root.setAttribute ("pluginVersion", getVersionNumber());
    root.setAttribute ("pname", getPresetName());

    if (auto params = prmTreeState.copyState().createXml())
    {
        params->setTagName ("mainparams");
        root.addChildElement (params.release());
    }

    // The snapshot of the pattern on screen may lag behind its edits.
    const int pattern = getModelPatternIndex();
    const auto snapshot = getSnapshot (pattern);
    for (int row = 0; row < 14; ++row)
        updateSnapVt (snapshot, pattern, row);

    if (auto tree = modelTree.createXml())
        root.addChildElement (tree.release());
}

juce::XmlElement VeskSeqAudioProcessor::getXmlStateForSaveingPreset()
{
    juce::XmlElement root (stateRootTag);
    saveStateToXML (root);
    return root;
}

//==============================================================================
void VeskSeqAudioProcessor::clampModelPatternIndex()
{
    // The pattern the recall reads (leading digits) and the one the model plays (the
    // number, truncated) must agree and lie in 0..11.
    const auto stored = modelTree.getProperty ("Y_a", 0);
    const int pattern = juce::jlimit (0, numPatterns - 1, text_number::leadingInt (stored));
    const auto number = text_number::readDouble (stored);

    if (! (std::isfinite (number) && text_number::saturatingTrunc (number, -1, numPatterns, 0) == pattern))
        modelTree.setProperty ("Y_a", pattern, nullptr);
}

void VeskSeqAudioProcessor::applyParameterState (const juce::XmlElement& mainParams)
{
    // Rebuilt from the parameters this processor has, in the order the parameter state
    // keeps them, each value finite and inside its range; a parameter the state lacks
    // keeps its value, one without a value takes its default (as JUCE does).
    const auto loaded = juce::ValueTree::fromXml (mainParams);
    const auto current = prmTreeState.copyState();
    juce::ValueTree fresh (current.getType());

    for (const auto& child : current)
    {
        const auto id = child.getProperty ("id").toString();
        auto* parameter = prmTreeState.getParameter (id);
        if (parameter == nullptr || ! prmIdList.contains (id))
            continue;

        const auto stored = loaded.getChildWithProperty ("id", id);
        float value = parameter->convertFrom0to1 (parameter->getValue());

        if (stored.isValid())
            value = stored.hasProperty ("value") ? sanitiseParameterValue (*parameter, stored.getProperty ("value"))
                                                 : parameter->convertFrom0to1 (parameter->getDefaultValue());

        auto param = child.createCopy();
        param.setProperty ("value", value, nullptr);
        fresh.appendChild (param, nullptr);
    }

    prmTreeState.replaceState (fresh);
    undoManager.clearUndoHistory();
}

void VeskSeqAudioProcessor::syncParametersToModel()
{
    // The model follows the parameters, whatever the model tree's copies of their ids
    // said and whether or not the parameter state sent a change.
    for (const auto& id : prmIdList)
        if (auto* parameter = prmTreeState.getParameter (id))
            globalData.parameterChanged (id, parameter->convertFrom0to1 (parameter->getValue()));
}

void VeskSeqAudioProcessor::convertOldState (const juce::XmlElement& mainTreeXml)
{
    const auto oldTree = juce::ValueTree::fromXml (mainTreeXml);
    removeUnusableNumbers (oldTree);
    const int pattern = juce::jlimit (0, numPatterns - 1, text_number::leadingInt (oldTree.getProperty ("Y_a", 0)));

    const auto snapMain = oldTree.getChildWithName ("snapmain");
    if (! snapMain.isValid())
        return;

    auto snapshot = snapMain.getChildWithName ("snap" + juce::String (pattern + 1));
    if (! snapshot.isValid())
        snapshot = snapMain.getChildWithName ("snap1");
    if (! snapshot.isValid())
        return;

    const int modelPattern = getModelPatternIndex();

    for (int row = 0; row < 14; ++row)
    {
        const auto letter = static_cast<char> ('B' + row);
        const auto& ids = *LaneIds::forLetter (letter);
        const auto stepDefault = ZyParamAttacher::toDecimalDouble (GlobalData::laneDefault (letter));

        auto convert = [&] (const juce::Identifier& liveId, const juce::Identifier& storedId, const juce::var& fallback, int code)
        {
            const auto value = snapshot.getProperty (storedId, fallback);
            modelTree.setProperty (liveId, value, nullptr);

            // An unchanged property raises no notification; the model takes it anyway.
            const auto number = static_cast<float> (text_number::readDouble (value));
            globalData.withLane (letter, [&] (auto& lane) { lane.setParamVal (code, number, modelPattern); });
        };

        convert (ids.lastStep, ids.storedLastStep, 15, 'a');
        convert (ids.direction, ids.storedDirection, 0, 'b');
        for (int s = 0; s < numSteps; ++s)
            convert (ids.steps[s], ids.storedSteps[s], stepDefault, s);
    }
}

bool VeskSeqAudioProcessor::loadStateFromXML (juce::XmlElement* state)
{
    // A rejected element leaves everything as it was, the undo history and the start-up
    // phase included.
    if (state == nullptr || ! state->getTagName().equalsIgnoreCase (stateRootTag)
        || elementDepth (*state) > safe_xml::maxDepth)
        return false;

    stopTimer (7);

    const auto version = static_cast<float> (text_number::finiteOr (text_number::readDouble (state->getStringAttribute ("pluginVersion", "0")), 0.0f));

    if (state->hasAttribute ("pname"))
        setPresetName (state->getStringAttribute ("pname"));

    // What Scale Lock keeps, noted before anything changes.
    const auto oldScale = modelTree.getChildWithName ("scaletree").createCopy();
    const bool scaleLock = oldScale.isValid() && text_number::readDouble (oldScale.getProperty ("Z_g")) > 0.5;
    const auto oldRoot = modelTree.getProperty ("Z_d", 1);
    const auto oldOrder = modelTree.getProperty ("Z_b", 1);
    const bool keepScale = scaleLock && ! startupPhase;

    const auto* mainTreeXml = findChildIgnoringCase (*state, "maintree");
    const auto* mainParamsXml = findChildIgnoringCase (*state, "mainparams");

    if (mainTreeXml != nullptr)
    {
        auto loaded = juce::ValueTree::fromXml (*mainTreeXml);
        removeUnusableNumbers (loaded);

        if (! loaded.hasProperty ("A_y"))
            loaded.setProperty ("A_y", 15, nullptr);

        // In place: the tree object and its listeners stay.
        modelTree.copyPropertiesAndChildrenFrom (loaded, nullptr);

        if (! modelTree.hasProperty ("Y_a"))
            modelTree.setProperty ("Y_a", 0, nullptr);
        if (! modelTree.hasProperty ("A_i"))
            modelTree.setProperty ("A_i", 12, nullptr);

        clampModelPatternIndex();

        // A state without scale goes on with the scale it found, also in the saved state.
        if (! modelTree.getChildWithName ("scaletree").isValid() && oldScale.isValid())
            modelTree.appendChild (oldScale.createCopy(), nullptr);

        if (! modelTree.getChildWithName ("snapmain").isValid())
        {
            juce::ValueTree snapMain ("snapmain");
            for (int p = 1; p <= numPatterns; ++p)
                snapMain.appendChild (juce::ValueTree ("snap" + juce::String (p)), nullptr);
            modelTree.appendChild (snapMain, nullptr);
        }

        // Overwrites whatever the replacement's notifications wrote into the model.
        for (int p = 0; p < numPatterns; ++p)
            globalData.loadSinglePatternDataFromVt (getSnapshot (p), p);

        // The live lanes now belong to the loaded pattern.
        shownPattern = getModelPatternIndex();

        auto newScale = modelTree.getChildWithName ("scaletree");
        if (newScale.isValid() && ! startupPhase)
        {
            // A loaded state never switches Scale Lock.
            newScale.setProperty ("Z_g", scaleLock ? 1 : 0, nullptr);

            // Every switch, also those the state lacks: a missing switch reads as on,
            // which would turn the locked scale into another one.
            if (scaleLock)
                for (auto* id : scaleSwitchIds)
                    newScale.setProperty (id, oldScale.getProperty (id, 1), nullptr);
        }

        // Root and order belong to the scale that the lock keeps.
        if (keepScale)
        {
            modelTree.setProperty ("Z_d", oldRoot, nullptr);
            modelTree.setProperty ("Z_b", oldOrder, nullptr);
        }

        if (newScale.isValid())
        {
            globalData.scaleData.scaleTree = newScale;
            globalData.scaleData.startTimer (0, 100);
        }
    }

    if (mainParamsXml != nullptr)
        applyParameterState (*mainParamsXml);

    syncParametersToModel();

    if (version < 0.85f && mainTreeXml != nullptr && mainParamsXml != nullptr)
        convertOldState (*mainTreeXml);

    startupPhase = false;
    undoManager.clearUndoHistory();
    startTimer (2, 100);
    startTimer (4, 10);
    startTimer (9, 100);

    if (mainTreeXml != nullptr)
    {
        const int pattern = juce::jlimit (0, numPatterns - 1, text_number::leadingInt (modelTree.getProperty ("Y_a", 0)));
        if (getSnapshot (pattern).isValid())
            recallPattern (pattern);
        else
            shownPattern = pattern;
    }

    // The replaced tree may have changed the switch without a notification reaching here.
    followPatternSelection();
    return true;
}

//==============================================================================
juce::File VeskSeqAudioProcessor::findTemplateFile() const
{
    const auto path = presetFolder.toString();
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return {};

    const juce::File folder (path);
    if (! folder.exists())
        return {};

    const auto preferred = folder.getChildFile (templateFileName);
    if (preferred.existsAsFile())
        return preferred;

    const auto parent = folder.getParentDirectory();
    const auto searchRoot = (parent != folder && parent.isDirectory()) ? parent : folder;
    if (! searchRoot.isDirectory())
        return {};

    juce::Array<juce::File> found;
    int entriesLeft = maxTemplateSearchEntries;
    collectTemplates (searchRoot, 0, entriesLeft, found);

    if (found.isEmpty())
        return {};

    return *std::min_element (found.begin(), found.end(),
                              [] (const juce::File& a, const juce::File& b) { return a.getFullPathName() < b.getFullPathName(); });
}

void VeskSeqAudioProcessor::loadTemplate()
{
    // Only the first match is tried: a broken template is not replaced by another one.
    const auto file = findTemplateFile();
    if (file != juce::File())
        if (auto xml = parseStateFile (file))
            loadStateFromXML (xml.get());

    startTimer (9, 100);
}
