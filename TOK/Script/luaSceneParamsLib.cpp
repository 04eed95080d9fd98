// The look of the current realm for scripts: each numeric setting is a
// timed transition of the realm's scene parameters, read at the session's
// game time and restarted from the value shown then. Every access holds the
// scene's lock, which the renderer takes for its per-frame reading. Without
// a current realm the getters answer a new realm's values and the setters
// change nothing.
#include <string>
#include <utility>

#include "TOK/App/appGameSession.h"
#include "TOK/App/appRenderEngine.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geSceneParams.h"
#include "TOK/World/geSkyboxPrefetch.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValuePushers.h"
#include "TOK/Script/luaViewLib.h"

namespace {

using TOK::ColourTransition;
using TOK::SceneParams;
using TOK::Transition;

constexpr const char* kIndexMessage = "nParam>=0 && nParam<=3";
constexpr int kIndexedParams = 4;
// Sun angles are kept in thousandths of a degree.
constexpr int32_t kSunAngleScale = 1000;
// A cube map set without a delay switches at the next frame.
constexpr int32_t kCubemapNextFrame = 1;

SceneParams* CurrentScene()
{
    TOK::Realm* pRealm = TOK::g_pGameSession ? TOK::g_pGameSession->GetRealm() : nullptr;
    return pRealm ? pRealm->m_pSceneParams.get() : nullptr;
}

// What the getters read without a realm.
SceneParams& SceneOrDefault()
{
    static SceneParams s_noRealm(nullptr);
    SceneParams* pScene = CurrentScene();
    return pScene ? *pScene : s_noRealm;
}

int32_t Now()
{
    return TOK::g_pGameSession ? TOK::g_pGameSession->GetGameTime() : 0;
}

template <Transition SceneParams::*pField, int32_t iDivisor = 1>
int GetValue(lua_State* L)
{
    SceneParams& scene = SceneOrDefault();
    BAS::ScopedLock lock(&scene.m_lock);
    return PushLuaInt(L, TransitionValue(scene.*pField, Now()) / iDivisor);
}

template <ColourTransition SceneParams::*pField>
int GetColour(lua_State* L)
{
    SceneParams& scene = SceneOrDefault();
    BAS::ScopedLock lock(&scene.m_lock);
    return PushLuaInt(L, static_cast<int32_t>(TransitionColor(scene.*pField, Now())));
}

// Restarts the fields with the values under one lock.
template <Transition SceneParams::*... pFields>
int SetValues(lua_State* L)
{
    int aiValues[sizeof...(pFields)] = {};
    int iDuration = 0;
    bool bRead = [&]<size_t... i>(std::index_sequence<i...>) {
        return ReadLuaArgumentsOrReport(L, aiValues[i]..., iDuration);
    }(std::make_index_sequence<sizeof...(pFields)>());
    SceneParams* pScene = CurrentScene();
    if (!bRead || !pScene)
        return 0;
    const int32_t tNow = Now();
    BAS::ScopedLock lock(&pScene->m_lock);
    int i = 0;
    (TOK::SetTransition(pScene->*pFields, aiValues[i++], tNow, iDuration), ...);
    return 0;
}

template <ColourTransition SceneParams::*pField>
int SetColour(lua_State* L)
{
    int iColour = 0, iDuration = 0;
    SceneParams* pScene = CurrentScene();
    if (!ReadLuaArgumentsOrReport(L, iColour, iDuration) || !pScene)
        return 0;
    const int32_t tNow = Now();
    BAS::ScopedLock lock(&pScene->m_lock);
    TOK::StartColorTransition(pScene->*pField, static_cast<uint32_t>(iColour), tNow, iDuration);
    return 0;
}

void SetSunAngle(SceneParams& scene, Transition& angle, int iDegrees, int32_t tNow, int iDuration)
{
    BAS::ScopedLock lock(&scene.m_lock);
    TOK::SetTransition(angle, static_cast<int32_t>(int64_t(iDegrees) * kSunAngleScale), tNow, iDuration);
}

// The lock is let go between the angles: a frame may see one new angle.
int SetSunPos(lua_State* L)
{
    int iWidth = 0, iHeight = 0, iDuration = 0;
    SceneParams* pScene = CurrentScene();
    if (!ReadLuaArgumentsOrReport(L, iWidth, iHeight, iDuration) || !pScene)
        return 0;
    const int32_t tNow = Now();
    SetSunAngle(*pScene, pScene->m_sunWidthAngle, iWidth, tNow, iDuration);
    SetSunAngle(*pScene, pScene->m_sunHeightAngle, iHeight, tNow, iDuration);
    return 0;
}

// (index, value[, duration]): two arguments read as two numbers, any other
// count as three.
template <Transition (SceneParams::*pParams)[kIndexedParams]>
int SetIndexed(lua_State* L)
{
    int iIndex = 0, iValue = 0, iDuration = 0;
    const bool bRead = lua_gettop(L) == 2 ? ReadLuaArgumentsOrReport(L, iIndex, iValue)
                                          : ReadLuaArgumentsOrReport(L, iIndex, iValue, iDuration);
    if (!bRead)
        return 0;
    if (iIndex < 0 || iIndex >= kIndexedParams) {
        ReportLuaError(L, kIndexMessage);
        return 0;
    }
    SceneParams* pScene = CurrentScene();
    if (!pScene)
        return 0;
    const int32_t tNow = Now();
    BAS::ScopedLock lock(&pScene->m_lock);
    TOK::SetTransition((pScene->*pParams)[iIndex], iValue, tNow, iDuration);
    return 0;
}

int GetPostProcessingParam(lua_State* L)
{
    int iIndex = 0;
    if (!ReadLuaArgumentsOrReport(L, iIndex))
        return 0;
    if (iIndex < 0 || iIndex >= kIndexedParams) {
        ReportLuaError(L, kIndexMessage);
        return 0;
    }
    SceneParams& scene = SceneOrDefault();
    BAS::ScopedLock lock(&scene.m_lock);
    return PushLuaInt(L, TransitionValue(scene.m_postProcessing[iIndex], Now()));
}

// The renderer applies it at its next frame.
int SetSkybox(lua_State* L)
{
    const char* szName = nullptr;
    int iFade = 0;
    const bool bRead = lua_gettop(L) == 1 ? ReadLuaArgumentsOrReport(L, szName)
                                          : ReadLuaArgumentsOrReport(L, szName, iFade);
    if (SceneParams* pScene = CurrentScene(); bRead && pScene)
        pScene->SetSkybox(szName, iFade);
    return 0;
}

// The sky's own name, not the one pending in the scene.
int GetSkybox(lua_State* L)
{
    return PushLuaString(L, g_pRenderEngine ? g_pRenderEngine->GetSkyName().c_str() : "");
}

int PrefetchSkybox(lua_State* L)
{
    const char* szName = nullptr;
    if (ReadLuaArgumentsOrReport(L, szName))
        TOK::StartSkyboxPrefetch(szName);
    return 0;
}

int IsSkyboxFetched(lua_State* L)
{
    return PushLuaBool(L, TOK::IsSkyboxFetched());
}

// Without a delay at the next frame; with one half of it from now.
int SetCubemap(lua_State* L)
{
    const char* szName = nullptr;
    int iDelay = 0;
    const bool bOne = lua_gettop(L) == 1;
    const bool bRead = bOne ? ReadLuaArgumentsOrReport(L, szName) : ReadLuaArgumentsOrReport(L, szName, iDelay);
    SceneParams* pScene = CurrentScene();
    if (!bRead || !pScene)
        return 0;
    if (bOne)
        pScene->SetCubemap(szName, kCubemapNextFrame, 0);
    else
        pScene->SetCubemap(szName, Now(), iDelay);
    return 0;
}

int GetCubemap(lua_State* L)
{
    SceneParams& scene = SceneOrDefault();
    BAS::ScopedLock lock(&scene.m_lock);
    return PushLuaString(L, scene.m_strCubemap.c_str());
}

} // namespace

