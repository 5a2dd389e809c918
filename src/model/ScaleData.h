#pragma once

#include "model/RelaxedAtomic.h"
#include "model/TimerDeadline.h"
#include "model/ZyDataModelBase.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <vector>

// The scale: 12 note switches in "scaletree" become 12 per-key note lists. The message
// thread rebuilds them on timer 0 and hands a finished set to the audio thread, which
// swaps it in at the start of a block without locking or allocating.
class ScaleData : public ZyDataModelBase,
                  public juce::MultiTimer
{
public:
    using NoteLists = std::array<std::vector<int>, 12>;

    ScaleData();
    ~ScaleData() override;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void timerCallback (int timerId) override;

    // Message thread: rebuilds keyMap and a new list set for the audio thread.
    void updateType1ScaleList();

    // Message thread: a switch edit that still waits for its rebuild is built now, so
    // that keyMap holds the switches as they are.
    void rebuildPendingEdit();

    // Message thread: the note name with octave that a pitch-step value plays.
    juce::String getScaledPitch (double value) const;

    // Audio thread, once per block: takes a pending rebuilt set. Never allocates or waits.
    void takePendingLists() noexcept;

    // The lists the audio thread plays; read only on the audio thread.
    const NoteLists& getAudioLists() const noexcept { return liveLists; }

    // The newest built set, for readers on the message thread (note names, the offline
    // renderer); never touched by the audio thread.
    const NoteLists& getMessageLists() const noexcept { return builtLists; }

    juce::ValueTree scaleTree;
    RelaxedAtomic<int> rootKey { 0 };
    RelaxedAtomic<bool> rootShift { false };
    RelaxedAtomic<int> scaleOrder { 0 };
    std::atomic<bool> displayRefresh { false };
    juce::CriticalSection listLock;
    juce::String switchIds[12];
    // Who holds backLists: the message thread (free), the audio thread's next block
    // (pending: a rebuilt set waits there) or the audio thread right now (taking: it is
    // exchanging the set, for a moment).
    enum class HandOver { free, pending, taking };
    std::atomic<HandOver> listHandOver { HandOver::free };
    static_assert (std::atomic<HandOver>::is_always_lock_free, "the audio thread never locks");
    int keyMap[12];
    juce::CachedValue<float> modelTreeRef;
    NoteLists liveLists;
    NoteLists backLists;
    std::vector<juce::String> noteNames;

private:
    // Makes lists the waiting set and hands it over.
    void publishLists (NoteLists&& lists);

    // Hands the waiting set over, taking back a set the audio thread has not taken yet;
    // tries again shortly only while the audio thread is exchanging one. Builds nothing.
    void retryHandOver();

    NoteLists builtLists;
    NoteLists waitingLists;
    bool waitingForSwap = false;

    // What the newest set was built from: a rebuild is due only after a switch edit or
    // with another tree.
    juce::ValueTree builtTree;
    bool switchEdited = false;
    TimerDeadline switchEditDeadline;

    JUCE_DECLARE_NON_COPYABLE (ScaleData)
};
