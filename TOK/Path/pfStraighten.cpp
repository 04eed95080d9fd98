// The anchor P starts at the route's end and looks back toward the start for
// the farthest route tile it sees; a kept tile is written over the list's
// front, so the list shrinks in place. When a line is blocked, the next try
// jumps back by the ratio of the route distance to the blocking distance.
#include "TOK/Path/pfStraighten.h"

#include "TOK/Path/pfGridLine.h"

namespace TOK {

namespace {

class Straightener {
public:
    Straightener(std::vector<Tile>& tiles, const PathfindSettings& settings)
        : V(tiles), m_settings(settings), m_terrain(*settings.m_pTerrain),
          m_uMask(settings.m_aClasses[settings.m_iCurrentClass].m_uBlockMask)
    {
    }

    void Run()
    {
        const int64_t n = static_cast<int64_t>(V.size());
        if (n == 0) return;
        const Tile start = V[n - 1];
        int64_t& out = m_out;
        int64_t& low = m_low;
        int64_t t = n;
        P = V[0];
        Tile Q = start;
        for (;;) {
            if (V[out] == start) break;
            const int64_t D = TileDistance(P, Q);
            if (D == 0) {
                // The anchor slid onto the start tile: the route ends there.
                V[++out] = start;
                break;
            }
            t = t - 1 - TileDistance(P, V[t - 1]) / (2 * D);
            if (t > low) {
                BlockingVisitor visitor(m_settings, m_terrain, m_uMask, P);
                WalkGridLine(P, V[t], visitor);
                if (!visitor.IsBlocked() || visitor.GetTile() == V[t]) {
                    if (!(P == V[out])) V[++out] = P;
                    low = t;
                    AdvanceAnchor(D);
                    Q = start;
                    t = n;
                } else {
                    Q = visitor.GetTile();
                }
            } else {
                AdvanceAnchor(D + TileDistance(V[out], P));
                Q = start;
                t = n;
            }
        }
        V.resize(static_cast<size_t>(out + 1));
    }

private:
    void AdvanceAnchor(int64_t k)
    {
        int64_t& out = m_out;
        int64_t& low = m_low;
        if (k < TileDistance(V[out], V[low])) {
            CountingVisitor visitor{k};
            WalkGridLine(V[out], V[low], visitor);
            P = visitor.m_tile;
        } else {
            ++out;
            V[out] = V[low];
            ++low;
            P = V[out];
        }
    }

    std::vector<Tile>& V;
    const PathfindSettings& m_settings;
    const Terrain& m_terrain;
    uint8_t m_uMask;
    Tile P{};
    // The last kept index and the first index not yet kept.
    int64_t m_out = 0;
    int64_t m_low = 1;
};

} // namespace

void StraightenTilePath(std::vector<Tile>& tiles, const PathfindSettings& settings)
{
    Straightener(tiles, settings).Run();
}

} // namespace TOK
