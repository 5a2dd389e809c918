#include "engine/ZySwinger.h"

#include "engine/ZySimdBatch.h"

#include <cmath>
#include <type_traits>

#if TAMSEL_CLOCK_BATCH
namespace
{
    using zy::zydsp::Float4;
    using zy::zydsp::Int4;

    // The swing table read four clock values at a time, with the clamp, index and
    // interpolation of the scalar lookup.
    class SwingGroupMapper
    {
    public:
        SwingGroupMapper (const float* tableToRead, float indexScale) noexcept
            : table (tableToRead), toIndex (indexScale)
        {
        }

        Float4 map (Float4 v) noexcept
        {
            // NaN fails the comparison; what is left is a number, so min gives the same as
            // the scalar comparison.
            const auto c = xsimd::min (xsimd::select (v >= zero, v, zero), one);
            const auto p = c * toIndex;
            const auto k = xsimd::to_int (p);

            // The clock is a slow ramp: a block usually reads only a few table intervals,
            // so the points of the last interval read by all four lanes are kept at hand.
            if (! xsimd::all (k == cachedIndex))
            {
                alignas (16) int32_t index[4];
                alignas (16) float low[4], high[4];
                k.store_aligned (index);

                for (int lane = 0; lane < 4; ++lane)
                {
                    low[lane] = table[(size_t) index[lane]];
                    high[lane] = table[(size_t) index[lane] + 1];
                }

                const auto a = Float4::load_aligned (low);
                const auto slope = Float4::load_aligned (high) - a;

                if (xsimd::all (k == Int4 (index[0])))
                {
                    cachedIndex = k;
                    cachedLow = a;
                    cachedSlope = slope;
                }

                return a + slope * (p - xsimd::to_float (k));
            }

            return cachedLow + cachedSlope * (p - xsimd::to_float (k));
        }

    private:
        const float* table;
        // Parentheses, not braces: a braced batch would be a list of lanes, not a broadcast.
        const Float4 zero = Float4 (0.0f), one = Float4 (1.0f), toIndex;
        Int4 cachedIndex = Int4 (-1);
        Float4 cachedLow = Float4 (0.0f), cachedSlope = Float4 (0.0f);
    };
}
#endif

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
        if (u >= w)
            y = (u - w) * (anchorHigh - anchorMid) / (anchorHigh - w) + anchorMid;
        else
            y = (u - anchorLow) * (anchorMid - anchorLow) / (w - anchorLow) + anchorLow;

        const T pairStart = x - f;
        buildBuffer[(size_t) j] = (pairStart + pairStart + y) / (T) stepsPerCycle;
    }

    for (int j = 0; j < tableSize; ++j)
        table[(size_t) j] = buildBuffer[(size_t) j];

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
T ZySwinger<T>::applyToBlock (T* data, int numSamples, T scale) const noexcept
{
    T last = T (0);
    int s = 0;

   #if TAMSEL_CLOCK_BATCH
    // The same clamp, index, interpolation and scaling as lookup, four samples at a time.
    if constexpr (std::is_same_v<T, float>)
    {
        if (numSamples >= 4)
        {
            const Float4 toTicks (scale);
            SwingGroupMapper mapper (table.data(), indexScale);
            Float4 swung (0.0f);

            for (; s + 4 <= numSamples; s += 4)
            {
                swung = mapper.map (Float4::load_unaligned (data + s));
                (swung * toTicks).store_unaligned (data + s);
            }

            alignas (16) float lanes[4];
            swung.store_aligned (lanes);
            last = lanes[3];
        }
    }
   #endif

    for (; s < numSamples; ++s)
    {
        last = lookup (data[s]);
        data[s] = last * scale;
    }

    return last;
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
    if (x == T (0.5))
        return T (1);

    return swingPointMin + (swingPointMax - swingPointMin) * x;
}

template class ZySwinger<float>;

} // namespace zy::zydsp
