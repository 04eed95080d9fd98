/*
 * Implements square grids of floats, stored row after row, and the operations on them that scripts
 * use. Operations that yield a grid leave their input unchanged and return a new one, or null
 * where the sizes do not allow it. Resizing and extending round the requested side up to a power
 * of two. Every element array comes from one shared pool and is offered back when its grid dies,
 * so construction and destruction meet at the pool's lock. Enlarging, shifting and convolving
 * treat the grid as a tile whose edges wrap around.
 */
#include "TOK/World/geScriptGrid.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <mutex>

namespace TOK {

namespace {

constexpr uint32_t kLevelBins = 1024;
constexpr float kInverseScale = 1.0f / 1024.0f;
const float kDiagonalStep = static_cast<float>(2.0 * std::sqrt(2.0));
constexpr float kStraightStep = 2.0f;

// The cubic through p1 at u = 0 and p2 at u = 1.
float Cubic(float p0, float p1, float p2, float p3, float u)
{
    // At u = 1 the terms add up to p2, so neighbouring pieces meet. Evenly spaced samples stay on
    // a line: 0, 1, 2, 3 at u = 0.5 give 1.5.
    const float a0 = p3 - p2 - p0 + p1;
    const float a1 = p0 - p1 - a0;
    const float a2 = p2 - p0;
    return ((a0 * u + a1) * u + a2) * u + p1;
}

// Each target cell is the mean of a k by k block: from side 8 to side 2, k is 4 and the weight
// 1/16. It adds into the target, which must start as zeros, and the side of `from` must be a
// multiple of the side of `to`.
void BoxAverage(const ScriptGrid& from, ScriptGrid& to)
{
    const uint32_t n = from.GetSize();
    const uint32_t k = n / to.GetSize();
    const float fWeight = 1.0f / float(uint64_t(k) * k);
    for (uint32_t y = 0; y < n; ++y)
        for (uint32_t x = 0; x < n; ++x) to.At(x / k, y / k) += from.At(x, y) * fWeight;
}

// Each source cell becomes a k by k block whose first cell keeps the source value exactly. The 16
// samples around it are first blended down the columns, once per output row, and then across.
void CubicUpsample(const ScriptGrid& from, ScriptGrid& to)
{
    const uint32_t n = from.GetSize();
    const uint32_t k = to.GetSize() / n;
    const float fStep = 1.0f / float(k);
    // The second modulo brings negatives into range: with n = 4, -1 gives 3, so samples past an
    // edge come from the opposite side.
    auto wrap = [n](int64_t v) { return uint32_t((v % n + n) % n); };
    for (uint32_t r = 0; r < n; ++r) {
        for (uint32_t c = 0; c < n; ++c) {
            std::array<float, 16> samples; // [row][column], rows r - 1 to r + 2
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) samples[i * 4 + j] = from.At(wrap(int64_t(c) + j - 1), wrap(int64_t(r) + i - 1));
            for (uint32_t i = 0; i < k; ++i) {
                const float t = float(i) * fStep;
                std::array<float, 4> column;
                for (int j = 0; j < 4; ++j)
                    column[j] = Cubic(samples[j], samples[4 + j], samples[8 + j], samples[12 + j], t);
                for (uint32_t j = 0; j < k; ++j)
                    to.At(c * k + j, r * k + i) = Cubic(column[0], column[1], column[2], column[3], float(j) * fStep);
            }
        }
    }
}

// Scripts make grid after grid of one side and let them go a collection
// later: freed large element arrays are kept for the next grids of their
// count, a collection's worth at most, so that a large grid does not fault
// in fresh pages each time (small ones the allocator serves well). Grids
// are made and freed wherever scripts run, hence the lock.
class ElementPool {
public:
    // The lower limit is reached by a grid of side 128, whose 16384 floats take 64 KiB; one of
    // side 64 is not kept.
    static constexpr size_t kMinKeptBytes = size_t{64} << 10;
    static constexpr size_t kKeptBytes = size_t{64} << 20;
    static constexpr size_t kKeptArrays = 16;

