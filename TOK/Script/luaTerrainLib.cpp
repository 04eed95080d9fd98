// Registration of "terrain": the 62 functions in their fixed order.
#include "TOK/Script/luaTerrainLib.h"

#include "TOK/Script/luaTerrainFuncs.h"
#include "lauxlib.h"

namespace TOK {

namespace {

using namespace TerrainScript;

// Each row binds a Lua name to the C function of the same name, and the row of nulls ends the
// list, because luaI_openlib walks the rows until it meets a null name. A new function needs its
// declaration in luaTerrainFuncs.h, a row before the closing one, and both numbers in the
// assertion below raised by one.
constexpr luaL_Reg kTerrainFunctions[] = {
    {"UpdateTerrainDebugDraw", UpdateTerrainDebugDraw},
    {"IsPointInBounds", IsPointInBounds},
    {"IsPointUnderWater", IsPointUnderWater},
    {"IsWaterInRange", IsWaterInRange},
    {"IsVerticalTerrain", IsVerticalTerrain},
    {"GetHeight", GetHeight},
    {"GetWaterHeight", GetWaterHeight},
    {"GetWaterBodyHeight", GetWaterBodyHeight},
    {"GetSurfaceHeight", GetSurfaceHeight},
    {"GetSurfaceNormal", GetSurfaceNormal},
    {"GetTerrainNormal", GetTerrainNormal},
    {"GetTerrainType", GetTerrainType},
    {"GetIntersection", GetIntersection},
    {"GetAreaHeight", GetAreaHeight},
    {"GetAreaHeightRange", GetAreaHeightRange},
    {"GetAreaHeightMin", GetAreaHeightMin},
    {"GetAreaHeightMax", GetAreaHeightMax},
    {"GetAreaSurfaceMax", GetAreaSurfaceMax},
    {"GetMapWidth", GetMapWidth},
    {"GetMapHeight", GetMapHeight},
    {"GetMapSize", GetMapSize},
    {"GetGrassMapWidth", GetGrassMapWidth},
    {"GetGrassMapHeight", GetGrassMapHeight},
    {"GetGrassMapSize", GetGrassMapSize},
    {"GetGrassVector", GetGrassVector},
    {"GetGrassClassList", GetGrassClassList},
    {"PlaceGrassVector", PlaceGrassVector},
    {"SetHeightCircle", SetHeightCircle},
    {"SetWaterCircle", SetWaterCircle},
    {"SmoothHeightCircle", SmoothHeightCircle},
    {"ChangeHeightCircle", ChangeHeightCircle},
    {"PackGrass", PackGrass},
    {"UnpackGrass", UnpackGrass},
    {"SetPassCircle", SetPassCircle},
    {"SetPassBox", SetPassBox},
    {"SetPassTriangle", SetPassTriangle},
    {"IsPassable", IsPassable},
    {"SetTypeCircle", SetTypeCircle},
    {"RemapType", RemapType},
    {"SaveHeightMap", SaveHeightMap},
    {"LoadHeightMap", LoadHeightMap},
    {"ImportHeightMap", ImportHeightMap},
    {"SaveWaterHeightMap", SaveWaterHeightMap},
    {"LoadWaterHeightMap", LoadWaterHeightMap},
    {"SaveTypeMap", SaveTypeMap},
    {"LoadTypeMap", LoadTypeMap},
    {"SaveRoadMap", SaveRoadMap},
    {"LoadRoadMap", LoadRoadMap},
    {"SaveHeightMapUncompressed", SaveHeightMapUncompressed},
    {"SetNewRealmTerrain", SetNewRealmTerrain},
    {"SaveBakedTerrainToFile", SaveBakedTerrainToFile},
    {"GameUnitsInMeter", GameUnitsInMeter},
    {"RemapTerrain", RemapTerrain},
    {"ResetTerrains", ResetTerrains},
    {"ScaleHeight", ScaleHeight},
    {"SaveBakedTexture", SaveBakedTexture},
    {"LoadBakedTexture", LoadBakedTexture},
    {"SaveSplatTextures", SaveSplatTextures},
    {"LoadSplatTextures", LoadSplatTextures},
    {"SaveTerrainVb", SaveTerrainVb},
    {"LoadTerrainVb", LoadTerrainVb},
    {"GetLowestWaterLevel", GetLowestWaterLevel},
    {nullptr, nullptr},
};

// The array holds the 62 functions and the closing null row, hence 63. A row added or lost stops
// the build here, but two swapped rows or a wrong function beside a name still pass.
static_assert(sizeof(kTerrainFunctions) / sizeof(kTerrainFunctions[0]) == 63, "terrain has 62 functions");

} // namespace

void RegisterTerrainLib(lua_State* L)
{
    // The functions go into the global table of this name, which is created if it does not exist
    // yet. The 0 says that they share no upvalues.
    luaI_openlib(L, "terrain", kTerrainFunctions, 0);
    // luaI_openlib leaves the library table on top of the stack; without this pop it would stay
    // there after registration.
    lua_pop(L, 1);
}

} // namespace TOK
