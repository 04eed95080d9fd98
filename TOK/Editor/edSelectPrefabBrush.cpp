/*
 * Turns a drag into two boxes: the dragged rectangle clipped to the map, and that rectangle
 * widened outward to the tile grid. A press empties both and fixes one corner, each drag step
 * rebuilds both from that corner and the cursor, and drawing only reads them.
 */
#include "TOK/Editor/edSelectPrefabBrush.h"

#include <algorithm>
#include <cmath>

#include "TOK/Editor/edBrushVisuals.h"
#include "TOK/World/geTerrain.h"

namespace EDIT {

namespace {

constexpr double kPerTile = 0.005;
constexpr int32_t kTile = 200;
constexpr uint32_t kRed = 0xFFFF0000u;

} // namespace

EditBrushPtr CreateSelectPrefabBrush() { return EditBrushPtr(new SelectPrefabBrush); }

void SelectPrefabBrush::EmptyBoxes()
{
    m_marked = BAS::Box(BAS::Point(0, 0), BAS::Point(0, 0));
    m_snapped = m_marked;
}

void SelectPrefabBrush::Activate(TOK::Terrain* pTerrain)
{
    m_pTerrain = pTerrain;
    EmptyBoxes();
}

void SelectPrefabBrush::Press(const BAS::Point& point)
{
    EmptyBoxes();
    m_press = BAS::Point(point.x, point.y);
}

void SelectPrefabBrush::Drag(const BAS::Point& point)
{
    // The drag may run in either direction, so the corners are sorted on each axis.
    const BAS::Box dragged(BAS::Point(std::min(m_press.x, point.x), std::min(m_press.y, point.y)),
                           BAS::Point(std::max(m_press.x, point.x), std::max(m_press.y, point.y)));
    // The last valid coordinate is the size minus one; with no terrain the limit shrinks to the
    // point (0, 0).
    const BAS::Point mapEnd = m_pTerrain ? BAS::Point(m_pTerrain->m_nSizeX - 1, m_pTerrain->m_nSizeY - 1)
                                         : BAS::Point(0, 0);
    m_marked = dragged.Intersection(BAS::Box(BAS::Point(0, 0), mapEnd));
    // The min corner goes down and the max corner up: a marked box from (250, 430) to (610, 590)
    // becomes (200, 400) to (800, 600).
    const auto down = [](int32_t v) { return static_cast<int32_t>(std::floor(v * kPerTile)) * kTile; };
    const auto up = [](int32_t v) { return static_cast<int32_t>(std::ceil(v * kPerTile)) * kTile; };
    m_snapped = BAS::Box(BAS::Point(down(m_marked.min.x), down(m_marked.min.y)),
                         BAS::Point(up(m_marked.max.x), up(m_marked.max.y)));
}

void SelectPrefabBrush::Draw(const TOK::Terrain& terrain) const
{
    if (IsMarkedBoxEmpty())
        return;
    const BAS::Point lo = m_snapped.min, hi = m_snapped.max;
    for (int32_t x = lo.x; x <= hi.x; x += kTile) DrawTerrainLine(terrain, BAS::Point(x, lo.y), BAS::Point(x, hi.y), kRed);
    for (int32_t y = lo.y; y <= hi.y; y += kTile) DrawTerrainLine(terrain, BAS::Point(lo.x, y), BAS::Point(hi.x, y), kRed);
    DrawTerrainBox(terrain, m_marked);
}

} // namespace EDIT
