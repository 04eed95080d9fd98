#pragma once
// The terrain type brush paints the tiles within its radius of the cursor's
// path: the horizontal or the vertical type by the slope under the tile, a
// transition type where the painted area meets another type, and the
// secondary type where the current pattern is dark. Ctrl paints only over
// the type under the press; Alt places no transitions.
#include <cstdint>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "BAS/Core/crRefCount.h"
#include "TOK/Editor/edEditBrush.h"

namespace EDIT {

struct BrushPattern;

class TerrainTypeBrush final : public IEditBrush, public BAS::CRefCounted {
public:
    TerrainTypeBrush();
    ~TerrainTypeBrush() override;

    void Activate(TOK::Terrain* pTerrain) override;
    void Deactivate() override;
    void Press(const BAS::Point& point) override;
    void Drag(const BAS::Point& point) override;
    using BAS::CRefCounted::Release;
    EditOpPtr Release(const BAS::Point& point) override;
    void Flush() override;

    // Number of terrain types - 1 at the last Activate; -1 before.
    int32_t GetLastTypeIndex() const { return m_iLastType; }

private:
    void PaintAt(const BAS::Point& point);
    bool IsVerticalTile(int32_t x, int32_t y) const;
    int32_t NeighbourType(int32_t x, int32_t y, int32_t iPrimary, int32_t iX0, int32_t iY0, int32_t iX1,
                          int32_t iY1) const;
    size_t TileIndex(int32_t x, int32_t y) const
    {
        return static_cast<size_t>(y) * static_cast<size_t>(m_nTilesX) + static_cast<size_t>(x);
    }

    TOK::Terrain* m_pTerrain = nullptr;
    int32_t m_nTilesX = 0, m_nTilesY = 0;
    std::vector<uint8_t> m_snapshot;
    std::vector<float> m_weights;
    BAS::Point m_ptOlder{BAS::Point::kNoZ, 0};
    BAS::Point m_ptLast{BAS::Point::kNoZ, 0};
    BAS::Point m_ptOrigin{0, 0};
    BAS::Box m_dirty;
    int32_t m_iRadius = 0;
    int32_t m_iHorizontal = 0, m_iVertical = 0;
    int32_t m_iPressType = 0;
    float m_fVerticalThreshold = 0.0f;
    int32_t m_iLastType = -1;
};

EditBrushPtr CreateTerrainTypeBrush();

// editor.GetNextTerrainType / GetPrevTerrainType: the type after or before
// the brush's current horizontal (or vertical) one, wrapping at the ends; 0
// without a terrain type brush.
int32_t GetNextTerrainType(bool bVertical);
int32_t GetPrevTerrainType(bool bVertical);

} // namespace EDIT
