#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

// Pumping the message loop from a test: timers, async updates and Value notifications run
// on this thread while it waits.
namespace message_loop
{
    inline void pump (int ms)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
    }

    // Pumps until cond holds; false after limitMs.
    inline bool pumpUntil (const std::function<bool()>& cond, int limitMs = 10000)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + limitMs;
        while (! cond())
        {
            if (juce::Time::getMillisecondCounterHiRes() > end)
                return false;
            pump (2);
        }
        return true;
    }

    // Runs every message posted so far (asynchronous Value and tree notifications among
    // them): a message posted now is delivered after them.
    inline bool flush (int limitMs = 10000)
    {
        auto delivered = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([delivered] { *delivered = true; });
        return pumpUntil ([delivered] { return *delivered; }, limitMs);
    }

    // Leaves JUCE's timer thread idle in the middle of a wait: the state in which it has
    // been seen to fire a freshly started timer early.
    inline void idleTimerThread()
    {
        struct Dummy : juce::Timer
        {
            void timerCallback() override {}
        } dummy;

        dummy.startTimer (1000);
        dummy.stopTimer();
        pump (60);
        pump (60);
    }
}
