// The file functions of "terrain". A grid is loaded into a copy of the
// terrain and taken over only once the whole file has been read, and a grid
// is saved beside its target and moved over it only once written whole, so a
// failed load keeps the grid and a failed save keeps the old file. Failures
// are reported and the function returns nothing.
#include <functional>
#include <string>

#include "BAS/Core/crString.h"
#include "BAS/Files/fsException.h"
#include "BAS/Files/fsFileUtil.h"
#include "BAS/Files/fsGlobal.h"
#include "TOK/App/appRenderEngine.h"
#include "TOK/Script/luaTerrainFuncs.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geTerrain.h"
#include "TOK/World/geTerrainException.h"
#include "TOK/World/geTerrainFiles.h"
#include "lua.h"

namespace TOK::TerrainScript {

namespace {

std::string FailureText(const BAS::Exception& e, const char* szPath)
{
    if (const auto* pTerrain = dynamic_cast<const ExTerrain*>(&e)) return pTerrain->GetMessage();
    return BAS::FormatString("Failed to open file %s", szPath);
}

// The grids of the terrain without its grass, which no grid file touches.
Terrain GridCopy(const Terrain& terrain)
{
    Terrain copy;
    copy.m_nVertsX = terrain.m_nVertsX;
    copy.m_nVertsY = terrain.m_nVertsY;
    copy.m_nTilesX = terrain.m_nTilesX;
    copy.m_nTilesY = terrain.m_nTilesY;
    copy.m_nCellsX = terrain.m_nCellsX;
    copy.m_nCellsY = terrain.m_nCellsY;
    copy.m_nGrassX = terrain.m_nGrassX;
    copy.m_nGrassY = terrain.m_nGrassY;
    copy.m_nSizeX = terrain.m_nSizeX;
    copy.m_nSizeY = terrain.m_nSizeY;
    copy.m_pHeight = terrain.m_pHeight;
    copy.m_pVisibleHeight = terrain.m_pVisibleHeight;
    copy.m_pWater = terrain.m_pWater;
    copy.m_pType = terrain.m_pType;
    copy.m_pTypeShown = terrain.m_pTypeShown;
    copy.m_pPass = terrain.m_pPass;
    copy.m_boxHeightDirty = terrain.m_boxHeightDirty;
    copy.m_boxTypeDirty = terrain.m_boxTypeDirty;
    copy.m_boxPassDirty = terrain.m_boxPassDirty;
    copy.m_nWaterLevel = terrain.m_nWaterLevel;
    copy.m_nBaseLayer = terrain.m_nBaseLayer;
    return copy;
}

// Copied into the grids' own buffers, which the renderer may be reading.
void TakeGrids(Terrain& terrain, const Terrain& loaded)
{
    terrain.m_pHeight = loaded.m_pHeight;
    terrain.m_pVisibleHeight = loaded.m_pVisibleHeight;
    terrain.m_pWater = loaded.m_pWater;
    terrain.m_pType = loaded.m_pType;
    terrain.m_pTypeShown = loaded.m_pTypeShown;
    terrain.m_pPass = loaded.m_pPass;
    // Marked, not replaced: the renderer may have taken the boxes since the copy.
    terrain.MarkHeightsDirty(loaded.m_boxHeightDirty);
    terrain.MarkTypesDirty(loaded.m_boxTypeDirty);
    terrain.MarkPassabilityDirty(loaded.m_boxPassDirty);
    terrain.m_nWaterLevel = loaded.m_nWaterLevel;
    terrain.m_nBaseLayer = loaded.m_nBaseLayer;
}

// Reads the name and finds the terrain, then runs the load on a copy.
template <typename... Outs>
int LoadGrid(lua_State* L, const std::function<void(Terrain&, const char*)>& load, Outs&... outs)
{
    const char* szName = nullptr;
    Terrain* pTerrain = nullptr;
    if (!ReadWithTerrain(L, pTerrain, szName, outs...)) return 0;
    Terrain copy = GridCopy(*pTerrain);
    try {
        load(copy, szName);
    } catch (const BAS::Exception& e) {
        ReportLuaError(L, FailureText(e, szName));
        return 0;
    }
    TakeGrids(*pTerrain, copy);
    DropGroundHeightCaches(pTerrain->MapBox());
    return 0;
}

void DeleteQuietly(const std::string& strPath)
{
    try {
        if (BAS::FSExists(strPath.c_str())) BAS::FSDelete(strPath.c_str());
    } catch (const BAS::Exception&) {
    }
}

// Moves the written file over the target: one host rename for disk files,
// else the target goes first.
void Replace(const std::string& strTemp, const std::string& strTarget)
{
    try {
        BAS::ReplaceFileByRename(strTemp.c_str(), strTarget.c_str());
        return;
    } catch (const BAS::FS::Exception&) {
    }
    if (BAS::FSExists(strTarget.c_str())) BAS::FSDelete(strTarget.c_str());
    BAS::FSRename(strTemp.c_str(), strTarget.c_str());
}

template <typename... Outs>
int SaveGrid(lua_State* L, const std::function<void(const Terrain&, const char*)>& save, Outs&... outs)
{
    const char* szName = nullptr;
    Terrain* pTerrain = nullptr;
    if (!ReadWithTerrain(L, pTerrain, szName, outs...)) return 0;
    const std::string strTarget = szName, strTemp = strTarget + ".tmp";
    try {
        save(*pTerrain, strTemp.c_str());
        Replace(strTemp, strTarget);
    } catch (const BAS::Exception& e) {
        DeleteQuietly(strTemp);
        ReportLuaError(L, FailureText(e, szName));
    }
    return 0;
}

// A renderer call with one text argument; no realm needed.
int RendererFile(lua_State* L, void (IRenderEngine::*pfnCall)(const std::string&))
{
    const char* szName = nullptr;
    LuaReadResult args = LuaArgumentReader(L, szName);
    if (!args.error.empty()) {
        ReportLuaError(args.L, args.error);
        return 0;
    }
    if (g_pRenderEngine) (g_pRenderEngine->*pfnCall)(szName);
    return 0;
}

} // namespace

int SaveHeightMap(lua_State* L)
{
    bool bXored = false;
    return SaveGrid(L, [&](const Terrain& t, const char* szPath) { t.WriteTerrainIni(szPath, bXored); }, bXored);
}

int LoadHeightMap(lua_State* L)
{
    bool bVisible = false;
    return LoadGrid(
        L,
        [&](Terrain& t, const char* szPath) {
            int32_t iWidth, iHeight;
            bool bXored;
            ReadTerrainIni(szPath, t, &iWidth, &iHeight, &bXored);
            t.LoadVisibleHeights(szPath, bXored, bVisible);
        },
        bVisible);
}

int SaveHeightMapUncompressed(lua_State* L)
{
    bool bVisible = false;
    return SaveGrid(L, [&](const Terrain& t, const char* szPath) { t.SaveHeightsUncompressed(szPath, bVisible); },
                    bVisible);
}

int ImportHeightMap(lua_State* L)
{
    const char* szName = nullptr;
    int iLow = 0, iHigh = 0;
    Terrain* pTerrain = nullptr;
    if (!ReadWithTerrain(L, pTerrain, szName, iLow, iHigh)) return 0;
    try {
        pTerrain->ImportRawHeightMap(szName, static_cast<uint16_t>(iLow), static_cast<uint16_t>(iHigh));
    } catch (const ExTerrain& e) {
        ReportLuaError(L, e.GetMessage());
        ReportLuaError(L, "false");
        lua_pushstring(L, e.GetMessage().c_str());
        return 1;
    }
    DropGroundHeightCaches(pTerrain->MapBox());
    return 0;
}

int SaveWaterHeightMap(lua_State* L)
{
    return SaveGrid(L, [](const Terrain& t, const char* szPath) { t.SaveWater(szPath); });
}

int LoadWaterHeightMap(lua_State* L)
{
    return LoadGrid(L, [](Terrain& t, const char* szPath) { t.LoadWater(szPath); });
}

int SaveTypeMap(lua_State* L)
{
    return SaveGrid(L, [](const Terrain& t, const char* szPath) { t.SaveTypes(szPath); });
}

int LoadTypeMap(lua_State* L)
{
    return LoadGrid(L, [](Terrain& t, const char* szPath) { t.LoadTypes(szPath); });
}

int SaveRoadMap(lua_State* L)
{
    return SaveGrid(L, [](const Terrain& t, const char* szPath) { t.SaveRoads(szPath); });
}

int LoadRoadMap(lua_State* L)
{
    return LoadGrid(L, [](Terrain& t, const char* szPath) { t.LoadRoads(szPath); });
}

int LoadTerrainVb(lua_State* L)
{
    return RendererFile(L, &IRenderEngine::LoadTerrainVertexCaches);
}

int SaveTerrainVb(lua_State* L)
{
    return RendererFile(L, &IRenderEngine::SaveTerrainVertexCaches);
}

int LoadSplatTextures(lua_State* L)
{
    return RendererFile(L, &IRenderEngine::LoadSplatTextures);
}

int SaveSplatTextures(lua_State* L)
{
    return RendererFile(L, &IRenderEngine::SaveSplatTextures);
}

int LoadBakedTexture(lua_State* L)
{
    return RendererFile(L, &IRenderEngine::LoadBakedTerrainTexture);
}

int SaveBakedTexture(lua_State* L)
{
    return RendererFile(L, &IRenderEngine::RequestBakedTextureSave);
}

int SaveBakedTerrainToFile(lua_State* L)
{
    return RendererFile(L, &IRenderEngine::SaveBakedTerrainToFile);
}

} // namespace TOK::TerrainScript
