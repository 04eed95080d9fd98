#pragma once
// The main script state with the point and box types, the utility globals
// and a recording console. Eval gives a call's results as one text, each
// result as tostring writes it, joined by ", "; a call that raises fails
// the test.
#include <string>

#include "tests/TOK/ConsoleCapture.h"
#include "TOK/Script/luaBoxLib.h"
#include "TOK/Script/luaEngineGlobals.h"
#include "TOK/Script/luaPointLib.h"

template <class Base>
class EngineGlobalsFixtureOn : public ConsoleCaptureOn<Base> {
protected:
    using Base::L;
    using Base::Run;

    void SetUp() override
    {
        ConsoleCaptureOn<Base>::SetUp();
        OpenPointLib(L);
        OpenBoxLib(L);
        RegisterEngineGlobals();
        Run("function __results(...)\n"
            "  local texts = {}\n"
            "  for i = 1, select('#', ...) do texts[i] = tostring((select(i, ...))) end\n"
            "  return table.concat(texts, ', ')\n"
            "end\n");
    }

    std::string Eval(const std::string& strExpression)
    {
        const std::string strChunk = "return __results(" + strExpression + ")";
        if (luaL_dostring(L, strChunk.c_str()) != 0) {
            ADD_FAILURE() << strExpression << ": " << lua_tostring(L, -1);
            lua_pop(L, 1);
            return "(raised)";
        }
        std::string strResult = lua_tostring(L, -1);
        lua_pop(L, 1);
        return strResult;
    }

    // The message of the error the statement raises; empty when it does not.
    std::string RaisedBy(const std::string& strStatement)
    {
        if (luaL_dostring(L, strStatement.c_str()) == 0)
            return std::string();
        std::string strError = lua_tostring(L, -1);
        lua_pop(L, 1);
        return strError;
    }
};

using EngineGlobalsFixture = EngineGlobalsFixtureOn<LuaStateFixture>;

struct LuaCase {
    const char* szCall;
    const char* szResult;
};

// Each call's results against the text expected of it.
#define EXPECT_CASES(...)                                                    \
    for (const LuaCase& c : std::initializer_list<LuaCase>{__VA_ARGS__})     \
    EXPECT_EQ(Eval(c.szCall), c.szResult) << c.szCall
