/*
 * Applies water changes to the live terrain at once and builds the undo step on release. Press
 * takes a snapshot of the water grid, each application leaves its box in m_change and ends in
 * AfterChange, and the base Release pairs snapshot and live grid within that box.
 */
#include "TOK/Editor/edWaterBrushes.h"

#include "TOK/Editor/edHeightBrushes.h"
#include "TOK/Editor/edTerrainEditOps.h"
#include "TOK/Editor/edWaterLevels.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geTerrain.h"

namespace EDIT {

namespace {

constexpr uint32_t kBlockPassSurfaces = 0x200;

bool IsSet(const BAS::Point& p) { return p.x != BAS::Point::kNoZ; }

} // namespace

WaterBrush::~WaterBrush() { Deactivate(); }

void WaterBrush::Activate(TOK::Terrain* pTerrain)
{
    Deactivate();
    m_pTerrain = pTerrain;
    if (pTerrain)
        m_water = pTerrain->m_pWater;
}

void WaterBrush::Deactivate()
{
    m_pTerrain = nullptr;
    std::vector<uint16_t>().swap(m_water);
}

void WaterBrush::TakeSnapshot() { m_water = m_pTerrain->m_pWater; }

void WaterBrush::AfterChange()
{
    m_pTerrain->MarkHeightsDirty(m_change);
    TOK::DropGroundHeightCaches(m_change);
    TOK::Realm* pRealm = CurrentEditRealm();
    if (pRealm && pRealm->GetTerrain() == m_pTerrain)
        TOK::ReapplySurfaces(m_change, pRealm, kBlockPassSurfaces);
}

EditOpPtr WaterBrush::Release(const BAS::Point&)
{
    // A snapshot of another size than the terrain (resized under the brush)
    // is no before picture of it.
    if (!m_pTerrain || m_water.size() != m_pTerrain->m_pWater.size())
        return nullptr;
    const HeightGrids live = LiveHeightGrids(*m_pTerrain);
    // Height and visible height are the live grids on both sides, so only water can differ between
    // before and after. The map size comes from tiles, one fewer than vertices: 257 vertices span
    // 256 tiles.
    return CreateHeightEditOp({live.pHeight, live.pVisibleHeight, m_water.data()}, live, m_change,
                              (m_pTerrain->m_nVertsX - 1) * TOK::kTileSize,
                              (m_pTerrain->m_nVertsY - 1) * TOK::kTileSize);
}

void AddWaterBrush::Press(const BAS::Point& point)
{
    if (!m_pTerrain)
        return;
    TakeSnapshot();
    AddWaterAt(point);
}

EditOpPtr AddWaterBrush::Release(const BAS::Point& point)
{
    // Must precede the base call, which reads the box and the water this last application leaves
    // behind.
    AddWaterAt(point);
    return WaterBrush::Release(point);
}

void AddWaterBrush::AddWaterAt(const BAS::Point& point)
{
    if (!m_pTerrain || !IsSet(point))
        return;
    const BAS::Point p(point.x, point.y);
    BAS::Box cleared, filled;
    // Existing water goes first, then the basin is filled to the ground height under the point.
    // Both boxes are joined, because a smaller new fill would otherwise leave cleared vertices out
    // of the update and the undo step.
    ClearWater(cleared, p, *m_pTerrain, BAS::Box());
    const uint16_t uLevel = TOK::SampleHeightGrid(p, *m_pTerrain, m_pTerrain->m_pHeight);
    FillWater(p, *m_pTerrain, int64_t{m_pTerrain->m_nVertsX} * m_pTerrain->m_nVertsY, uLevel, filled);
    m_change = cleared;
    m_change.AddBox(filled);
    AfterChange();
}

void RemoveWaterBrush::Press(const BAS::Point& point)
{
    if (!m_pTerrain)
        return;
    // Taken even when the point is unset, so that a following Release compares with the present
    // water and not with an older stroke's.
    TakeSnapshot();
    if (!IsSet(point))
        return;
    ClearWater(m_change, BAS::Point(point.x, point.y), *m_pTerrain, BAS::Box());
    AfterChange();
}

EditBrushPtr CreateAddWaterBrush() { return EditBrushPtr(new AddWaterBrush()); }
EditBrushPtr CreateRemoveWaterBrush() { return EditBrushPtr(new RemoveWaterBrush()); }

} // namespace EDIT
