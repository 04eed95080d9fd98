// Screenshots from scripts: a request into a named file, or into the first
// free numbered one, and whether the last request has been written.
#include "TOK/App/appRenderEngine.h"
#include "TOK/App/appScreenshots.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValuePushers.h"
#include "TOK/Script/luaViewLib.h"

namespace {

int WriteScreenshot(lua_State* L)
{
    if (lua_gettop(L) == 0) {
        TOK::MakeScreenshotFileName();
        return 0;
    }
    const char* szFile = nullptr;
    if (ReadLuaArgumentsOrReport(L, szFile))
        TOK::RequestScreenshot(szFile);
    return 0;
}

int ScreenshotWritten(lua_State* L)
{
    return PushLuaBool(L, g_pRenderEngine && g_pRenderEngine->IsScreenshotWritten());
}

} // namespace

const luaL_Reg g_LuaScreenshotGlobals[] = {
    {"WriteScreenshot", WriteScreenshot},
    {"ScreenshotWritten", ScreenshotWritten},
    {nullptr, nullptr},
};
