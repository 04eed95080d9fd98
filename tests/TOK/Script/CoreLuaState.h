#pragma once
// A plain core script state in a pool of its own, with the standard
// libraries, for tests of the libraries that sit beside the core.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "lauxlib.h"
#include "ltlsf.h"
#include "lua.h"
#include "lualib.h"

class CoreLuaState {
public:
    explicit CoreLuaState(size_t uPoolBytes = size_t(8) << 20)
    {
        ReleaseLuaPool();
        if (CreateLuaPool(uPoolBytes))
            m_L = lua_newstate();
        if (m_L)
            luaL_openlibs(m_L);
    }
    ~CoreLuaState()
    {
        if (m_L)
            lua_close(m_L);
        ReleaseLuaPool();
    }
    CoreLuaState(const CoreLuaState&) = delete;
    CoreLuaState& operator=(const CoreLuaState&) = delete;

    lua_State* L() const { return m_L; }

    // Opens a library under its global name, as the engine's state does.
    void Open(lua_CFunction pfnOpen) const
    {
        lua_pushcfunction(m_L, pfnOpen);
        lua_call(m_L, 0, 0);
    }

    // Runs the text; the empty text on success, else the error message.
    std::string Run(const std::string& strScript) const
    {
        if (luaL_loadbuffer(m_L, strScript.data(), strScript.size(), "=test") != 0 || lua_pcall(m_L, 0, 0, 0) != 0) {
            std::string strError = lua_isstring(m_L, -1) ? lua_tostring(m_L, -1) : "(non-string error)";
            lua_pop(m_L, 1);
            return strError.empty() ? "(empty error)" : strError;
        }
        return std::string();
    }

private:
    lua_State* m_L = nullptr;
};
