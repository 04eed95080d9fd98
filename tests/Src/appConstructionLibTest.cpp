// The construction functions of "game" as scripts call them: their results
// as script values, and the error result of a bad call.
#include <gtest/gtest.h>

#include "tests/Src/ConstructionFixture.h"
#include "TOK/World/geEntityManager.h"

namespace {

using BAS::Point;

// The last argument of Place is the script global that the case strings use, so renaming an object
// here breaks those calls without a compile error.
class ConstructionLibTest : public ConstructionFixture {
protected:
    void SetUp() override
    {
        ConstructionFixture::SetUp();
        // A hut blocks 100 and serves 200 units around its centre. With b at 250, its service area
        // starts at 50, inside a's blocking area that ends at 100, so the two meet even when soft
        // against soft is not asked for; far meets neither.
        Place("Hut", Point(0, 0, 0), 0, "a");
        Place("Hut", Point(250, 0, 0), 0, "b");
        Place("Hut", Point(5000, 0, 0), 0, "far");
        Place("Block400", Point(200, 200, 0), 0, "group");
        Place("Block400", Point(1200, 300, 0), 0, "right");
        Place("Jetty", Point(400, 400, 0), 0, "jetty");
        // Turns an object list into text a case can compare, with '?' for an object other than a
        // and b. The metatable test makes a plain table answer 'no list', so an empty string
        // proves an empty game.objlist.
        Run("function names(list) local t = {} for i, o in ipairs(list) do t[i] = o == a and 'a' or o == b and 'b' "
            "or '?' end return getmetatable(list) == game.objlist and table.concat(t, ' ') or 'no list' end");
    }
};

TEST_F(ConstructionLibTest, Results)
{
    // Flat ground at 500 gives the jetty its limits of 490 and 550 below.
    for (uint16_t& h : m_terrain.m_pHeight) h = 500;
    struct Case {
        const char* szCall;
        const char* szResult;
    };
    const std::string strStates =
        "{" + std::to_string(TOK::GetIdleStateIndex()) + ", " + std::to_string(TOK::GetStateIndexByName("pile0")) + "}";
    // Kept in a local because the case below holds only its c_str() pointer, which must stay valid
    // until the loop ends.
    const std::string strCheck = "game.CheckStateSurfaces({'Piles'}, " + strStates + ", false)";
    const Case cases[] = {
        {"game.IsIntersect(a, b, false)", "true"},
        {"game.IsIntersect(a, far, true)", "false"},
        {"names(game.GetIntersections(a, game.objlist:new{far, b, a}, false))", "b a"},
        {"game.GetPlaceZMinMax(jetty)", "490, 550"},
        {"game.GetPlaceZMinMax(a)", "false, false"},
        {"names(game.GetCompositeIntersections(game.objlist:new{a}, game.objlist:new{b, far}, 0))", "b"},
        {"names(game.GetCompositeSurfaceIntersections(game.objlist:new{a}, game.objlist:new{far, b}, 0))", "b"},
        {"unpack(game.GetSnapPositions(game.objlist:new{group}, game.objlist:new{right}, 800, 0))", "(600, 100), (600, 0)"},
        {"#game.GetSnapPositions(game.objlist:new{}, game.objlist:new{right}, 800, 0)", "0"},
        {"game.ArePoliesIntersect({point(0, 0), point(10, 0), point(10, 10)}, {point(5, 5)})", "true"},
        {"game.ArePoliesIntersect({point(0, 0), point(10, 0), point(10, 10)}, {point(50, 5)})", "false"},
        {"game.AreHullsIntersect({}, {point(0, 0)})", "false"},
        {"game.AreHullsIntersect({point(0, 0), point(10, 0), point(10, 10), point(5, 2)}, {point(7, 3)})", "true"},
        {strCheck.c_str(), "30"},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(c.szCall), c.szResult) << c.szCall;
}

TEST_F(ConstructionLibTest, BadCallsAnswerTheirErrorResult)
{
    struct Case {
        const char* szCall;
        const char* szResult;
    };
    // The calls with select('#') count results: GetPlaceZMinMax(7) gives a single value, while a
    // hut without limits gives two. A bad list call must still answer with an empty game.objlist,
    // which names() shows as an empty string.
    const Case cases[] = {
        {"select('#', game.IsIntersect(a, b))", "1"},
        {"game.IsIntersect(a, {}, false)", "false"},
        {"names(game.GetIntersections(a, {b}, false))", ""},
        {"select('#', game.GetPlaceZMinMax(7))", "1"},
        {"game.GetPlaceZMinMax()", "false"},
        {"names(game.GetCompositeIntersections(game.objlist:new{a}, game.objlist:new{b}))", ""},
        {"game.GetSnapPositions(game.objlist:new{group}, game.objlist:new{right}, 800)", "false"},
        {"names(game.GetCompositeSurfaceIntersections(a, game.objlist:new{b}, 0))", ""},
        {"game.ArePoliesIntersect({point(0, 0)})", "false"},
        {"game.AreHullsIntersect(1, 2)", "false"},
        {"game.CheckStateSurfaces('Piles', {}, false)", "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(c.szCall), c.szResult) << c.szCall;
}

} // namespace
