// The crowd functions of "pf": reachability of candidate points, units
// standing on one another and formations spread over reachable ground.
#include <algorithm>
#include <vector>

#include "TOK/Path/pfBitGrid.h"
#include "TOK/Path/pfSettings.h"
#include "TOK/Path/pfTile.h"
#include "TOK/Script/luaArgumentReader.h"
#include "TOK/Script/luaPathFuncs.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/Script/luaTerrainFuncs.h"
#include "TOK/Script/luaValuePushers.h"
#include "TOK/World/geAngles.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geMapEnum.h"
#include "TOK/World/geObjectFlags.h"
#include "TOK/World/geRealm.h"
#include "lauxlib.h"

namespace TOK {

namespace {

// Stops at the first unit other than the one asking.
class Enumer : public IMapEnum {
public:
    // The enumerator keeps only a pointer to the asking unit and compares addresses with it, so
    // that unit must outlive the enumeration.
    explicit Enumer(const GameObject* pIgnore) : m_pIgnore(pIgnore) {}
    int OnObject(GameObject& object) override
    {
        // The asking unit usually stands inside the circle it searches, so it is passed over;
        // otherwise it would collide with itself.
        if (&object == m_pIgnore) return 1;
        m_bFound = true;
        return kEnumStop;
    }
    uint32_t GetRequiredFlags() override { return efUnit; }

    bool m_bFound = false;

private:
    const GameObject* m_pIgnore;
};

// Runs one circle enumeration that ends at the first other unit found, so it tells whether there
// is one but not which or how many. An object without a map counts as uncrowded.
bool IsUnitWithin(GameObject& object, const BAS::Point& pt, int32_t iRadius)
{
    IMap* pMap = object.GetMap();
    if (!pMap) return false;
    Enumer e(&object);
    pMap->EnumCircle(pt, iRadius, e);
    return e.m_bFound;
}

// Gives -1 for an object without class information, so callers must check the result before using
// it as an index.
int32_t ClassOf(const GameObject& object)
{
    const StaticClassInfo* pInfo = object.GetStaticClassInfo();
    return pInfo ? pInfo->pfclass : -1;
}

BAS::Point Scaled(const BAS::Point& p, int32_t iTimes, int32_t iDivide)
{
    // The product is formed in 64 bits before dividing, and the division drops the fraction
    // towards zero: 7 times 3/2 gives 10, and -7 gives -10. A point without a height keeps its
    // kNoZ marker, which scaling would turn into an ordinary number.
    auto scale = [&](int32_t v) { return static_cast<int32_t>(int64_t{v} * iTimes / iDivide); };
    return {scale(p.x), scale(p.y), p.HasZ() ? scale(p.z) : BAS::Point::kNoZ};
}

int64_t TileOf(int64_t v) { return v / kPassCellSize; }

} // namespace

void MarkReachableInTiles(const Terrain& terrain, const BAS::Point& start, int64_t iMinX, int64_t iMinY,
                          int64_t iWidth, int64_t iHeight, PathBitGrid& grid)
{
    // The rectangle is cut in 64 bits before anything is narrowed. With a start of -3 and a width
    // of 10 on a wide map, iX0 is 0 and iX1 is 7, which leaves 7 columns.
    const int64_t iX0 = std::max<int64_t>(iMinX, 0), iY0 = std::max<int64_t>(iMinY, 0);
    const int64_t iX1 = std::min<int64_t>(iMinX + iWidth, terrain.m_nCellsX);
    const int64_t iY1 = std::min<int64_t>(iMinY + iHeight, terrain.m_nCellsY);
    // For a rectangle wholly off the map, the origin is held at the terrain's edge and the size at
    // 0. On 100 columns, a start of 120 gives origin 100 and an empty grid instead of a negative
    // size.
    const BAS::Point origin(static_cast<int32_t>(std::min<int64_t>(iX0, terrain.m_nCellsX)),
                            static_cast<int32_t>(std::min<int64_t>(iY0, terrain.m_nCellsY)));
    const BAS::Point size(static_cast<int32_t>(std::max<int64_t>(iX1 - iX0, 0)),
                          static_cast<int32_t>(std::max<int64_t>(iY1 - iY0, 0)));
    InitPathBitGrid(grid, origin, size, false);
    MarkReachable(terrain, start, grid);
}

bool IsReachableTile(const PathBitGrid& grid, const BAS::Point& pt)
{
    return TestPathBitGridCell(grid, pt.x / kPassCellSize, pt.y / kPassCellSize);
}

namespace PathScript {

int FilterReachable(lua_State* L)
{
    BAS::Point* pStart = nullptr;
    std::vector<BAS::Point> points;
    int iMargin = 0;
    Terrain* pTerrain = nullptr;
    if (!ReadWithTerrain(L, pTerrain, pStart, points, iMargin)) {
        lua_newtable(L);
        return 1;
    }
    // The box starts from the walker's own position and then widens to take in the points, using
    // 64-bit values so that adding the margin cannot overflow.
    int64_t iMinX = pStart->x, iMinY = pStart->y, iMaxX = pStart->x, iMaxY = pStart->y;
    for (const BAS::Point& p : points) {
        iMinX = std::min<int64_t>(iMinX, p.x);
        iMinY = std::min<int64_t>(iMinY, p.y);
        iMaxX = std::max<int64_t>(iMaxX, p.x);
        iMaxY = std::max<int64_t>(iMaxY, p.y);
    }
    const int64_t iGrow = int64_t{iMargin} + kPassCellSize;
    iMinX -= iGrow;
    iMinY -= iGrow;
    iMaxX += iGrow;
    iMaxY += iGrow;
    PathBitGrid grid;
    MarkReachableInTiles(*pTerrain, *pStart, TileOf(iMinX), TileOf(iMinY), (iMaxX - iMinX) / kPassCellSize,
                         (iMaxY - iMinY) / kPassCellSize, grid);
    // Points are tested one by one, so the answer keeps the order of the input and any duplicates
    // in it.
    std::vector<BAS::Point> reachable;
    for (const BAS::Point& p : points)
        if (IsReachableTile(grid, p)) reachable.push_back(p);
    return PushLuaPointArray(L, reachable);
}

int CheckCollision(lua_State* L)
{
    GameObject* pObject = nullptr;
    BAS::Point* pPoint = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pObject, pPoint)) return PushLuaBool(L, false);
    return PushLuaBool(L, IsUnitWithin(*pObject, *pPoint, pObject->GetRadius()));
}

