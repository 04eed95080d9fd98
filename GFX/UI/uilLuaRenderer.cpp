#include "GFX/UI/uilLuaRenderer.h"

#include "TOK/App/appConsoleQueue.h"
#include "TOK/App/appGameLock.h"
#include "lua.h"

namespace TOK {

void CUilLuaRenderer::Render()
{
    BAS::ScopedLock lock(&GameLock);
    lua_getglobal(m_L, m_strFunction.c_str());
    if (lua_pcall(m_L, 0, 0, 0) != 0) {
        // An error value that is no text would be a null text: say so instead.
        const char* szError = lua_tostring(m_L, -1);
        ReportError(szError ? szError : "(error object is not a string)");
        lua_pop(m_L, 1);
    }
}

} // namespace TOK
