#pragma once

#include <juce_events/juce_events.h>

#include <cmath>

// JUCE 7's timer thread can fire a timer that was (re)started after an idle spell too
// early, because it measures the countdown from its last wake-up. Debounced timers keep
// their own deadline and, when fired early, wait for the rest.
class TimerDeadline
{
public:
    // (Re)starts timer id to fire intervalMs from now.
    void restart (juce::MultiTimer& timer, int id, int intervalMs)
    {
        deadlineMs = juce::Time::getMillisecondCounterHiRes() + intervalMs;
        timer.startTimer (id, intervalMs);
    }

    // In the timer callback: true when the deadline has passed; otherwise restarts the
    // timer for the time that is left and returns false.
    bool isDue (juce::MultiTimer& timer, int id)
    {
        const auto remainingMs = deadlineMs - juce::Time::getMillisecondCounterHiRes();
        if (remainingMs < 1.0)
            return true;

        timer.startTimer (id, (int) std::ceil (remainingMs));
        return false;
    }

private:
    double deadlineMs = 0.0;
};
