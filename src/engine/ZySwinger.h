#pragma once

#include <array>

namespace zy::zydsp
{

// Bends the straight 16-step clock so that the second step of every pair begins at
// swingPoint step lengths (1.0 is straight time). The bend is a 513-entry table, rebuilt
// only when the swing point changes and read with linear interpolation.
template <typename T>
class ZySwinger
{
public:
    static constexpr int numTablePoints = 512;

    ZySwinger() noexcept;

    // Rebuilds the table in place when swingPoint differs from the one it was built for.
    // Audio thread.
    void updateSwingTable() noexcept;

    // The swung value of a clock value; values outside [0, 1] (and NaN, as 0) are held to
    // that range first, so a read never passes the table. Audio thread.
    T lookup (T clockValue) const noexcept;

    // The swing point for a "Swing" value s (-1 to 1): 1 exactly without swing, else
    // lo + (hi - lo) * (sign (s) * s * s + 1) / 2. The value is held to [-1, 1] (NaN as 0)
    // so the point stays inside the step pair.
    static T swingPointFor (T swing, T swingPointMin, T swingPointMax) noexcept;

    const std::array<T, numTablePoints + 1>& getTable() const noexcept { return table; }

    const int tableSize = numTablePoints;
    const int stepsPerCycle = 16;
    T swingPoint = T (1);
    T builtSwingPoint = T (0);  // the (valid) point the table was last built for
    const T anchorLow = T (0);
    const T anchorMid = T (1);
    const T anchorHigh = T (2);

private:
    std::array<T, numTablePoints + 1> table {};
    const T indexScale = T (numTablePoints - 1);
    std::array<T, numTablePoints> buildBuffer {};
};

extern template class ZySwinger<float>;

} // namespace zy::zydsp
