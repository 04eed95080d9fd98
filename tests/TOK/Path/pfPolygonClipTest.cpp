// Exact subtraction: the clipper's traces, convex decomposition, and the
// subtraction table of the debug tests through both subtractions.
#include <gtest/gtest.h>

#include "TOK/Path/pfConvexPieces.h"
#include "TOK/Path/pfEngineVars.h"
#include "TOK/Path/pfPolygonClip.h"
#include "TOK/Path/pfPolygonSubtract.h"
#include "tests/TOK/Path/NavFixture.h"
#include "tests/TOK/LogCapture.h"
#include "tests/TOK/Path/NavOracle.h"

namespace {

using TOK::NavPolygon;
using TOK::NavPolygonList;

// Tests subtraction of one polygon from another, from the low-level clipper up to the two complete
// subtractions. ClipPolygonDifference() traces the outline left between crossings,
// DecomposeIntoConvexPieces() cuts an outline into convex parts, and SubtractPolygon() and
// ClipByConvexPolygon() each deliver a full difference by different routes. Small cases compare
// rings corner by corner; the others let SubtractionFault() judge the pieces against the two input
// rings. Corners live in the global vertex pool, so tests without the fixture reset it themselves.
class PolygonClip : public NavFixture {
protected:
    NavPolygonList Clip(const NavRing& subject, const NavRing& clipper, int32_t iKind = 7)
    {
        NavPolygonList out;
        TOK::ClipPolygonDifference(NavPolygonOf(subject, iKind), NavPolygonOf(clipper), out);
        return out;
    }
};

const NavRing kSquare100{{0, 0}, {100, 0}, {100, 100}, {0, 100}};

TEST_F(PolygonClip, HalfOfASquare)
{
    const NavPolygonList out = Clip(kSquare100, {{50, -50}, {150, -50}, {150, 150}, {50, 150}});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(SameRing(RingOf(out[0]), {{0, 0}, {50, 0}, {50, 100}, {0, 100}})) << RingText(RingOf(out[0]));
    // The default kind 7 given to the subject only must turn up on the piece, which shows that
    // pieces inherit from the subject and not from the clipper.
    EXPECT_EQ(out[0].m_iKind, 7);
    // A positive area means the piece still runs counter-clockwise like the subject.
    EXPECT_GT(RingArea(RingOf(out[0])), 0);
}

TEST_F(PolygonClip, StripLeavesTwoPieces)
{
    const NavPolygonList out = Clip(kSquare100, {{40, -50}, {60, -50}, {60, 150}, {40, 150}});
    ASSERT_EQ(out.size(), 2u);
    const NavRing left{{0, 0}, {40, 0}, {40, 100}, {0, 100}}, right{{60, 0}, {100, 0}, {100, 100}, {60, 100}};
    // Which of the two outlines is traced first is left open, so both orders pass.
    const bool bInOrder = SameRing(RingOf(out[0]), left) && SameRing(RingOf(out[1]), right);
    const bool bSwapped = SameRing(RingOf(out[1]), left) && SameRing(RingOf(out[0]), right);
    EXPECT_TRUE(bInOrder || bSwapped) << RingText(RingOf(out[0])) << "/ " << RingText(RingOf(out[1]));
}

TEST_F(PolygonClip, ClipperCornerOnAnEdgeActsAsACrossing)
{
    const NavRing clipper{{50, 0}, {150, 20}, {150, 150}, {20, 150}};
    const NavPolygonList out = Clip(kSquare100, clipper);
    // The clipper leaves the square at (100, 10) on the right and (30, 100) on top. What remains
    // is the part left of the line from (50, 0) to (30, 100) and the thin triangle (50, 0), (100,
    // 0), (100, 10).
    EXPECT_EQ(SubtractionFault(out, kSquare100, clipper, 0.5), "");
    // 0.3 below the edge the corner is beyond the touch tolerance and its two
    // crossings lie within 3 units of it: all are missed, and the result is off
    // only by the sliver under the corner.
    const NavRing below{{50, -0.3f}, {150, 20}, {150, 150}, {20, 150}};
    EXPECT_EQ(SubtractionFault(Clip(kSquare100, below), kSquare100, below, 0.5), "");
}

TEST_F(PolygonClip, SharedVerticesAreTwins)
{
    // The clipper's corners (100, 0) and (0, 100) are the subject's own.
    const NavRing clipper{{100, 0}, {200, 100}, {100, 200}, {0, 100}};
    // The clipper's edge from (0, 100) to (100, 0) halves the square but meets its outline only at
    // corners. Those shared corners have to serve as crossings, or there would be nothing to trace
    // from.
    const NavPolygonList out = Clip(kSquare100, clipper);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(SameRing(RingOf(out[0]), {{0, 0}, {100, 0}, {0, 100}})) << RingText(RingOf(out[0]));
}

TEST_F(PolygonClip, DiagnosticsOnlyWhenAsked)
{
    LogCapture log;
    const NavRing clipper{{50, -50}, {150, -50}, {150, 150}, {50, 150}};
    Clip(kSquare100, clipper);
    EXPECT_TRUE(log.Take("subject vertex").empty());
    TOK::g_varNavClipDiagnostics.Set(1);
    Clip(kSquare100, clipper);
    // The switch is global, so it is put back before the checks; left on, it would make later
    // tests log too.
    TOK::g_varNavClipDiagnostics.Set(0);
    const std::vector<std::string> lines = log.Take("[Debug] ");
    ASSERT_EQ(lines.size(), 12u);  // each list: four corners and two crossings
    EXPECT_NE(lines[1].find("subject vertex 1, id "), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("(50.000000, 0.000000), distance from next 50.000000, flag exit"), std::string::npos)
        << lines[1];
    EXPECT_NE(lines[6].find("clipper vertex 0, id "), std::string::npos) << lines[6];
}

TEST_F(PolygonClip, NoCrossingAppendsNothing)
{
    // Not even the untouched subject is handed back, so an empty result does not mean that it was
    // covered. SubtractPolygon(), by contrast, returns the whole of a for the separate pair
    // kCases[10].
    EXPECT_TRUE(Clip(kSquare100, {{200, 0}, {300, 0}, {300, 100}}).empty());
}

TEST(ConvexPieces, LShapeAndConvexRing)
{
    TOK::ResetNavigation();
    NavPolygonList out;
    TOK::DecomposeIntoConvexPieces(NavPolygonOf({{0, 0}, {100, 0}, {100, 50}, {50, 50}, {50, 100}, {0, 100}}, 3), out);
    // The only inward corner is (50, 50), and one cut through it is enough.
    ASSERT_EQ(out.size(), 2u);
    // The L is the full square less its upper right quarter, which lets the subtraction check
    // judge a decomposition.
    EXPECT_EQ(SubtractionFault(out, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{50, 50}, {100, 50}, {100, 100}, {50, 100}}, 0.01), "");
    EXPECT_EQ(out[0].m_iKind, 3);
    out.clear();
    TOK::DecomposeIntoConvexPieces(NavPolygonOf({{0, 0}, {100, 0}, {120, 50}, {50, 100}, {-20, 50}}), out);
    // A ring that is already convex must come through as one piece with its five corners, not be
    // cut needlessly.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Size(), 5u);
    TOK::ResetNavigation();
}

