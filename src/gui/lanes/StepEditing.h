#pragma once

#include "gui/base/AniControls.h"
#include "model/TextNumber.h"

#include <algorithm>
#include <array>
#include <type_traits>

// What the two step editors share: the ids derived from a step prefix (the lane letter
// followed by "_c"), the step-lock mode, the cell layout, the walk over the active steps,
// the one-step rotation of shift and the hover look.
namespace step_editing
{
    // Step i: the prefix followed by i; lock i: the prefix without its last character,
    // "d" and i; the lane default: the prefix without its last character and "e".
    inline juce::Identifier stepId (const juce::String& prefix, int i)  { return prefix + juce::String (i); }
    inline juce::Identifier lockId (const juce::String& prefix, int i)  { return prefix.dropLastCharacters (1) + "d" + juce::String (i); }
    inline juce::Identifier defaultId (const juce::String& prefix)      { return prefix.dropLastCharacters (1) + "e"; }

    // "A_x" read as an integer is 1 or more; stored as 0/1 or as true/false, missing 0.
    inline bool isLockModeOn (const juce::ValueTree& tree)
    {
        return text_number::leadingInt (tree.getProperty ("A_x").toString()) >= 1;
    }

    // The index of the last step that randomise, reset and shift touch.
    inline int lastActive (int lastStep) noexcept  { return juce::jmin (lastStep, 15); }

    // Rotates the first n + 1 entries by one: direction 0 towards the first entry, any
    // other towards the last.
    template <typename T, size_t size>
    void rotate (std::array<T, size>& values, int n, int direction)
    {
        if (n <= 0)
            return;

        auto first = values.begin();
        auto end = first + n + 1;
        if (direction == 0)
            std::rotate (first, first + 1, end);
        else
            std::rotate (first, end - 1, end);
    }

    // Step i fills its cell less one unit on the left; its lock sits in the step's lower
    // right corner, two units in: an 8 x 8 square at (57 i + 47, H - 10) for H of 10 or more.
    inline void placeCell (juce::Rectangle<int> cell, juce::Component& step, juce::Component& lock)
    {
        const auto w = juce::jmax (cell.getWidth() - 1, 0);
        step.setBounds (cell.getX() + 1, cell.getY(), w, cell.getHeight());

        const auto m = juce::jmin (w, 10);
        const auto mh = juce::jmin (cell.getHeight(), 10);
        lock.setBounds (cell.getX() + 1 + w - m, cell.getBottom() - mh, juce::jmax (m, 2) - 2, juce::jmax (mh, 2) - 2);
    }

    // Steps and locks after the last step are disabled.
    template <typename Steps, typename Locks>
    void enableUpTo (Steps& steps, Locks& locks, int lastStep)
    {
        for (size_t i = 0; i < steps.size(); ++i)
            steps[i].setEnabled ((int) i <= lastStep);
        for (size_t i = 0; i < locks.size(); ++i)
            locks[i].setEnabled ((int) i <= lastStep);
    }

    template <typename Locks>
    void showLocks (Locks& locks, bool show)
    {
        for (auto& lock : locks)
            lock.setVisible (show);
    }

    // The lane colour when on, theme colour 10 when off, brightened on hover.
    inline void styleLock (AniButton& lock, juce::Colour on, juce::Colour off)
    {
        lock.setColour (juce::TextButton::buttonOnColourId, on);
        lock.setColour (juce::TextButton::buttonColourId, off);
        lock.onColour = on;
        lock.offColour = off;
        lock.onBright = 0.2f;
        lock.offBright = 0.07f;
        lock.setVisible (false);
    }

    // Calls fn (i) for the steps 0 to lastStep that randomise and reset may change: in
    // step-lock mode, the locked ones are skipped.
    template <typename Locks, typename Fn>
    void forEachChangeableStep (const juce::ValueTree& tree, const Locks& locks, int lastStep, Fn&& fn)
    {
        const auto lockMode = isLockModeOn (tree);
        for (int i = 0; i <= lastActive (lastStep); ++i)
            if (! (lockMode && locks[(size_t) i].getToggleState()))
                fn (i);
    }

    // Rotates the values of steps 0 to lastStep, then their locks, the same way; every
    // step and lock is set with notification, so its binding records the change.
    template <typename Value, typename Steps, typename Locks, typename Get, typename Set>
    void shiftSteps (Steps& steps, Locks& locks, int lastStep, int direction, Get&& get, Set&& set)
    {
        const auto n = lastActive (lastStep);
        if (n <= 0)
            return;

        std::array<Value, 16> values {};
        std::array<bool, 16> lockStates {};
        for (int i = 0; i <= n; ++i)
        {
            values[(size_t) i] = get (steps[(size_t) i]);
            lockStates[(size_t) i] = locks[(size_t) i].getToggleState();
        }

        rotate (values, n, direction);
        rotate (lockStates, n, direction);

        for (int i = 0; i <= n; ++i)
            set (steps[(size_t) i], values[(size_t) i]);
        for (int i = 0; i <= n; ++i)
            locks[(size_t) i].setToggleState (lockStates[(size_t) i], juce::sendNotification);
    }

    // Moves the hover look from the step that has it to this one (or to none). Every enter
    // and leave of a step goes through here, so a step's hover ends when the pointer is
    // elsewhere, whatever order the events came in. (Step is deduced from hoverStep alone,
    // so that nullptr passes for none.)
    template <typename Step>
    void moveHover (Step*& hoverStep, std::common_type_t<Step*> step, const juce::MouseEvent& e)
    {
        if (step == hoverStep)
            return;

        if (hoverStep != nullptr)
            hoverStep->mouseExit (e);

        if (step != nullptr)
            step->mouseEnter (e);

        hoverStep = step;
    }

    inline void setFlag (juce::Component& c, const juce::Identifier& name, int value)
    {
        c.getProperties().set (name, value);
    }

    inline int getFlag (const juce::Component& c, const juce::Identifier& name)
    {
        return text_number::leadingInt (c.getProperties()[name].toString());
    }
}
