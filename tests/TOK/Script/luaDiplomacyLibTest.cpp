// The diplomacy functions of "game" on a running realm's record and without
// a realm: directed relations, the masks that follow, the player mask's
// wrapping shift and the fallbacks after a bad argument.
#include <gtest/gtest.h>

#include "tests/TOK/Script/ViewFixture.h"

namespace {

class Diplomacy : public ViewFixture {};

TEST_F(Diplomacy, RelationsAreDirectedAndTheMasksFollowThem)
{
    StartRunning();
    EXPECT_CASES({"game.GetEnemies(0), game.GetEnemies(3), game.GetRelation(1, 2)", "0, 0, 0"});
    Run("game.MakeEnemies(0, 2)");
    EXPECT_CASES({"game.GetEnemies(0), game.GetEnemies(2), game.GetEnemies(1)", "1073741824, 268435456, 0"},
                 {"game.GetRelation(0, 2), game.GetRelation(2, 0)", "1, 1"});
    Run("game.SetRelation(1, 3, 1)");
    EXPECT_CASES({"game.GetEnemies(1), game.GetEnemies(3), game.GetRelation(3, 1)", "-2147483648, 0, 0"});
    // Neither enemy nor neutral, kept as set.
    Run("game.SetRelation(0, 1, 5)");
    EXPECT_CASES({"game.GetRelation(0, 1), game.GetEnemies(0)", "5, 1073741824"});
    EXPECT_EQ(TOK::g_pGameSession->GetRealm()->m_pDiplomacy->GetNeutrals(0), 0x90000000u);
    Run("game.MakeNeutrals(2, 0)");
    EXPECT_CASES({"game.GetEnemies(0), game.GetEnemies(2), game.GetRelation(0, 2)", "0, 0, 0"});
    // Players outside 0 to 3 change nothing and read 0.
    Run("game.MakeEnemies(0, 4) game.SetRelation(-1, 0, 1)");
    EXPECT_CASES({"game.GetEnemies(0), game.GetRelation(0, 4), game.GetEnemies(7)", "0, 0, 0"});
}

TEST_F(Diplomacy, PlayerMasksWrapTheShiftAndBadArgumentsAnswerZero)
{
    EXPECT_CASES({"game.PlayerMask(0), game.PlayerMask(3)", "268435456, -2147483648"},
                 {"game.PlayerMask(4), game.PlayerMask(-1)", "1, 134217728"});
    StartRunning();
    Run("game.MakeEnemies(0, 1)");
    EXPECT_CASES({"game.GetRelation('a', 1)", "0"}, {"game.GetEnemies()", "0"}, {"game.PlayerMask({})", "0"},
                 {"select('#', game.MakeEnemies(0))", "0"});
    EXPECT_NE(Reported().find("GetRelation"), std::string::npos);
    EXPECT_EQ(Eval("game.GetRelation(0, 1)"), "1");
}

TEST_F(Diplomacy, WithoutARealmSettersDoNothingAndGettersAnswerZero)
{
    ASSERT_EQ(TOK::g_pGameSession->GetRealm(), nullptr);
    Run("game.MakeEnemies(0, 1) game.SetRelation(0, 2, 1)");
    EXPECT_CASES({"game.GetEnemies(0), game.GetRelation(0, 1)", "0, 0"});
}

} // namespace
