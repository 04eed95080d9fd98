#pragma once
// The count of file blocks and enumerators. They travel between the main
// thread and the file-reader threads, so their counts change under the global
// file-system lock, and a block's destruction (closing handles, writing back
// pack folders) runs inside it. The lock exists only while a global file
// system is installed; before and after, counts change unlocked.
#include <cstdint>

#include "BAS/Core/crCriticalSection.h"
#include "BAS/Core/crRefCount.h"

namespace BAS {

// The global file-system lock, or null. The global file system creates it
// when it is installed and sets it back to null before deleting it at
// shutdown; installing and shutting down happen while no other thread uses
// files.
CriticalSection* GetGlobalFSLock() noexcept;
void SetGlobalFSLock(CriticalSection* pLock) noexcept;

class CFSRefCounted : public CRefCounted {
public:
    int32_t AddRef() override;
    int32_t Release() override;
    int32_t GetRefCount() override { return m_iRefCount; }

protected:
    CFSRefCounted() = default;
};

} // namespace BAS
