/*
 * Gives Lua scripts global functions that drive an upsampled screenshot and read averaged draw
 * counts. Begin, end and cancel go straight to the render device, while a sample is only posted to
 * the shared screenshot request and taken later by the frame. Arguments that cannot be read end
 * the call before the device or the request is touched.
 */
#include "GFX/Engine/reRenderScriptFunctions.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reRenderStatistics.h"
#include "GFX/Engine/gfxScreenshotRequest.h"
#include "GFX/Engine/reRenderVars.h"
#include "GFX/Engine/reScreenshots.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValuePushers.h"
#include "lauxlib.h"

namespace GFX {

namespace {

// The F times larger image must fit a TGA file's 16-bit sides.
int BeginUpsampledScreenshot(lua_State* L)
{
    int iFactor = 0;
    if (!ReadLuaArgumentsOrReport(L, iFactor)) return 0;
    uint32_t uWidth = 0, uHeight = 0;
    if (g_pRenderDevice) g_pRenderDevice->GetRenderTargetSize(0, uWidth, uHeight);
    if (!IsUpsampleFactorValid(iFactor, uWidth, uHeight)) {
        char sz[160];
        // The largest factor named is a whole-number division by the longer side; the 1u avoids
        // dividing by zero when the size is 0 by 0, as it is without a device.
        std::snprintf(sz, sizeof sz, "\narg 1 - 'factor from 1 to %u' expected, got '%d'.",
                      kMaxImageSide / std::max({uWidth, uHeight, 1u}), iFactor);
        ReportLuaError(L, sz);
        return 0;
    }
    if (g_pRenderDevice) g_pRenderDevice->BeginUpsampledScreenshot(uint32_t(iFactor));
    return 0;
}

// The frame takes the sample at its point of the frame.
int AddUpsampledScreenshotSample(lua_State* L)
{
    int iX = 0, iY = 0;
    if (!ReadLuaArgumentsOrReport(L, iX, iY)) return 0;
    GetScreenshotRequest().RequestUpsampleSample(iX, iY);
    return 0;
}

int EndUpsampledScreenshot(lua_State* L)
{
    const char* szFile = nullptr;
    int iDownsample = 1, iDivisor = 1;
    bool bRead = false;
    // One or two arguments leave the missing numbers at 1. No arguments, or more than three, go to
    // the default case, which reads all three.
    switch (lua_gettop(L)) {
    case 1: bRead = ReadLuaArgumentsOrReport(L, szFile); break;
    case 2: bRead = ReadLuaArgumentsOrReport(L, szFile, iDownsample); break;
    default: bRead = ReadLuaArgumentsOrReport(L, szFile, iDownsample, iDivisor); break;
    }
    if (bRead && g_pRenderDevice) g_pRenderDevice->EndUpsampledScreenshot(szFile, iDownsample, iDivisor);
    return 0;
}

int CancelUpsampledScreenshot(lua_State*)
{
    if (g_pRenderDevice) g_pRenderDevice->CancelUpsampledScreenshot();
    return 0;
}

int GetRenderStatistics(lua_State* L)
{
    // Without a device the default averages are pushed, so a script gets three results either way;
    // the returned count must match the pushes.
    const FrameAverages averages = g_pRenderDevice ? GetFrameAverages(*g_pRenderDevice) : FrameAverages();
    PushLuaInt(L, int(averages.iDrawCalls));
    PushLuaInt(L, int(averages.iKiloPrimitives));
    PushLuaInt(L, int(averages.iKiloVertices));
    return 3;
}

// Registration walks this table by its size, so it has no closing null entry; one would be
// registered like a function.
constexpr luaL_Reg kFunctions[] = {
    {"BeginUpsampledScreenshot", BeginUpsampledScreenshot},
    {"AddUpsampledScreenshotSample", AddUpsampledScreenshotSample},
    {"EndUpsampledScreenshot", EndUpsampledScreenshot},
    {"CancelUpsampledScreenshot", CancelUpsampledScreenshot},
    {"GetRenderStatistics", GetRenderStatistics},
};

} // namespace

void RegisterRenderScriptFunctions(lua_State* L)
{
    for (const luaL_Reg& r : kFunctions) lua_register(L, r.name, r.func);
}

} // namespace GFX
