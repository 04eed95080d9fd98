// LZSS streams. The compressor keeps the last W - 1 positions in a binary
// search tree ordered by the bytes that follow them; the nearest nodes above
// and below a position are its best match candidates, found on the way down
// as the position is inserted. A node's slot is its position modulo W - 1, so
// inserting a position first evicts the one that has just left the window,
// and a string that matches a node in full replaces it: the tree keeps only
// the newest position of each string.
#include "BAS/blkLZSSCodec.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "BAS/blkBits.h"
#include "BAS/blkMatchLength.h"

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

    // Adds position p and answers its best match among the positions that
    // were in the window before it: the nearest strings above and below it in
    // the tree (the lower one on equal lengths), or the one it replaces, or
    // the one that leaves the window for it.
    Match Insert(uint32_t p)
    {
        uint32_t uLimit = LimitAt(p);
        int32_t iNew = int32_t(p % m_uSlots);
        Match leaving;
        if (p >= m_uSlots && m_nodes[iNew].bInTree) {
            leaving = {CommonLength(p, m_nodes[iNew].uPosition, uLimit), m_nodes[iNew].uPosition};
            Remove(iNew);
        }
        m_nodes[iNew] = Node{p, kNone, kNone, kNone, true};
        if (m_iRoot == kNone) {
            m_iRoot = iNew;
            return leaving;
        }
        Match upper, lower;
        for (int32_t iNode = m_iRoot;;) {
            Node& node = m_nodes[iNode];
            uint32_t i = CommonLength(p, node.uPosition, uLimit);
            if (i == uLimit) {
                // The newer position of the same string takes the node's place.
                Match full{i, node.uPosition};
                Replace(iNode, iNew);
                return full.uLength >= leaving.uLength ? full : leaving;
            }
            bool bBelow = m_pData[p + i] < m_pData[node.uPosition + i];
            (bBelow ? upper : lower) = {i, node.uPosition};
            int32_t& iChild = bBelow ? node.iLeft : node.iRight;
            if (iChild == kNone) {
                iChild = iNew;
                m_nodes[iNew].iParent = iNode;
                break;
            }
            iNode = iChild;
        }
        Match best = upper.uLength > lower.uLength ? upper : lower;
        return leaving.uLength > best.uLength ? leaving : best;
    }

private:
    static constexpr int32_t kNone = -1;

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
    tree.Insert(0);
    for (uint32_t p = 1; p < uSourceLength;) {
        MatchTree::Match match = tree.Insert(p);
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
            tree.Insert(q);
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