int RespondCollision(lua_State* L)
{
    GameObject* pObject = nullptr;
    BAS::Point* pPoint = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pObject, pPoint)) return PushLuaBool(L, false);
    Realm* pRealm = RealmOrReport(L);
    if (!pRealm || !pRealm->m_pTerrain) return PushLuaBool(L, false);
    const Terrain& terrain = *pRealm->m_pTerrain;
    const BAS::Point at = *pPoint;
    const int32_t iRadius = pObject->GetRadius();
    const int32_t iClass = ClassOf(*pObject);
    const PathfindSettings* pSettings = pRealm->GetPathfindSettings();
    const BAS::Point d = at - pObject->m_ptPos;
    // Swapping the coordinates and negating one gives a vector at right angles to the approach: d
    // = (30, 0) becomes (0, -30), and with a radius of 10 it is then set to length 10.
    BAS::Point side(d.y, -d.x, 0);
    side.SetLen(iRadius);
    // The order is the preference, since the loop returns the first spot that fits: one radius to
    // either side, then half a radius, then one and a half.
    const BAS::Point candidates[] = {at + side,
                                     at - side,
                                     at + Scaled(side, 1, 2),
                                     at - Scaled(side, 1, 2),
                                     at + Scaled(side, 3, 2),
                                     at - Scaled(side, 3, 2)};
    for (const BAS::Point& c : candidates) {
        if (!terrain.IsInBounds(c)) continue;
        // The class is checked before it indexes m_aClasses, so this order must stay. Without
        // settings or a pathfinding class every candidate is skipped and the requested point is
        // returned.
        if (!pSettings || !IsPathfindClass(iClass) ||
            IsTileBlocked(terrain, pSettings->m_aClasses[iClass].m_uBlockMask, WorldToTile(c)))
            continue;
        if (!IsUnitWithin(*pObject, c, iRadius)) {
            PushLuaBool(L, true);
            PushLuaPoint(L, c);
            return 2;
        }
    }
    // When no candidate fits, the answer is still true with the unchanged point, so true does not
    // promise a free spot.
    PushLuaBool(L, true);
    PushLuaPoint(L, at);
    return 2;
}