    // A kept array of the count, zeroed when asked, else a new one of zeros.
    std::vector<float> Take(size_t uCount, bool bZeroed)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Searched from the newest array backwards; only an exact count fits.
            for (auto it = m_free.rbegin(); it != m_free.rend(); ++it) {
                if (it->size() != uCount) continue;
                std::vector<float> values = std::move(*it);
                // A reverse iterator's base() lies one element further on, so the step by next
                // makes it point at the array just emptied.
                m_free.erase(std::next(it).base());
                m_uKeptBytes -= uCount * sizeof(float);
                if (bZeroed) std::fill(values.begin(), values.end(), 0.0f);
                return values;
            }
        }
        return std::vector<float>(uCount, 0.0f);
    }

    // An array that is refused is not moved from: it stays with the caller, whose vector frees it
    // as usual.
    void Give(std::vector<float>&& values)
    {
        const size_t uBytes = values.size() * sizeof(float);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (uBytes < kMinKeptBytes || m_uKeptBytes + uBytes > kKeptBytes || m_free.size() >= kKeptArrays) return;
        m_uKeptBytes += uBytes;
        m_free.push_back(std::move(values));
    }

private:
    std::mutex m_mutex;
    std::vector<std::vector<float>> m_free;
    size_t m_uKeptBytes = 0;
};

// Never destroyed: grids may outlive every other static.
ElementPool& Pool()
{
    static ElementPool* s_pPool = new ElementPool;
    return *s_pPool;
}

} // namespace

// Powers of two and 0 stay as they are, and 5 gives 8. Above 2^31 the shift runs out of 32 bits
// and gives 0.
uint32_t ScriptGrid::NextPowerOfTwo(uint32_t uValue)
{
    if (std::has_single_bit(uValue) || uValue == 0) return uValue;
    return std::bit_floor(uValue) << 1;
}

ScriptGrid::ScriptGrid(uint32_t uSize) : ScriptGrid(uSize, true) {}

// The side is squared in 64 bits, since 65536 squared no longer fits in 32.
ScriptGrid::ScriptGrid(uint32_t uSize, bool bZeroed)
    : m_uSize(uSize), m_values(Pool().Take(size_t(uint64_t(uSize) * uSize), bZeroed))
{
}

// The cells may hold values of an earlier grid, so the caller must write every one before reading
// it.
std::unique_ptr<ScriptGrid> ScriptGrid::ForOverwrite(uint32_t uSize)
{
    return std::unique_ptr<ScriptGrid>(new ScriptGrid(uSize, false));
}

ScriptGrid::~ScriptGrid() { Pool().Give(std::move(m_values)); }

// Reads outside the grid give the nearest edge cell, whereas Set ignores writes there. The empty
// test comes first because clamp needs a last index of at least 0.
float ScriptGrid::Get(int64_t x, int64_t y) const
{
    if (m_values.empty()) return 0.0f;
    const int64_t iLast = int64_t(m_uSize) - 1;
    return At(uint32_t(std::clamp<int64_t>(x, 0, iLast)), uint32_t(std::clamp<int64_t>(y, 0, iLast)));
}

void ScriptGrid::Set(int64_t x, int64_t y, float fValue)
{
    if (x >= 0 && y >= 0 && x < m_uSize && y < m_uSize) At(uint32_t(x), uint32_t(y)) = fValue;
}

// False for an empty grid, with both outputs untouched.
bool ScriptGrid::MinMax(float& fMin, float& fMax) const
{
    if (m_values.empty()) return false;
    fMin = fMax = m_values[0];
    for (float e : m_values) {
        if (e < fMin)
            fMin = e;
        else if (e > fMax)
            fMax = e;
    }
    return true;
}

