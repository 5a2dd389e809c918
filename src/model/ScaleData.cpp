#include "model/ScaleData.h"
#include "model/TextNumber.h"

#include <algorithm>
#include <cmath>

namespace
{
    ScaleData::NoteLists makeChromaticLists()
    {
        ScaleData::NoteLists lists;
        for (auto& list : lists)
        {
            list.resize (12);
            for (int i = 0; i < 12; ++i)
                list[(size_t) i] = i;
        }
        return lists;
    }

    // Interval while the audio thread is in the middle of taking the previous set.
    constexpr int swapRetryMs = 10;
    constexpr int switchEditDelayMs = 30;
}

ScaleData::ScaleData()
    : switchIds { "Z_e1", "Z_f1", "Z_e2", "Z_f2", "Z_e3", "Z_e4", "Z_f3", "Z_e5", "Z_f4", "Z_e6", "Z_f5", "Z_e7" },
      noteNames { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" }
{
    for (int i = 0; i < 12; ++i)
        keyMap[i] = i;

    liveLists = makeChromaticLists();
    builtLists = liveLists;
}

ScaleData::~ScaleData()
{
    stopTimer (0);
}

void ScaleData::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    // The switches are "Z_e?" and "Z_f?"; other ids with 'e' or 'f' third only cause an
    // identical rebuild. Read in place: no String is made for every tree change.
    auto p = property.getCharPointer();
    for (int i = 0; i < 2; ++i)
    {
        if (p.isEmpty())
            return;
        ++p;
    }

    const auto third = *p;
    if (third == 'e' || third == 'f')
    {
        switchEdited = true;
        switchEditDeadline.restart (*this, 0, switchEditDelayMs);
    }
}

void ScaleData::timerCallback (int timerId)
{
    if (timerId != 0)
        return;

    stopTimer (0);

    // A set that could not be handed over only waits; rebuilding it for the retry would
    // reallocate every list for nothing.
    if (waitingForSwap && ! switchEdited && scaleTree == builtTree)
    {
        retryHandOver();
        return;
    }

    // A burst of switch edits yields one rebuild, 30 ms after the last of them.
    if (! switchEditDeadline.isDue (*this, 0))
        return;

    updateType1ScaleList();
}

void ScaleData::updateType1ScaleList()
{
    if (! scaleTree.isValid())
    {
        // The previous lists stay, but a set already waiting for the audio thread is
        // still handed over.
        if (waitingForSwap)
            retryHandOver();
        return;
    }

    bool on[12];
    bool anyOn = false;
    for (int i = 0; i < 12; ++i)
    {
        const auto value = scaleTree.getProperty (juce::Identifier (switchIds[i]), 1);
        on[i] = text_number::leadingInt (value) == 1;
        anyOn = anyOn || on[i];
    }

    int newKeyMap[12];
    for (int i = 0; i < 12; ++i)
    {
        newKeyMap[i] = i;
        if (! anyOn || on[i])
            continue;

        // Nearest switched-on note; upward wins a tie, and at distance 6 only upward can.
        for (int d = 1; d <= 6; ++d)
        {
            if (on[(i + d) % 12])
            {
                newKeyMap[i] = i + d;
                break;
            }
            if (on[(i - d + 12) % 12])
            {
                newKeyMap[i] = i - d;
                break;
            }
        }
    }

    std::vector<int> scaleNotes;
    scaleNotes.reserve (12);
    for (auto k : newKeyMap)
        if (k >= 0 && k < 12)
            scaleNotes.push_back (k);

    std::sort (scaleNotes.begin(), scaleNotes.end());
    scaleNotes.erase (std::unique (scaleNotes.begin(), scaleNotes.end()), scaleNotes.end());

    NoteLists lists;
    for (int r = 0; r < 12; ++r)
    {
        auto& list = lists[(size_t) r];
        list.reserve (scaleNotes.size());
        for (auto x : scaleNotes)
            list.push_back ((x + r) % 12);
        std::sort (list.begin(), list.end());
    }

    {
        const juce::ScopedLock sl (listLock);
        std::copy (std::begin (newKeyMap), std::end (newKeyMap), std::begin (keyMap));
        builtLists = lists;
    }

    builtTree = scaleTree;
    switchEdited = false;
    publishLists (std::move (lists));
}

void ScaleData::rebuildPendingEdit()
{
    if (! switchEdited)
        return;

    // The rebuild restarts the timer itself when its hand-over has to be retried.
    stopTimer (0);
    updateType1ScaleList();
}

void ScaleData::publishLists (NoteLists&& lists)
{
    // The newest set replaces any set still waiting: the audio thread only ever needs the
    // latest.
    waitingLists = std::move (lists);
    waitingForSwap = true;
    retryHandOver();
}

void ScaleData::retryHandOver()
{
    const juce::ScopedLock sl (listLock);

    // A set the audio thread has not taken yet comes back: it only ever needs the newest,
    // and waiting for it to take the older one would keep a timer running for as long as
    // the host processes no blocks.
    auto pending = HandOver::pending;
    listHandOver.compare_exchange_strong (pending, HandOver::free, std::memory_order_acquire, std::memory_order_relaxed);

    // The audio thread is exchanging the previous set: keep the waiting set and try again
    // shortly.
    if (listHandOver.load (std::memory_order_acquire) != HandOver::free)
    {
        startTimer (0, swapRetryMs);
        return;
    }

    for (size_t r = 0; r < backLists.size(); ++r)
        backLists[r].swap (waitingLists[r]);

    waitingForSwap = false;
    listHandOver.store (HandOver::pending, std::memory_order_release);

    // The set the audio thread retired, or the one taken back unplayed, freed here on the
    // message thread.
    waitingLists = {};
}

// Audio thread: exchanges vector headers only, never allocates, frees, locks or waits.
void ScaleData::takePendingLists() noexcept
{
    if (listHandOver.load (std::memory_order_relaxed) != HandOver::pending)
        return;

    // The message thread may take the set back at the same moment: whoever moves the hand-over
    // away from pending owns backLists.
    auto pending = HandOver::pending;
    if (! listHandOver.compare_exchange_strong (pending, HandOver::taking, std::memory_order_acquire, std::memory_order_relaxed))
        return;

    for (size_t r = 0; r < liveLists.size(); ++r)
        liveLists[r].swap (backLists[r]);

    listHandOver.store (HandOver::free, std::memory_order_release);
    displayRefresh = true;
}

juce::String ScaleData::getScaledPitch (double value) const
{
    // Out-of-range and non-finite values are held to the slider's range so that the
    // degree and octave always index the lists.
    auto v = std::isnan (value) ? 0.0 : juce::jlimit (0.0, 1.0, value);

    const auto& list0 = builtLists[0];
    const auto n = (int) list0.size();
    if (n == 0)
        return {};

    const auto p = (int) std::trunc ((4.0 * n - 0.5) * v + 1.0) - 1;
    const auto k = juce::jlimit (0, n - 1, p % n);
    auto octave = p / n;

    const auto root = juce::jlimit (0, 11, rootKey.get());

    if (! rootShift.get())
    {
        const auto& list = builtLists[(size_t) root];
        if (k >= (int) list.size())
            return {};
        return noteNames[(size_t) list[(size_t) k]] + juce::String (octave);
    }

    auto c = list0[(size_t) k] + root;
    if (c >= 12)
    {
        ++octave;
        c -= 12;
    }
    return noteNames[(size_t) c] + juce::String (octave);
}
