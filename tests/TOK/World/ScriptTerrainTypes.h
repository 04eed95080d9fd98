// A script state of its own that answers the terrain type loader's expressions,
// standing where the engine's evaluators will be.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "TOK/World/geTerrainTypesLoad.h"
#include "lauxlib.h"
#include "ltlsf.h"
#include "lua.h"
#include "lualib.h"

#include <gtest/gtest.h>

class ScriptTerrainTypes : public TOK::ITerrainTypeScript {
public:
    explicit ScriptTerrainTypes(const char* szSetup)
    {
        // The pool is process-wide and any earlier one is dropped here, so no other script state
        // may still be using it.
        ReleaseLuaPool();
        CreateLuaPool(size_t(4) << 20);
        L = lua_newstate();
        luaL_openlibs(L);
        EXPECT_EQ(luaL_dostring(L, szSetup), 0) << lua_tostring(L, -1);
        lua_settop(L, 0);
    }
    ~ScriptTerrainTypes() override
    {
        lua_close(L);
        ReleaseLuaPool();
    }

    int32_t EvalInt(int32_t iDefault, const std::string& strExpression) override
    {
        int32_t iValue = iDefault;
        if (Run(strExpression)) {
            // true gives 1 and false 0; numeric text counts as a number, so '12' gives 12. Nil, a
            // table or a failed run keeps the default.
            if (lua_isboolean(L, -1))
                iValue = lua_toboolean(L, -1);
            else if (lua_isnumber(L, -1))
                iValue = lua_tointeger(L, -1);
        }
        lua_settop(L, 0);
        return iValue;
    }
    float EvalFloat(float fDefault, const std::string& strExpression) override
    {
        float fValue = fDefault;
        if (Run(strExpression)) {
            // A number is read as an integer, so a fraction has to arrive as text: the string
            // '0.5' gives 0.5.
            if (lua_type(L, -1) == LUA_TNUMBER)
                fValue = static_cast<float>(lua_tointeger(L, -1));
            else if (lua_type(L, -1) == LUA_TSTRING)
                fValue = std::strtof(lua_tostring(L, -1), nullptr);
        }
        lua_settop(L, 0);
        return fValue;
    }
    std::string EvalString(const std::string& strDefault, const std::string& strExpression) override
    {
        std::string strValue = strDefault;
        // Run must succeed first, since a failed one leaves its error message, also a string, on
        // top of the stack.
        if (Run(strExpression) && lua_isstring(L, -1))
            strValue = lua_tostring(L, -1);
        lua_settop(L, 0);
        return strValue;
    }
    std::vector<std::string> ValueKeys(const char* szTable) override
    {
        std::vector<std::string> keys;
        lua_getglobal(L, szTable);
        if (lua_istable(L, -1)) {
            lua_pushnil(L);
            // Index 1 is the table only because every method leaves the stack empty.
            while (lua_next(L, 1)) {
                int iType = lua_type(L, -1);
                if (iType == LUA_TNUMBER || iType == LUA_TSTRING) {
                    // lua_tostring turns a number key into a string in place, which would confuse
                    // lua_next, so a copy is converted.
                    lua_pushvalue(L, -2);
                    keys.push_back(lua_tostring(L, -1));
                    lua_pop(L, 1);
                }
                lua_pop(L, 1);
            }
        }
        lua_settop(L, 0);
        return keys;
    }

private:
    // The text is run as a whole chunk, so it needs its own "return" to yield a value; without one
    // the result is nil. The caller clears the stack.
    bool Run(const std::string& strExpression)
    {
        return luaL_loadstring(L, strExpression.c_str()) == 0 && lua_pcall(L, 0, 1, 0) == 0;
    }

    lua_State* L = nullptr;
};
