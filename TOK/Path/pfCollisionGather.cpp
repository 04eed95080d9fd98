/*
 * Collects the polygons that can stop a movement inside a box. Each call builds the terrain cells
 * under the box afresh, copies out the triangles that meet it, then goes over the same triangles
 * again to hang walls where a steep one borders a walkable one. That second pass finds neighbours
 * by index arithmetic, so the order in which TerrainCells stores cells and triangles has to agree
 * with the corner and neighbour tables. Obstacles are added last, because the terrain pass empties
 * the output first.
 */
#include "TOK/Path/pfCollisionGather.h"

#include <algorithm>
#include <array>

#include "TOK/App/appGameSession.h"
#include "TOK/Path/pfNavGenerate.h"
#include "TOK/Path/pfNavPolygonGeometry.h"
#include "TOK/World/geTerrain.h"

namespace TOK {

namespace {

constexpr int32_t kCell = 400;
constexpr int32_t kTrianglesPerCell = 8;
constexpr float kWallDrop = 2000.0f;

// Corners of the eight triangles as sample indices i + 3 j; the first four
// split the half below the diagonal, the last four the half above it.
constexpr std::array<std::array<int32_t, 3>, kTrianglesPerCell> kCorners{{
    {0, 1, 4}, {1, 2, 5}, {1, 5, 4}, {4, 5, 8}, {0, 4, 3}, {3, 4, 7}, {3, 7, 6}, {4, 8, 7}}};

// The triangle across a border edge of its half: which, in which cell, and
// which of its edges.
struct Across {
    int32_t iTriangle, dx, dy, iEdge;
};
// Triangle 0 has corners 0, 1, 4. Its edge 0-1 lies on the cell's border and meets edge 1, samples
// 7-6, of triangle 6 in the cell at dy -1; its edge 4-0 lies on the diagonal and meets edge 0 of
// triangle 4 in the same cell. A change to kCorners means working these entries out again.
constexpr std::array<std::array<Across, 2>, kTrianglesPerCell> kAcross{{
    {{{6, 0, -1, 1}, {4, 0, 0, 0}}},
    {{{7, 0, -1, 1}, {4, 1, 0, 2}}},
    {},
    {{{6, 1, 0, 2}, {7, 0, 0, 0}}},
    {{{0, 0, 0, 2}, {1, -1, 0, 1}}},
    {},
    {{{0, 0, 1, 0}, {3, -1, 0, 1}}},
    {{{3, 0, 0, 2}, {1, 0, 1, 0}}}}};

// Triangles 2 and 5 touch only triangles of their own half. Their table entries are all zeros,
// which would otherwise read as triangle 0 of the same cell.
bool HasBorderEdges(int32_t t) { return t != 2 && t != 5; }

// The cell of a coordinate, truncated as the grid is, far values held in range.
int32_t CellOf(float f) { return int32_t(std::clamp(f, -1.0e9f, 1.0e9f)) / kCell; }

class TerrainCells {
public:
    TerrainCells(const Terrain& terrain, const NavBounds& box)
        : m_x0(std::max(0, CellOf(box.minX))), m_y0(std::max(0, CellOf(box.minY)))
    {
        // A cell reads the samples two vertices on.
        const int32_t x1 = std::min(CellOf(box.maxX), (terrain.m_nVertsX - 1) / 2 - 1);
        // With 9 samples a side the last cell is 8 / 2 - 1 = 3, which reads samples 6 to 8.
        const int32_t y1 = std::min(CellOf(box.maxY), (terrain.m_nVertsY - 1) / 2 - 1);
        // A box off the terrain gives no cells instead of a negative count.
        m_columns = std::max(0, x1 - m_x0 + 1);
        m_rows = std::max(0, y1 - m_y0 + 1);
        m_triangles.reserve(size_t(m_columns) * m_rows * kTrianglesPerCell);
        for (int32_t cy = m_y0; cy < m_y0 + m_rows; ++cy)
            for (int32_t cx = m_x0; cx < m_x0 + m_columns; ++cx)
                AddCell(terrain, cx, cy);
    }

    NavPolygonList& Triangles() { return m_triangles; }
    int32_t Column(size_t index) const { return int32_t(index / kTrianglesPerCell) % m_columns; }
    // The index of the triangle across, -1 when it is not taken.
    int32_t IndexAcross(size_t index, const Across& across) const
    {
        const int32_t column = Column(index) + across.dx;
        // Cells are stored row by row, so without this a step right from the last column would
        // land in the first cell of the next row. Rows need no such test: one too low or too high
        // puts the index outside the list.
        if (column < 0 || column >= m_columns) return -1;
        const int64_t cell = int64_t(index / kTrianglesPerCell) + across.dx + int64_t(across.dy) * m_columns;
        const int64_t result = cell * kTrianglesPerCell + across.iTriangle;
        return result <= 0 || result >= int64_t(m_triangles.size()) ? -1 : int32_t(result);
    }

private:
    void AddCell(const Terrain& terrain, int32_t cx, int32_t cy)
    {
        std::array<uint32_t, 9> samples;
        for (int32_t j = 0; j < 3; ++j)
            for (int32_t i = 0; i < 3; ++i) {
                const size_t v = size_t(2 * cy + j) * terrain.m_nVertsX + size_t(2 * cx + i);
                samples[size_t(i + 3 * j)] = FindOrAddNavVertex(float(kCell * cx + kTileSize * i),
                                                                float(kCell * cy + kTileSize * j),
                                                                float(terrain.m_pHeight[v]));
            }
        for (int32_t half = 0; half < 2; ++half) {
            NavPolygon corners;
            corners.m_vertices = half == 0 ? std::vector<uint32_t>{samples[0], samples[2], samples[8]}
                                           : std::vector<uint32_t>{samples[0], samples[8], samples[6]};
            // Steepness is judged on the half's three outer corners and shared by its four
            // triangles, so a wall can meet a floor only along the edges of a half; kAcross relies
            // on that.
            const int32_t kind = IsSteepTriangle(corners, kSteepness) ? kCollisionTerrainWall : kCollisionTerrainFloor;
            for (int32_t t = 4 * half; t < 4 * half + 4; ++t) {
                NavPolygon triangle(kind);
                for (int32_t k : kCorners[size_t(t)])
                    triangle.m_vertices.push_back(samples[size_t(k)]);
                m_triangles.push_back(std::move(triangle));
            }
        }
    }

