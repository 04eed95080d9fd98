// The sample world played twice with the same input events at the same
// passes and the same fake tick gives the same session bytes, its realm
// among them, and the same state table; other input gives other bytes. A
// rule walks a table keyed by objects, whose order must repeat as well.
#include <gtest/gtest.h>

#include <memory>

#include "BAS/Core/crTerminal.h"
#include "tests/TOK/LuaStateFixture.h"
#include "tests/TOK/PersistBytes.h"
#include "Platform/Clock/TickCount.h"
#include "tests/TOK/SampleDataFolder.h"
#include "TOK/App/appGameSession.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geTerrainPassLimits.h"
#include "TOK/World/geTerrainTypes.h"
#include "TOK/Script/luaGameTimeLib.h"
#include "TOK/Script/luaPersist.h"
#include "TOK/Script/luaRunScript.h"
#include "TOK/Script/luaTerminalTarget.h"
#include "TOK/Script/luaTerrainTypeScript.h"
#include "TOK/Script/luaVarLib.h"

namespace {

class DeterminismTest : public LuaStateFixture {
protected:
    void SetUp() override
    {
        LuaStateFixture::SetUp();
        m_pData = std::make_unique<SampleDataFolder>();
        Platform::SetTickSource([] { return s_uTick; });
        TOK::SetPassabilityVariablesReader(TOK::ReadPassabilityVariables);
    }

    void TearDown() override
    {
        Platform::SetTickSource(nullptr);
        TOK::ResetPassabilityLimits();
        TOK::ResetTerrainTypes();
        m_pData.reset();
        LuaStateFixture::TearDown();
    }

    // A fresh state and session over the sample world, advanced 16 ms a pass;
    // at each listed pass a key goes down. Answers the session's bytes and
    // the persisted state table.
    std::string Play(const std::vector<int>& keyPasses)
    {
        DoneLua();
        g_LuaState = L = OpenLua();
        RegisterVarLib(L);
        RegisterGameTimeLib(L);
        RegisterTerminalLib(L);
        luaopen_pluto(L);
        lua_settop(L, 0);
        EXPECT_TRUE(LuaDoFile(L, "Data/TOK/Global/autorun.lua", nullptr, true));
        Run("terminal.OnKbdKeyDown = function(c, code) game.SampleState.keys = (game.SampleState.keys or 0) + code "
            "return const.eConsumed end");
        // The synchronised generator's script function comes with the utility
        // globals; this one draws from the session's generator the same way.
        lua_register(L, "SyncRand", [](lua_State* S) {
            lua_pushinteger(S, TOK::g_pGameSession->GetSyncRandom().Rand(static_cast<int32_t>(lua_tointeger(S, 1))));
            return 1;
        });
        TOK::ResetPassabilityLimits();
        TOK::LoadTerrainTextures();
        TOK::HandleManager::Create(1024, 512);
        s_uTick = 5000;
        std::string strBytes;
        {
            TOK::GameSession session;
            TOK::g_pGameSession = &session;
            session.StartMission(new TOK::Realm("Missions/Demo/Valley"));
            // A rule that walks a table keyed by objects each tick, the table
            // growing as it goes: its order lands in the compared state.
            Run("local keyed = {} "
                "local function key(i) return i % 3 == 0 and {} or i % 3 == 1 and function() return i end "
                "or coroutine.create(function() end) end "
                "for i = 1, 60 do keyed[key(i)] = i end "
                "game.CreateGameTimeThread(function() while true do "
                "local walk = {} for _, i in pairs(keyed) do walk[#walk + 1] = i end "
                "game.SampleState.walk = table.concat(walk, ' ') keyed[key(#walk + 1)] = #walk + 1 "
                "game.Sleep(100) end end)");
            TOK::CLuaTerminalTarget target;
            for (int iPass = 0; iPass < 200; ++iPass) {
                if (std::find(keyPasses.begin(), keyPasses.end(), iPass) != keyPasses.end())
                    BAS::Terminal::DispatchKeyEvent(2, 65 + iPass % 7, 'a', 0);
                s_uTick += 16;
                session.Advance(s_uTick);
            }
            Run("state = pluto.persist({}, game.SampleState) ticks = game.SampleState.tick keys = game.SampleState.keys "
                "walk = game.SampleState.walk");
            lua_getglobal(L, "state");
            size_t uLength = 0;
            const char* pState = lua_tolstring(L, -1, &uLength);
            strBytes.assign(pState, uLength);
            lua_pop(L, 1);
            EXPECT_EQ(Global("ticks"), "33");
            EXPECT_NE(Global("keys"), "nil");
            EXPECT_NE(Global("walk"), "nil");
            strBytes += SaveBytes([&](BAS::IPersistStream& s) { session.Persist(s); });
            session.EndMission();
            TOK::g_pGameSession = nullptr;
        }
        TOK::HandleManager::FreeTables();
        return strBytes;
    }

    static inline uint32_t s_uTick = 0;
    std::unique_ptr<SampleDataFolder> m_pData;
};

TEST_F(DeterminismTest, TheSameInputsGiveTheSameBytes)
{
    // Compared whole, not printed: the bytes are long.
    const std::string strFirst = Play({3, 50, 51, 120});
    EXPECT_TRUE(Play({3, 50, 51, 120}) == strFirst);
    EXPECT_FALSE(Play({3, 50, 52, 120}) == strFirst);
}

} // namespace
