#include "TOK/Script/luaExports.h"

#include <cstring>
#include <initializer_list>

#include "TOK/Script/luaAttachedSounds.h"
#include "TOK/Script/luaFolderState.h"
#include "TOK/Script/luaObstacleQueryGlobals.h"
#include "TOK/Script/luaPlaneGeometryGlobals.h"
#include "TOK/Script/luaSaveGameFunctions.h"
#include "TOK/Script/luaSoundGlobals.h"
#include "TOK/Script/luaUtf8.h"
#include "TOK/Script/luaViewLib.h"
#include "TOK/Script/luaWorldFunctions.h"
#include "lua.h"

namespace {

// Every global of the table in its place; those no list supplies yet are
// passed over.
constexpr const char* kExportOrder[] = {
    "GameToScreen", "ScreenToGame", "CameraPosLastRenderedFrame", "Crash", "GetStack", "DumpStack",
    "DumpStackForErrMsg", "GetFrameNo", "ResetMemStats", "ResetProfile", "SetUIMouseCursor", "SetWaitMouseCursor",
    "SetAppMouseCursor", "GetMouseCursor", "HideMouseCursor", "ShowMouseCursor", "IsMouseCursorHidden", "ListWorlds",
    "ListRealms", "StartRealm", "GetRealmFilesName", "InitRenderEngine", "OpenBrowseDialog", "SaveBrowseDialog",
    "GetExecDirectory", "CopyToClipboard", "GetFromClipboard", "IntersectSegmentCylinder",
    "IntersectRayWithObstacles", "DistSegmentToPt2D2", "ClosestPtPointRay", "ComposeRotation", "GetSurfaces",
    "IntersectLineWithLine2D", "IntersectSegmentWithSegment2D", "IntersectLineWithCircle2D",
    "IntersectSegmentWithCircle2D", "GetCameraLH", "BoundSegmentInBox", "ShowListener", "WriteScreenshot",
    "ScreenshotWritten", "QuickSave", "QuickLoad", "SaveGame", "LoadGame", "IsGameLoading", "OpenAndMountSaveFile",
    "UnmountSaveFile", "OpenAddress", "ChangeWorld", "IsChangingWorld", "AttachSound", "IsSoundAttached",
    "PlayAttachedSound", "StopAttachedSound", "IsAttachedSoundPlaying", "SetOverrideTimeStep", "quit",
    "IsQuitInProcess", "GetUsername", "ReportBugBegin", "ReportBugStatus", "ReportBugEnd", "DownloadBegin",
    "DownloadStatus", "DownloadEnd", "PlaySound", "PlaySample", "GetSampleLenght", "GetVoiceTypeVolume", "SetVolume",
    "StopChannel", "IsSoundValid", "AddSkySprite", "ClearSkySprites", "RemoveSkySprite", "xor", "Version",
    "MemCheckpoint",
};
static_assert(std::size(kExportOrder) == 80);

const luaL_Reg* FindExport(const char* szName)
{
    for (const luaL_Reg* pList :
         {g_LuaCameraGlobals, g_LuaDebugGlobals, g_LuaDesktopGlobals, g_LuaWorldFunctions, g_LuaPlaneGeometryGlobals,
          g_LuaObstacleQueryGlobals, g_LuaSaveGameFunctions, g_LuaSoundGlobals, g_LuaAttachedSoundFunctions, g_LuaSkySpriteGlobals,
          g_LuaScreenshotGlobals})
        for (const luaL_Reg* p = pList; p->name; ++p)
            if (std::strcmp(p->name, szName) == 0) return p;
    return nullptr;
}

std::vector<luaL_Reg> BuildExportTable()
{
    std::vector<luaL_Reg> table;
    for (const char* szName : kExportOrder)
        if (const luaL_Reg* pEntry = FindExport(szName)) table.push_back(*pEntry);
    table.push_back({nullptr, nullptr});
    return table;
}

} // namespace

const std::vector<luaL_Reg>& GetLuaExportTable()
{
    static const std::vector<luaL_Reg> s_table = BuildExportTable();
    return s_table;
}

void RegisterLuaExports(lua_State* L)
{
    luaI_openlib(L, "Utf8", kLuaUtf8PositionFunctions, 0);
    lua_pop(L, 1);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    luaI_openlib(L, nullptr, kLuaFolderStateFunctions, 0);
    luaI_openlib(L, nullptr, GetLuaExportTable().data(), 0);
    lua_pop(L, 1);
    SetSkySpriteBlendConstants(L);
}
