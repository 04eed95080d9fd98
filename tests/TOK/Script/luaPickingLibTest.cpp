// Picks under the mouse and under screen points through a recording engine:
// the filter each function asks for, the cursor record's terrain point, and
// no pick without a realm or a cursor record.
#include <gtest/gtest.h>

#include "tests/TOK/Script/ViewFixture.h"
#include "Platform/Window/WindowMessage.h"
#include "TOK/App/appGame.h"

namespace {

using TOK::PickFilter;

// Starts each test with a cursor record whose points are reset and the mouse at (30, 40). Tests
// that need the record or its realm absent take it away themselves.
class Picking : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        m_game.m_pCursorRecord = std::make_unique<TOK::CursorRecord>();
        m_game.m_pCursorRecord->ResetPoints();
        StartRunning();
        MoveMouse(30, 40);
    }

    static void MoveMouse(int32_t iX, int32_t iY)
    {
        Platform::WindowMessage msg;
        msg.m_uCode = Platform::WM_MOUSEMOVE;
        // Packs x into the low 16 bits and y above them: (30, 40) becomes 40 * 65536 + 30 =
        // 2621470. A negative or larger x would spill into y.
        msg.m_lParam = iY << 16 | iX;
        BAS::Terminal::WindowProc(msg);
    }

    std::vector<PickFilter> Filters() const
    {
        // Keeps the order of the calls, so a test can match each filter to the function that asked
        // for it.
        std::vector<PickFilter> filters;
        for (const auto& pick : m_engine.m_picks)
            filters.push_back(pick.filter);
        return filters;
    }
};

TEST_F(Picking, EachFunctionPicksWithItsFilterAndTheRecordKeepsTheTerrainPoint)
{
    // The order of the cases matters, as the record carries over. The engine's terrain is ten
    // times the screen point with height 5, so the mouse gives (300, 400, 5). Picking at (1, 2)
    // then overwrites that with (10, 20, 5).
    EXPECT_CASES({"game.GetTerrainCursorObj()", "nil, nil"}, {"game.tco()", "nil, nil"},
                 {"game.GetTerrainCursorObjSel()", "nil"}, {"game.GetTerrainCursor()", "(300, 400, 5)"},
                 {"game.GetTerrainCursorObjXY(point(1, 2, 3))", "nil"}, {"game.GetTerrainCursor()", "(10, 20, 5)"},
                 {"game.GetTerrainCursorObjSelXY(point(7, 8))", "nil"},
                 {"game.GetClosestSurfHitPoint()", "(0, 0)"}, {"game.GetClosestWalkSurfHitPoint()", "(0, 0)"});
    // Nine calls make only seven picks, because GetTerrainCursor just reads the record.
    // GetTerrainCursorObjXY asks for selectable objects, unlike GetTerrainCursorObj, which sets no
    // filter.
    EXPECT_EQ(Filters(), (std::vector<PickFilter>{PickFilter::eNone, PickFilter::eNone, PickFilter::eSelectable,
                                                   PickFilter::eSelectable, PickFilter::eSelectable, PickFilter::eNone,
                                                   PickFilter::eWalkable}));
    EXPECT_EQ(m_engine.m_picks[0].iX, 30);
    EXPECT_EQ(m_engine.m_picks[0].iY, 40);
    // Pick 4 belongs to GetTerrainCursorObjSelXY, which uses its own point (7, 8) and not the
    // mouse.
    EXPECT_EQ(m_engine.m_picks[4].iX, 7);
}

TEST_F(Picking, TheHitPointIsTheEnginesAndTheTerrainQueryLeavesTheRecord)
{
    m_engine.m_pick.hitPoint = BAS::Point(1, 2, 3);
    EXPECT_EQ(Eval("game.GetClosestSurfHitPoint()"), "(1, 2, 3)");
    // A terrain query at a given point computes its answer without a pick and without touching the
    // record, which still answers for the mouse.
    EXPECT_EQ(Eval("game.GetTerrainCursorXY(point(5, 6))"), "(50, 60, 5)");
    EXPECT_EQ(Eval("game.GetTerrainCursor()"), "(300, 400, 5)");
    EXPECT_EQ(m_engine.m_picks.size(), 1u);
    // The bad argument is reported before the engine is asked, so the count stays at 1.
    Run("game.GetTerrainCursorObjXY(5)");
    EXPECT_NE(Reported().find("'point' expected"), std::string::npos);
    EXPECT_EQ(m_engine.m_picks.size(), 1u);
}

TEST_F(Picking, WithoutARealmNothingIsPickedAndTheRecordIsUnset)
{
    // This first pick fills the record, so the (0, 0) below shows that the point was cleared and
    // not merely never set.
    Run("game.GetTerrainCursorObj()");
    m_game.m_pCursorRecord->pRealm = nullptr;
    EXPECT_EQ(Eval("game.GetTerrainCursorObj()"), "nil, nil");
    EXPECT_EQ(Eval("game.GetTerrainCursor()"), "(0, 0)");
    EXPECT_EQ(m_engine.m_picks.size(), 1u);
    // With no record at all the functions must still answer (0, 0) and not reach through the null
    // pointer.
    m_game.m_pCursorRecord.reset();
    EXPECT_CASES({"game.GetClosestSurfHitPoint()", "(0, 0)"}, {"game.GetTerrainCursor()", "(0, 0)"});
}

} // namespace
