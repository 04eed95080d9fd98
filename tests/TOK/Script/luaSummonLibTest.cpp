// game.GetSummonPt on a seeded session generator: the spot is the one a
// replay of the same draws finds, two draws a candidate, blocked cells and
// keep-out circles count as failed attempts, and radii of 1, 0 and below.
#include <gtest/gtest.h>

#include <memory>

#include "tests/TOK/ObjectFixture.h"
#include "BAS/Core/crRandom.h"
#include "TOK/World/geTerrain.h"
#include "TOK/Script/luaGameLib.h"
#include "TOK/Script/luaObjectPushers.h"

namespace {

constexpr uint32_t kSeed = 4711;

class SummonPoint : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        RegisterGameLib(L);
        m_terrain.Resize(9, 9);
        m_session.m_pTerrain = &m_terrain;
        StartSession();
        m_session.GetSyncRandom().Seed(kSeed);
        m_replay.Seed(kSeed);
        Run("function list(...) local t = {...} t.userdatatype__ = 'objlist' return t end");
    }

    // What the call answers, as tostring writes it; "none" for no result.
    std::string Summon(const std::string& strArguments)
    {
        const std::string strChunk =
            "local p = game.GetSummonPt(" + strArguments + ") return p and tostring(p) or 'none'";
        EXPECT_EQ(luaL_dostring(L, strChunk.c_str()), 0);
        std::string strResult = lua_tostring(L, -1);
        lua_pop(L, 1);
        return strResult;
    }

    // Both generators drew the same number of times.
    void ExpectSameDraws() { EXPECT_EQ(m_session.GetSyncRandom().Next(), m_replay.Next()); }

    // The first candidate of the replayed draws inside the disc.
    std::string ReplayFirstInDisc(int64_t x, int64_t y, int32_t iRadius)
    {
        int64_t dx, dy;
        do {
            dx = m_replay.Range(0, iRadius);
            dy = m_replay.Range(0, iRadius);
        } while (dx * dx + dy * dy >= int64_t{iRadius} * iRadius);
        return "(" + std::to_string(x + dx) + ", " + std::to_string(y + dy) + ")";
    }

    // The draws of a search whose every candidate in the disc fails.
    void ReplayFailedSearch(int32_t iRadius, int iAttempts)
    {
        for (int iFailures = 0; iFailures < iAttempts;) {
            const int64_t dx = m_replay.Range(0, iRadius), dy = m_replay.Range(0, iRadius);
            if (dx * dx + dy * dy < int64_t{iRadius} * iRadius) ++iFailures;
        }
    }

    void Block(int32_t x, int32_t y) { m_terrain.SetPassBits(x / TOK::kPassCellSize, y / TOK::kPassCellSize, 8); }

    TOK::Terrain m_terrain;
    BAS::RandomGenMercenneTwister m_replay;
};

TEST_F(SummonPoint, TheFirstCandidateInsideTheQuarterDiscIsTaken)
{
    // Squares past 46,341 are taken in 64 bits.
    for (int32_t iRadius : {100, 50000}) {
        EXPECT_EQ(Summon("list(), point(400, 400, 77), " + std::to_string(iRadius) + ", 'unit', 0, 5"),
                  ReplayFirstInDisc(400, 400, iRadius));
        ExpectSameDraws();
    }
}

TEST_F(SummonPoint, BlockedCellsAndKeepOutCirclesUseUpTheAttempts)
{
    // A radius of 1 tries the centre alone, two draws an attempt.
    Block(400, 400);
    EXPECT_EQ(Summon("list(), point(400, 400), 1, 'unit', 0, 3"), "none");
    for (int i = 0; i < 6; ++i) m_replay.Next();
    ExpectSameDraws();
    EXPECT_EQ(Summon("list(), point(300, 300), 1, 'unit', 0, 3"), "(300, 300)");
    for (int i = 0; i < 2; ++i) m_replay.Next();
    ExpectSameDraws();

    // The walker's radius of 30 covers the whole disc.
    std::unique_ptr<TOK::GameObject> pWalker(TOK::CreateGameObject("Walker"));
    pWalker->PlaceAt(BAS::Point(300, 300));
    PushLuaGameObject(L, pWalker.get());
    lua_setglobal(L, "walker");
    EXPECT_EQ(Summon("list(walker), point(300, 300), 20, 'unit', 0, 4"), "none");
    ReplayFailedSearch(20, 4);
    ExpectSameDraws();
    // Its circle ends where this disc begins.
    EXPECT_EQ(Summon("list(walker), point(330, 300), 20, 'unit', 0, 4"), ReplayFirstInDisc(330, 300, 20));
    // The clearance widens the circle over it.
    EXPECT_EQ(Summon("list(walker), point(330, 300), 20, 'unit', 30, 4"), "none");
}

TEST_F(SummonPoint, RadiiOfZeroAndBelowAndBadCalls)
{
    // Nothing at once, without a draw.
    EXPECT_EQ(Summon("list(), point(300, 300), 0, 'unit', 0, 5"), "none");
    ExpectSameDraws();
    // Below zero the empty range draws nothing and gives the centre itself.
    EXPECT_EQ(Summon("list(), point(300, 300), -50, 'unit', 0, 5"), "(300, 300)");
    ExpectSameDraws();
    EXPECT_EQ(Summon("list(), point(300, 300), 50, 'unit', 0, 0"), "none");
    EXPECT_EQ(Summon("list(), point(300, 300), 50, 'unit', 0"), "none");
    EXPECT_EQ(Summon("list(), point(300, 300), 50, 7, 0, 5"), "none");
    ExpectSameDraws();
    m_session.m_bRealm = false;
    EXPECT_EQ(Summon("list(), point(300, 300), 50, 'unit', 0, 5"), "none");
}

} // namespace
