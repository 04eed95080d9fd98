/*
 * Keeps one process-wide queue of buffer writes and one of object updates, both under a single
 * mutex. The Write functions build a record that Submit either performs on the calling thread or
 * queues; FlushDeferredWork later takes records out and performs them. A record's data pointer
 * travels with it by plain copy, so exactly one holder must end it through FreeData. Locking
 * buffers and calling the handler happen outside the mutex.
 */
#include "GFX/Device/reDeferredWrites.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "GFX/Device/reDXError.h"
#include "GFX/Device/reIndexBuffer.h"
#include "GFX/Device/reVertexBuffer.h"

namespace GFX {

namespace {

struct Queues {
    std::mutex lock;
    std::deque<DeferredWrite> writes;
    std::vector<DeferredObjectUpdate> updates;
    ObjectUpdateHandler pfnHandler = nullptr;
};

Queues& TheQueues()
{
    static Queues s_queues;
    return s_queues;
}

void FreeData(DeferredWrite& write)
{
    if (write.uOwnership != kDataBorrowed) delete[] write.pData;
    write = {};
}

void Submit(DeferredWrite write, bool bNow)
{
    // An immediate write overtakes whatever is already queued, even for the same buffer.
    if (bNow) {
        PerformWrite(write);
        return;
    }
    Queues& q = TheQueues();
    std::lock_guard<std::mutex> guard(q.lock);
    q.writes.push_back(write);
}

} // namespace

void WriteVertexData(VertexBuffer& vb, const uint8_t* pData, bool bNow)
{
    Submit({&vb, nullptr, 0, pData, kDataOwned}, bNow);
}

void WriteIndexData(IndexBuffer& ib, const uint8_t* pData, uint32_t uOwnership, bool bNow)
{
    if (uOwnership == kDataCopied) {
        if (bNow) {
            // The data is used up before the call returns, so no copy is needed, and marking it
            // borrowed keeps FreeData from deleting the caller's array.
            uOwnership = kDataBorrowed;
        } else {
            // Indices are 16-bit, so 300 of them take 600 bytes. PerformWrite reads the count
            // again, so it must not grow while the write is queued.
            const size_t uBytes = size_t(ib.m_uCount) * 2;
            uint8_t* pCopy = new uint8_t[uBytes];
            std::memcpy(pCopy, pData, uBytes);
            pData = pCopy;
        }
    }
    Submit({nullptr, &ib, 0, pData, uOwnership}, bNow);
}

void PerformWrite(DeferredWrite& write)
{
    if (VertexBuffer* pVb = write.pVertices) {
        if (void* p = pVb->Lock(0, pVb->m_uCount, write.uLockMode)) {
            std::memcpy(p, write.pData, size_t(pVb->m_uCount) * pVb->m_uStride);
            pVb->Unlock();
        }
    } else if (IndexBuffer* pIb = write.pIndices) {
        if (void* p = pIb->Lock(kLockNoOverwrite, 0, pIb->m_uCount)) {
            std::memcpy(p, write.pData, size_t(pIb->m_uCount) * 2);
            pIb->Unlock();
        }
    }
    // Reached even when the lock failed: the data is freed and the write is lost, not retried.
    FreeData(write);
}

void QueueObjectUpdate(const DeferredObjectUpdate& update)
{
    Queues& q = TheQueues();
    std::lock_guard<std::mutex> guard(q.lock);
    q.updates.push_back(update);
}

void SetObjectUpdateHandler(ObjectUpdateHandler pfn)
{
    Queues& q = TheQueues();
    std::lock_guard<std::mutex> guard(q.lock);
    q.pfnHandler = pfn;
}

void FlushDeferredWork()
{
    Queues& q = TheQueues();
    std::vector<DeferredObjectUpdate> updates;
    ObjectUpdateHandler pfnHandler;
    {
        // The mutex is not recursive, so the handler must run after it is released to be able to
        // queue work. Updates it adds wait for the next flush; writes it adds are performed in
        // this one.
        std::lock_guard<std::mutex> guard(q.lock);
        updates.swap(q.updates);
        pfnHandler = q.pfnHandler;
    }
    if (pfnHandler)
        for (const DeferredObjectUpdate& update : updates) pfnHandler(update);
    // Writes are taken one at a time, so a wrapper freed meanwhile drops its own.
    for (;;) {
        DeferredWrite write;
        {
            std::lock_guard<std::mutex> guard(q.lock);
            if (q.writes.empty()) break;
            write = q.writes.front();
            q.writes.pop_front();
        }
        PerformWrite(write);
    }
}

// False does not mean finished: a flush may still be performing the record it took last.
bool HasDeferredWork()
{
    Queues& q = TheQueues();
    std::lock_guard<std::mutex> guard(q.lock);
    return !q.writes.empty() || !q.updates.empty();
}

uint32_t GetDeferredWriteCount()
{
    Queues& q = TheQueues();
    std::lock_guard<std::mutex> guard(q.lock);
    return uint32_t(q.writes.size());
}

// The index counts from the current front, so a count taken earlier fits only if no flush or drop
// came between. With 5 queued, index 3 keeps the first three.
void DiscardDeferredWrites(uint32_t uFromIndex)
{
    Queues& q = TheQueues();
    std::lock_guard<std::mutex> guard(q.lock);
    if (uFromIndex >= q.writes.size()) return;
    // Records have no destructor, so their data must be freed before resize discards them.
    for (auto it = q.writes.begin() + uFromIndex; it != q.writes.end(); ++it) FreeData(*it);
    q.writes.resize(uFromIndex);
}

void DropDeferredWrites(const VertexBuffer* pVertices, const IndexBuffer* pIndices)
{
    Queues& q = TheQueues();
    std::lock_guard<std::mutex> guard(q.lock);
    std::deque<DeferredWrite> kept;
    for (DeferredWrite& w : q.writes) {
        // Each record leaves one pointer null, so without the null checks a null argument would
        // match every write of the other kind.
        if ((pVertices && w.pVertices == pVertices) || (pIndices && w.pIndices == pIndices)) FreeData(w);
        else kept.push_back(w);
    }
    q.writes.swap(kept);
}

} // namespace GFX
