// The walker fixture with "pf" and the realm functions of "game" in its
// script state, objects handed to scripts as globals, results shown as text
// and the reported errors caught from the log.
#pragma once

#include <string>
#include <vector>

#include "tests/TOK/LogCapture.h"
#include "tests/TOK/Path/WalkerFixture.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/Script/luaPathLib.h"
#include "TOK/Script/luaRealmFuncs.h"

class WalkerScriptFixture : public WalkerFixture {
protected:
    void SetUp() override
    {
        WalkerFixture::SetUp();
        TOK::RegisterPathScriptFunctions(L);
        TOK::RegisterRealmFunctions(L);
        Run("function show(...) local t = {} for i = 1, select('#', ...) do local v = select(i, ...) "
            "if type(v) == 'table' and v.userdatatype__ ~= 'objlist' then local s = {} "
            "for j, e in ipairs(v) do s[j] = tostring(e) end v = '{' .. table.concat(s, ' ') .. '}' end "
            "t[i] = tostring(v) end return table.concat(t, ' ') end");
    }

    // The object as the script global.
    void SetGlobal(const char* szName, TOK::GameObject* pObject)
    {
        PushLuaGameObject(L, pObject);
        lua_setglobal(L, szName);
    }

    TOK::GameObject* PlaceGlobal(const char* szName, const char* szClass, const BAS::Point& pt)
    {
        TOK::GameObject* pObject = PlaceNew(szClass, pt);
        SetGlobal(szName, pObject);
        return pObject;
    }

    // The results of the expression, each shown as text, blank-separated;
    // tables of values as {a b c}.
    std::string Eval(const std::string& strExpression)
    {
        const std::string strChunk = "return show(" + strExpression + ")";
        if (luaL_dostring(L, strChunk.c_str()) != 0) {
            std::string strError = std::string("error: ") + lua_tostring(L, -1);
            lua_pop(L, 1);
            return strError;
        }
        std::string strResult = lua_tostring(L, -1);
        lua_pop(L, 1);
        return strResult;
    }

    // Whether an error report since the last call names the text.
    bool Reported(const std::string& strText) { return !m_log.Take(strText).empty(); }
    void ForgetReports() { m_log.Take(""); }

    LogCapture m_log;
};
