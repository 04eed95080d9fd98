#pragma once
// The square float grids that map scripts compute on: a side of 0 or a power
// of two, elements row-major. Every operation that makes a grid answers a new
// one and leaves its operands alone; a null result stands for operands that do
// not fit together (the script's empty grid).
#include <cstdint>
#include <memory>
#include <vector>

namespace TOK {

class ScriptGrid {
public:
    // 0 or a power of two stays; others become twice their highest bit, so a
    // value above 2^31 (a negative one, as unsigned) becomes 0.
    static uint32_t NextPowerOfTwo(uint32_t uValue);

    // All 0.0; throws std::length_error or std::bad_alloc when too large.
    explicit ScriptGrid(uint32_t uSize);
    // Elements left as they come, for a result that writes every one.
    static std::unique_ptr<ScriptGrid> ForOverwrite(uint32_t uSize);
    ~ScriptGrid();
    ScriptGrid(const ScriptGrid&) = delete;
    ScriptGrid& operator=(const ScriptGrid&) = delete;

    uint32_t GetSize() const { return m_uSize; }
    size_t Count() const { return m_values.size(); }
    float* Data() { return m_values.data(); }
    const float* Data() const { return m_values.data(); }
    float& At(uint32_t x, uint32_t y) { return m_values[size_t(y) * m_uSize + x]; }
    float At(uint32_t x, uint32_t y) const { return m_values[size_t(y) * m_uSize + x]; }

    // Coordinates clamped into the grid; 0.0 when it holds no elements.
    float Get(int64_t x, int64_t y) const;
    // Nothing outside the grid.
    void Set(int64_t x, int64_t y, float fValue);
    // In index order from element 0: a smaller element replaces the minimum,
    // otherwise a larger one the maximum. False without elements.
    bool MinMax(float& fMin, float& fMax) const;

private:
    ScriptGrid(uint32_t uSize, bool bZeroed);

    uint32_t m_uSize;
    std::vector<float> m_values;
};

using ScriptGridPtr = std::unique_ptr<ScriptGrid>;

// Box average to a smaller side, cubic through the samples to a larger one, a
// copy at the same side; null for a side of 0 or a grid without elements.
ScriptGridPtr ResizeGrid(const ScriptGrid& grid, uint32_t uSize);
// Element ((x + dx) mod size, (y + dy) mod size) takes element (x, y).
ScriptGridPtr OffsetGrid(const ScriptGrid& grid, int64_t dx, int64_t dy);
// The grid in the top-left corner, the fill elsewhere; null for a smaller side.
ScriptGridPtr ExtendGrid(const ScriptGrid& grid, uint32_t uSize, float fFill);
// Cyclic, the kernel anchored at its element (0, 0) and not mirrored.
ScriptGridPtr ConvolveGrid(const ScriptGrid& grid, const ScriptGrid& kernel);
// Chamfer distances (steps 2 and 2√2) to the non-zero elements, in one
// forward and one backward pass.
ScriptGridPtr DistanceTransformGrid(const ScriptGrid& grid);
// The value below which the fraction of the elements lies, from a 1024-bin
// histogram; the value itself for a constant grid, 0 without elements.
float GridLevel(const ScriptGrid& grid, float fFraction);

struct GridBounds {
    int32_t iMinX = 0, iMinY = 0, iMaxX = 0, iMaxY = 0;
};
// The inclusive bounds of the elements above the threshold; all 0 when none is.
GridBounds GetGridBounds(const ScriptGrid& grid, float fThreshold);

} // namespace TOK