namespace {

// Entry i of both lists belongs to object i. The average is the cost by which PlaceSample compares
// two arrangements.
struct Arrangement {
    std::vector<BAS::Point> positions;
    std::vector<int64_t> distances;
    int64_t iAverage = 1;
};

Arrangement Arrange(const std::vector<GameObject*>& objects, const std::vector<BAS::Point>& offsets,
                    const BAS::Point& best, const BAS::Point& centre, const PathBitGrid& grid, bool bTurned)
{
    Arrangement a;
    int64_t iSum = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        const BAS::Point offset = bTurned ? RotatePointZ(offsets[i], 180) : offsets[i];
        const BAS::Point p = PullBackToReachable(centre, best + offset, grid);
        const BAS::Point drawn = objects[i]->GetVisualPosNow();
        // An object whose target is still unreachable stays where it is drawn, but its distance is
        // measured to p all the same and counts in the average.
        a.positions.push_back(IsReachableTile(grid, p) ? p : drawn);
        a.distances.push_back(BAS::Point::Dist2D(drawn, p));
        iSum += a.distances.back();
    }
    // The list must not be empty here, which PlaceSample ensures. The lower limit of 1 lets the
    // average serve as a divisor when nobody has to move.
    a.iAverage = std::max<int64_t>(iSum / static_cast<int64_t>(objects.size()), 1);
    return a;
}

} // namespace

int PlaceSample(lua_State* L)
{
    std::vector<GameObject*> objects;
    int iIgnored = 0, iAngle = 0;
    std::vector<BAS::Point> offsets;
    BAS::Point *pExtent = nullptr, *pCentre = nullptr;
    Terrain* pTerrain = nullptr;
    if (!ReadWithTerrain(L, pTerrain, objects, iIgnored, offsets, pExtent, pCentre, iAngle))
        return PushLuaBool(L, false);
    if (objects.empty()) return 0;
    // Surplus offsets are ignored, but too few would be read past their end, and a null object
    // would be dereferenced in Arrange.
    if (offsets.size() < objects.size() || std::count(objects.begin(), objects.end(), nullptr)) {
        ReportLuaError(L, "an offset for each object expected");
        return PushLuaBool(L, false);
    }
    // Offsets are turned once, in place; the scoring and both arrangements below rely on that.
    for (BAS::Point& o : offsets) o = RotatePointZ(o, iAngle);
    const BAS::Point centre = *pCentre;
    const int64_t r = BAS::Point::Dist2D(BAS::Point(0, 0), *pExtent) / kPassCellSize + 1;
    PathBitGrid grid;
    MarkReachableInTiles(*pTerrain, centre, TileOf(centre.x) - r, TileOf(centre.y) - r, 2 * r, 2 * r, grid);

    // This is the formation's y extent turned to its facing; the alternative centres lie a quarter
    // and a half of it forwards and backwards.
    const BAS::Point u = RotatePointZ(BAS::Point(0, pExtent->y), iAngle);
    const struct {
        BAS::Point at;
        int32_t iWeight;
    } candidates[] = {{centre, 100},
                      {centre + Scaled(u, 1, 4), 80},
                      {centre + Scaled(u, 1, 2), 60},
                      {centre - Scaled(u, 1, 4), 80},
                      {centre - Scaled(u, 1, 2), 60}};
    BAS::Point best = centre;
    // Starting at 0 with a strict comparison keeps the requested centre unless some candidate
    // scores above zero, and lets the earlier candidate win a tie.
    int64_t iBest = 0;
    for (const auto& c : candidates) {
        int64_t iScore = 0;
        for (size_t i = 0; i < objects.size(); ++i) iScore += IsReachableTile(grid, c.at + offsets[i]) ? 1 : -1;
        // With 10 objects, a centre reaching 7 tiles scores 7 - 3 = 4, while a quarter step
        // reaching all 10 scores 10 * 80 / 100 = 8 and wins.
        const int64_t iWeighted = c.iWeight * iScore / 100;
        if (iWeighted > iBest) {
            iBest = iWeighted;
            best = c.at;
        }
    }
    const Arrangement straight = Arrange(objects, offsets, best, centre, grid, false);
    const Arrangement turned = Arrange(objects, offsets, best, centre, grid, true);
    // The formation turned by a further 180 wins when its average distance is shorter or equal.
    const Arrangement& chosen = straight.iAverage >= turned.iAverage ? turned : straight;
    std::vector<int32_t> speeds;
    // Speeds are percentages that let far and near objects arrive closer together: distances 100,
    // 200 and 300 average 200 and give 50, 100 and 150. The clamp holds longer and shorter ways to
    // that range.
    for (int64_t d : chosen.distances)
        speeds.push_back(d == 0 ? 100 : static_cast<int32_t>(std::clamp<int64_t>(d * 100 / chosen.iAverage, 50, 150)));
    PushLuaPointArray(L, chosen.positions);
    PushLuaIntArray(L, speeds);
    return 2;
}

} // namespace PathScript

} // namespace TOK