TEST(ConvexPieces, KeyholeAroundAHole)
{
    TOK::ResetNavigation();
    NavPolygon a = NavPolygonOf(kSquare100), b = NavPolygonOf({{40, 30}, {60, 40}, {55, 60}, {35, 55}});
    EXPECT_EQ(TOK::PolygonRelation(a, b), TOK::prHole);
    NavPolygonList out;
    TOK::SubtractPolygon(a, b, out);
    // A convex piece can lie on one side of the hole only, so two pieces can never close the ring
    // around it.
    EXPECT_GE(out.size(), 3u);
    EXPECT_EQ(SubtractionFault(out, kSquare100, RingOf(b), 0.01), "");
    TOK::ResetNavigation();
}

// A hole of a few units near the far side: cutting the keyhole frees a
// corner that is no neighbour of the cut, and every piece must still be convex.
TEST(ConvexPieces, KeyholeAroundATinyHole)
{
    TOK::ResetNavigation();
    const NavRing outer{{21535, -3030}, {23348, -3102}, {24257, 2109}, {21672, 3074}};
    const NavRing hole{{24048, 1425}, {24061, 1428}, {24061, 1441}, {24048, 1436}};
    NavPolygon a = NavPolygonOf(outer), b = NavPolygonOf(hole);
    // Stops the test if the pair is no longer classed as a hole, since the subtraction would then
    // not take the keyhole route meant here.
    ASSERT_EQ(TOK::PolygonRelation(a, b), TOK::prHole);
    NavPolygonList out;
    TOK::SubtractPolygon(a, b, out);
    EXPECT_EQ(SubtractionFault(out, outer, hole), "");
    TOK::ResetNavigation();
}

