#pragma once

#include "model/TextNumber.h"

#include <cmath>

// The MIDI data bytes the engine sends for lane values, in one place: the engine sends
// them, and every text that shows such a value (step tooltips, the lane menus' boxes, the
// host's parameter texts) shows them, so that a text reads what plays. Real-time safe.
namespace midi_values
{
    // The velocity of a note from a velocity between 0 and 1: rounded to the nearest
    // whole number in the default rounding mode (halves to the even neighbour: 0.5 gives
    // 64, not 63 as truncation would), within 0 to 127.
    inline int velocity (float value) noexcept
    {
        return text_number::saturatingTrunc (std::nearbyint (value * 127.0f), 0, 127, 0);
    }

    // The controller value of a CC step (0 to 127) between the lane's two bounds (0 to 1,
    // in either order): the step scaled by 1/127 (as a float constant, a hair below it)
    // into the bounds, times 127.5, truncated into 0 to 127.
    inline int controller (float boundA, float boundB, float step) noexcept
    {
        const auto lo = juce::jmin (boundA, boundB);
        const auto hi = juce::jmax (boundA, boundB);
        const float x = ((hi - lo) * (step * 0.00787401f) + lo) * 127.5f;
        return text_number::saturatingTrunc (x, 0, 127);
    }

    // The CC lane's lower and upper bound as the controller value they give: the value of
    // the lowest step with that lower bound, and of the highest step (127) with that
    // upper bound and the lower bound at 0.
    inline int controllerAtLowerBound (float bound) noexcept  { return controller (bound, 1.0f, 0.0f); }
    inline int controllerAtUpperBound (float bound) noexcept  { return controller (0.0f, bound, 127.0f); }

    // The CC step that a fraction of the lane's range (0 to 1) gives when randomising:
    // times 127, rounded to the nearest whole number (halves to even), within 0 to 127.
    inline int controllerStep (float fraction) noexcept
    {
        return text_number::saturatingTrunc (std::nearbyint (fraction * 127.0f), 0, 127, 0);
    }
}
