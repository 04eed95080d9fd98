#pragma once
// The one fixed memory pool the sound layer allocates its own records and
// decode buffers from: first fit over blocks laid end to end, neighbouring
// free blocks merged as the search passes them. Without a pool the heap
// serves. Not locked: the sound layer has one caller at a time.
#include <cstddef>
#include <cstdint>

class SoundPool {
public:
    // A null or too small memory means the heap.
    void Reset(void* pMemory, size_t uSize);
    // Null when the pool has no room.
    void* Allocate(size_t uSize);
    void Free(void* p);

private:
    struct Header {
        size_t uSize;  // bytes after the header
        size_t uFree;
    };
    static constexpr size_t kAlign = sizeof(Header);

    Header* Next(Header* pBlock) const
    {
        return reinterpret_cast<Header*>(reinterpret_cast<uint8_t*>(pBlock + 1) + pBlock->uSize);
    }

    uint8_t* m_pBegin = nullptr;
    uint8_t* m_pEnd = nullptr;
};
