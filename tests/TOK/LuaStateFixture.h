#pragma once
// The main script state opened as start-up opens it, in a small pool, and
// closed after the test; on top of another fixture when one is given.
#include <gtest/gtest.h>

#include <string>

#include "BAS/Data/dtIni.h"
#include "TOK/App/appGlobals.h"
#include "TOK/Script/luaState.h"
#include "lauxlib.h"

template <class Base = ::testing::Test>
class LuaStateOn : public Base {
protected:
    static constexpr int kPoolMegabytes = 8;

    void SetUp() override
    {
        Base::SetUp();
        g_Config = BAS::CreateIni();
        g_Config->SetInt("Engine", "LuaMemory", kPoolMegabytes);
        g_LuaState = L = OpenLua();
    }

    void TearDown() override
    {
        DoneLua();
        g_Config = nullptr;
        Base::TearDown();
    }

    // Runs the chunk unprotected-free: a failure fails the test.
    void Run(const std::string& strScript)
    {
        ASSERT_EQ(luaL_dostring(L, strScript.c_str()), 0) << lua_tostring(L, -1);
    }

    // The global's value as the script's tostring gives it.
    std::string Global(const char* szName)
    {
        lua_getglobal(L, "tostring");
        lua_getglobal(L, szName);
        lua_call(L, 1, 1);
        std::string strValue = lua_tostring(L, -1);
        lua_pop(L, 1);
        return strValue;
    }

    lua_State* L = nullptr;
};

using LuaStateFixture = LuaStateOn<>;
