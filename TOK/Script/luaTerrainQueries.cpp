// The reading functions of "terrain". A bad argument is reported and the
// row's default returned, so scripts always get a value of the kind they
// expect; so is a call without a current realm.
#include <cmath>

#include "TOK/App/appGameSession.h"
#include "TOK/Path/pfEngineVars.h"
#include "TOK/Script/luaArgumentReader.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaTerrainFuncs.h"
#include "TOK/Script/luaValuePushers.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geTerrain.h"
#include "TOK/World/geTerrainGrass.h"
#include "lua.h"

namespace TOK {

Realm* RealmOrReport(lua_State* L)
{
    // A missing session and a session without a realm both end as null, so they give the same
    // report.
    Realm* pRealm = g_pGameSession ? g_pGameSession->GetRealm() : nullptr;
    if (!pRealm) ReportLuaError(L, "pRealm != 0");
    return pRealm;
}

Terrain* TerrainOrReport(lua_State* L)
{
    Realm* pRealm = RealmOrReport(L);
    if (!pRealm) return nullptr;
    // There is no early return after this report: get() below then yields null, which is what
    // callers test. The realm keeps ownership of the terrain.
    if (!pRealm->m_pTerrain) ReportLuaError(L, "pTerrain != 0");
    return pRealm->m_pTerrain.get();
}

Terrain* CurrentTerrain()
{
    Realm* pRealm = g_pGameSession ? g_pGameSession->GetRealm() : nullptr;
    return pRealm ? pRealm->m_pTerrain.get() : nullptr;
}

namespace TerrainScript {

namespace {

int PushPoint(lua_State* L, int32_t x, int32_t y, int32_t z)
{
    PushLuaPoint(L, x, y, z);
    return 1;
}

// A normal as whole hundredths.
int PushNormal(lua_State* L, const BAS::Vector3f& n)
{
    // The cast drops the fraction after 0.1 is added: 0.7071 gives 70.81 and so 70, while 0.9995
    // gives 100.05 and so 100.
    auto hundredths = [](float v) { return static_cast<int32_t>(v * 100.0f + 0.1f); };
    return PushPoint(L, hundredths(n.x), hundredths(n.y), hundredths(n.z));
}

// A query of one point answering a number, a boolean or a point.
template <class Answer>
int PointNumber(lua_State* L, Answer answer)
{
    BAS::Point* pPoint = nullptr;
    Terrain* pTerrain = nullptr;
    // The point and the terrain are dereferenced only after the read has succeeded; a failed read
    // has already been reported and answers 0.
    if (!ReadWithTerrain(L, pTerrain, pPoint)) return PushLuaInt(L, 0);
    return PushLuaInt(L, answer(*pTerrain, *pPoint));
}

template <class Answer>
int PointBool(lua_State* L, Answer answer)
{
    BAS::Point* pPoint = nullptr;
    Terrain* pTerrain = nullptr;
    if (!ReadWithTerrain(L, pTerrain, pPoint)) return PushLuaBool(L, false);
    return PushLuaBool(L, answer(*pTerrain, *pPoint));
}

// A query of a point and a radius.
template <class Answer>
int AreaNumber(lua_State* L, Answer answer)
{
    BAS::Point* pPoint = nullptr;
    int iRadius = 0;
    Terrain* pTerrain = nullptr;
    if (!ReadWithTerrain(L, pTerrain, pPoint, iRadius)) return PushLuaInt(L, 0);
    return PushLuaInt(L, answer(*pTerrain, *pPoint, iRadius));
}

// The terrain's two counts, or zeros without a realm.
template <class Counts>
int MapCounts(lua_State* L, int nResults, Counts counts)
{
    // No arguments are read here, so a missing realm or terrain is the one failure, and the counts
    // then stay 0.
    const Terrain* pTerrain = TerrainOrReport(L);
    int32_t a = 0, b = 0;
    if (pTerrain) counts(*pTerrain, a, b);
    PushLuaInt(L, a);
    // The number returned to Lua must match the values pushed, so nResults is 1 or 2, and a
    // callback for one result leaves b alone.
    if (nResults == 2) PushLuaInt(L, b);
    return nResults;
}

int32_t HeightAt(const Terrain& t, const BAS::Point& p)
{
    return SampleHeightGrid(p, t, t.m_pHeight);
}

bool IsInBounds(const Terrain& t, const BAS::Point& p)
{
    // The upper edges are outside: with m_nSizeX at 1000, x = 999 is in bounds and x = 1000 is
    // not.
    return p.x >= 0 && p.x < t.m_nSizeX && p.y >= 0 && p.y < t.m_nSizeY;
}

} // namespace

int GameUnitsInMeter(lua_State* L)
{
    return PushLuaInt(L, 100);
}

int GetMapWidth(lua_State* L)
{
    return MapCounts(L, 1, [](const Terrain& t, int32_t& a, int32_t&) { a = t.m_nSizeX; });
}

int GetMapHeight(lua_State* L)
{
    return MapCounts(L, 1, [](const Terrain& t, int32_t& a, int32_t&) { a = t.m_nSizeY; });
}

int GetMapSize(lua_State* L)
{
    return MapCounts(L, 2, [](const Terrain& t, int32_t& a, int32_t& b) {
        a = t.m_nSizeX;
        b = t.m_nSizeY;
    });
}

// The grass grid has its own counts, apart from the map size; they are the limits that
// GetGrassVector checks its x and y against.
int GetGrassMapWidth(lua_State* L)
{
    return MapCounts(L, 1, [](const Terrain& t, int32_t& a, int32_t&) { a = t.m_nGrassX; });
}

int GetGrassMapHeight(lua_State* L)
{
    return MapCounts(L, 1, [](const Terrain& t, int32_t& a, int32_t&) { a = t.m_nGrassY; });
}

int GetGrassMapSize(lua_State* L)
{
    return MapCounts(L, 2, [](const Terrain& t, int32_t& a, int32_t& b) {
        a = t.m_nGrassX;
        b = t.m_nGrassY;
    });
}

int GetHeight(lua_State* L)
{
    return PointNumber(L, HeightAt);
}

int GetWaterHeight(lua_State* L)
{
    return PointNumber(L, [](const Terrain& t, const BAS::Point& p) { return int32_t(SampleHeightGrid(p, t, t.m_pWater)); });
}

int GetSurfaceHeight(lua_State* L)
{
    return PointNumber(L, [](const Terrain& t, const BAS::Point& p) { return int32_t(GetSurfaceHeightAt(t, p)); });
}

int IsPointUnderWater(lua_State* L)
{
    return PointBool(L, [](const Terrain& t, const BAS::Point& p) {
        // The water must stand strictly higher than the ground: water at 500 over ground at 500
        // answers false, at 501 true.
        return int32_t(SampleHeightGrid(p, t, t.m_pWater)) - HeightAt(t, p) > 0;
    });
}

int IsPointInBounds(lua_State* L)
{
    return PointBool(L, IsInBounds);
}

int GetTerrainType(lua_State* L)
{
    return PointNumber(L, [](const Terrain& t, const BAS::Point& p) { return int32_t(GetTerrainTypeCell(t, p)); });
}

int IsPassable(lua_State* L)
{
    return PointBool(L, [](const Terrain& t, const BAS::Point& p) {
        // The bounds test comes first, so a point off the map is not passable and its flags are
        // not looked up. Flags other than kPassBlocked do not matter.
        return IsInBounds(t, p) && !(GetPassability(t, p) & kPassBlocked);
    });
}

int GetTerrainNormal(lua_State* L)
{
    BAS::Point* pPoint = nullptr;
    Terrain* pTerrain = nullptr;
    if (!ReadWithTerrain(L, pTerrain, pPoint)) return PushPoint(L, 0, 0, 4096);
    return PushNormal(L, GetTerrainNormalAt(*pPoint, *pTerrain));
}

int GetSurfaceNormal(lua_State* L)
{
    BAS::Point* pPoint = nullptr;
    Terrain* pTerrain = nullptr;
    if (!ReadWithTerrain(L, pTerrain, pPoint)) return PushPoint(L, 0, 0, 0);
    return PushNormal(L, GetSurfaceNormalAt(*pPoint, *pTerrain));
}

int IsVerticalTerrain(lua_State* L)
{
    return PointBool(L, [](const Terrain& t, const BAS::Point& p) {
        // The flatter the ground, the larger the z of its normal, so a small z means a steep
        // slope. A value equal to the threshold counts as vertical, and the threshold is read anew
        // for each point.
        return std::fabs(GetTerrainNormalAt(p, t).z) <= g_varVerticalTextureZThreshold.Get();
    });
}

namespace {

struct HeightStats {
    uint16_t uMin = 0, uMax = 0, uAvg = 0;
};

// Gathers all three figures in one call, from which each area query picks its own. bWater is true
// only for GetAreaSurfaceMax; the others ask about the ground alone.
HeightStats StatsAround(const Terrain& t, const BAS::Point& p, int32_t iRadius, bool bWater)
{
    HeightStats s;
    HeightStatsInSquare(iRadius, p, t, bWater, &s.uMin, &s.uMax, &s.uAvg);
    return s;
}

} // namespace

int GetAreaHeight(lua_State* L)
{
    return AreaNumber(L, [](const Terrain& t, const BAS::Point& p, int r) { return int32_t(StatsAround(t, p, r, false).uAvg); });
}

int GetAreaHeightMin(lua_State* L)
{
    return AreaNumber(L, [](const Terrain& t, const BAS::Point& p, int r) { return int32_t(StatsAround(t, p, r, false).uMin); });
}

int GetAreaHeightMax(lua_State* L)
{
    return AreaNumber(L, [](const Terrain& t, const BAS::Point& p, int r) { return int32_t(StatsAround(t, p, r, false).uMax); });
}

int GetAreaHeightRange(lua_State* L)
{
    return AreaNumber(L, [](const Terrain& t, const BAS::Point& p, int r) {
        // One call supplies both ends, so they come from the same square: a maximum of 1200 and a
        // minimum of 900 give 300.
        const HeightStats s = StatsAround(t, p, r, false);
        return int32_t(s.uMax) - int32_t(s.uMin);
    });
}

int GetAreaSurfaceMax(lua_State* L)
{
    return AreaNumber(L, [](const Terrain& t, const BAS::Point& p, int r) { return int32_t(StatsAround(t, p, r, true).uMax); });
}

int IsWaterInRange(lua_State* L)
{
    BAS::Point* pPoint = nullptr;
    int iRadius = 0;
    Terrain* pTerrain = nullptr;
    if (!ReadWithTerrain(L, pTerrain, pPoint, iRadius)) return PushLuaBool(L, false);
    return PushLuaBool(L, WaterInCircle(*pTerrain, *pPoint, iRadius));
}

int GetWaterBodyHeight(lua_State* L)
{
    Terrain* pTerrain = TerrainOrReport(L);
    return PushLuaInt(L, pTerrain ? pTerrain->GetMainWaterLevel() : 0);
}

int GetLowestWaterLevel(lua_State* L)
{
    const Terrain* pTerrain = TerrainOrReport(L);
    // -1 means that no water has been found yet, and it is also the answer when no cell has water
    // above its ground or there is no terrain.
    int32_t iLowest = -1;
    if (pTerrain)
        for (size_t k = 0; k < pTerrain->m_pWater.size(); ++k) {
            const uint16_t uWater = pTerrain->m_pWater[k];
            // Water at or below the ground is hidden and does not count. Cells with water/ground
            // of 300/100, 250/400 and 280/200 give 300, are skipped, then give 280. Both grids are
            // read with the same index, so they must be equally long.
            if (uWater > pTerrain->m_pHeight[k] && (iLowest < 0 || uWater < iLowest)) iLowest = uWater;
        }
    return PushLuaInt(L, iLowest);
}

// Finds where the line between two points meets the ground. If the ends lie on opposite sides of
// it, a ray is cast; otherwise, or if the ray finds nothing, the end nearer to the ground is
// answered, set down on it.
int GetIntersection(lua_State* L)
{
    BAS::Point *pA = nullptr, *pB = nullptr;
    Terrain* pTerrain = nullptr;
    if (!ReadWithTerrain(L, pTerrain, pA, pB)) return PushLuaInt(L, 0);
    const BAS::Point a = *pA, b = *pB;
    const int32_t hA = HeightAt(*pTerrain, a), hB = HeightAt(*pTerrain, b);
    // Taken in 64 bits, since a script may pass a z so extreme that the difference would overflow
    // 32 bits.
    const int64_t dA = int64_t(a.z) - hA, dB = int64_t(b.z) - hB;
    // Signs, not their product: the heights above the ground may be large.
    if (((dA > 0 && dB < 0) || (dA < 0 && dB > 0)) && a.DiffersXY(b)) {
        // The ray starts at the end above the ground whichever order the script gave, so it goes
        // downwards through the terrain.
        const BAS::Point& from = dA > 0 ? a : b;
        const BAS::Point& to = dA > 0 ? b : a;
        const BAS::Vector3f origin{float(from.x), float(from.y), float(from.z)};
        // The direction is the whole way between the ends, not a unit vector, and is subtracted in
        // 64 bits for the same reason as the heights.
        const BAS::Vector3f direction{float(int64_t(to.x) - from.x), float(int64_t(to.y) - from.y),
                                      float(int64_t(to.z) - from.z)};
        BAS::Vector3f hit;
        if (Terrain::IntersectRayInterpolated(*pTerrain, origin, direction, hit))
            return PushPoint(L, int32_t(hit.x), int32_t(hit.y), int32_t(hit.z));
    }
    // Distance counts in both directions: 30 below beats 50 above. On a tie b is chosen.
    const bool bA = (dA < 0 ? -dA : dA) < (dB < 0 ? -dB : dB);
    return PushPoint(L, bA ? a.x : b.x, bA ? a.y : b.y, bA ? hA : hB);
}

int GetGrassVector(lua_State* L)
{
    int x = 0, y = 0;
    Terrain* pTerrain = nullptr;
    if (!ReadWithTerrain(L, pTerrain, x, y)) return 0;
    // Stays empty for a position outside the grass grid, so the script then gets an empty table
    // rather than nothing.
    GrassCell cell;
    if (x >= 0 && x < pTerrain->m_nGrassX && y >= 0 && y < pTerrain->m_nGrassY)
        cell = pTerrain->m_pGrassCells[static_cast<size_t>(y) * static_cast<size_t>(pTerrain->m_nGrassX) + size_t(x)];
    lua_createtable(L, static_cast<int>(cell.size()), 0);
    for (size_t k = 0; k < cell.size(); ++k) {
        lua_pushinteger(L, static_cast<int32_t>(cell[k]));
        // lua_rawseti pops the value, which leaves the table on top for the next round. Lua lists
        // start at 1, hence k + 1.
        lua_rawseti(L, -2, static_cast<int>(k + 1));
    }
    return 1;
}

int GetGrassClassList(lua_State* L)
{
    const std::vector<BAS::StringKey> classes = GetGrassClasses();
    lua_createtable(L, static_cast<int>(classes.size()), 0);
    for (size_t k = 0; k < classes.size(); ++k) {
        // A class without a name is left out but keeps its number: names A, empty, B land at 1 and
        // 3, so the index is still the position in the list plus one.
        if (classes[k].IsEmpty()) continue;
        lua_pushstring(L, classes[k].c_str());
        lua_rawseti(L, -2, static_cast<int>(k + 1));
    }
    return 1;
}

} // namespace TerrainScript

} // namespace TOK
