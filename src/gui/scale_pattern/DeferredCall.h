#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// A call made once, on the message thread, some time after start(). It is a member of the
// panel that owns it and is cancelled with it, so nothing deferred outlives the panel.
class DeferredCall : private juce::Timer
{
public:
    explicit DeferredCall (std::function<void()> callToMake) : call (std::move (callToMake)) {}
    ~DeferredCall() override  { stopTimer(); }

    void start (int delayMs)      { startTimer (delayMs); }
    bool isPending() const        { return isTimerRunning(); }

private:
    void timerCallback() override
    {
        stopTimer();
        call();
    }

    std::function<void()> call;

    JUCE_DECLARE_NON_COPYABLE (DeferredCall)
};
