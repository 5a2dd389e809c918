/*
 * Shifts every second step of a 16-step clock by passing the clock through a piecewise linear
 * table. swingPoint has to be set first, from swingPointFor for a control value; updateSwingTable
 * then builds the table and lookup reads it. Until the first build the table is all zeros and
 * lookup returns 0.
 */
#include "engine/ZySwinger.h"

#include <cmath>

namespace zy::zydsp
{

template <typename T>
ZySwinger<T>::ZySwinger() noexcept = default;

template <typename T>
void ZySwinger<T>::updateSwingTable() noexcept
{
    // A swing point outside the pair (or NaN) would divide by zero or fill the table with
    // NaN; such a point plays straight.
    const T w = (swingPoint > anchorLow && swingPoint < anchorHigh) ? swingPoint : anchorMid;

    // builtSwingPoint starts at 0, which w can never be, so the first call builds.
    if (w == builtSwingPoint)
        return;

    builtSwingPoint = w;

    const T step = T (1) / (T) (tableSize - 1);
    const T pairsPerCycle = (T) (stepsPerCycle / 2);

    for (int j = 0; j < tableSize; ++j)
    {
        const T t = (T) j * step;
        const T x = pairsPerCycle * t;
        const T f = std::fmod (x, T (1));
        const T u = T (2) * f;

        T y;
        // With w = 1.5, u = 0.75 gives 0.5 and u = 1.5 gives 1, where the second step begins.
        if (u >= w)
            y = (u - w) * (anchorHigh - anchorMid) / (anchorHigh - w) + anchorMid;
        else
            y = (u - anchorLow) * (anchorMid - anchorLow) / (w - anchorLow) + anchorLow;

        const T pairStart = x - f;
        buildBuffer[(size_t) j] = (pairStart + pairStart + y) / (T) stepsPerCycle;
    }

    for (int j = 0; j < tableSize; ++j)
        table[(size_t) j] = buildBuffer[(size_t) j];

    // At a clock of 1 lookup reads this entry as its upper neighbour, with weight 0.
    table[(size_t) tableSize] = buildBuffer[0];
}

template <typename T>
T ZySwinger<T>::lookup (T clockValue) const noexcept
{
    // NaN fails the first comparison.
    const T c = clockValue >= T (0) ? (clockValue <= T (1) ? clockValue : T (1)) : T (0);
    const T p = c * indexScale;
    const int k = (int) p;
    const T a = table[(size_t) k];
    const T b = table[(size_t) k + 1];
    return a + (b - a) * (p - (T) k);
}

template <typename T>
T ZySwinger<T>::swingPointFor (T swing, T swingPointMin, T swingPointMax) noexcept
{
    const T s = swing >= T (-1) ? (swing <= T (1) ? swing : T (1))
                                : (swing < T (-1) ? T (-1) : T (0));

    T q = s * s;
    if (s < T (0))
        q = -q;

    const auto x = (T) (((double) q + 1.0) * 0.5);
    // Tiny swings round to 0.5 too and play exactly straight, whatever the limits' midpoint is.
    if (x == T (0.5))
        return T (1);

    return swingPointMin + (swingPointMax - swingPointMin) * x;
}

template class ZySwinger<float>;

} // namespace zy::zydsp
