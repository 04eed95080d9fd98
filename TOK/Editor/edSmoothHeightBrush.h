#pragma once
// The smoothing brush pulls the ground towards a Gaussian-smoothed copy of
// itself, computed once per press over the area the strategy camera shows.
// With Shift held at the press, vertices near water keep their height.
#include <array>

#include "TOK/Editor/edHeightBrushes.h"

namespace EDIT {

// exp(-(dx² + dy²) / 4) for dx, dy in -3..3, row by row.
extern const std::array<float, 49> kSmoothKernel;

// The vertex box the camera shows (eye and look-at in world units), z unset.
BAS::Box GetSmoothArea(const BAS::Point& eye, const BAS::Point& lookAt);

// Targets of the vertices of the area within the grid (max exclusive): the
// kernel's weighted mean over the neighbours whose row-major index lies in
// the grid, so at the left and right edges the window runs into the next row.
void ComputeSmoothTargets(const std::vector<uint16_t>& heights, int32_t iWidth, int32_t iHeight,
                          const BAS::Box& area, std::vector<uint16_t>& targets);

// Water (not 0) at or above the vertex's height within 3 vertices each way.
bool IsNearWater(const TOK::Terrain& terrain, int32_t x, int32_t y);

class SmoothHeightBrush final : public HeightBrush {
public:
    SmoothHeightBrush() : HeightBrush(Chain::LastPoint, 0.01f) { Activate(nullptr); }
    void Press(const BAS::Point& point) override;
    void Flush() override;
    const std::vector<uint16_t>& GetTargets() const { return m_targets; }

private:
    void OnActivate() override;
    std::vector<uint16_t> m_targets;
    bool m_bKeepShore = false;
};

EditBrushPtr CreateSmoothHeightBrush();

} // namespace EDIT
