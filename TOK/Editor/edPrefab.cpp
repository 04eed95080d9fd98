/*
 * Fills a prefab from a realm and empties it again. Capture cuts the box to the terrain, takes the
 * origin from its middle, copies heights per vertex and types per tile, and gathers the objects
 * last. The two kinds of grid have different row lengths, m_iWidth for heights and m_iTypeWidth
 * for types, so an index into one does not fit the other.
 */
#include "TOK/Editor/edPrefab.h"

#include <algorithm>
#include <unordered_set>

#include "TOK/Editor/edSelectionList.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geGrassPack.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geMapEnum.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geTerrain.h"

namespace EDIT {

namespace {

constexpr int32_t kTile = 200;

// The caller passes the same seen set for each object, so a group with several members in the box
// is added once. Members outside the box come along too, which keeps a group whole.
void AppendWithGroup(TOK::GameObject& object, std::unordered_set<const TOK::GameObject*>& seen, TOK::ObjList& out)
{
    if (seen.insert(&object).second)
        out.Append(object.GetHandle());
    for (TOK::GameObject* pMember : GroupMembers(object))
        if (seen.insert(pMember).second) out.Append(pMember->GetHandle());
}

} // namespace

// Puts sizes and placement back to their defaults but leaves both object lists alone; Clear is
// what empties those.
void Prefab::Reset()
{
    m_iWidth = m_iHeight = m_iMidHeight = 0;
    m_iTypeWidth = m_iTypeHeight = 0;
    m_heights.clear();
    m_visibleHeights.clear();
    m_types.clear();
    m_bEmpty = true;
    m_origin = BAS::Point(0, 0);
    m_fAngle = 0.0f;
    m_fScale = 1.0f;
    m_bScaleObjects = false;
}

// Sizes, origin, angle and scale stay as they were, so the sizes no longer describe the grids once
// m_bEmpty is set.
void Prefab::Clear()
{
    m_heights.clear();
    m_visibleHeights.clear();
    m_types.clear();
    m_bEmpty = true;
    m_objects.m_handles.clear();
    m_objectRecords.clear();
}

void Prefab::Capture(const BAS::Box& box, TOK::Realm& realm)
{
    TOK::Terrain& terrain = *realm.GetTerrain();
    // Only what the terrain holds can be read.
    const BAS::Box inside = box.Intersection(BAS::Box(BAS::Point(0, 0), BAS::Point(terrain.m_nSizeX, terrain.m_nSizeY)));
    const int32_t iDx = std::max(inside.max.x - inside.min.x, 0);
    const int32_t iDy = std::max(inside.max.y - inside.min.y, 0);
    m_origin = BAS::Point(inside.min.x + iDx / 2, inside.min.y + iDy / 2);

    const int32_t iColumn0 = inside.min.x / kTile;
    const int32_t iRow0 = inside.min.y / kTile;
    // Vertices bound the tiles on both sides, hence one more than tiles. From x 400 to 1000 the
    // first column is 2, the width is 600 / 200 + 1 = 4 vertices over 3 tiles, and the origin lies
    // at 700.
    m_iWidth = iDx / kTile + 1;
    m_iHeight = iDy / kTile + 1;
    m_heights.resize(static_cast<size_t>(m_iWidth) * static_cast<size_t>(m_iHeight));
    m_visibleHeights.resize(m_heights.size());
    for (int32_t iRow = 0; iRow < m_iHeight; ++iRow)
        for (int32_t iColumn = 0; iColumn < m_iWidth; ++iColumn) {
            const size_t uFrom = static_cast<size_t>(iRow0 + iRow) * static_cast<size_t>(terrain.m_nVertsX) +
                                 static_cast<size_t>(iColumn0 + iColumn);
            const size_t uTo = static_cast<size_t>(iRow) * static_cast<size_t>(m_iWidth) + static_cast<size_t>(iColumn);
            m_heights[uTo] = terrain.m_pHeight[uFrom];
            m_visibleHeights[uTo] = terrain.m_pVisibleHeight[uFrom];
        }

    m_iTypeWidth = iDx / kTile;
    m_iTypeHeight = iDy / kTile;
    m_types.resize(static_cast<size_t>(m_iTypeWidth) * static_cast<size_t>(m_iTypeHeight));
    for (int32_t iRow = 0; iRow < m_iTypeHeight; ++iRow)
        for (int32_t iColumn = 0; iColumn < m_iTypeWidth; ++iColumn)
            m_types[static_cast<size_t>(iRow) * static_cast<size_t>(m_iTypeWidth) + static_cast<size_t>(iColumn)] =
                terrain.m_pType[static_cast<size_t>(iRow0 + iRow) * static_cast<size_t>(terrain.m_nTilesX) +
                                static_cast<size_t>(iColumn0 + iColumn)];

    // Has to run before the maps are searched, or grass still packed in the terrain would not be
    // found as objects.
    TOK::UnpackGrassToObjects(inside, terrain);
    TOK::MapObjectList found;
    // Objects are gathered from two maps, and either may be absent.
    for (TOK::IMap* pMap : {realm.m_pMap.get(), realm.m_pSmallMap.get()})
        if (pMap) pMap->CollectBox(inside, found, 0, TOK::kAnyEnumFlags);
    std::unordered_set<const TOK::GameObject*> seen;
    m_objects.m_handles.clear();
    for (TOK::GameObject* pObject : found)
        AppendWithGroup(*pObject, seen, m_objects);
    m_bEmpty = false;
}

} // namespace EDIT
