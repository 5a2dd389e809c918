/*
 * Routes values and played steps into the shared model. parameterChanged splits an id into a group
 * letter, an underscore, a field letter and, for steps and locks, an index; groups 'B' to 'O' go
 * through withLane to a lane block, 'A', 'Y' and 'Z' to single fields. Lane values are written
 * with the pattern held in curPattern at that moment, so a pattern change must arrive before the
 * values meant for it. That change also restarts a short deadline, after which timerCallback flips
 * ptrnChangeValue. Engine calls name lanes by number, which letterOfLaneId turns into the letter.
 */
#include "model/GlobalData.h"

namespace
{
    // Ordered by letter from 'B', not by engine lane id: entry 3 (1.0) belongs to 'E', while lane
    // id 3 is 'B'.
    constexpr float laneDefaults[14] = { 0.0f, 0.26f, 0.26f, 1.0f, 0.79f, 0.5f, 2.0f, 12.0f,
                                         0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f };

    // Reads "_c" / "_d" step indices: one or two decimal digits, 0 to 15, nothing after.
    // Returns -1 for anything else (no index, "C_c16", "C_c5x").
    template <typename CharPointer>
    int parseStepIndex (CharPointer p) noexcept
    {
        if (p.isEmpty() || ! juce::CharacterFunctions::isDigit (*p))
            return -1;

        int index = 0;
        int digits = 0;
        while (! p.isEmpty() && juce::CharacterFunctions::isDigit (*p))
        {
            // Stopping at the third digit also keeps index from overflowing on a long run of
            // digits. A leading zero is accepted: "07" gives 7.
            if (++digits > 2)
                return -1;
            index = index * 10 + static_cast<int> (*p - '0');
            ++p;
        }

        return (p.isEmpty() && index <= 15) ? index : -1;
    }

    bool isOn (float value) noexcept { return value > 0.5f; }