    int32_t m_x0, m_y0, m_columns = 0, m_rows = 0;
    NavPolygonList m_triangles;
};

void AppendIfMeets(NavPolygon&& polygon, const NavBounds& box, NavPolygonList& out)
{
    if (Meets3D(PolygonBounds(polygon), box)) out.push_back(std::move(polygon));
}

// The two walls hanging from the edge of a walkable triangle.
void AppendHangingWalls(const NavPolygon& floor, int32_t iEdge, const NavBounds& box, NavPolygonList& out)
{
    const uint32_t p = floor.m_vertices[size_t(iEdge)], q = floor.m_vertices[NextIndex(floor, uint32_t(iEdge))];
    const NavPoint drop{0, 0, kWallDrop};
    const uint32_t pLow = FindOrAddNavVertex(NavVertex(p) - drop), qLow = FindOrAddNavVertex(NavVertex(q) - drop);
    // The strip p, q, qLow, pLow is split along q-pLow. These walls are tested in z as well, even
    // when the caller gathers flat.
    for (const std::array<uint32_t, 3>& corners : {std::array<uint32_t, 3>{p, q, pLow}, {q, pLow, qLow}}) {
        NavPolygon wall(kCollisionTerrainWall);
        wall.m_vertices.assign(corners.begin(), corners.end());
        AppendIfMeets(std::move(wall), box, out);
    }
}

} // namespace

void GatherCollisionPolygons(const NavBounds& box, NavPolygonList& out, bool bFlat)
{
    out.clear();
    const Terrain* pTerrain = g_pGameSession ? g_pGameSession->GetRealmTerrain() : nullptr;
    if (!pTerrain) return;
    TerrainCells cells(*pTerrain, box);
    NavPolygonList& triangles = cells.Triangles();
    for (NavPolygon& triangle : triangles) {
        const NavBounds& bounds = PolygonBounds(triangle);
        // Copied, not moved: the pass below still reads the kinds and vertices of these triangles,
        // including those that miss the box.
        if (bFlat ? bounds.Meets2D(box) : Meets3D(bounds, box)) out.push_back(triangle);
    }
    for (size_t index = 0; index < triangles.size(); ++index) {
        const int32_t t = int32_t(index % kTrianglesPerCell);
        if (triangles[index].m_iKind != kCollisionTerrainWall || !HasBorderEdges(t)) continue;
        for (const Across& across : kAcross[size_t(t)]) {
            const int32_t other = cells.IndexAcross(index, across);
            // Only the wall side looks across, so an edge between a wall and a floor gets its
            // hanging walls once.
            if (other >= 0 && triangles[size_t(other)].m_iKind == kCollisionTerrainFloor)
                AppendHangingWalls(triangles[size_t(other)], across.iEdge, box, out);
        }
    }
}

void GatherAlongMovement(const NavPoint& a, const NavPoint& b, NavMesh& mesh, NavPolygonList& out, bool bFlat)
{
    const NavBounds box{std::min(a.x, b.x) - kGatherMargin, std::min(a.y, b.y) - kGatherMargin, std::min(a.z, b.z),
                        std::max(a.x, b.x) + kGatherMargin, std::max(a.y, b.y) + kGatherMargin, std::max(a.z, b.z)};
    GatherCollisionPolygons(box, out, bFlat);
    const auto append = [&](NavPolygon& polygon, int32_t iKind) {
        // Obstacles are chosen by x and y alone, whatever bFlat says, and only the copy in out
        // takes the new kind.
        if (!PolygonBounds(polygon).Meets2D(box)) return;
        out.push_back(polygon);
        out.back().m_iKind = iKind;
    };
    for (NavObstacle& record : Nav().m_obstacles)
        for (NavPolygon& polygon : record.m_polygons)
            append(polygon, kCollisionObstacleFloor);
    for (NavObstacle& record : mesh.m_obstacles) {
        // The bounds are worked out on first use and kept on the record, so code that changes its
        // polygons must leave the bounds invalid to have them computed again.
        if (!record.m_bounds.IsValid()) record.m_bounds = PolygonListBounds(record.m_polygons);
        if (!record.m_bounds.Meets2D(box)) continue;
        for (NavPolygon& polygon : record.m_polygons)
            append(polygon, kCollisionObstacleWall);
    }
}

} // namespace TOK
