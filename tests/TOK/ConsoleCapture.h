#pragma once
// The main script state with a script console "UI" that records what it is
// given. The console counts as up while UI.up is true and a game object
// exists; each test starts with the console up and the queue empty.
#include <string>
#include <vector>

#include "tests/TOK/LuaStateFixture.h"
#include "TOK/App/appConsoleQueue.h"

template <class Base>
class ConsoleCaptureOn : public Base {
protected:
    using Base::L;
    using Base::Run;

    void SetUp() override
    {
        Base::SetUp();
        Run("UI = {up = true, lines = {}}\n"
            "function UI.IsInited() return UI.up end\n"
            "function UI.AddConsoleLog(text, flag) UI.lines[#UI.lines + 1] = text end\n");
        // A fixture that made a real game keeps it; else a stand-in address
        // says one exists (the console reads only the pointer).
        m_pGameBefore = g_pGame;
        if (!g_pGame)
            g_pGame = reinterpret_cast<TOK::Game*>(&s_game);
        FlushConsoleMessageQueue();
        Run("UI.lines = {}");
    }

    void TearDown() override
    {
        g_pGame = m_pGameBefore;
        Base::TearDown();
    }

    void SetConsoleUp(bool bUp) { Run(bUp ? "UI.up = true" : "UI.up = false"); }

    // The lines the console has shown since the last call.
    std::vector<std::string> TakeLines()
    {
        std::vector<std::string> lines;
        lua_getglobal(L, "UI");
        lua_getfield(L, -1, "lines");
        for (int i = 1; i <= static_cast<int>(lua_objlen(L, -1)); ++i) {
            lua_rawgeti(L, -1, i);
            lines.push_back(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
        lua_pop(L, 2);
        Run("UI.lines = {}");
        return lines;
    }

    static inline int s_game = 0;
    TOK::Game* m_pGameBefore = nullptr;
};

using ConsoleCapture = ConsoleCaptureOn<LuaStateFixture>;
