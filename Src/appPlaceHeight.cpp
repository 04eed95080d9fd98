/*
 * Derives the z range for placing an object from the spots of its entity. GetPlaceZMin and
 * GetPlaceZMax choose a source table and a direction; FindPlaceZ merges the answers of
 * GetSpotGroundOffset for the object and, recursively, its attachments. Without spots, entity or
 * terrain there is no limit, which is reported apart from the height.
 */
#include "Src/appPlaceHeight.h"

#include <optional>

#include "BAS/Core/crIntWrap.h"
#include "Src/appShapeCache.h"
#include "TOK/App/appGameSession.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geTerrain.h"

using BAS::Point;

namespace {

// Water counts only where it stands above the terrain: level 50 over ground at 80 clears bCounts.
// The height is returned anyway, so callers must test the flag first.
int32_t GroundHeight(const TOK::Terrain& terrain, const Point& p, SpotGround ground, bool& bCounts)
{
    bCounts = true;
    switch (ground) {
    case SpotGround::Terrain:
        return TOK::SampleHeightGrid(p, terrain, terrain.m_pHeight);
    case SpotGround::Surface:
        return TOK::GetSurfaceHeightAt(terrain, p);
    case SpotGround::Water:
        break;
    }
    const int32_t w = TOK::SampleHeightGrid(p, terrain, terrain.m_pWater);
    bCounts = w > TOK::SampleHeightGrid(p, terrain, terrain.m_pHeight);
    return w;
}

// The bound a side keeps: the largest of the lowest z, or the smallest of
// the highest.
struct ZBound {
    bool bHighest;
    std::optional<int32_t> value;

    void Offer(int32_t v)
    {
        // The first offer is taken whatever its value, so no special starting number is needed.
        if (!value || (bHighest ? v > *value : v < *value)) value = v;
    }
};

struct SpotSource {
    // A member pointer lets the tables be constant while the ids are read at run time.
    int32_t ConstructionIds::*id;
    SpotGround ground;
};

constexpr SpotSource kLowestSources[] = {{&ConstructionIds::aboveGround, SpotGround::Terrain},
                                         {&ConstructionIds::aboveSurface, SpotGround::Surface},
                                         {&ConstructionIds::aboveWater, SpotGround::Water}};
constexpr SpotSource kHighestSources[] = {{&ConstructionIds::underGround, SpotGround::Terrain},
                                          {&ConstructionIds::underWater, SpotGround::Water}};

template <size_t N>
bool FindPlaceZ(TOK::GameObject& object, const SpotSource (&sources)[N], bool bLowestZ, int32_t& z)
{
    const ShapePlacement placement = GetShapePlacement(object);
    const ConstructionIds& ids = GetConstructionIds();
    // A lower limit keeps the highest spot value, an upper one the lowest.
    ZBound bound{bLowestZ, {}};
    for (const SpotSource& source : sources) {
        int32_t v = 0;
        if (GetSpotGroundOffset(ids.*source.id, placement, bLowestZ, source.ground, v) != 0) bound.Offer(v);
    }
    // A child's limit applies to the child's own z and is shifted to the parent's. With the parent
    // at 100 and the child at 130, a child limit of 150 becomes 150 + (100 - 130) = 120.
    for (int32_t i = 0; i < object.GetNumAttaches(); ++i) {
        TOK::GameObject* pChild = object.GetAttach(i);
        int32_t v = 0;
        if (pChild && FindPlaceZ(*pChild, sources, bLowestZ, v))
            bound.Offer(BAS::Add32(v, BAS::Sub32(placement.pos.z, pChild->GetVisualPosNow().z)));
    }
    // z is left untouched when nothing gave a limit.
    if (bound.value) z = *bound.value;
    return bound.value.has_value();
}

} // namespace

// Returns how many spots counted; iValue is written only when that is not 0.
int32_t GetSpotGroundOffset(int32_t idSpotType, const ShapePlacement& placement, bool bHighest, SpotGround ground,
                            int32_t& iValue)
{
    const TOK::Entity* pEntity =
        placement.name.empty() ? nullptr : TOK::FindEntityByKey(BAS::StringKey(placement.name.c_str()));
    const TOK::Terrain* pTerrain = TOK::g_pGameSession ? TOK::g_pGameSession->GetRealmTerrain() : nullptr;
    if (!pEntity || !pTerrain || idSpotType == -1) return 0;
    const TOK::SpotRange spots = pEntity->GetSpotRange(TOK::GetIdleStateIndex(), idSpotType);
    Polygon2D points;
    for (int32_t i = spots.m_nBegin; i < spots.m_nEnd; ++i) points.push_back(pEntity->GetSpotPos(i));
    if (points.empty()) return 0;

    // Scaling and turning act on the entity's own coordinates, so they must precede the move to
    // the map position.
    if (placement.scale != 100) ScalePolygon(points, placement.scale);
    RotatePolygon(points, placement.angle, placement.axis);
    TranslatePolygon(points, Point(placement.pos.x, placement.pos.y, 0));  // heights stay relative

    ZBound bound{bHighest, {}};
    int32_t nCounted = 0;
    for (const Point& p : points) {
        bool bCounts = true;
        const int32_t h = GroundHeight(*pTerrain, p, ground, bCounts);
        if (!bCounts) continue;
        ++nCounted;
        // The object z that puts this spot on the ground: ground at 120 and a spot 20 above the
        // origin give 100.
        bound.Offer(BAS::Sub32(h, p.z));
    }
    if (bound.value) iValue = *bound.value;
    return nCounted;
}

// Spots asking for at least 100 and 130 give 130, since every spot must be satisfied; for the
// upper limit the smaller value wins.
bool GetPlaceZMin(TOK::GameObject& object, int32_t& z) { return FindPlaceZ(object, kLowestSources, true, z); }

bool GetPlaceZMax(TOK::GameObject& object, int32_t& z) { return FindPlaceZ(object, kHighestSources, false, z); }
