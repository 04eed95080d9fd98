/*
 * Hands out ranges by walking a singly linked list and adding up sizes, since no item stores its
 * own start. Allocate splits a free item, Release joins it again with free neighbours, and Grow
 * and ShrinkFreeTail work on the last item. Every change must keep m_uTotal, m_uFree and m_pLast
 * in step with the list. There is no lock, so callers on several threads must serialise their
 * calls.
 */
#include "GFX/Device/reBWList.h"

#include <algorithm>

#include "GFX/Device/reLogCategories.h"

namespace GFX {

BWList::~BWList()
{
    uint32_t uUsedItems = 0, uFreeItems = 0;
    for (const Item* p = m_pFirst; p; p = p->pNext) (p->bUsed ? uUsedItems : uFreeItems)++;
    // Either condition implies a total above 0, so the percentage has a divisor. With 250 of 1000
    // free it reports 100 - 25 = 75% used.
    if (uUsedItems > 0 || m_uFree < m_uTotal)
        BAS_LOG_ERROR(g_catCore,
                      "BWList: there are items leaked in the Black-White list - (%d used, %d free, %d total, %d%% "
                      "used space)!\r\n",
                      int32_t(uUsedItems), int32_t(uFreeItems), int32_t(uUsedItems + uFreeItems),
                      int32_t(100 - uint64_t(m_uFree) * 100 / m_uTotal));
    Clear();
}

void BWList::Grow(uint32_t uSize)
{
    m_uTotal += uSize;
    m_uFree += uSize;
    if (!m_pFirst) {
        m_pFirst = m_pLast = new Item{uSize, nullptr, false};
    } else if (!m_pLast->bUsed) {
        // Widening a free tail, rather than adding a second free item, keeps one large range
        // available to a single request.
        m_pLast->uSize += uSize;
    } else {
        m_pLast->pNext = new Item{uSize, nullptr, false};
        m_pLast = m_pLast->pNext;
    }
}

bool BWList::Allocate(uint32_t& uStart, uint32_t uSize, bool bPreferLast)
{
    uStart = 0xFFFFFFFFu;
    if (uSize == 0 || uSize > m_uFree) return false;
    Item* pItem = m_pFirst;
    uint32_t uOffset = 0;
    if (bPreferLast && m_pLast && !m_pLast->bUsed && m_pLast->uSize >= uSize) {
        pItem = m_pLast;
        // The last item ends at the total: with 100 in all and 70 free at the end, it starts at
        // 30.
        uOffset = m_uTotal - m_pLast->uSize;
    }
    for (; pItem && (pItem->bUsed || pItem->uSize < uSize); pItem = pItem->pNext) uOffset += pItem->uSize;
    // Enough free space in sum can still be scattered over items that are each too small.
    if (!pItem) return false;
    // An exact fit is not split, so no item of size 0 is left behind.
    if (pItem->uSize > uSize) {
        pItem->pNext = new Item{pItem->uSize - uSize, pItem->pNext, false};
        if (m_pLast == pItem) m_pLast = pItem->pNext;
        pItem->uSize = uSize;
    }
    pItem->bUsed = true;
    m_uFree -= uSize;
    ++m_uUsed;
    uStart = uOffset;
    return true;
}

void BWList::Release(uint32_t uStart)
{
    Item* pPrevious = nullptr;
    Item* pItem = m_pFirst;
    uint32_t uOffset = 0;
    // Only the exact start of an item matches; with items of 30 and 20, a start of 40 is passed
    // over and reported as not found.
    for (; pItem && uOffset != uStart; pItem = pItem->pNext) {
        uOffset += pItem->uSize;
        pPrevious = pItem;
    }
    if (!pItem) {
        BAS_LOG_ERROR(g_catCore, "BWList: can not find the item with start=%u to release!", uStart);
        return;
    }
    if (!pItem->bUsed) {
        BAS_LOG_ERROR(g_catCore, "BWList: trying to release item that is not allocated (start=%u)!", uStart);
        return;
    }
    m_uFree += pItem->uSize;
    pItem->bUsed = false;
    // Joining backwards first moves pItem to the merged item, so the next step can join forwards
    // too: free 10, released 20 and free 30 become one item of 60.
    if (pPrevious && !pPrevious->bUsed) {
        pPrevious->uSize += pItem->uSize;
        pPrevious->pNext = pItem->pNext;
        if (m_pLast == pItem) m_pLast = pPrevious;
        delete pItem;
        pItem = pPrevious;
    }
    if (Item* pNext = pItem->pNext; pNext && !pNext->bUsed) {
        pItem->uSize += pNext->uSize;
        pItem->pNext = pNext->pNext;
        if (m_pLast == pNext) m_pLast = pItem;
        delete pNext;
    }
    if (!pItem->pNext) m_pLast = pItem;
    --m_uUsed;
}

void BWList::ShrinkFreeTail(uint32_t uMinTotal)
{
    if (!m_pLast || m_pLast->bUsed || m_uTotal <= uMinTotal) return;
    // With a total of 100 and a free tail of 70, a minimum of 50 cuts 50, while a minimum of 10
    // cuts only the 70.
    const uint32_t uCut = std::min(m_pLast->uSize, m_uTotal - uMinTotal);
    m_uTotal -= uCut;
    m_uFree -= uCut;
    m_pLast->uSize -= uCut;
    if (m_pLast->uSize != 0) return;
    Item* pPrevious = nullptr;
    for (Item* p = m_pFirst; p != m_pLast; p = p->pNext) pPrevious = p;
    delete m_pLast;
    m_pLast = pPrevious;
    if (pPrevious) pPrevious->pNext = nullptr;
    else m_pFirst = nullptr;
}

// Invalidates every start handed out, and logs nothing; the destructor counts leaks before calling
// it.
void BWList::Clear()
{
    for (Item* p = m_pFirst; p;) {
        Item* pNext = p->pNext;
        delete p;
        p = pNext;
    }
    m_pFirst = m_pLast = nullptr;
    m_uTotal = m_uFree = m_uUsed = 0;
}

} // namespace GFX
