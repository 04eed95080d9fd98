#pragma once
// The functions of the table "terrain", by group, for its registration,
// and what every group needs: the current terrain, reported when missing.
#include "TOK/Script/luaArgumentReader.h"
#include "lua.h"

namespace TOK {

class Realm;
class Terrain;

// The current realm, or null after reporting "pRealm != 0".
Realm* RealmOrReport(lua_State* L);
// The current realm's terrain, or null after reporting "pRealm != 0" or
// "pTerrain != 0".
Terrain* TerrainOrReport(lua_State* L);
// The current realm's terrain, null without one; nothing is reported.
Terrain* CurrentTerrain();

// Reads exactly the arguments, then finds the terrain; false after a report.
template <typename... Outs>
bool ReadWithTerrain(lua_State* L, Terrain*& pTerrain, Outs&... outs)
{
    LuaReadResult args = LuaArgumentReader(L, outs...);
    if (!args.error.empty()) {
        ReportLuaError(args.L, args.error);
        return false;
    }
    pTerrain = TerrainOrReport(L);
    return pTerrain != nullptr;
}

namespace TerrainScript {

// Queries (luaTerrainQueries.cpp).
int GameUnitsInMeter(lua_State* L);
int GetMapWidth(lua_State* L);
int GetMapHeight(lua_State* L);
int GetMapSize(lua_State* L);
int GetGrassMapWidth(lua_State* L);
int GetGrassMapHeight(lua_State* L);
int GetGrassMapSize(lua_State* L);
int GetHeight(lua_State* L);
int GetWaterHeight(lua_State* L);
int GetSurfaceHeight(lua_State* L);
int IsPointUnderWater(lua_State* L);
int IsPointInBounds(lua_State* L);
int GetTerrainType(lua_State* L);
int IsPassable(lua_State* L);
int GetTerrainNormal(lua_State* L);
int GetSurfaceNormal(lua_State* L);
int IsVerticalTerrain(lua_State* L);
int GetAreaHeight(lua_State* L);
int GetAreaHeightMin(lua_State* L);
int GetAreaHeightMax(lua_State* L);
int GetAreaHeightRange(lua_State* L);
int GetAreaSurfaceMax(lua_State* L);
int IsWaterInRange(lua_State* L);
int GetWaterBodyHeight(lua_State* L);
int GetLowestWaterLevel(lua_State* L);
int GetIntersection(lua_State* L);
int GetGrassVector(lua_State* L);
int GetGrassClassList(lua_State* L);

// Edits (luaTerrainEdits.cpp).
int SetHeightCircle(lua_State* L);
int SetWaterCircle(lua_State* L);
int ChangeHeightCircle(lua_State* L);
int SmoothHeightCircle(lua_State* L);
int ScaleHeight(lua_State* L);
int SetTypeCircle(lua_State* L);
int RemapType(lua_State* L);
int RemapTerrain(lua_State* L);
int ResetTerrains(lua_State* L);
int SetPassCircle(lua_State* L);
int SetPassBox(lua_State* L);
int SetPassTriangle(lua_State* L);
int UpdateTerrainDebugDraw(lua_State* L);
int PlaceGrassVector(lua_State* L);
int PackGrass(lua_State* L);
int UnpackGrass(lua_State* L);
int SetNewRealmTerrain(lua_State* L);

// Files (luaTerrainFiles.cpp).
int SaveHeightMap(lua_State* L);
int LoadHeightMap(lua_State* L);
int SaveHeightMapUncompressed(lua_State* L);
int ImportHeightMap(lua_State* L);
int SaveWaterHeightMap(lua_State* L);
int LoadWaterHeightMap(lua_State* L);
int SaveTypeMap(lua_State* L);
int LoadTypeMap(lua_State* L);
int SaveRoadMap(lua_State* L);
int LoadRoadMap(lua_State* L);
int LoadTerrainVb(lua_State* L);
int SaveTerrainVb(lua_State* L);
int LoadSplatTextures(lua_State* L);
int SaveSplatTextures(lua_State* L);
int LoadBakedTexture(lua_State* L);
int SaveBakedTexture(lua_State* L);
int SaveBakedTerrainToFile(lua_State* L);

} // namespace TerrainScript

} // namespace TOK
