/*
 * Turns a mouse stroke into painted terrain types and one undo step. Press snapshots the shown
 * types and zeroes the tile weights; Press, Drag and Release then go through PaintAt, which adds
 * weight along the path, grows the dirty box and has Flush repaint it. Flush writes only to tiles
 * whose weight has reached 1. Release pairs the snapshot with the live grid, so it relies on a
 * preceding Press.
 */
#include "TOK/Editor/edTerrainTypeBrush.h"

#include <algorithm>
#include <cmath>

#include "BAS/Core/crTerminal.h"
#include "TOK/Editor/edBrushPattern.h"
#include "TOK/Editor/edEditorObject.h"
#include "TOK/Editor/edHeightBrushes.h"
#include "TOK/Editor/edStrokeWeights.h"
#include "TOK/Editor/edTerrainEditOps.h"
#include "TOK/Path/pfEngineVars.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geTerrain.h"
#include "TOK/World/geTerrainTypes.h"

namespace EDIT {

namespace {

constexpr int32_t kTile = TOK::kTileSize;
constexpr uint32_t kTerrainSurfaces = 0x1;
constexpr int32_t kVirtualKeyCtrl = 0x11, kVirtualKeyAlt = 0x12;
constexpr int32_t kPatternHigh = 128;

// A missing point is marked by kNoZ in x, not in z.
bool IsSet(const BAS::Point& p) { return p.x != BAS::Point::kNoZ; }

EditorState StateNow()
{
    const Editor* pEditor = GetEditor();
    return pEditor ? pEditor->GetState() : EditorState{};
}

const BrushPattern* CurrentPattern()
{
    const Editor* pEditor = GetEditor();
    return pEditor ? pEditor->GetCurrentPattern() : nullptr;
}

} // namespace

TerrainTypeBrush::TerrainTypeBrush() : m_fVerticalThreshold(TOK::g_varVerticalTextureZThreshold.Get())
{
    Activate(nullptr);
}

TerrainTypeBrush::~TerrainTypeBrush() { Deactivate(); }

void TerrainTypeBrush::Activate(TOK::Terrain* pTerrain)
{
    Deactivate();
    // Refreshed for a null terrain too; without an editor the earlier value stays.
    if (GetEditor())
        m_iLastType = TOK::GetTerrainTypeCount() - 1;
    m_pTerrain = pTerrain;
    if (!pTerrain)
        return;
    m_nTilesX = pTerrain->m_nTilesX;
    m_nTilesY = pTerrain->m_nTilesY;
    m_snapshot = pTerrain->m_pTypeShown;
    m_weights.assign(pTerrain->TileCount(), 0.0f);
}

void TerrainTypeBrush::Deactivate()
{
    m_pTerrain = nullptr;
    m_nTilesX = m_nTilesY = 0;
    std::vector<uint8_t>().swap(m_snapshot);
    std::vector<float>().swap(m_weights);
}

void TerrainTypeBrush::Press(const BAS::Point& point)
{
    if (!m_pTerrain)
        return;
    // TileIndex and the weight grid depend on the tile counts, so after a resize both are rebuilt
    // before use. The pointer is passed by value and survives the reset in Deactivate.
    if (m_pTerrain->m_nTilesX != m_nTilesX || m_pTerrain->m_nTilesY != m_nTilesY)
        Activate(m_pTerrain);
    m_snapshot = m_pTerrain->m_pTypeShown;
    std::fill(m_weights.begin(), m_weights.end(), 0.0f);
    const BAS::Point p(point.x, point.y);
    m_ptOlder = m_ptLast = m_ptOrigin = p;
    const EditorState state = StateNow();
    m_iRadius = state.iBrushSize;
    m_iHorizontal = state.iHorizontalType;
    m_iVertical = state.iVerticalType;
    const int32_t tx = p.x / kTile, ty = p.y / kTile;
    // Division rounds towards zero, so x = -1 would also give tile 0; the sign tests keep such
    // points off the map.
    const bool bOnTiles = IsSet(p) && p.x >= 0 && p.y >= 0 && tx < m_nTilesX && ty < m_nTilesY;
    m_iPressType = bOnTiles ? m_pTerrain->m_pType[TileIndex(tx, ty)] : 0;
    // Starts the box afresh for this stroke; PaintAt only adds to it, so this must come first.
    m_dirty = BAS::Box(OffsetPoint(p, -int64_t{m_iRadius}), OffsetPoint(p, m_iRadius));
    PaintAt(p);
}

void TerrainTypeBrush::Drag(const BAS::Point& point) { PaintAt(BAS::Point(point.x, point.y)); }

EditOpPtr TerrainTypeBrush::Release(const BAS::Point& point)
{
    if (!m_pTerrain || m_snapshot.size() != m_pTerrain->m_pTypeShown.size())
        return nullptr;
    PaintAt(BAS::Point(point.x, point.y));
    return CreateTypeEditOp(m_snapshot.data(), m_pTerrain->m_pTypeShown.data(), m_dirty, m_nTilesX * kTile,
                            m_nTilesY * kTile);
}

void TerrainTypeBrush::PaintAt(const BAS::Point& p)
{
    if (!m_pTerrain || !IsSet(p) || !IsSet(m_ptOlder))
        return;
    AccumulateStrokeWeights(m_weights.data(), m_nTilesX, m_nTilesY, m_ptOlder, p, m_iRadius, m_iRadius,
                            WeightRule::FullInside(), kTile);
    m_dirty.AddPoint(OffsetPoint(p, -int64_t{m_iRadius}));
    m_dirty.AddPoint(OffsetPoint(p, m_iRadius));
    Flush();
    const BAS::Box area = SegmentBox(m_ptOlder, p, int64_t{m_iRadius} + kTile);
    TOK::Realm* pRealm = CurrentEditRealm();
    if (pRealm && pRealm->GetTerrain() == m_pTerrain)
        TOK::ReapplySurfaces(area, pRealm, kTerrainSurfaces);
    m_pTerrain->MarkTypesDirty(area);
    // The next segment starts two points back: a press at A and drags to B, C and D give the
    // segments A-A, A-B, A-C and B-D.
    m_ptOlder = m_ptLast;
    m_ptLast = p;
}

bool TerrainTypeBrush::IsVerticalTile(int32_t x, int32_t y) const
{
    const int32_t cx = x * kTile, cy = y * kTile;
    const BAS::Point probes[5] = {{cx, cy}, {cx - 100, cy - 100}, {cx - 100, cy + 100}, {cx + 100, cy - 100},
                                  {cx + 100, cy + 100}};
    for (const BAS::Point& probe : probes)
        if (std::fabs(TOK::GetTerrainNormalAt(probe, *m_pTerrain).z) > m_fVerticalThreshold)
            return false;
    return true;
}

// Tries x - 1, y - 1, x + 1 and y + 1 in that order and takes the first on the map that lies
// outside the given rectangle or has zero weight. A weight of 0.5 counts as touched, although
// Flush does not paint it. Flush writes to neither kind of neighbour, so the answer does not
// depend on how far its loop has come.
int32_t TerrainTypeBrush::NeighbourType(int32_t x, int32_t y, int32_t iPrimary, int32_t iX0, int32_t iY0,
                                        int32_t iX1, int32_t iY1) const
{
    auto unpainted = [&](int32_t u, int32_t v) { return m_weights[TileIndex(u, v)] == 0.0f; };
    if (x > 0 && (x == iX0 || unpainted(x - 1, y)))
        return m_pTerrain->m_pType[TileIndex(x - 1, y)];
    if (y > 0 && (y == iY0 || unpainted(x, y - 1)))
        return m_pTerrain->m_pType[TileIndex(x, y - 1)];
    if (x < m_nTilesX - 1 && (x == iX1 || unpainted(x + 1, y)))
        return m_pTerrain->m_pType[TileIndex(x + 1, y)];
    if (y < m_nTilesY - 1 && (y == iY1 || unpainted(x, y + 1)))
        return m_pTerrain->m_pType[TileIndex(x, y + 1)];
    return iPrimary;
}

void TerrainTypeBrush::Flush()
{
    if (!m_pTerrain)
        return;
    const BAS::Box tiles = WorldBoxToVertexBox(m_dirty);
    const int32_t x0 = std::max(tiles.min.x, 0), x1 = std::min(tiles.max.x, m_nTilesX - 1);
    const int32_t y0 = std::max(tiles.min.y, 0), y1 = std::min(tiles.max.y, m_nTilesY - 1);
    // Secondary types, keys and pattern are read anew at every call and applied to the whole dirty
    // box, so pressing Alt in mid-stroke also changes tiles painted earlier. The primary types
    // stay those of the press.
    const EditorState state = StateNow();
    const bool bCtrl = BAS::Terminal::IsKeyDown(kVirtualKeyCtrl);
    const bool bAlt = BAS::Terminal::IsKeyDown(kVirtualKeyAlt);
    const BrushPattern* pPattern = CurrentPattern();
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            const size_t k = TileIndex(x, y);
            // Ctrl compares with the live type: with press type 3, a tile already painted to 5
            // fails the test on the next pass and keeps 5.
            if (m_weights[k] < 1.0f || (bCtrl && m_pTerrain->m_pType[k] != m_iPressType))
                continue;
            int32_t iPrimary = m_iHorizontal, iSecondary = state.iSecHorizontalType;
            if (IsVerticalTile(x, y)) {
                iPrimary = m_iVertical;
                iSecondary = state.iSecVerticalType;
            }
            int32_t iChosen = iPrimary;
            if (!bAlt) {
                int32_t iTransition = 0;
                if (TOK::GetTerrainTransition(iPrimary, NeighbourType(x, y, iPrimary, x0, y0, x1, y1), iTransition))
                    iChosen = iTransition;
            }
            const int32_t iValue =
                pPattern ? SampleBrushPattern(*pPattern, x + m_ptOrigin.x, y + m_ptOrigin.y) : 255;
            // A sample of 128 still takes the secondary type; 129, or the 255 used without a
            // pattern, takes the chosen one.
            const int32_t iPaint = iValue > kPatternHigh ? iChosen : iSecondary;
            // A negative type leaves the tile as it is; the cast below would turn -1 into 255.
            if (iPaint < 0)
                continue;
            m_pTerrain->m_pTypeShown[k] = m_pTerrain->m_pType[k] = static_cast<uint8_t>(iPaint);
        }
}

