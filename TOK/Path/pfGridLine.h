#pragma once
// The digital line between two tiles, an integer midpoint walk along the
// major axis (y on an exact diagonal). The visitor sees every tile in order,
// the first and the last included, and stops the walk by answering true.
#include <cstdint>

#include "TOK/Path/pfSettings.h"
#include "TOK/Path/pfTile.h"

namespace TOK {

template <class Visitor>
void WalkGridLine(const Tile& from, const Tile& to, Visitor&& visit)
{
    const int64_t dx = int64_t(to.x) - from.x, dy = int64_t(to.y) - from.y;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool bMajorX = adx > ady;
    const int64_t iMajor = bMajorX ? adx : ady, iMinor = bMajorX ? ady : adx;
    const int32_t iMajorStep = (bMajorX ? dx : dy) < 0 ? -1 : 1;
    const int32_t iMinorStep = (bMajorX ? dy : dx) < 0 ? -1 : 1;
    Tile tile = from;
    int32_t& rMajor = bMajorX ? tile.x : tile.y;
    int32_t& rMinor = bMajorX ? tile.y : tile.x;
    int64_t iDecision = 2 * iMinor - iMajor;
    for (int64_t k = 0;; ++k) {
        if (visit(tile) || k == iMajor) return;
        if (iDecision < 0) {
            iDecision += 2 * iMinor;
        } else {
            rMinor += iMinorStep;
            iDecision += 2 * iMinor - 2 * iMajor;
        }
        rMajor += iMajorStep;
    }
}

// Records the tile reached after the limit's number of steps.
struct CountingVisitor {
    int64_t m_iLimit;
    int64_t m_iCount = 0;
    bool m_bRecorded = false;
    Tile m_tile{};

    bool operator()(const Tile& tile)
    {
        if (m_iCount == m_iLimit) {
            m_tile = tile;
            m_bRecorded = true;
            return true;
        }
        ++m_iCount;
        return false;
    }
};

// Stops at the first tile whose straight step cost, compared unsigned, is
// above that of the first tile's kind. Needs the cost table of the search
// under way.
class BlockingVisitor {
public:
    BlockingVisitor(const PathfindSettings& settings, const Terrain& terrain, uint8_t uBlockMask,
                    const Tile& start)
        : m_terrain(terrain), m_uBlockMask(uBlockMask)
    {
        const uint32_t uStart = Cost(settings, KindOf(start));
        m_bBlocksOpen = Cost(settings, kKindOpen) > uStart;
        m_bBlocksBlocked = Cost(settings, kKindBlocked) > uStart;
    }

    bool operator()(const Tile& tile)
    {
        const bool bBlocks = KindOf(tile) == kKindBlocked ? m_bBlocksBlocked : m_bBlocksOpen;
        if (!bBlocks) return false;
        m_bBlocked = true;
        m_tile = tile;
        return true;
    }

    bool IsBlocked() const { return m_bBlocked; }
    const Tile& GetTile() const { return m_tile; }

private:
    static uint32_t Cost(const PathfindSettings& settings, int32_t iKind)
    {
        return static_cast<uint32_t>(settings.m_aStepCosts[iKind].m_iStraight);
    }
    int32_t KindOf(const Tile& tile) const
    {
        return IsTileBlocked(m_terrain, m_uBlockMask, tile) ? kKindBlocked : kKindOpen;
    }

    const Terrain& m_terrain;
    uint8_t m_uBlockMask;
    bool m_bBlocksOpen;
    bool m_bBlocksBlocked;
    bool m_bBlocked = false;
    Tile m_tile{};
};

} // namespace TOK
