#include "TOK/Script/luaWorldEditLib.h"

#include <algorithm>
#include <cinttypes>
#include <string>
#include <string_view>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crString.h"
#include "BAS/Files/fsGlobal.h"
#include "TOK/App/appBillboardRequest.h"
#include "TOK/App/appConsoleQueue.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/appRenderEngine.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geGameObjectEx.h"
#include "TOK/World/geListener.h"
#include "TOK/World/geObjectFlags.h"
#include "TOK/World/geRealm.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValuePushers.h"
#include "TOK/Script/luaWorldEditEnums.h"

namespace {

constexpr int32_t kResizeEntryReserve = 8;

TOK::Realm* CurrentRealm()
{
    return TOK::g_pGameSession ? TOK::g_pGameSession->GetRealm() : nullptr;
}

// Surfaces are not cleared object by object while they go; the whole map
// is stamped again afterwards, unless stamping was suspended already.
int ClearObjects(lua_State*)
{
    TOK::Realm* pRealm = CurrentRealm();
    if (!pRealm) return 0;
    const bool bWasSuspended = pRealm->m_bPassEditsSuspended;
    pRealm->m_bPassEditsSuspended = true;
    TOK::DelObjects clearing;
    pRealm->m_pMap->EnumAll(clearing);
    pRealm->m_pMap->PostFrame();
    if (bWasSuspended) return 0;
    if (const TOK::Terrain* pTerrain = pRealm->GetTerrain())
        TOK::ReapplySurfacesInArea(pRealm,
                                   BAS::Box(BAS::Point(0, 0), BAS::Point(pTerrain->m_nSizeX, pTerrain->m_nSizeY)));
    else
        pRealm->m_bPassEditsSuspended = false;
    return 0;
}

int CleanDuplicates(lua_State*)
{
    TOK::Realm* pRealm = CurrentRealm();
    if (!pRealm) return 0;
    TOK::CleanupDataCollectEnum duplicates;
    pRealm->m_pMap->EnumAll(duplicates);
    duplicates.DestroyDuplicates();
    return 0;
}

// The objects of the old grid go with it; the small-object map and the
// terrain stay.
int ResizeMap(lua_State* L)
{
    int iWidth = 0, iHeight = 0;
    if (!ReadLuaArgumentsOrReport(L, iWidth, iHeight)) return 0;
    TOK::Realm* pRealm = CurrentRealm();
    if (!pRealm) return 0;
    pRealm->m_bShuttingDown = true;
    pRealm->m_pMap->Init(BAS::Point(iWidth, iHeight), kResizeEntryReserve);
    pRealm->m_bShuttingDown = false;
    return 0;
}

// Heights stop at 0 and 65535 rather than wrapping into peaks.
void LowerGrid(std::vector<uint16_t>& grid, int32_t iAmount)
{
    for (uint16_t& h : grid) h = static_cast<uint16_t>(std::clamp<int64_t>(int64_t{h} - iAmount, 0, 0xFFFF));
}

// Objects on the ground take their height again; those at absolute heights
// move down with it. Water, the terrain files and stamped surfaces stay.
int LowerTerrain(lua_State* L)
{
    int iAmount = 0;
    if (!ReadLuaArgumentsOrReport(L, iAmount)) return 0;
    TOK::Realm* pRealm = CurrentRealm();
    TOK::Terrain* pTerrain = pRealm ? pRealm->GetTerrain() : nullptr;
    if (!pTerrain) return 0;
    LowerGrid(pTerrain->m_pHeight, iAmount);
    LowerGrid(pTerrain->m_pVisibleHeight, iAmount);
    TOK::MapObjectList objects;
    pRealm->m_pMap->CollectAll(objects, 0, TOK::kAnyEnumFlags);
    for (TOK::GameObject* pObject : objects) {
        const BAS::Point pos = pObject->m_ptPos;
        if (!pos.HasZ())
            pObject->m_gofFlags |= TOK::gofPosChanged;
        else
            pObject->PlaceAt(BAS::Point(pos.x, pos.y, BAS::Sub32(pos.z, iAmount)));
    }
    pTerrain->MarkHeightsDirty(pTerrain->MapBox());
    return 0;
}

// A particle-system object for the system named in any case, with or
// without its file ending; nil when none could be made.
int PlaceParticles(lua_State* L)
{
    const char* szName = nullptr;
    if (!ReadLuaArgumentsOrReport(L, szName)) return 0;
    if (!*szName) {
        ReportLuaError(L, "strlen(pchName) > 0");
        return 0;
    }
    std::string strName = szName;
    for (char& c : strName)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    constexpr std::string_view kEnding = ".par.xml";
    if (strName.size() > kEnding.size() && strName.ends_with(kEnding)) strName.resize(strName.size() - kEnding.size());
    return PushLuaGameObject(L, TOK::CreateParticleObject(BAS::StringKey(strName.c_str())));
}

void ReportMemoryLines(const TOK::ReportObjectMemoryEnum& memory)
{
    // What an object would take with its extension part built in.
    constexpr int64_t kObject = sizeof(TOK::GameObject), kEx = sizeof(TOK::GameObjectEx);
    constexpr int64_t kCombined = kObject + kEx - sizeof(TOK::GameObjectEx*);
    const int64_t n = memory.m_nObjects, e = memory.m_nOwnExtensions;
    const int64_t iUsed = kObject * n + kEx * e;
    const int64_t iSaved = kCombined * n - iUsed;
    const int64_t iPercent = n ? iSaved * 100 / (kCombined * n) : 0;
    ReportMessage(
        BAS::FormatString("On the map there are %" PRId64 " objects, %" PRId64 " of which have Ex parts", n, e).c_str());
    ReportMessage(BAS::FormatString("\tsizeof(GameObject) = %" PRId64 ", sizeof(GameObjectEx) = %" PRId64, kObject, kEx)
                      .c_str());
    ReportMessage(BAS::FormatString("Total memory used is %" PRId64 " (%" PRId64 " for objects and %" PRId64
                                    " for Ex) -- %" PRId64 " bytes saved (%" PRId64 "%%)",
                                    iUsed, kObject * n, kEx * e, iSaved, iPercent)
                      .c_str());
    if (!BAS::g_catDebug.m_bEnabled) return;
    BAS::Log(BAS::g_catDebug, "Objects having Ex parts by class:");
    for (const auto& [cls, iExtensions] : memory.m_extensionsByClass)
        BAS::Log(BAS::g_catDebug, "\t\t%s - %d of %d", cls.c_str(), iExtensions, memory.m_objectsByClass.at(cls));
}

// The atlases are made before the next frame the renderer can draw.
int GenerateBillboards(lua_State*)
{
    TOK::g_bBillboardRequest = true;
    return 0;
}

int dbgReportObjectMemory(lua_State*)
{
    TOK::Realm* pRealm = CurrentRealm();
    if (!pRealm) return 0;
    TOK::ReportObjectMemoryEnum memory;
    pRealm->m_pMap->EnumAll(memory);
    ReportMemoryLines(memory);
    return 0;
}

// The path itself without a file system, "" where the chain has no host path.
int ConvertToOSPath(lua_State* L)
{
    const char* szPath = nullptr;
    if (!ReadLuaArgumentsOrReport(L, szPath)) return 0;
    std::string strOSPath;
    if (!BAS::GetOSPath(szPath, strOSPath)) strOSPath.clear();
    return PushLuaString(L, strOSPath.c_str());
}

int ReloadShadowBias(lua_State*)
{
    if (g_pRenderEngine) g_pRenderEngine->ReloadShadowBias();
    return 0;
}

int CanRelaodRandomThreads(lua_State* L)
{
    return PushLuaBool(L, false);
}

} // namespace

const luaL_Reg g_LuaWorldEditFunctions[] = {
    {"ClearObjects", ClearObjects},
    {"CleanDuplicates", CleanDuplicates},
    {"ResizeMap", ResizeMap},
    {"LowerTerrain", LowerTerrain},
    {"PlaceParticles", PlaceParticles},
    {"GenerateBillboards", GenerateBillboards},
    {"ReloadShadowBias", ReloadShadowBias},
    {"dbgReportObjectMemory", dbgReportObjectMemory},
    {"ConvertToOSPath", ConvertToOSPath},
    {"CanRelaodRandomThreads", CanRelaodRandomThreads},
    {nullptr, nullptr},
};
