// The changing functions of "terrain". Each returns nothing; a bad argument
// or a call without a current realm is reported and changes nothing. Height
// and water edits make the objects over them drop their cached ground.
#include <algorithm>
#include <map>

#include "BAS/Core/crString.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/appRenderEngine.h"
#include "TOK/App/edEditor.h"
#include "TOK/Script/luaTerrainFuncs.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geGrassPack.h"
#include "TOK/World/geMissionScripts.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geTerrainEdits.h"
#include "TOK/World/geTerrainGrass.h"
#include "TOK/World/geTerrainStamp.h"
#include "TOK/World/geTerrainTypes.h"
#include "lua.h"

namespace TOK::TerrainScript {

namespace {

// Only x and y of the centre are used. With centre (500, 300) and radius 100 the box runs from
// (400, 200) to (600, 400), a square around the circle.
BAS::Box CircleBox(const BAS::Point& c, int32_t iRadius)
{
    return BAS::Box(BAS::Point(c.x, c.y), BAS::Point(c.x, c.y)).Grow(iRadius, iRadius, BAS::Point::kNoZ);
}

// The height edit on both height grids, and the objects over it follow.
void SetHeights(Terrain& terrain, const BAS::Point& c, int32_t iInner, int32_t iOuter, int32_t iValue)
{
    // The caches are dropped after the edit, so that ground read again comes from the new heights.
    // The outer radius covers the sloping rim as well as the inner part.
    terrain.SetHeightCircle(iOuter, c, iInner, iValue);
    DropGroundHeightCaches(CircleBox(c, iOuter));
}

// Averages over a square of the given half side, not over a circle, and skips the other two
// statistics by passing null.
int32_t AverageHeight(const Terrain& terrain, const BAS::Point& c, int32_t iHalfSide)
{
    uint16_t uAvg = 0;
    HeightStatsInSquare(iHalfSide, c, terrain, false, nullptr, nullptr, &uAvg);
    return uAvg;
}

void MarkTypesChangedForRenderer()
{
    // Without a render engine there is nothing to tell, and the type change itself still stands.
    if (g_pRenderEngine) g_pRenderEngine->MarkTerrainTypesChanged();
}

// With one argument a box, with any other count the whole map.
bool ReadGrassBox(lua_State* L, Terrain*& pTerrain, BAS::Box& box)
{
    if (lua_gettop(L) == 1) {
        BAS::Box* pBox = nullptr;
        if (!ReadWithTerrain(L, pTerrain, pBox)) return false;
        // Copied out of the script's box, so the caller can use it without the pointer.
        box = *pBox;
        return true;
    }
    pTerrain = TerrainOrReport(L);
    if (pTerrain) box = pTerrain->MapBox();
    return pTerrain != nullptr;
}

// Vertices a side for a length in metres: whole 16-tile patches, plus one.
int64_t VerticesFor(int32_t iMetres)
{
    const float fUnits = static_cast<float>(iMetres) * 100.0f;
    const int64_t iTiles = static_cast<int64_t>(fUnits) / kTileSize;
    // Rounds up to whole patches: 16 tiles give 17 vertices, 17 tiles give 33, and 0 tiles give 1,
    // which SetNewRealmTerrain refuses as too few.
    return (iTiles + 15) / 16 * 16 + 1;
}

} // namespace

int SetHeightCircle(lua_State* L)
{
    BAS::Point* pCentre = nullptr;
    int iInner = 0, iOuter = 0, iHeight = 0;
    Terrain* pTerrain = nullptr;
    if (ReadWithTerrain(L, pTerrain, pCentre, iInner, iOuter, iHeight)) SetHeights(*pTerrain, *pCentre, iInner, iOuter, iHeight);
    return 0;
}

int SetWaterCircle(lua_State* L)
{
    BAS::Point* pCentre = nullptr;
    int iInner = 0, iOuter = 0, iHeight = 0;
    Terrain* pTerrain = nullptr;
    if (!ReadWithTerrain(L, pTerrain, pCentre, iInner, iOuter, iHeight)) return 0;
    // Edits the water grid directly and leaves the ground heights alone. m_nVertsX is passed as
    // the length of a grid row.
    EditHeightCircle(iOuter, *pTerrain, pTerrain->m_pWater, pTerrain->m_nVertsX, *pCentre, iInner, iHeight);
    DropGroundHeightCaches(CircleBox(*pCentre, iOuter));
    return 0;
}

int ChangeHeightCircle(lua_State* L)
{
    BAS::Point* pCentre = nullptr;
    int iInner = 0, iOuter = 0, iDelta = 0;
    Terrain* pTerrain = nullptr;
    if (!ReadWithTerrain(L, pTerrain, pCentre, iInner, iOuter, iDelta)) return 0;
    // The circle is set to one target height, the average around the centre plus the change, so
    // bumps inside it are not kept. An average of 1000 and a change of -200 aim at 800. The sum is
    // 64-bit so that a huge change cannot overflow before the clamp.
    const int64_t iTarget = int64_t(AverageHeight(*pTerrain, *pCentre, iInner)) + iDelta;
    SetHeights(*pTerrain, *pCentre, iInner, iOuter, static_cast<int32_t>(std::clamp<int64_t>(iTarget, INT32_MIN, INT32_MAX)));
    return 0;
}

int SmoothHeightCircle(lua_State* L)
{
    BAS::Point* pCentre = nullptr;
    int iRadius = 0;
    Terrain* pTerrain = nullptr;
    if (ReadWithTerrain(L, pTerrain, pCentre, iRadius))
        SetHeights(*pTerrain, *pCentre, 0, iRadius, AverageHeight(*pTerrain, *pCentre, iRadius / 2));
    return 0;
}

int ScaleHeight(lua_State* L)
{
    int iMul = 0, iDiv = 0;
    LuaReadResult args = LuaArgumentReader(L, iMul, iDiv);
    if (!args.error.empty()) {
        ReportLuaError(args.L, args.error);
        return 0;
    }
    Terrain* pTerrain = CurrentTerrain();
    if (!pTerrain) return 0;
    // Checked before ScaleHeights, which is thus never handed a zero divisor. A multiplier of 0 is
    // let through.
    if (iDiv == 0) {
        ReportLuaError(L, "Division by zero");
        return 0;
    }
    pTerrain->ScaleHeights(iMul, iDiv);
    // The scaling covers the whole map, so the ground caches are dropped over the whole map too.
    DropGroundHeightCaches(pTerrain->MapBox());
    return 0;
}

int SetTypeCircle(lua_State* L)
{
    BAS::Point* pCentre = nullptr;
    int iRadius = 0, iFlat = 0, iSteep = 0;
    Terrain* pTerrain = nullptr;
    // Three arguments give one type for the whole circle; any other count is read as two types,
    // one for flat and one for steep ground. Types keep their low byte only, so 257 is stored as
    // 1.
    if (lua_gettop(L) == 3) {
        if (ReadWithTerrain(L, pTerrain, pCentre, iRadius, iFlat))
            pTerrain->SetTypeCircle(iRadius, *pCentre, static_cast<uint8_t>(iFlat));
    } else if (ReadWithTerrain(L, pTerrain, pCentre, iRadius, iFlat, iSteep)) {
        pTerrain->SetTypeCircleBySlope(iRadius, *pCentre, static_cast<uint8_t>(iFlat), static_cast<uint8_t>(iSteep));
    }
    return 0;
}

int RemapType(lua_State* L)
{
    std::map<int, int> pairs;
    Terrain* pTerrain = nullptr;
    if (!ReadWithTerrain(L, pTerrain, pairs)) return 0;
    // In ascending key order, so of two keys sharing a low byte the larger wins.
    std::map<uint8_t, uint8_t> remap;
    // Keys 1 and 257 both become 1; 257 comes later and its value replaces the first.
    for (const auto& [iFrom, iTo] : pairs) remap[static_cast<uint8_t>(iFrom)] = static_cast<uint8_t>(iTo);
    pTerrain->RemapTypes(remap);
    return 0;
}

int RemapTerrain(lua_State* L)
{
    int iFrom = 0, iTo = 0;
    LuaReadResult args = LuaArgumentReader(L, iFrom, iTo);
    if (!args.error.empty()) {
        ReportLuaError(args.L, args.error);
        return 0;
    }
    // Needs no current terrain: it sets a mapping between types through a global function, whereas
    // RemapType works on the terrain's own cells.
    SetTerrainTypeRemap(iFrom, iTo);
    MarkTypesChangedForRenderer();
    return 0;
}

int ResetTerrains(lua_State*)
{
    ResetTerrainTypeRemap();
    // The renderer is told after the reset, as in RemapTerrain, since the mapping is changed
    // outside any terrain object.
    MarkTypesChangedForRenderer();
    return 0;
}

int SetPassCircle(lua_State* L)
{
    BAS::Point* pCentre = nullptr;
    int iRadius = 0, iBlocked = 0;
    Terrain* pTerrain = nullptr;
    // Any number but 0 blocks, and 0 clears.
    if (ReadWithTerrain(L, pTerrain, pCentre, iRadius, iBlocked)) pTerrain->EditPassCircle(iRadius, *pCentre, iBlocked != 0);
    return 0;
}

int SetPassBox(lua_State* L)
{
    int iBlocked = 0;
    Terrain* pTerrain = nullptr;
    // Three arguments mean a centre, a half side and the flag; otherwise a box and the flag are
    // expected.
    if (lua_gettop(L) == 3) {
        BAS::Point* pCentre = nullptr;
        int iHalf = 0;
        if (ReadWithTerrain(L, pTerrain, pCentre, iHalf, iBlocked))
            pTerrain->EditPassBox(CircleBox(*pCentre, iHalf), iBlocked != 0);
    } else {
        BAS::Box* pBox = nullptr;
        if (ReadWithTerrain(L, pTerrain, pBox, iBlocked)) pTerrain->EditPassBox(*pBox, iBlocked != 0);
    }
    return 0;
}

int SetPassTriangle(lua_State* L)
{
    BAS::Point *pA = nullptr, *pB = nullptr, *pC = nullptr;
    Terrain* pTerrain = nullptr;
    // There is no flag argument, so scripts can only block with a triangle; clearing goes through
    // the circle or the box.
    if (ReadWithTerrain(L, pTerrain, pA, pB, pC))
        StampPassTriangle(StampTriangle{*pA, *pB, *pC}, *pTerrain, 0, kPassBlocked);
    return 0;
}

int UpdateTerrainDebugDraw(lua_State* L)
{
    // Changes no cell; it only marks the passability of the whole map as changed.
    if (Terrain* pTerrain = TerrainOrReport(L)) pTerrain->MarkPassabilityDirty(pTerrain->MapBox());
    return 0;
}

// Arguments are the cell's x and y, an array of packed plants and an array of class names. It
// replaces the cell's whole content, so an empty plant array clears it.
int PlaceGrassVector(lua_State* L)
{
    if (lua_gettop(L) != 4 || lua_type(L, 1) != LUA_TNUMBER || lua_type(L, 2) != LUA_TNUMBER) return 0;
    Terrain* pTerrain = TerrainOrReport(L);
    if (!pTerrain) return 0;
    // Only the low byte counts: 256 becomes 0 and -1 becomes 255. The results are never negative,
    // so checking the upper bounds is enough.
    const int32_t x = static_cast<int32_t>(lua_tointeger(L, 1) & 0xFF), y = static_cast<int32_t>(lua_tointeger(L, 2) & 0xFF);
    if (x >= pTerrain->m_nGrassX || y >= pTerrain->m_nGrassY) return 0;
    GrassCell values;
    if (lua_type(L, 3) == LUA_TTABLE)
        for (int k = 1, n = static_cast<int>(lua_objlen(L, 3)); k <= n; ++k) {
            lua_rawgeti(L, 3, k);
            // Anything that is no number becomes 0, which the loop below skips.
            values.push_back(lua_type(L, -1) == LUA_TNUMBER ? static_cast<uint32_t>(lua_tointeger(L, -1)) : 0);
            lua_pop(L, 1);
        }
    // Saved class index k means the class named by names[k + 1]; remap[k] is
    // its position in the current list, 0xFF when it is not there.
    std::vector<uint8_t> remap;
    // If the current list is {"b", "a"} and the saved names are {"a", "x"}, remap is {1, 0xFF}:
    // plants of class 0 move to class 1 and those of class 1 are dropped. An argument that is no
    // table leaves remap empty, and every plant is dropped.
    if (lua_type(L, 4) == LUA_TTABLE)
        for (int k = 1, n = static_cast<int>(lua_objlen(L, 4)); k <= n; ++k) {
            lua_rawgeti(L, 4, k);
            const int iType = lua_type(L, -1);
            const int32_t iIndex = iType == LUA_TSTRING || iType == LUA_TNUMBER
                                       ? FindGrassClass(BAS::StringKey(lua_tostring(L, -1)))
                                       : -1;
            remap.push_back(iIndex < 0 ? uint8_t(0xFF) : static_cast<uint8_t>(iIndex));
            lua_pop(L, 1);
        }
    const std::vector<BAS::StringKey> classes = GetGrassClasses();
    GrassCell placed;
    for (uint32_t uPacked : values) {
        if (uPacked == 0) continue;
        GrassRecord record = UnpackGrassInstance(uPacked, x, y, *pTerrain);
        // A negative class turns into a huge unsigned value and fails the range check.
        const size_t c = static_cast<size_t>(record.iClass);
        if (c >= remap.size() || remap[c] == 0xFF) continue;
        // The class kept its position, so the packed word is still right and is stored unchanged.
        if (remap[c] == c) {
            placed.push_back(uPacked);
            continue;
        }
        // Unpacking gave a position relative to the cell; packing takes one on the map, so the
        // cell's origin is added.
        record.x += x * kGrassCellSize;
        record.y += y * kGrassCellSize;
        record.classKey = classes[remap[c]];
        int32_t cellX, cellY;
        // A packed value of 0 means no plant, so a record that cannot be packed is left out.
        if (const uint32_t uRepacked = PackGrassInstance(record, *pTerrain, cellX, cellY)) placed.push_back(uRepacked);
    }
    // Held from the swap to the change mark; the new list is built beforehand to keep the locked
    // part short.
    BAS::ScopedLock lock(&GetGrassLock());
    // Cells are stored row by row: in a grid 10 wide, x 2 and y 3 is cell 32.
    pTerrain->m_pGrassCells[static_cast<size_t>(y) * static_cast<size_t>(pTerrain->m_nGrassX) + static_cast<size_t>(x)] =
        std::move(placed);
    MarkGrassCellChanged(*pTerrain, uint32_t(x), uint32_t(y));
    return 0;
}

int PackGrass(lua_State* L)
{
    Terrain* pTerrain = nullptr;
    BAS::Box box;
    if (ReadGrassBox(L, pTerrain, box)) PackGrassInBox(box, *pTerrain);
    return 0;
}

int UnpackGrass(lua_State* L)
{
    Terrain* pTerrain = nullptr;
    BAS::Box box;
    if (ReadGrassBox(L, pTerrain, box)) UnpackGrassToObjects(box, *pTerrain);
    return 0;
}

int SetNewRealmTerrain(lua_State* L)
{
    int iWidth = 0, iHeight = 0, iGround = 0, iType = 0;
    LuaReadResult args = LuaArgumentReader(L, iWidth, iHeight, iGround, iType);
    if (!args.error.empty()) {
        ReportLuaError(args.L, args.error);
        return 0;
    }
    Realm* pRealm = g_pGameSession ? g_pGameSession->GetRealm() : nullptr;
    if (!pRealm || !pRealm->m_pTerrain || !pRealm->m_pMap) return 0;
    const int64_t nVertsX = VerticesFor(iWidth), nVertsY = VerticesFor(iHeight);
    // Checked in 64 bits before the sizes are narrowed, and before anything is run or released, so
    // a refused size leaves the realm as it was.
    if (nVertsX < 2 || nVertsY < 2 || nVertsX > kMaxVerts || nVertsY > kMaxVerts) {
        ReportLuaError(L, BAS::FormatString("a terrain of %lld x %lld vertices is not supported", (long long)nVertsX,
                                            (long long)nVertsY));
        return 0;
    }
    // A script that cannot be read is reported, but the new terrain is still made.
    try {
        RunMissionAutodone();
    } catch (const BAS::Exception&) {
        ReportLuaError(L, "Can't read the mission's autodone script");
    }
    Terrain& terrain = *pRealm->m_pTerrain;
    // The renderer and the particles let go of the grids while they are made
    // anew, and take them again below.
    if (g_pRenderEngine) g_pRenderEngine->ReleaseMapRenderData();
    terrain.Resize(static_cast<int32_t>(nVertsX), static_cast<int32_t>(nVertsY));
    ReloadEditor(true);
    // Metres to height units: 3 becomes 300. The step through int64_t keeps the conversion of a
    // negative height defined, as a direct cast from float to an unsigned type would not be.
    const auto uGround = static_cast<uint16_t>(static_cast<int64_t>(static_cast<float>(iGround) * 100.0f));
    // The fills come after Resize, so they cover the grids at their new size.
    std::fill(terrain.m_pPass.begin(), terrain.m_pPass.end(), uint8_t(0));
    std::fill(terrain.m_pWater.begin(), terrain.m_pWater.end(), uint16_t(0));
    // Both height grids get the same value, as both type grids do below, so the shown and the
    // underlying ground agree from the start.
    std::fill(terrain.m_pVisibleHeight.begin(), terrain.m_pVisibleHeight.end(), uGround);
    std::fill(terrain.m_pHeight.begin(), terrain.m_pHeight.end(), uGround);
    std::fill(terrain.m_pTypeShown.begin(), terrain.m_pTypeShown.end(), static_cast<uint8_t>(iType));
    std::fill(terrain.m_pType.begin(), terrain.m_pType.end(), static_cast<uint8_t>(iType));
    // Called only once the grids are filled, so the renderer starts from the final values.
    if (g_pRenderEngine) g_pRenderEngine->InitMap(pRealm->m_pMap.get(), pRealm->m_pSmallMap.get());
    terrain.MarkHeightsDirty(terrain.MapBox());
    terrain.MarkPassabilityDirty(terrain.MapBox());
    terrain.MarkTypesDirty(terrain.MapBox());
    // Objects of the realm may still hold ground heights from the old terrain, so these are
    // dropped over the entire new map.
    DropGroundHeightCaches(terrain.MapBox());
    return 0;
}

} // namespace TOK::TerrainScript
