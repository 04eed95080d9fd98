#pragma once
// The one process-wide allocator. Global operator new and delete, and with
// them every container and deleting destructor, go through it.
#include <cstddef>
#include <cstdint>

namespace BAS {

class IAllocator {
public:
    // Null when no block can be had; never throws.
    virtual void* Alloc(uint32_t uSize) = 0;
    // A null pointer is ignored.
    virtual void Free(void* p) = 0;
    virtual void ReportLeaks() = 0;
    virtual void ReportStats() = 0;
    virtual uint32_t CurrentBytes() { return 0; }
    // Silences both reports from now on.
    virtual void SetQuiet() = 0;
    // True when the block's guard words are intact.
    virtual bool CheckBlock(const void* p) = 0;
    // True when every live block's guard words are intact.
    virtual bool CheckAll() = 0;
    virtual ~IAllocator() = default;
};

// A thin layer over the C runtime heap; it keeps no books.
class CStdAllocator : public virtual IAllocator {
public:
    void* Alloc(uint32_t uSize) override;
    void Free(void* p) override;
    void ReportLeaks() override {}
    void ReportStats() override {}
    void SetQuiet() override {}
    bool CheckBlock(const void*) override { return true; }
    bool CheckAll() override { return true; }
};

// The single standard allocator, built in place on first request and never
// destroyed, so memory freed by late static destructors still has a home.
IAllocator* GetStdAllocator();

// Installs the standard allocator when none is installed yet.
void InitGlobalAllocator();

// The installed allocator, installing the standard one first when needed.
IAllocator& GlobalAllocator();

// What global operator new does with an allocator: sizes beyond 32 bits and
// failed allocations throw std::bad_alloc. A size of 0 still yields a unique
// block.
void* AllocateOrThrow(IAllocator& allocator, std::size_t size);

// The crash guard marks a crashed process so that the exit report stays
// silent about the memory a crash leaves behind.
void MarkProcessCrashed();
bool IsProcessCrashed();

} // namespace BAS
