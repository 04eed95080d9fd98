#pragma once
// An allocator for memory debugging: every live block sits in a list with a
// guard word on each side of the caller's bytes, so damage, leaks and peaks
// can be reported. It takes its memory from an inner allocator and keeps its
// books without a lock: whoever installs it serialises allocation.
#include <cstdint>

#include "BAS/Core/memAlloc.h"

namespace BAS {

class CDbgAllocator : public virtual IAllocator {
public:
    static constexpr uint32_t kGuard = 0xCDCDCDCD;
    static constexpr uint8_t kFreshByte = 0xCE;
    static constexpr uint8_t kFreedByte = 0xDD;

    explicit CDbgAllocator(IAllocator& inner) : m_inner(inner) {}
    // Returns every block still live to the inner allocator.
    ~CDbgAllocator() override;
    CDbgAllocator(const CDbgAllocator&) = delete;
    CDbgAllocator& operator=(const CDbgAllocator&) = delete;

    // Blocks are 16-byte aligned when the inner allocator's are.
    void* Alloc(uint32_t uSize) override;
    void Free(void* p) override;
    // The blocks allocated inside the leak window and still live, and the
    // peaks; through the log category "memDbgAlloc".
    void ReportLeaks() override;
    void ReportStats() override;
    uint32_t CurrentBytes() override { return m_uCurrentBytes; }
    void SetQuiet() override { m_bQuiet = true; }
    bool CheckBlock(const void* p) override;
    bool CheckAll() override;

    // The window runs from the next allocation to the end of time ...
    void MarkLeakWindowStart();
    // ... until its end is marked at the next allocation.
    void MarkLeakWindowEnd();

    uint32_t CurrentBlocks() const { return m_uCurrentBlocks; }
    uint32_t PeakBytes() const { return m_uPeakBytes; }
    uint32_t PeakBlocks() const { return m_uPeakBlocks; }
    uint32_t LargestBlock() const { return m_uLargestBlock; }

private:
    struct Header;
    static Header* HeaderOf(const void* p);
    static bool IsIntact(const Header* pHeader);
    void Unlink(Header* pHeader);
    void Release(Header* pHeader);
    void ReportLeak(const Header* pHeader);

    IAllocator& m_inner;
    Header* m_pHead = nullptr; // newest first
    uint32_t m_uCurrentBytes = 0;
    uint32_t m_uPeakBytes = 0;
    uint32_t m_uCurrentBlocks = 0;
    uint32_t m_uPeakBlocks = 0;
    uint32_t m_uLargestBlock = 0;
    // Serials start at 1, so the counter less one is the number of allocations.
    uint64_t m_uSerial = 1;
    uint64_t m_uWindowStart = 0;
    uint64_t m_uWindowEnd = UINT64_MAX;
    bool m_bQuiet = false;
};

} // namespace BAS