// Thin triangles clipped where two crossings weld to one vertex: no piece
// may go out and back along an edge or fold over.
TEST(ConvexPieces, ClippingWhereCrossingsWeld)
{
    const struct {
        const char* szCase;
        NavRing a, b;
    } cases[] = {
        {"a spike", {{20774, 45100}, {27446, 44010}, {21486, 45115}},
         {{22444, 43707}, {27378, 44019}, {28437, 44257}, {24204, 44935}}},
        {"a folded sliver", {{28276, 45100}, {34930, 44010}, {28531, 45115}},
         {{30331, 44258}, {34872, 44019}, {36625, 44935}}},
    };
    for (const auto& c : cases) {
        // Each pair starts with an empty pool, so that its crossings weld only among its own
        // points.
        TOK::ResetNavigation();
        NavPolygon a = NavPolygonOf(c.a), b = NavPolygonOf(c.b);
        NavPolygonList out;
        TOK::ClipByConvexPolygon(a, b, out);
        EXPECT_EQ(SubtractionFault(out, c.a, c.b), "") << c.szCase;
    }
    TOK::ResetNavigation();
}

// The polygon b is taken away from a; the order matters, as several pairs appear in the table both
// ways round.
struct SubtractionCase {
    NavRing a, b;
};

const NavRing kSquare{{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}};

// The subtraction table of the debug tests, without its offsets.
const SubtractionCase kCases[] = {
    {{{0, 6000}, {20000, 6000}, {10000, 10000}, {0, 10000}}, kSquare},
    {{{20000, 0}, {10000, 10000}, {0, 10000}}, kSquare},
    {{{20000, 0}, {15000, 10000}, {0, 10000}}, kSquare},
    {kSquare, {{1000, 0}, {9000, 0}, {9000, 9000}, {1000, 9000}}},
    {kSquare, {{0, 0}, {9000, 0}, {9000, 9000}, {1000, 9000}}},
    {kSquare, {{1000, 10000}, {9000, 10000}, {9000, 13000}, {1000, 13000}}},
    {{{20000, 0}, {10000, 10000}, {0, 10000}}, {{0, 0}, {10000, 0}, {10000, 12000}, {0, 12000}}},
    {kSquare, {{1000, 1000}, {9000, 1000}, {9000, 9000}, {1000, 9000}}},
    {{{1000, 1000}, {9000, 1000}, {9000, 9000}, {1000, 9000}}, kSquare},
    {kSquare, kSquare},
    {{{0, 0}, {10000, 0}, {10000, 3000}, {0, 3000}}, {{0, 5000}, {10000, 5000}, {10000, 10000}, {0, 10000}}},
    {{{10000, 0}, {0, 5000}, {0, 4900}}, {{0, 0}, {3000, 0}, {3000, 10000}, {0, 10000}}},
    {kSquare, {{0, 5000}, {5000, 10000}, {0, 10000}}},
    {{{0, 5000}, {5000, 10000}, {0, 10000}}, kSquare},
    {{{1000, 5000}, {500, 9000}, {1000, 0}}, {{1000, 5000}, {6000, 5000}, {6000, 10000}, {1000, 10000}}},
    {{{0, 5000}, {10000, 8000}, {8000, 10000}}, {{0, 0}, {3000, 0}, {3000, 7000}, {0, 7000}}},
    {{{5000, 0}, {10000, 5000}, {5000, 11000}, {0, 5000}}, kSquare},
    {{{2000, 2000}, {4000, 2000}, {4000, 10000}, {2000, 10000}}, {{4000, 0}, {6000, 0}, {6000, 3000}, {4000, 5000}}},
    // A's corner pokes 2 units out of b: a trace can cut a triangle lying in b with every corner on b's boundary.
    {{{37138, 12886}, {37965, 8496}, {39798, 7438}, {39396, 11332}},
     {{38602, 6196}, {39822, 6529}, {39795, 7474}, {39333, 7008}}},
    // A's corner 1.7 units inside b's edge, b's corner on the traced piece's edge.
    {{{53106, 293}, {53609, -928}, {54209, -1041}, {55737, -599}, {55259, 1276}},
     {{51548, 888}, {53287, 222}, {53194, 554}, {51635, 1019}}},
};