const luaL_Reg g_LuaSceneFunctions[] = {
    {"GetFogStart", GetValue<&SceneParams::m_fogStart>},
    {"GetFogEnd", GetValue<&SceneParams::m_fogEnd>},
    {"GetFarZ", GetValue<&SceneParams::m_farPlane>},
    {"GetShadowDarkness", GetValue<&SceneParams::m_shadowDarkness>},
    {"GetSunWidth", GetValue<&SceneParams::m_sunWidthAngle, kSunAngleScale>},
    {"GetSunHeight", GetValue<&SceneParams::m_sunHeightAngle, kSunAngleScale>},
    {"GetHeightFogStart", GetValue<&SceneParams::m_heightFogStart>},
    {"GetHeightFogEnd", GetValue<&SceneParams::m_heightFogEnd>},
    {"GetHeightFogDensity", GetValue<&SceneParams::m_heightFogDensity>},
    {"GetFogColor", GetColour<&SceneParams::m_fogColor>},
    {"GetSunColor", GetColour<&SceneParams::m_sunColor>},
    {"GetSunBackColor", GetColour<&SceneParams::m_sunBackColor>},
    {"GetSkyColor", GetColour<&SceneParams::m_skyColor>},
    {"GetHeightFogColor", GetColour<&SceneParams::m_heightFogColor>},
    {"SetFogRange", SetValues<&SceneParams::m_fogStart, &SceneParams::m_fogEnd>},
    {"SetFarZ", SetValues<&SceneParams::m_farPlane>},
    {"SetShadowDarkness", SetValues<&SceneParams::m_shadowDarkness>},
    {"SetSunPos", SetSunPos},
    {"SetHeightFogRange", SetValues<&SceneParams::m_heightFogStart, &SceneParams::m_heightFogEnd>},
    {"SetHeightFogDensity", SetValues<&SceneParams::m_heightFogDensity>},
    {"SetFogColor", SetColour<&SceneParams::m_fogColor>},
    {"SetSunColor", SetColour<&SceneParams::m_sunColor>},
    {"SetSunBackColor", SetColour<&SceneParams::m_sunBackColor>},
    {"SetSkyColor", SetColour<&SceneParams::m_skyColor>},
    {"SetHeightFogColor", SetColour<&SceneParams::m_heightFogColor>},
    {"SetPostProcessingParam", SetIndexed<&SceneParams::m_postProcessing>},
    {"GetPostProcessingParam", GetPostProcessingParam},
    {"SetShaderDebugConst", SetIndexed<&SceneParams::m_shaderDebug>},
    {"SetSkybox", SetSkybox},
    {"GetSkybox", GetSkybox},
    {"PrefetchSkybox", PrefetchSkybox},
    {"IsSkyboxFetched", IsSkyboxFetched},
    {"SetCubemap", SetCubemap},
    {"GetCubemap", GetCubemap},
    {nullptr, nullptr},
};
