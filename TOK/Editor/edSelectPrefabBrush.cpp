#include "TOK/Editor/edSelectPrefabBrush.h"

#include <algorithm>
#include <cmath>

#include "TOK/Editor/edBrushCatalogue.h"
#include "TOK/Editor/edEditorObject.h"
#include "TOK/World/geTerrain.h"

namespace EDIT {

namespace {

constexpr double kPerTile = 0.005;
constexpr int32_t kTile = 200;

EditBrushPtr MakeSelectPrefabBrush() { return EditBrushPtr(new SelectPrefabBrush); }

[[maybe_unused]] const bool s_bRegistered = (SetBrushMaker(BrushSlot::SelectPrefab, MakeSelectPrefabBrush), true);

} // namespace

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
    const BAS::Box dragged(BAS::Point(std::min(m_press.x, point.x), std::min(m_press.y, point.y)),
                           BAS::Point(std::max(m_press.x, point.x), std::max(m_press.y, point.y)));
    const BAS::Point mapEnd = m_pTerrain ? BAS::Point(m_pTerrain->m_nSizeX - 1, m_pTerrain->m_nSizeY - 1)
                                         : BAS::Point(0, 0);
    m_marked = dragged.Intersection(BAS::Box(BAS::Point(0, 0), mapEnd));
    const auto down = [](int32_t v) { return static_cast<int32_t>(std::floor(v * kPerTile)) * kTile; };
    const auto up = [](int32_t v) { return static_cast<int32_t>(std::ceil(v * kPerTile)) * kTile; };
    m_snapped = BAS::Box(BAS::Point(down(m_marked.min.x), down(m_marked.min.y)),
                         BAS::Point(up(m_marked.max.x), up(m_marked.max.y)));
}

} // namespace EDIT
