// LZSS streams. The compressor keeps the last W - 1 positions in a binary
// search tree ordered by the bytes that follow them; the nearest nodes above
// and below a position are its best match candidates, found on the way down
// as the position is inserted. A node's slot is its position modulo W - 1:
// the position at distance W - 1 is still a candidate for the token that
// starts at p and gives its slot to p only when p is placed. A string that
// matches a node in full replaces it: the tree keeps only the newest position
// of each string.
#include "BAS/Files/blkLZSSCodec.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "BAS/Files/blkBits.h"
#include "BAS/Files/blkMatchLength.h"

namespace BAS {

namespace {

struct Widths {
    uint32_t uOffsetBits;
    uint32_t uLengthBits;
};

Widths WidthsOf(uint8_t uParameter) { return {uint32_t(uParameter >> 4), uint32_t(uParameter & 15)}; }

class MatchTree {
public:
    MatchTree(const uint8_t* pData, uint32_t uLength, uint32_t uWindow, uint32_t uLongest)
        : m_pData(pData), m_uLength(uLength), m_uSlots(uWindow - 1), m_uLongest(uLongest),
          m_nodes(std::min(m_uSlots, uLength))
    {
    }

    struct Match {
        uint32_t uLength = 0;
        uint32_t uPosition = 0;
    };

    // Answers the best match of position p among the positions in the tree,
    // which still holds the one that leaves the window when p is added, then
    // adds p.
    Match InsertFirst(uint32_t p)
    {
        const Search search = Find(p, m_iRoot);
        Place(p, search);
        return search.best;
    }

    // Adds a further position of a token: the leaving position goes first.
    void InsertNext(uint32_t p)
    {
        const int32_t iSlot = Slot(p);
        if (m_nodes[iSlot].bInTree)
            Remove(iSlot);
        Place(p, Find(p, m_iRoot));
    }

private:
    static constexpr int32_t kNone = -1;

    // Where a search ended: a node whose string the position matches in full,
    // or the empty child of iNode on the side bLeft.
    struct Search {
        Match best;
        int32_t iNode = kNone;
        bool bFull = false;
        bool bLeft = false;
    };

    int32_t Slot(uint32_t p) const { return int32_t(p % m_uSlots); }

    // Descends from iFrom. The nearest strings above and below p on the way
    // are its candidates; on equal lengths the lower one wins.
    Search Find(uint32_t p, int32_t iFrom) const
    {
        const uint32_t uLimit = LimitAt(p);
        Search search;
        Match upper, lower;
        for (int32_t iNode = iFrom; iNode != kNone;) {
            const Node& node = m_nodes[iNode];
            const uint32_t i = CommonLength(p, node.uPosition, uLimit);
            search.iNode = iNode;
            if (i == uLimit) {
                search.bFull = true;
                search.best = {i, node.uPosition};
                return search;
            }
            search.bLeft = m_pData[p + i] < m_pData[node.uPosition + i];
            (search.bLeft ? upper : lower) = {i, node.uPosition};
            iNode = search.bLeft ? node.iLeft : node.iRight;
        }
        search.best = upper.uLength > lower.uLength ? upper : lower;
        return search;
    }

    // Puts p where its search ended, reusing the slot of the position that
    // leaves the window. A newer position of a string takes the place of the
    // node it matches in full, so each string keeps only its newest position.
    void Place(uint32_t p, Search search)
    {
        const int32_t iNew = Slot(p);
        if (m_nodes[iNew].bInTree) {
            if (search.iNode == iNew) {
                // The leaving node sits where p belongs.
                m_nodes[iNew].uPosition = p;
                return;
            }
            Remove(iNew);
            // Its removal may have hung a subtree where p was to go. The
            // tree held iNew, so the search ended at a node.
            if (!search.bFull && search.iNode != kNone) {
                const Node& parent = m_nodes[search.iNode];
                const int32_t iChild = search.bLeft ? parent.iLeft : parent.iRight;
                if (iChild != kNone)
                    search = Find(p, iChild);
            }
        }
        m_nodes[iNew] = Node{p, kNone, kNone, kNone, true};
        if (search.iNode == kNone) {
            m_iRoot = iNew;
        } else if (search.bFull) {
            Replace(search.iNode, iNew);
        } else {
            Node& parent = m_nodes[search.iNode];
            (search.bLeft ? parent.iLeft : parent.iRight) = iNew;
            m_nodes[iNew].iParent = search.iNode;
        }
    }

    struct Node {
        uint32_t uPosition = 0;
        int32_t iParent = kNone;
        int32_t iLeft = kNone;
        int32_t iRight = kNone;
        bool bInTree = false;
    };

    uint32_t LimitAt(uint32_t p) const { return std::min(m_uLength - p, m_uLongest); }

    uint32_t CommonLength(uint32_t a, uint32_t b, uint32_t uLimit) const
    {
        return MatchLength(m_pData + a, m_pData + b, uLimit);
    }

    // Puts iTo where iFrom hangs: as the root or as the same child.
    void Relink(int32_t iFrom, int32_t iTo)
    {
        int32_t iParent = m_nodes[iFrom].iParent;
        if (iTo != kNone)
            m_nodes[iTo].iParent = iParent;
        if (iParent == kNone)
            m_iRoot = iTo;
        else if (m_nodes[iParent].iLeft == iFrom)
            m_nodes[iParent].iLeft = iTo;
        else
            m_nodes[iParent].iRight = iTo;
    }

