// Arbitrary bytes as a saved handle table followed by object lists, read as
// a load does. A load either succeeds, leaving free lists that hand out
// every free slot exactly once, or throws and leaves a fresh table; object
// lists read from the rest are walked and saved again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Core/crException.h"
#include "BAS/Files/psPersistStream.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geObjList.h"

using namespace TOK;

namespace {

GameObject* Fake(int32_t i) { return reinterpret_cast<GameObject*>(static_cast<uintptr_t>(0x100000 + 16 * (i + 64))); }

void CheckFreeLists()
{
    std::set<int32_t> taken;
    const int32_t iFree = g_pHandleManager->GetAsyncHandles() - g_pHandleManager->GetAsyncCount();
    for (int32_t n = 0; n < iFree; ++n) {
        const int32_t i = g_pHandleManager->AllocAsync(Fake(n));
        if (i >= 0 || i < g_pHandleManager->GetLowestIndex() || !taken.insert(i).second) std::abort();
    }
    if (g_pHandleManager->HasFreeAsync()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    HandleManager::Create(24, 12);
    BAS::RCPtr<BAS::IBlock> pBlock = BAS::CreateMemBlock(256);
    pBlock->SetSize(static_cast<uint32_t>(nSize));
    pBlock->Write(0, pData, static_cast<uint32_t>(nSize));
    BAS::RCPtr<BAS::IPersistStream> pStream = BAS::CreatePersistStream(0, pBlock);
    try {
        g_pHandleManager->Persist(*pStream);
    } catch (const BAS::Exception&) {
        if (g_pHandleManager->GetAsyncCount() != 0 || g_pHandleManager->AllocAsync(Fake(0)) != -1) std::abort();
        HandleManager::FreeTables();
        return 0;
    }
    for (int n = 0; n < 4; ++n) {
        ObjList list;
        try {
            list.Persist(*pStream);
        } catch (const BAS::Exception&) {
            break;
        }
        for (ObjList::ValidIterator it(list, 0); !it.AtEnd(); ++it)
            if (!it.Get().IsCurrent()) std::abort();
        BAS::RCPtr<BAS::IPersistStream> pOut = BAS::CreatePersistStream(1, BAS::CreateMemBlock(64));
        list.Persist(*pOut);
    }
    CheckFreeLists();
    HandleManager::FreeTables();
    return 0;
}