// Null when either side is 0. The block sizes in both helpers come from whole division, so they
// fit when the source side is a power of two as well.
ScriptGridPtr ResizeGrid(const ScriptGrid& grid, uint32_t uSize)
{
    const uint32_t m = ScriptGrid::NextPowerOfTwo(uSize);
    const uint32_t n = grid.GetSize();
    if (m == 0 || n == 0) return nullptr;
    // This constructor zeroes the cells, which BoxAverage relies on; ForOverwrite would not do
    // here.
    auto pResult = std::make_unique<ScriptGrid>(m);
    if (m < n)
        BoxAverage(grid, *pResult);
    else if (m > n)
        CubicUpsample(grid, *pResult);
    else
        std::copy_n(grid.Data(), grid.Count(), pResult->Data());
    return pResult;
}

ScriptGridPtr OffsetGrid(const ScriptGrid& grid, int64_t dx, int64_t dy)
{
    const uint32_t n = grid.GetSize();
    auto pResult = std::make_unique<ScriptGrid>(n);
    if (n == 0) return pResult;
    // Brings any shift into 0..n-1: with n = 4, a dx of -1 becomes 3, and the cell at x = 0 lands
    // at 3.
    const uint32_t sx = uint32_t((dx % n + n) % n), sy = uint32_t((dy % n + n) % n);
    for (uint32_t y = 0; y < n; ++y) {
        // The mask stands for modulo n, which holds only while n is a power of two.
        const uint32_t ty = (y + sy) & (n - 1);
        for (uint32_t x = 0; x < n; ++x) pResult->At((x + sx) & (n - 1), ty) = grid.At(x, y);
    }
    return pResult;
}

// The old cells keep their coordinates, and new ones to the right and below get fFill. Null when
// the rounded side is smaller than the grid's: extending never crops.
ScriptGridPtr ExtendGrid(const ScriptGrid& grid, uint32_t uSize, float fFill)
{
    const uint32_t m = ScriptGrid::NextPowerOfTwo(uSize);
    const uint32_t n = grid.GetSize();
    if (m < n) return nullptr;
    auto pResult = std::make_unique<ScriptGrid>(m);
    std::fill_n(pResult->Data(), pResult->Count(), fFill);
    for (uint32_t y = 0; y < n; ++y) std::copy_n(grid.Data() + size_t(y) * n, n, &pResult->At(0, y));
    return pResult;
}

// The kernel's cell (0, 0) lies on the output cell and the rest reaches right and down; it is
// neither centred, mirrored nor normalised. With n = 4, x = 3 and kx = 2 it reads column 1. The
// cost grows with n² times k².
ScriptGridPtr ConvolveGrid(const ScriptGrid& grid, const ScriptGrid& kernel)
{
    const uint32_t n = grid.GetSize();
    const uint32_t k = kernel.GetSize();
    auto pResult = std::make_unique<ScriptGrid>(n);
    for (uint32_t y = 0; y < n; ++y) {
        for (uint32_t x = 0; x < n; ++x) {
            float fSum = 0.0f;
            for (uint32_t ky = 0; ky < k; ++ky) {
                const uint32_t gy = uint32_t((uint64_t(y) + ky) % n);
                for (uint32_t kx = 0; kx < k; ++kx)
                    fSum += grid.At(uint32_t((uint64_t(x) + kx) % n), gy) * kernel.At(kx, ky);
            }
            pResult->At(x, y) = fSum;
        }
    }
    return pResult;
}

