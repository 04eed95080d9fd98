#pragma once
// A script state of its own in a small pool, with the core's libraries.
#include <gtest/gtest.h>

#include <string>

#include "lauxlib.h"
#include "ltlsf.h"
#include "lua.h"
#include "lualib.h"

class ScriptStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateLuaPool(size_t(8) << 20));
        L = lua_newstate();
        ASSERT_NE(L, nullptr);
        luaL_openlibs(L);
    }
    void TearDown() override
    {
        lua_close(L);
        ReleaseLuaPool();
    }

    // Pushes the one result of the expression.
    void Push(const std::string& strExpression)
    {
        const std::string strChunk = "return " + strExpression;
        ASSERT_EQ(luaL_loadstring(L, strChunk.c_str()), 0) << lua_tostring(L, -1);
        ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
    }

    lua_State* L = nullptr;
};
