/*
 * Stores the points of all navigation polygons and welds new ones to those already there. Points
 * are chained by the hash of their 10-unit cell: heads holds the newest index for each hash, next
 * leads to older ones, and -1 ends a chain. A point is filed only under its own cell, so lookups
 * search each cell the weld distance can touch. points and next must stay equally long.
 */
#include "TOK/Path/pfNavVertexPool.h"

#include <array>

namespace TOK {

std::vector<NavPoint> g_vecNavVertices;

namespace {

struct VertexPool {
    std::vector<NavPoint>& points = g_vecNavVertices;
    std::array<int32_t, kNavHashSize> heads;
    // One link per point; grows with the pool.
    std::vector<int32_t> next;
    uint32_t uCompactionMark = 0;

    VertexPool() { heads.fill(-1); }
};

VertexPool& Pool()
{
    static VertexPool pool;
    return pool;
}

constexpr float kWeldDistance2 = kWeldDistance * kWeldDistance;

// The weld cells of the 6-by-6 window around (x, y): at most two columns by two rows.
struct WeldWindow {
    // With x = 8 the window runs from 5 to 11 and covers columns 0 and 1; with x = 15 it runs from
    // 12 to 18 and covers only column 1.
    int32_t iColumn0, iColumn1, iRow0, iRow1;

    WeldWindow(float x, float y)
        : iColumn0(NavWeldCell(x - kWeldDistance)), iColumn1(NavWeldCell(x + kWeldDistance)),
          iRow0(NavWeldCell(y - kWeldDistance)), iRow1(NavWeldCell(y + kWeldDistance))
    {
    }
};

} // namespace

uint32_t NavVertexHash(int32_t iColumn, int32_t iRow)
{
    // Unsigned arithmetic lets negative cells wrap without undefined behaviour; the mask works as
    // a remainder because the table size is a power of two.
    return (static_cast<uint32_t>(iColumn) * 13123u + static_cast<uint32_t>(iRow) * 14401u) & (kNavHashSize - 1);
}

int32_t NavWeldCell(float f) { return static_cast<int32_t>(f * 0.1f); }

uint32_t FindOrAddNavVertex(float x, float y, float z)
{
    VertexPool& pool = Pool();
    const WeldWindow window(x, y);
    uint32_t visited[4];
    int nVisited = 0;
    for (int32_t c = window.iColumn0; c <= window.iColumn1; ++c)
        for (int32_t r = window.iRow0; r <= window.iRow1; ++r) {
            const uint32_t hash = NavVertexHash(c, r);
            bool bSeen = false;
            // Different cells can share a hash; their common chain is walked once.
            for (int k = 0; k < nVisited; ++k)
                bSeen |= visited[k] == hash;
            if (bSeen) continue;
            visited[nVisited++] = hash;
            for (int32_t i = pool.heads[hash]; i >= 0; i = pool.next[i]) {
                const NavPoint& p = pool.points[i];
                const float dx = p.x - x, dy = p.y - y, dz = p.z - z;
                // Takes the first match, not the nearest, so the stored point may differ slightly
                // from the one asked for. An offset of (2,2,0) gives 8, below 9, and welds;
                // (3,0,0) gives 9 and doesn't.
                if (dx * dx + dy * dy + dz * dz < kWeldDistance2) return static_cast<uint32_t>(i);
            }
        }
    const uint32_t hash = NavVertexHash(NavWeldCell(x), NavWeldCell(y));
    const int32_t index = static_cast<int32_t>(pool.points.size());
    // Growing the vector can move it, so references obtained from NavVertex don't outlive this
    // call.
    pool.points.push_back({x, y, z});
    pool.next.push_back(pool.heads[hash]);
    pool.heads[hash] = index;
    return static_cast<uint32_t>(index);
}

void FindNavVerticesNear(float x, float y, std::vector<uint32_t>& out)
{
    const VertexPool& pool = Pool();
    out.clear();
    const WeldWindow window(x, y);
    for (int32_t c = window.iColumn0; c <= window.iColumn1; ++c)
        for (int32_t r = window.iRow0; r <= window.iRow1; ++r)
            for (int32_t i = pool.heads[NavVertexHash(c, r)]; i >= 0; i = pool.next[i]) {
                const NavPoint& p = pool.points[i];
                const float dx = p.x - x, dy = p.y - y;
                if (dx * dx + dy * dy < kWeldDistance2) out.push_back(static_cast<uint32_t>(i));
            }
}

void ResetNavVertexHash()
{
    VertexPool& pool = Pool();
    pool.heads.fill(-1);
    // Points already stored keep their indices but are no longer found for welding.
    pool.next.assign(pool.points.size(), -1);
}

void ClearNavVertices()
{
    // Points go first, since the reset sizes the links by the number of points.
    Pool().points.clear();
    ResetNavVertexHash();
}

uint32_t GetNavCompactionMark() { return Pool().uCompactionMark; }

void SetNavCompactionMark(uint32_t uMark) { Pool().uCompactionMark = uMark; }

} // namespace TOK