    // Lane letter of each engine lane id 0 to 13.
    constexpr char letterOfLaneId[14] = { 'C', 'D', 'E', 'B', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O' };
}

GlobalData::GlobalData()
{
    for (int set = 0; set < 2; ++set)
    {
        cycleCount[set] = 0;
        stepSamples[set] = 0.0f;
        swingRatio[set] = 1.0f;
        oddStep[set] = false;
    }

    for (char letter = 'B'; letter <= 'O'; ++letter)
    {
        withLane (letter, [letter] (auto& lane)
        {
            using T = std::decay_t<decltype (lane.defaultVal.get())>;
            // Lanes with int steps have whole defaults in the table, so this cast loses nothing; a
            // fraction given to one of them would be cut off.
            lane.setDefaultVal (static_cast<T> (laneDefault (letter)));
        });
    }

    ptrnChangeValue = 0;
}

GlobalData::~GlobalData()
{
    // Stopped here, while the members that timerCallback uses still exist.
    stopTimer (0);
}

float GlobalData::laneDefault (char letter) noexcept
{
    if (letter < 'B' || letter > 'O')
        return 0.0f;
    return laneDefaults[letter - 'B'];
}

void GlobalData::parameterChanged (const juce::String& id, float value)
{
    auto p = id.getCharPointer();
    if (p.isEmpty())
        return;

    const auto group = static_cast<char> (p.getAndAdvance());
    if (p.isEmpty() || p.getAndAdvance() != '_' || p.isEmpty())
        return;

    const auto field = static_cast<char> (p.getAndAdvance());
    // Taken before any index is parsed: fields without an index accept nothing after their letter,
    // so "C_ab" is ignored.
    const bool exact = p.isEmpty();

    if (group >= 'B' && group <= 'O')
    {
        int code = -1;

        if (field == 'c' || field == 'd')
        {
            const auto index = parseStepIndex (p);
            if (index < 0)
                return;
            // Locks follow the sixteen steps, so "C_d5" gives 21. The other fields pass their
            // character code, 97 or higher, which cannot collide with 0 to 31.
            code = (field == 'c') ? index : 16 + index;
        }
        else if (exact && (field == 'a' || field == 'b' || field == 'h' || field == 'i'
                           || field == 'y' || field == 'z'))
        {
            code = field;
        }

        if (code < 0)
            return;

        const int pattern = curPattern;
        withLane (group, [&] (auto& lane) { lane.setParamVal (code, value, pattern); });
        return;
    }

    if (! exact)
        return;

    using text_number::saturatingTrunc;

    switch (group)
    {
        case 'A':
            switch (field)
            {
                case 'a': devicePower = isOn (value); break;
                case 'b': clockIdx = saturatingTrunc (value, 0, 13, 7); break;
                case 'd': masterLength = juce::jlimit (0.0f, 1.0f, text_number::finiteOr (value, 0.5f)); break;
                case 'f': swing = juce::jlimit (-1.0f, 1.0f, text_number::finiteOr (value, 0.0f)); break;
                case 'g': advMode = saturatingTrunc (value, 0, 2, 0); break;
                case 'h': glbOct = saturatingTrunc (value, 0, 4, 2); break;
                case 'i': glbTp = saturatingTrunc (value, 0, 24, 12); break;
                default: break;
            }
            break;

        case 'Y':
            if (field == 'a')
            {
                ptrnChanged = true;
                curPattern = saturatingTrunc (value, 0, 11, 0);
                patternChangeDeadline.restart (*this, 0, 10);
            }
            else if (field == 'b')
            {
                midiPtrnSel = isOn (value);
            }
            break;

        case 'Z':
            if (field == 'b')
            {
                // Values 0 and 1 both select order 0; 2 selects order 1.
                scaleData.scaleOrder = saturatingTrunc (value, 0, 2, 1) <= 1 ? 0 : 1;
            }
            else if (field == 'd')
            {
                // The incoming key counts from 1 and rootKey from 0: 1 is stored as 0, 12 as 11.
                scaleData.rootKey = saturatingTrunc (value, 1, 12, 1) - 1;
                scaleData.displayRefresh = true;
            }
            else if (field == 'e')
            {
                scaleData.rootShift = isOn (value);
                scaleData.displayRefresh = true;
            }
            break;

        default:
            break;
    }
}

void GlobalData::loadSinglePatternDataFromVt (juce::ValueTree snapshot, int pattern)
{
    // The loop stays within the letters forLetter knows, so its result can be dereferenced without
    // a null check.
    for (char letter = 'B'; letter <= 'O'; ++letter)
        withLane (letter, [&] (auto& lane) { lane.loadPatternDataFromVt (snapshot, pattern, *LaneIds::forLetter (letter)); });
}

RelaxedAtomic<int>* GlobalData::curStepOfLane (int laneId) noexcept
{
    // Remains nullptr for an id outside 0 to 13. Otherwise it points into a lane block of this
    // object and must not be used after the object is gone.
    RelaxedAtomic<int>* result = nullptr;
    if (laneId >= 0 && laneId < 14)
        withLane (letterOfLaneId[laneId], [&] (auto& lane) { result = &lane.curStep; });
    return result;
}

PublishedFlag* GlobalData::stepChangedOfLane (int laneId) noexcept
{
    PublishedFlag* result = nullptr;
    if (laneId >= 0 && laneId < 14)
        withLane (letterOfLaneId[laneId], [&] (auto& lane) { result = &lane.stepChanged; });
    return result;
}

void GlobalData::setStepPos (int step, int laneId) noexcept
{
    if (laneId < 0 || laneId >= 14)
        return;

    withLane (letterOfLaneId[laneId], [step] (auto& lane)
    {
        lane.curStep = step;
        lane.stepChanged.raise();
    });
}

void GlobalData::timerCallback (int timerId)
{
    if (timerId != 0)
        return;

    // A juce::MultiTimer timer repeats until stopped.
    stopTimer (0);

    // Several changes within 10 ms end in one toggle, 10 ms after the last.
    if (! patternChangeDeadline.isDue (*this, 0))
        return;

    const int x = text_number::leadingInt (ptrnChangeValue.getValue());
    // Alternates between 0 and 1 because juce::Value notifies its listeners only when the new
    // value differs from the old one.
    ptrnChangeValue = 1 - x;
}
