// Many searches in a row on one finder, each against a plain model of the
// search that starts from a whole, freshly cleared map and a new queue: stale
// codes left outside a dirty box, or entries left in the reused queue, show
// as a different route.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "BAS/Core/crRandom.h"
#include "tests/TOK/TextRealm.h"
#include "TOK/Path/pfAStar.h"
#include "TOK/Path/pfGridPath.h"
#include "TOK/Path/pfNearbyTile.h"
#include "TOK/Path/pfOpenQueue.h"
#include "TOK/Path/pfStraighten.h"

#include <gtest/gtest.h>

namespace {

using BAS::Point;
using TOK::Tile;

// A route as the finder stores it, destination first and start last; bWaypoint is set when it ends
// at the nearest tile found instead of a destination. Comparing both members makes a route that
// differs only in that flag a mismatch.
struct Result {
    TOK::PathPoints points;
    bool bWaypoint;
    bool operator==(const Result&) const = default;
};

// The upper bounds are exclusive: in a realm 2400 wide, x 2399 is inside and 2400 is not.
bool InRealm(const TOK::Terrain& t, const Point& p) { return p.x >= 0 && p.y >= 0 && p.x < t.m_nSizeX && p.y < t.m_nSizeY; }

// Gives nullopt where the finder must return null. The settings come by value, so preparing the
// costs here leaves the finder's own settings untouched.
std::optional<Result> Model(TOK::Terrain& terrain, TOK::PathfindSettings settings, const Point& S,
                            const std::vector<Point>& dests, int32_t c)
{
    TOK::PrepareClassCosts(settings, c, terrain);
    if (!InRealm(terrain, S) || dests.empty()) return std::nullopt;
    const Tile s0 = TOK::WorldToTile(S);
    const Tile s = TOK::FindPassableTileNearby(s0, terrain, settings, c);
    if (s == TOK::kInvalidTile) return std::nullopt;
    std::map<Tile, Point> goals;
    int64_t sx = 0, sy = 0, n = 0;
    for (const Point& d : dests) {
        if (!InRealm(terrain, d)) continue;
        const Tile t0 = TOK::WorldToTile(d);
        // Compares the tiles before any move to a passable one, and returns at once even if
        // earlier destinations were already collected, whatever the depth.
        if (t0 == s0) return Result{d.EqualXY(S) ? TOK::PathPoints{S} : TOK::PathPoints{d, S}, false};
        const Tile t = TOK::FindPassableTileNearby(t0, terrain, settings, c);
        // The invalid tile is tested first because its distance to a tile near the origin can be
        // within 50.
        if (t == TOK::kInvalidTile || TOK::TileDistance(t0, t) > 50) continue;
        // A later destination on the same tile replaces the earlier one, yet both count in the
        // mean: goals at x 4, 4 and 7 give 15 / 3 = 5.
        goals[t] = d;
        sx += t.x, sy += t.y, ++n;
    }
    if (goals.empty()) return std::nullopt;
    const Tile centre{int32_t(sx / n), int32_t(sy / n)};
    const uint8_t mask = settings.m_aClasses[c].m_uBlockMask;
    // 0 means not visited, 9 marks the start, and the other codes give the direction back to the
    // parent tile.
    std::vector<uint8_t> code(size_t(terrain.m_nCellsX) * size_t(terrain.m_nCellsY), 0);
    auto at = [&](const Tile& t) -> uint8_t& { return code[size_t(t.y) * size_t(terrain.m_nCellsX) + size_t(t.x)]; };
    TOK::OpenQueue queue;
    Tile best = s;
    uint32_t bestH = 0xFFFFFFFF;
    // Returns true when the search may stop. A tile is marked as it is pushed, so it enters the
    // queue once, and the strict comparison keeps the first of equally near tiles as best. The
    // grid test must come first, since the later ones index by the tile.
    auto tryTile = [&](uint8_t k, uint32_t g, const Tile& t) {
        if (!TOK::IsTileInGrid(terrain, t) || (terrain.PassBits(t.x, t.y) & mask) || at(t)) return false;
        at(t) = k;
        const uint32_t h = uint32_t(std::abs(t.x - centre.x) + std::abs(t.y - centre.y));
        queue.Push({t.x, t.y, g, g + h});
        if (h < bestH) best = t, bestH = h;
        // With one goal tile the mean is exactly that tile, so comparing with the centre is
        // enough.
        if (goals.size() == 1) return best == centre;
        if (!goals.count(t)) return false;
        best = t;
        return true;
    };
    // The result is not used: a start that was moved onto a goal tile does not end the search by
    // itself.
    tryTile(9, 0, s);
    bool reached = false;
    // A depth of -1 becomes 4294967295 as unsigned, in effect no limit; 0 expands nothing.
    for (uint32_t k = 0; !queue.IsEmpty() && k < uint32_t(settings.m_aClasses[c].m_iDepth) && !reached; ++k) {
        const TOK::OpenEntry e = queue.Pop();
        // Up, right, down, left: this order decides between equal routes, and || stops at the goal
        // before the remaining neighbours are pushed.
        reached = tryTile(5, e.g + 1, {e.x, e.y - 1}) || tryTile(7, e.g + 1, {e.x + 1, e.y}) ||
                  tryTile(1, e.g + 1, {e.x, e.y + 1}) || tryTile(3, e.g + 1, {e.x - 1, e.y});
    }
    if (!reached && best == s) return std::nullopt;
    std::vector<Tile> tiles{best};
    // Indexed by code: the tile above the current one gets 5, and entry 5 is {0, 1}, one step back
    // down.
    static const Tile kParent[] = {{0, 0}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    for (Tile t = best; at(t) != 9;) {
        t = {t.x + kParent[at(t)].x, t.y + kParent[at(t)].y};
        tiles.push_back(t);
    }
    TOK::StraightenTilePath(tiles, settings);
    Result result{{}, !reached};
    for (const Tile& t : tiles)
        result.points.push_back(TOK::TileToWorld(t));
    // The walk back ends at the start's tile, whose centre gives way to the exact start.
    result.points.back() = S;
    if (reached) {
        const Point d = goals[best];
        // A destination in the route's last tile replaces that tile's centre; one that was moved
        // off a blocked tile goes in front of it, so the centre stays as a corner.
        if (TOK::WorldToTile(d) == TOK::WorldToTile(result.points.front()))
            result.points.front() = d;
        else
            result.points.insert(result.points.begin(), d);
    }
    return result;
}

TEST(AStarModel, ManySearchesOnOneFinderMatchAFreshModel)
{
    BAS::RandomGenMercenneTwister random;
    random.Seed(31);
    std::vector<std::string> rows(32, std::string(48, '.'));
    for (int32_t blob = 0; blob < 40; ++blob) {
        const int32_t x = int32_t(random.Rand(48)), y = int32_t(random.Rand(32)), w = 1 + int32_t(random.Rand(5));
        const char cKind = "##g~"[random.Rand(4)];
        for (int32_t j = y; j < std::min(32, y + w); ++j)
            for (int32_t i = x; i < std::min(48, x + w); ++i)
                rows[j][i] = cKind;
    }
    // One realm and finder serve all 600 searches, so anything left over from one can show in the
    // next.
    TextRealm realm(rows);
    const int32_t depths[] = {-1, 0, 1, 7, 60, 400};
    int32_t nFound = 0, nWaypoints = 0;
    for (int32_t k = 0; k < 600; ++k) {
        const int32_t c = int32_t(random.Rand(4));
        realm.m_settings.m_aClasses[c].m_iDepth = depths[random.Rand(6)];
        // Reaches 50 units beyond each side of the 2400 by 1600 realm, so starts and destinations
        // outside it occur too.
        auto point = [&] { return Point(int32_t(random.Rand(2500)) - 50, int32_t(random.Rand(1700)) - 50); };
        const Point start = point();
        std::vector<Point> dests(random.Rand(4));
        for (Point& d : dests)
            d = point();
        std::unique_ptr<TOK::IPath> pPath(
            realm.m_pFinder->FindPath(start, dests.data(), dests.data() + dests.size(), 80, 1000, 10, c));
        const std::optional<Result> model = Model(realm.m_terrain, realm.m_settings, start, dests, c);
        ASSERT_EQ(pPath != nullptr, model.has_value()) << "search " << k;
        if (!pPath) continue;
        Result found{{}, false};
        pPath->GetWaypoints(found.points, found.bWaypoint);
        ASSERT_EQ(found, *model) << "search " << k;
        ++nFound;
        nWaypoints += found.bWaypoint;
    }
    // Without these two checks the test would also pass if every search found nothing.
    EXPECT_GT(nFound, 0);
    EXPECT_GT(nWaypoints, 0) << "searches cut short by their depth take part";
}

} // namespace