// Approximates the distance to the nearest non-zero cell in two sweeps, counting 2 for a straight
// step and about 2.83 for a diagonal one. In a side of 4 with only (1, 1) set, (2, 1) gets 2, (2,
// 2) gets 2.83 and (3, 2) gets 4.83.
ScriptGridPtr DistanceTransformGrid(const ScriptGrid& grid)
{
    const int64_t n = grid.GetSize();
    auto pResult = std::make_unique<ScriptGrid>(uint32_t(n));
    ScriptGrid& d = *pResult;
    const float* a = grid.Data();
    float* out = d.Data();
    // More than any path inside the grid costs, as n - 1 diagonal steps come to less than 2.83 n.
    // It stands for "nothing found yet".
    const float fEdge = 4.0f * float(n);
    for (int64_t y = 0; y < n; ++y) {
        for (int64_t x = 0; x < n; ++x) {
            const int64_t i = y * n + x;
            if (x == 0 || y == 0)
                out[i] = fEdge;
            else if (a[i] != 0.0f)
                out[i] = 0.0f;
            else
                out[i] = std::min({out[i - n - 1] + kDiagonalStep, out[i - n] + kStraightStep, out[i - 1] + kStraightStep});
        }
    }
    // The way back carries distances from the right and from below. It starts one cell in from the
    // last row and column, so that the neighbours it reads exist.
    for (int64_t y = n - 2; y >= 0; --y) {
        for (int64_t x = n - 2; x >= 0; --x) {
            const int64_t i = y * n + x;
            if (a[i] != 0.0f)
                out[i] = 0.0f;
            else
                out[i] = std::min({out[i], out[i + 1] + kStraightStep, out[i + n] + kStraightStep,
                                   out[i + n + 1] + kDiagonalStep});
        }
    }
    return pResult;
}

// Finds the level at or below which roughly the given fraction of cells lies, to within one of
// 1024 bins. For the cells 0, 1, 2, 3 and a fraction of 0.5 the limit is 2; the count passes it in
// bin 682, giving 682 / 1024 * 3, about 1.998.
float GridLevel(const ScriptGrid& grid, float fFraction)
{
    float fMin, fMax;
    if (!grid.MinMax(fMin, fMax)) return 0.0f;
    // A flat grid would divide by zero below.
    if (fMin == fMax) return fMin;
    const float s = 1.0f / (fMax - fMin);
    const float o = -s * fMin;
    std::array<uint64_t, kLevelBins> bins{};
    for (size_t i = 0; i < grid.Count(); ++i) {
        const float fBin = (grid.Data()[i] * s + o) * float(kLevelBins - 1);
        // NaN and rounding past either end stay inside the histogram.
        const float fClamped = std::isnan(fBin) ? 0.0f : std::clamp(fBin, 0.0f, float(kLevelBins - 1));
        ++bins[size_t(fClamped)];
    }
    const double dLimit = double(grid.Count()) * fFraction;
    uint64_t uTotal = 0;
    for (uint32_t b = 0; b < kLevelBins; ++b) {
        uTotal += bins[b];
        if (double(uTotal) > dLimit) return fMin + float(b) * kInverseScale * (fMax - fMin);
    }
    // Reached when the count never exceeds the limit, as with a fraction of 1.
    return fMax;
}

// The bounds include their last row and column. The result is value-initialised when the grid is
// empty or no cell lies above the threshold.
GridBounds GetGridBounds(const ScriptGrid& grid, float fThreshold)
{
    const int32_t n = int32_t(std::min<uint32_t>(grid.GetSize(), INT32_MAX));
    if (grid.Count() == 0) return {};
    int32_t iMinX = n, iMinY = n, iMaxX = -1, iMaxY = -1;
    for (int32_t y = 0; y < n; ++y) {
        for (int32_t x = 0; x < n; ++x) {
            // Written as a negated "greater" so that NaN cells are skipped too.
            if (!(grid.At(uint32_t(x), uint32_t(y)) > fThreshold)) continue;
            iMinX = std::min(iMinX, x);
            iMaxX = std::max(iMaxX, x);
            iMinY = std::min(iMinY, y);
            // Rows are visited in rising order, so the latest hit is the maximum. It stays -1
            // without a hit, which the test after the loops uses.
            iMaxY = y;
        }
    }
    if (iMaxY < 0) return {};
    return {iMinX, iMinY, iMaxX, iMaxY};
}

} // namespace TOK
