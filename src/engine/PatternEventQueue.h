#pragma once

#include <juce_core/juce_core.h>

#include <array>

struct PatternEvent
{
    int note = 0;
    int kind = 0;   // 1: pattern selection
};

// Wait-free single-producer (audio thread) single-consumer (message thread) ring with a
// capacity fixed at construction.
class PatternEventQueue
{
public:
    static constexpr int capacity = 256;

    // Audio thread. Returns false, dropping the event, when the queue is full.
    bool push (const PatternEvent& event) noexcept
    {
        const auto scope = fifo.write (1);
        if (scope.blockSize1 + scope.blockSize2 < 1)
            return false;

        events[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] = event;
        return true;
    }

    // Message thread.
    bool pop (PatternEvent& event) noexcept
    {
        const auto scope = fifo.read (1);
        if (scope.blockSize1 + scope.blockSize2 < 1)
            return false;

        event = events[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
        return true;
    }

    int size() const noexcept { return fifo.getNumReady(); }

private:
    // AbstractFifo keeps one slot free, hence the extra entry.
    juce::AbstractFifo fifo { capacity + 1 };
    std::array<PatternEvent, capacity + 1> events {};
};