    // A newer position of the same string takes the node's place.
    void Replace(int32_t iOld, int32_t iNew)
    {
        Node& old = m_nodes[iOld];
        Node& node = m_nodes[iNew];
        node.iLeft = old.iLeft;
        node.iRight = old.iRight;
        if (node.iLeft != kNone)
            m_nodes[node.iLeft].iParent = iNew;
        if (node.iRight != kNone)
            m_nodes[node.iRight].iParent = iNew;
        Relink(iOld, iNew);
        old.bInTree = false;
    }

    // A node with two children gives way to the rightmost node of its left
    // subtree.
    void Remove(int32_t iNode)
    {
        Node& node = m_nodes[iNode];
        if (!node.bInTree)
            return;
        node.bInTree = false;
        if (node.iLeft == kNone) {
            Relink(iNode, node.iRight);
            return;
        }
        if (node.iRight == kNone) {
            Relink(iNode, node.iLeft);
            return;
        }
        int32_t iHeir = node.iLeft;
        while (m_nodes[iHeir].iRight != kNone)
            iHeir = m_nodes[iHeir].iRight;
        if (iHeir != node.iLeft) {
            Relink(iHeir, m_nodes[iHeir].iLeft);
            m_nodes[iHeir].iLeft = node.iLeft;
            m_nodes[node.iLeft].iParent = iHeir;
        }
        m_nodes[iHeir].iRight = node.iRight;
        m_nodes[node.iRight].iParent = iHeir;
        Relink(iNode, iHeir);
    }

    const uint8_t* m_pData;
    uint32_t m_uLength;
    uint32_t m_uSlots;
    uint32_t m_uLongest;
    std::vector<Node> m_nodes;
    int32_t m_iRoot = kNone;
};

} // namespace

bool IsValidLZSSParameter(uint8_t uParameter)
{
    Widths widths = WidthsOf(uParameter);
    return widths.uOffsetBits >= 10 && widths.uOffsetBits <= 12 && widths.uLengthBits >= 1 &&
           widths.uLengthBits <= 5;
}

bool LZSSCompress(const uint8_t* pSource, uint32_t uSourceLength, uint8_t* pDest, uint32_t& uDestLength,
                  uint8_t uParameter)
{
    if (!IsValidLZSSParameter(uParameter))
        return false;
    if (uSourceLength == 0) {
        uDestLength = 0;
        return true;
    }
    Widths widths = WidthsOf(uParameter);
    uint32_t uWindow = 1u << widths.uOffsetBits;
    uint32_t uLongest = (1u << widths.uLengthBits) + 1;

    MsbBitWriter out(pDest, uDestLength);
    MatchTree tree(pSource, uSourceLength, uWindow, uLongest);
    out.Put(0x100u | pSource[0], 9);
    tree.InsertFirst(0);
    for (uint32_t p = 1; p < uSourceLength;) {
        MatchTree::Match match = tree.InsertFirst(p);
        uint32_t uCovered = 1;
        if (match.uLength < 2) {
            out.Put(0x100u | pSource[p], 9);
        } else {
            uCovered = match.uLength;
            out.Put(0, 1);
            out.Put(uWindow - (p - match.uPosition), widths.uOffsetBits);
            out.Put(match.uLength - 2, widths.uLengthBits);
        }
        if (out.Overflowed())
            return false;
        for (uint32_t q = p + 1; q < p + uCovered; ++q)
            tree.InsertNext(q);
        p += uCovered;
    }
    if (!out.Finish())
        return false;
    uDestLength = out.Length();
    return true;
}

bool LZSSDecompress(const uint8_t* pSource, uint32_t uSourceLength, uint8_t* pDest, uint32_t& uDestLength,
                    uint8_t uParameter)
{
    if (uSourceLength == 0) {
        uDestLength = 0;
        return true;
    }
    if (!IsValidLZSSParameter(uParameter))
        return false;
    Widths widths = WidthsOf(uParameter);
    const uint32_t uWindow = 1u << widths.uOffsetBits;
    const uint32_t uFieldBits = widths.uOffsetBits + widths.uLengthBits;
    const int64_t iStopBits = int64_t(uSourceLength) * 8 - 8;

    MsbBitReader in(pSource, uSourceLength);
    uint32_t uOut = 0;
    const uint32_t uCapacity = uDestLength;
    // Decoding stops once the next unread bit lies in the stream's last byte:
    // the last token always ends there.
    int64_t iConsumed = 0;
    do {
        if (in.HeldBits() < 18)
            in.Refill();
        if (in.Take(1)) {
            if (uOut == uCapacity)
                return false;
            pDest[uOut++] = uint8_t(in.Take(8));
        } else {
            uint32_t uFields = in.Take(uFieldBits);
            uint32_t uOffset = uFields >> widths.uLengthBits;
            uint32_t uCount = (uFields & ((1u << widths.uLengthBits) - 1)) + 2;
            if (uCount > uCapacity - uOut)
                return false;
            if (uOffset == 0) {
                // Skips bytes the stream leaves alone; they read as zero.
                std::memset(pDest + uOut, 0, uCount);
            } else {
                uint32_t uDistance = uWindow - uOffset;
                if (uDistance > uOut)
                    return false;
                const uint8_t* pFrom = pDest + uOut - uDistance;
                for (uint32_t i = 0; i < uCount; ++i)
                    pDest[uOut + i] = pFrom[i];
            }
            uOut += uCount;
        }
        int64_t iLeft = in.BitsLeft();
        if (iLeft < 0)
            return false;
        iConsumed = int64_t(uSourceLength) * 8 - iLeft;
    } while (iConsumed < iStopBits);
    uDestLength = uOut;
    return true;
}

} // namespace BAS
