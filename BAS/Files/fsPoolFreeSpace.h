#pragma once
// The holes of a block pool: free byte ranges of the container, sorted by
// offset, disjoint and never touching. Space at the end of the container is
// never listed; freeing it shrinks the file instead. The list is stored in
// the container (inside one of its holes, or appended after the data end)
// and read only when first needed, so a pool that is merely read never
// reads it.
#include <cstdint>
#include <optional>
#include <vector>

#include "BAS/Files/blk.h"
#include "BAS/Files/fsBlockPool.h"

namespace BAS {

class CBlockPool::FreeSpace {
public:
    // Refuses a stored list that does not lie inside the file after the
    // header (uDataStart); no hole may lie in the header either.
    FreeSpace(IBlock& file, uint32_t uFileSize, uint32_t uListOffset, uint32_t uListCount,
              uint32_t uDataStart);

    // The end of the space blocks may use: the file size, less a list stored
    // exactly at the end of the file.
    static uint32_t DataEnd(uint32_t uFileSize, uint32_t uListOffset, uint32_t uListCount);

    // Reads and checks the stored list unless done already. Every operation
    // below loads first; callers that change a block call it before they
    // touch anything, so a damaged list is refused before any change.
    void Load();

    // First fit; grows the file when no hole is large enough.
    uint32_t Allocate(uint32_t uLength);
    // Merges with neighbouring holes; a range overlapping a hole is refused.
    void Free(uint32_t uOffset, uint32_t uLength);
    // Takes a range that begins exactly at the position; false when no such
    // free range is there.
    bool Claim(uint32_t uPosition, uint32_t uLength);
    // Takes space at the data end, enlarging the file when needed.
    uint32_t Grow(uint32_t uLength);
    // The free length beginning exactly at the position; none means
    // unlimited (the position is the data end).
    std::optional<uint32_t> SpaceAt(uint32_t uPosition);
    // Stores the list if it changed; answers its offset and count.
    void WriteList(uint32_t& uOffset, uint32_t& uCount);
    // For checks of the whole layout, once loaded: the holes, and the bytes
    // of the list as stored (length 0 when there is none).
    void AppendHoles(std::vector<PoolExtent>& extents) const;
    PoolExtent StoredList() const;

private:
    struct Hole {
        uint32_t uOffset;
        uint32_t uLength;

        uint64_t End() const { return uint64_t(uOffset) + uLength; }
    };

    // The first hole whose offset is at least the position.
    std::vector<Hole>::iterator FirstAtOrAfter(uint32_t uPosition);
    void TakeFront(std::vector<Hole>::iterator it, uint32_t uLength);
    void CutFileTo(uint32_t uEnd);
    bool OverlapsStoredList(uint64_t uBegin, uint64_t uEnd) const;

    IBlock& m_file;
    bool m_bLoaded = false;
    bool m_bChanged = false;
    std::vector<Hole> m_holes;
    uint32_t m_uListOffset;
    uint32_t m_uListCount;
    uint32_t m_uDataStart;
    uint32_t m_uDataEnd = 0;
    uint32_t m_uFileSize = 0;
};

} // namespace BAS
