// The grids taken from the current realm's terrain and the write of terrain
// types through a mask. All need a current realm and raise without one.
#include <algorithm>

#include "BAS/Core/crPoint.h"
#include "TOK/App/appGameSession.h"
#include "TOK/Script/luaGridUserdata.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geTerrain.h"
#include "lauxlib.h"
#include "lua.h"

namespace TOK {

namespace {

// A stored height of 2500 becomes element 25.0, which a script reads as 25600.
constexpr float kHeightToValue = 0.01f;
// The water mask marks wet vertices with 1024, not 1.
constexpr float kWetValue = 1024.0f;

// luaL_error doesn't return, so each pointer is followed only once it is known to be non-null.
Terrain& CheckTerrain(lua_State* L)
{
    Realm* pRealm = g_pGameSession ? g_pGameSession->GetRealm() : nullptr;
    if (!pRealm) luaL_error(L, "pRealm != 0");
    if (!pRealm->m_pTerrain) luaL_error(L, "pTerrain != 0");
    return *pRealm->m_pTerrain;
}

// A grid over the tiles with element (x, y) = value (tile index, vertex index).
template <class Fn>
int PushTileGrid(lua_State* L, const Terrain& terrain, Fn value)
{
    ScriptGridPtr& pResult = PushGridUserdata(L);
    // The square grid must cover the longer side: 300 x 200 tiles give a side of 512. Elements
    // beyond the terrain are not written here.
    pResult = std::make_unique<ScriptGrid>(
        ScriptGrid::NextPowerOfTwo(uint32_t(std::max(terrain.m_nTilesX, terrain.m_nTilesY))));
    // Tile rows and vertex rows differ in width, so one (x, y) has two indices: with 4 tiles and 5
    // vertices per row, (1, 2) is tile 9 but vertex 11.
    for (int32_t y = 0; y < terrain.m_nTilesY; ++y)
        for (int32_t x = 0; x < terrain.m_nTilesX; ++x)
            pResult->At(uint32_t(x), uint32_t(y)) =
                value(size_t(y) * terrain.m_nTilesX + x, size_t(y) * terrain.m_nVertsX + x);
    return 1;
}

} // namespace

int GetHeightGrid(lua_State* L)
{
    const Terrain& terrain = CheckTerrain(L);
    return PushTileGrid(L, terrain, [&](size_t, size_t uVertex) { return terrain.m_pHeight[uVertex] * kHeightToValue; });
}

int GetTerrainGrid(lua_State* L)
{
    const Terrain& terrain = CheckTerrain(L);
    return PushTileGrid(L, terrain, [&](size_t uTile, size_t) { return FromScriptNumber(terrain.m_pType[uTile]); });
}

int GetWaterMaskGrid(lua_State* L)
{
    const Terrain& terrain = CheckTerrain(L);
    const int32_t m = std::min(terrain.m_nVertsX, terrain.m_nVertsY);
    // Dropping the last vertex row and column keeps the grid small when that leaves a power of
    // two: 257 vertices give a side of 256 instead of 512, while 200 vertices are all read. The
    // first test keeps a negative m - 1 away from the unsigned conversion.
    const bool bTiles = m - 1 <= 1 || ScriptGrid::NextPowerOfTwo(uint32_t(m - 1)) == uint32_t(m - 1);
    const int32_t iRequested = bTiles ? std::max(m - 1, 0) : m;
    ScriptGridPtr& pResult = PushGridUserdata(L);
    pResult = std::make_unique<ScriptGrid>(ScriptGrid::NextPowerOfTwo(uint32_t(iRequested)));
    for (int32_t y = 0; y < iRequested; ++y) {
        for (int32_t x = 0; x < iRequested; ++x) {
            const size_t uVertex = size_t(y) * terrain.m_nVertsX + x;
            // The row stride stays the full vertex width even though only a square is read. Water
            // level with the ground counts as dry, and dry elements keep the value a new grid
            // starts with.
            if (terrain.m_pWater[uVertex] > terrain.m_pHeight[uVertex]) pResult->At(uint32_t(x), uint32_t(y)) = kWetValue;
        }
    }
    return 1;
}

int GridSetTerrainType(lua_State* L)
{
    const ScriptGrid* pMask = CheckGridArg(L, 1);
    const float fThreshold = FromScriptNumber(luaL_checkinteger(L, 3));
    uint8_t uType = 0;
    const ScriptGrid* pTypes = nullptr;
    // lua_isnumber also accepts numeric strings, and the cast keeps the low eight bits, so 260
    // writes type 4.
    if (lua_isnumber(L, 2))
        uType = uint8_t(lua_tointeger(L, 2));
    else
        pTypes = CheckGridArg(L, 2);
    Terrain& terrain = CheckTerrain(L);

    // Both grids are read at y × mask side + x over every tile.
    const uint32_t uMaskSize = pMask ? pMask->GetSize() : 0;
    // An empty mask counts as side 0 and is refused here for a terrain with tiles, so the loop can
    // use pMask without a null test.
    if (uMaskSize < uint32_t(terrain.m_nTilesX) || uMaskSize < uint32_t(terrain.m_nTilesY))
        luaL_error(L, "mask grid of side %d is smaller than the terrain's %d x %d tiles", int(uMaskSize),
                   terrain.m_nTilesX, terrain.m_nTilesY);
    if (!lua_isnumber(L, 2) && (!pTypes || pTypes->GetSize() < uMaskSize))
        luaL_error(L, "type grid is smaller than the mask grid");

    for (int32_t y = 0; y < terrain.m_nTilesY; ++y) {
        for (int32_t x = 0; x < terrain.m_nTilesX; ++x) {
            const size_t uElement = size_t(y) * uMaskSize + x;
            // Strictly above the threshold: with 512 passed, an element of exactly 0.5 leaves its
            // tile alone. Written as a negation so that a NaN element is skipped too.
            if (!(pMask->Data()[uElement] > fThreshold)) continue;
            const uint8_t uValue = pTypes ? uint8_t(ToScriptNumber(pTypes->Data()[uElement])) : uType;
            const size_t uTile = size_t(y) * terrain.m_nTilesX + x;
            terrain.m_pType[uTile] = uValue;
            terrain.m_pTypeShown[uTile] = uValue;
        }
    }
    terrain.MarkTypesDirty(BAS::Box(BAS::Point(0, 0), BAS::Point(terrain.m_nSizeX, terrain.m_nSizeY)));
    return 0;
}

} // namespace TOK