// The parameter is an index into kCases, so a row added to the table becomes a test of its own.
class SubtractionTable : public NavFixture, public ::testing::WithParamInterface<size_t> {};

TEST_P(SubtractionTable, BothSubtractionsLeaveTheDifference)
{
    const SubtractionCase& c = kCases[GetParam()];
    for (const NavRing& corners : {c.a, c.b})
        for (TOK::NavPoint p : corners)
            TOK::FindOrAddNavVertex(p.x, p.y, 2000);
    // The table is constant and flat, so copies are raised to the height of 2000 at which the
    // corners were just put into the pool.
    NavRing a = c.a, b = c.b;
    for (TOK::NavPoint& p : a) p.z = 2000;
    for (TOK::NavPoint& p : b) p.z = 2000;
    NavPolygon pa = NavPolygonOf(a), pb = NavPolygonOf(b);
    NavPolygonList clipped, subtracted;
    TOK::ClipByConvexPolygon(pa, pb, clipped);
    EXPECT_EQ(SubtractionFault(clipped, a, b, 0.5), "") << "ClipByConvexPolygon";
    // Both routes get the same pair and may cut it into different pieces, so each result is
    // checked against the difference and not against the other.
    TOK::SubtractPolygon(pa, pb, subtracted);
    EXPECT_EQ(SubtractionFault(subtracted, a, b, 0.5), "") << "SubtractPolygon";
    // This covers corners created by cutting too: between two polygons at height 2000 no new point
    // may fall back to 0.
    for (const NavPolygon& piece : subtracted)
        for (uint32_t i = 0; i < piece.Size(); ++i)
            EXPECT_EQ(piece.Point(i).z, 2000.0f);
}

// Test names count from 1 while the table counts from 0, so Case4 is kCases[3].
INSTANTIATE_TEST_SUITE_P(Cases, SubtractionTable, ::testing::Range<size_t>(0, std::size(kCases)),
                         [](const auto& info) { return "Case" + std::to_string(info.param + 1); });

TEST_F(PolygonClip, SubtractionPiecesByHand)
{
    NavPolygon square = NavPolygonOf(kSquare);
    // Rows are picked by position, here and for the cutter below. A row inserted into kCases
    // anywhere but at the end shifts these indices and breaks the expected pieces.
    struct Expected {
        size_t iCase;
        std::vector<NavRing> pieces;
    } expected[] = {
        {0, {{{10000, 6000}, {20000, 6000}, {10000, 10000}}}},
        {1, {{{10000, 5000}, {20000, 0}, {10000, 10000}}}},
        {8, {}},
        {9, {}},
        {10, {kCases[10].a}},
        {13, {}},
    };
    // In row 1, for example, the edge from (0, 10000) to (20000, 0) passes x = 10000 at y = 5000,
    // which gives the first corner of the expected triangle. Rows 8, 9 and 13 have a wholly
    // covered by b, so nothing is left.
    for (const Expected& e : expected) {
        NavPolygon a = NavPolygonOf(kCases[e.iCase].a), b = NavPolygonOf(kCases[e.iCase].b);
        NavPolygonList out;
        TOK::SubtractPolygon(a, b, out);
        ASSERT_EQ(out.size(), e.pieces.size()) << "case " << e.iCase + 1;
        for (size_t k = 0; k < out.size(); ++k)
            EXPECT_TRUE(SameRing(RingOf(out[k]), e.pieces[k])) << "case " << e.iCase + 1 << ": " << RingText(RingOf(out[k]));
    }
    // Cutting by vertical planes: the strips right of, above and left of the cutter, in its edge order.
    NavPolygon cutter = NavPolygonOf(kCases[3].b);
    NavPolygonList out;
    TOK::ClipByConvexPolygon(square, cutter, out);
    // The cutter's bottom edge lies on the square's own edge and yields no strip. Each later edge
    // cuts only what the one before left over: the second strip ends at x = 9000, and the third at
    // y = 9000.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(SameRing(RingOf(out[0]), {{9000, 0}, {10000, 0}, {10000, 10000}, {9000, 10000}})) << RingText(RingOf(out[0]));
    EXPECT_TRUE(SameRing(RingOf(out[1]), {{9000, 9000}, {9000, 10000}, {0, 10000}, {0, 9000}})) << RingText(RingOf(out[1]));
    EXPECT_TRUE(SameRing(RingOf(out[2]), {{0, 0}, {1000, 0}, {1000, 9000}, {0, 9000}})) << RingText(RingOf(out[2]));
}

} // namespace
