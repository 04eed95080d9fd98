#pragma once
// Buffer fills that must reach the device on the render thread: loaders on
// other threads queue them, and the render side performs them before it
// draws. The queue has a lock, since loader threads fill it while the render
// side may free a wrapper; freeing a wrapper drops what was queued for it.
#include <cstdint>

namespace TOK {
class GameObject;
}

namespace GFX {

class VertexBuffer;
class IndexBuffer;

// Ownership of a record's data: 0 the caller keeps it, 1 the record frees it
// (allocated with new[]), 2 the record takes a copy when it is queued.
inline constexpr uint32_t kDataBorrowed = 0;
inline constexpr uint32_t kDataOwned = 1;
inline constexpr uint32_t kDataCopied = 2;

struct DeferredWrite {
    VertexBuffer* pVertices = nullptr;
    IndexBuffer* pIndices = nullptr;
    uint32_t uLockMode = 0;
    const uint8_t* pData = nullptr;
    uint32_t uOwnership = kDataBorrowed;
};

// The whole of vb from data, which the record owns; at once with bNow.
void WriteVertexData(VertexBuffer& vb, const uint8_t* pData, bool bNow);
void WriteIndexData(IndexBuffer& ib, const uint8_t* pData, uint32_t uOwnership, bool bNow);
// Locks, copies, unlocks; frees owned data and clears the record.
void PerformWrite(DeferredWrite& write);

// An object's render update handed to the render side: the object, an integer and two floats.
struct DeferredObjectUpdate {
    TOK::GameObject* pObject = nullptr;
    int32_t iValue = 0;
    float f1 = 0.0f, f2 = 0.0f;
};
using ObjectUpdateHandler = void (*)(const DeferredObjectUpdate& update);
void QueueObjectUpdate(const DeferredObjectUpdate& update);
// The per-object render update the frame pipeline installs.
void SetObjectUpdateHandler(ObjectUpdateHandler pfn);

// Before drawing: the object updates in order, then the writes in order.
void FlushDeferredWork();
bool HasDeferredWork();
uint32_t GetDeferredWriteCount();
// Drops the queued writes from the index on, freeing their owned data.
void DiscardDeferredWrites(uint32_t uFromIndex);
// Drops every queued write into the wrapper.
void DropDeferredWrites(const VertexBuffer* pVertices, const IndexBuffer* pIndices);

} // namespace GFX