EditBrushPtr CreateTerrainTypeBrush() { return EditBrushPtr(new TerrainTypeBrush()); }

namespace {

const TerrainTypeBrush* CurrentTypeBrush()
{
    const Editor* pEditor = GetEditor();
    return pEditor ? dynamic_cast<const TerrainTypeBrush*>(pEditor->GetBrush(BrushSlot::TerrainType).Get()) : nullptr;
}

int32_t CurrentType(bool bVertical)
{
    const EditorState state = StateNow();
    return bVertical ? state.iVerticalType : state.iHorizontalType;
}

} // namespace

int32_t GetNextTerrainType(bool bVertical)
{
    const TerrainTypeBrush* pBrush = CurrentTypeBrush();
    if (!pBrush)
        return 0;
    // 64 bits keep the + 1 from overflowing. With last index 7, a current type of 7 gives 8 and
    // wraps to 0.
    const int64_t v = int64_t{CurrentType(bVertical)} + 1;
    return v <= pBrush->GetLastTypeIndex() && (!bVertical || v >= 0) ? static_cast<int32_t>(v) : 0;
}

int32_t GetPrevTerrainType(bool bVertical)
{
    const TerrainTypeBrush* pBrush = CurrentTypeBrush();
    if (!pBrush)
        return 0;
    const int64_t v = int64_t{CurrentType(bVertical)} - 1;
    return v < 0 ? pBrush->GetLastTypeIndex() : static_cast<int32_t>(v);
}

} // namespace EDIT
