/*
 * Floods, drains and re-levels water that the terrain stores as one level per vertex, with 0
 * meaning dry. Filling and clearing are both breadth-first walks: VertexGrid turns coordinates
 * into array indices and VertexQueue hands out vertices in the order they were found.
 * FlushKeepingWater joins the two: it records the rims, clears their bodies, runs the callback and
 * refills from the recorded levels. Start points and boxes are in world units and are divided by
 * kCell on entry, while FindLowerNeighbour takes vertex coordinates.
 */
#include "TOK/Editor/edWaterLevels.h"

#include <algorithm>
#include <vector>

#include "TOK/World/geTerrain.h"

namespace EDIT {

namespace {

constexpr int32_t kCell = TOK::kTileSize;

struct Vertex {
    int32_t x, y;
};

constexpr Vertex kSides[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr Vertex kCorners[4] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

BAS::Point WorldOf(int32_t x, int32_t y) { return {x * kCell, y * kCell}; }

// Rows lie one after another: in a grid 5 vertices wide, (2, 3) has index 3 * 5 + 2 = 17. At does
// no range check, so Inside has to come first.
class VertexGrid {
public:
    explicit VertexGrid(const TOK::Terrain& terrain) : m_nX(terrain.m_nVertsX), m_nY(terrain.m_nVertsY) {}
    bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < m_nX && y < m_nY; }
    size_t At(int32_t x, int32_t y) const { return static_cast<size_t>(y) * static_cast<size_t>(m_nX) + size_t(x); }
    size_t Count() const { return static_cast<size_t>(m_nX) * static_cast<size_t>(m_nY); }

private:
    int32_t m_nX, m_nY;
};

// A first-in first-out queue of vertices; each is queued at most once, which
// changes nothing of the order in which they are taken.
class VertexQueue {
public:
    explicit VertexQueue(size_t uCells) : m_queued(uCells, 0) {}
    void Push(const VertexGrid& grid, int32_t x, int32_t y)
    {
        uint8_t& bQueued = m_queued[grid.At(x, y)];
        if (bQueued)
            return;
        // The mark stays set after Pop, so a vertex cannot enter the same queue twice.
        bQueued = 1;
        m_items.push_back({x, y});
    }
    bool Empty() const { return m_uHead == m_items.size(); }
    // Only the head index moves and the item stays in the vector; the caller checks Empty first.
    Vertex Pop() { return m_items[m_uHead++]; }

private:
    std::vector<uint8_t> m_queued;
    std::vector<Vertex> m_items;
    size_t m_uHead = 0;
};

} // namespace

// The comparison is strict, so ground exactly at the level does not count. When the result is
// false, out is left as it was.
bool FindLowerNeighbour(const TOK::Terrain& terrain, const BAS::Point& vertex, uint16_t uLevel, BAS::Point& out)
{
    const VertexGrid grid(terrain);
    for (const Vertex* pSet : {kSides, kCorners})
        for (int i = 0; i < 4; ++i) {
            const int32_t x = vertex.x + pSet[i].x, y = vertex.y + pSet[i].y;
            if (grid.Inside(x, y) && terrain.m_pHeight[grid.At(x, y)] < uLevel) {
                out = BAS::Point(x, y);
                return true;
            }
        }
    return false;
}

int64_t FillWater(const BAS::Point& start, TOK::Terrain& terrain, int64_t iMax, uint16_t uLevel, BAS::Box& out)
{
    const VertexGrid grid(terrain);
    const int32_t vx = start.x / kCell, vy = start.y / kCell;
    // Set before the range check, so the box holds the start vertex even when nothing is written.
    out = BAS::Box(WorldOf(vx, vy), WorldOf(vx, vy));
    if (!grid.Inside(vx, vy))
        return 0;
    std::vector<uint16_t>& water = terrain.m_pWater;
    const std::vector<uint16_t>& height = terrain.m_pHeight;
    VertexQueue queue(grid.Count());
    std::vector<uint8_t> visited(grid.Count(), 0);
    BAS::Point lower;
    // A start on a rim is not below the level, so the flood begins at a lower neighbour; without
    // one the queue stays empty and the result is 0.
    if (height[grid.At(vx, vy)] < uLevel)
        queue.Push(grid, vx, vy);
    else if (FindLowerNeighbour(terrain, BAS::Point(vx, vy), uLevel, lower))
        queue.Push(grid, lower.x, lower.y);

    int64_t iCount = 0;
    auto write = [&](int32_t x, int32_t y) {
        const size_t k = grid.At(x, y);
        // The box grows only where the stored level changes, but the count includes vertices that
        // already had it.
        if (water[k] != uLevel)
            out.AddPoint(WorldOf(x, y));
        water[k] = uLevel;
        visited[k] = 1;
        ++iCount;
    };
    while (!queue.Empty() && iCount < iMax) {
        const Vertex u = queue.Pop();
        if (visited[grid.At(u.x, u.y)])
            continue;
        write(u.x, u.y);
        // Ground exactly at the level takes water but does not pass it on: at level 100, ground of
        // 99 spreads and ground of 100 stops.
        if (height[grid.At(u.x, u.y)] >= uLevel)
            continue;
        for (const Vertex& d : kSides) {
            const int32_t x = u.x + d.x, y = u.y + d.y;
            if (!grid.Inside(x, y) || visited[grid.At(x, y)])
                continue;
            if (height[grid.At(x, y)] <= uLevel)
                queue.Push(grid, x, y);
            else
                write(x, y);
        }
        // Water does not flow diagonally; corners are visited only to close the shore around the
        // lower vertex.
        for (const Vertex& d : kCorners) {
            const int32_t x = u.x + d.x, y = u.y + d.y;
            if (grid.Inside(x, y) && !visited[grid.At(x, y)] && height[grid.At(x, y)] > uLevel)
                write(x, y);
        }
    }
    return iCount;
}

int64_t ClearWater(BAS::Box& out, const BAS::Point& start, TOK::Terrain& terrain, const BAS::Box& limit)
{
    const VertexGrid grid(terrain);
    Vertex lo{0, 0}, hi{terrain.m_nVertsX, terrain.m_nVertsY};
    // A limit from 400 to 1000 with cells of 200 gives lo 2 and hi 5, so vertices 2 to 4 can be
    // reached.
    if (!(limit == BAS::Box())) {
        lo = {std::clamp(limit.min.x / kCell, 0, hi.x), std::clamp(limit.min.y / kCell, 0, hi.y)};
        hi = {std::clamp(limit.max.x / kCell, 0, hi.x), std::clamp(limit.max.y / kCell, 0, hi.y)};
    }
    const int32_t vx = start.x / kCell, vy = start.y / kCell;
    out = BAS::Box(WorldOf(vx, vy), WorldOf(vx + 1, vy + 1));
    if (!grid.Inside(vx, vy))
        return 0;
    std::vector<uint16_t>& water = terrain.m_pWater;
    VertexQueue queue(grid.Count());
    queue.Push(grid, vx, vy);
    int64_t iCount = 0;
    while (!queue.Empty()) {
        const Vertex u = queue.Pop();
        uint16_t& uWater = water[grid.At(u.x, u.y)];
        // Only a dry start gets here, since neighbours are queued only while they hold water.
        if (uWater == 0)
            continue;
        ++iCount;
        uWater = 0;
        out.AddPoint(WorldOf(u.x, u.y));
        for (const Vertex& d : kSides) {
            const int32_t x = u.x + d.x, y = u.y + d.y;
            // Levels are not compared, so touching bodies of different levels are cleared
            // together.
            if (x >= lo.x && x < hi.x && y >= lo.y && y < hi.y && water[grid.At(x, y)] != 0)
                queue.Push(grid, x, y);
        }
    }
    return iCount;
}

void FlushKeepingWater(TOK::Terrain& terrain, const std::function<void()>& flush, BAS::Box& area)
{
    const VertexGrid grid(terrain);
    const int32_t x0 = std::max(area.min.x / kCell, 0), x1 = std::min(area.max.x / kCell, terrain.m_nVertsX - 1);
    const int32_t y0 = std::max(area.min.y / kCell, 0), y1 = std::min(area.max.y / kCell, terrain.m_nVertsY - 1);
    struct Shore {
        int32_t x, y;
        uint16_t uLevel;
    };
    std::vector<Shore> shores;
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t y = y0; y <= y1; ++y) {
            const size_t k = grid.At(x, y);
            // Ground standing above its own water level is a shore vertex as FillWater leaves it.
            if (terrain.m_pWater[k] != 0 && terrain.m_pHeight[k] > terrain.m_pWater[k])
                shores.push_back({x, y, terrain.m_pWater[k]});
        }
    // The changes are gathered in a copy because area still serves as the limit for each
    // ClearWater call.
    BAS::Box accumulated = area;
    // Clearing from one rim vertex also dries the connected ones, which this test then skips.
    for (const Shore& s : shores)
        if (terrain.m_pWater[grid.At(s.x, s.y)] != 0) {
            BAS::Box cleared;
            ClearWater(cleared, WorldOf(s.x, s.y), terrain, area);
            accumulated.AddBox(cleared);
        }
    flush();
    const int64_t iAll = static_cast<int64_t>(grid.Count());
    // A rim already back at its recorded level was reached by an earlier refill.
    for (const Shore& s : shores)
        if (terrain.m_pWater[grid.At(s.x, s.y)] != s.uLevel) {
            BAS::Box filled;
            FillWater(WorldOf(s.x, s.y), terrain, iAll, s.uLevel, filled);
            accumulated.AddBox(filled);
        }
    area = accumulated;
}

} // namespace EDIT
