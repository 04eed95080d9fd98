/*
 * Manages handle slots in one array split into two pools: async slots have negative indices, sync
 * slots start at 1, and slot 0 holds no object. The free slots of each pool form a list threaded
 * through the array itself; allocation takes from the front, and freeing appends at the back and
 * raises the slot's generation. The global manager is mirrored in g_handleTableView, so both must
 * change together. Saving stores only the free slots with their generations; the generations of
 * taken slots come back through the handles as these are read.
 */
#include "TOK/World/geHandle.h"

#include <cstring>

#include "BAS/Core/crException.h"
#include "BAS/Data/dtIni.h"
#include "BAS/Files/psPersistStream.h"
#include "BAS/Core/crString.h"

namespace TOK {

BAS::DebugCategory g_catHandle("Handle");
HandleManager* g_pHandleManager = nullptr;

namespace {

void* const s_pNoObject = nullptr;
const uint8_t s_uNoGeneration = 0;
// One empty slot at index 0, so the view points at valid arrays even when there is no manager.
const HandleTableView kNoTable{&s_pNoObject, &s_uNoGeneration, 0, 0};

} // namespace

HandleTableView g_handleTableView = kNoTable;

namespace {

constexpr int32_t kStatsOrder = 1000;
// A slot index must survive the shift left by 8 in a 32-bit handle.
constexpr int32_t kMaxIndex = 0x7FFFFF;

} // namespace

void HandleManager::Create(int32_t iPoolSize, int32_t iAsyncHandles)
{
    // The pool must hold the async slots, slot 0 and at least one sync slot. A size of 10 with 4
    // async handles gives indices -4 to 5, five of them sync. The async side may have one slot
    // more than kMaxIndex because negative numbers reach one further.
    if (iAsyncHandles < 1 || iPoolSize <= iAsyncHandles + 1 || iAsyncHandles > kMaxIndex + 1 ||
        iPoolSize - iAsyncHandles - 1 > kMaxIndex)
        BAS_THROW(BAS::ExCritical,
                  BAS::FormatString("[HandleManager] PoolSize %d and AsyncHandles %d: AsyncHandles must be at least 1, "
                                    "PoolSize above AsyncHandles + 1, and both pools at most %d slots",
                                    iPoolSize, iAsyncHandles, kMaxIndex + 1));
    // Comes after the check, so bad sizes leave the current manager in place. From here until the
    // exchange there is no global manager.
    FreeTables();
    std::unique_ptr<HandleManager> pTable(new HandleManager(iPoolSize, iAsyncHandles));
    ExchangeGlobal(pTable);
}

std::unique_ptr<HandleManager> HandleManager::CreateLikeGlobal()
{
    // The new table is empty but has the same index range as the global one, so either can take
    // the other's place in ExchangeGlobal.
    if (!g_pHandleManager) return nullptr;
    const HandleManager& global = *g_pHandleManager;
    return std::unique_ptr<HandleManager>(new HandleManager(global.m_iPoolSize, global.m_iAsyncHandles));
}

void HandleManager::ExchangeGlobal(std::unique_ptr<HandleManager>& pTable)
{
    // Released first, so that reset does not delete the incoming manager. The caller ends up
    // owning the former global one, or null if there was none.
    HandleManager* pOther = pTable.release();
    pTable.reset(g_pHandleManager);
    g_pHandleManager = pOther;
    // The view holds raw pointers into the manager's arrays and has to be rebuilt at each change
    // of the global.
    g_handleTableView = pOther ? HandleTableView{pOther->m_ppObjects, pOther->m_pGenerations, pOther->m_iLowest,
                                                 static_cast<uint64_t>(pOther->m_iHighest - pOther->m_iLowest)}
                               : kNoTable;
}

void HandleManager::CreateFromConfig(BAS::IIni& config)
{
    Create(config.GetInt("HandleManager", "PoolSize"), config.GetInt("HandleManager", "AsyncHandles"));
}

void HandleManager::FreeTables()
{
    delete g_pHandleManager;
    g_pHandleManager = nullptr;
    // The old view would point into freed arrays.
    g_handleTableView = kNoTable;
}

HandleManager::HandleManager(int32_t iPoolSize, int32_t iAsyncHandles)
    : BAS::StatsSender(kStatsOrder), m_pObjectStorage(new void*[static_cast<size_t>(iPoolSize)]),
      m_pGenerationStorage(new uint8_t[static_cast<size_t>(iPoolSize)]), m_iPoolSize(iPoolSize),
      m_iAsyncHandles(iAsyncHandles), m_iLowest(-iAsyncHandles), m_iHighest(iPoolSize - iAsyncHandles - 1)
{
    // Moved forward so that negative indices work: with 4 async handles, index -4 is the first
    // element of the storage. The storage is uninitialized until Reset fills it.
    m_ppObjects = m_pObjectStorage.get() + iAsyncHandles;
    m_pGenerations = m_pGenerationStorage.get() + iAsyncHandles;
    Reset();
}

void HandleManager::Reset()
{
    // The async list runs from -1 down to the lowest index, the sync list from 1 up to the
    // highest. Slot 0 is in neither list, which lets AllocAsync return 0 for failure.
    m_ppObjects[m_iLowest] = nullptr;
    for (int32_t i = m_iLowest + 1; i <= -1; ++i) m_ppObjects[i] = Link(&m_ppObjects[i - 1]);
    m_ppFirstAsync = &m_ppObjects[-1];
    m_ppLastAsync = &m_ppObjects[m_iLowest];
    m_ppObjects[0] = nullptr;
    for (int32_t i = 1; i < m_iHighest; ++i) m_ppObjects[i] = Link(&m_ppObjects[i + 1]);
    m_ppObjects[m_iHighest] = nullptr;
    m_ppFirstSync = m_iHighest >= 1 ? &m_ppObjects[1] : nullptr;
    m_ppLastSync = m_iHighest >= 1 ? &m_ppObjects[m_iHighest] : nullptr;
    std::memset(m_pGenerationStorage.get(), 0, static_cast<size_t>(m_iPoolSize));
    m_iAsyncCount = m_iSyncCount = m_iAllocCount = 0;
}

int32_t HandleManager::AllocAsync(GameObject* pObject)
{
    void** ppSlot = m_ppFirstAsync;
    if (!ppSlot) return 0;
    // The link must be read before the object pointer overwrites it, as both live in the same
    // slot.
    m_ppFirstAsync = Next(ppSlot);
    if (!m_ppFirstAsync) m_ppLastAsync = nullptr;
    *ppSlot = pObject;
    ++m_iAsyncCount;
    // Counts allocations since the last Reset; freeing does not lower it.
    ++m_iAllocCount;
    return IndexOf(ppSlot);
}

void HandleManager::Free(int32_t iIndex, void**& ppFirst, void**& ppLast, int32_t& iCount)
{
    // The index must be a taken slot of the pool whose list is passed. Null marks the slot as the
    // end of the list.
    void** ppSlot = &m_ppObjects[iIndex];
    *ppSlot = nullptr;
    if (!ppFirst)
        ppFirst = ppSlot;
    else
        *ppLast = Link(ppSlot);
    // Joining at the back makes a slot wait behind the other free ones before it is reused. That
    // delays the return of an old generation, which wraps to 0 after 255.
    ppLast = ppSlot;
    ++m_pGenerations[iIndex];
    --iCount;
}

void HandleManager::FreeAsync(int32_t iIndex) { Free(iIndex, m_ppFirstAsync, m_ppLastAsync, m_iAsyncCount); }

void HandleManager::FreeSync(int32_t iIndex) { Free(iIndex, m_ppFirstSync, m_ppLastSync, m_iSyncCount); }

void HandleManager::WriteList(BAS::IPersistStream& stream, void** ppFirst, int32_t iFree)
{
    void** ppSlot = ppFirst;
    // Written in list order, so a loaded table hands out its slots in the same order as the saved
    // one.
    for (int32_t n = 0; n < iFree && ppSlot; ++n, ppSlot = Next(ppSlot)) {
        int32_t iIndex = IndexOf(ppSlot);
        stream.Persist(iIndex);
        stream.Persist(m_pGenerations[iIndex]);
    }
}

void HandleManager::ReadList(BAS::IPersistStream& stream, int32_t iFree, int32_t iBegin, int32_t iEnd,
                             void**& ppFirst, void**& ppLast, std::unique_ptr<bool[]>& listed)
{
    ppFirst = ppLast = nullptr;
    for (int32_t n = 0; n < iFree; ++n) {
        int32_t iIndex = 0;
        stream.Persist(iIndex);
        // An index from the wrong pool would mix the lists, and a repeated one could close a list
        // into a loop.
        if (iIndex < iBegin || iIndex > iEnd || listed[static_cast<size_t>(iIndex - m_iLowest)])
            BAS_THROW(BAS::Exception);
        listed[static_cast<size_t>(iIndex - m_iLowest)] = true;
        stream.Persist(m_pGenerations[iIndex]);
        void** ppSlot = &m_ppObjects[iIndex];
        if (ppLast)
            *ppLast = Link(ppSlot);
        else
            ppFirst = ppSlot;
        ppLast = ppSlot;
    }
    if (ppLast) *ppLast = nullptr;
}

void HandleManager::Persist(BAS::IPersistStream& stream)
{
    const int32_t iSyncSlots = m_iPoolSize - m_iAsyncHandles - 1;
    if (stream.IsWriting()) {
        // The counts go first because the reader works out the list lengths from them.
        stream.Persist(m_iAsyncCount);
        stream.Persist(m_iSyncCount);
        WriteList(stream, m_ppFirstAsync, m_iAsyncHandles - m_iAsyncCount);
        WriteList(stream, m_ppFirstSync, iSyncSlots - m_iSyncCount);
        return;
    }
    try {
        stream.Persist(m_iAsyncCount);
        stream.Persist(m_iSyncCount);
        if (m_iAsyncCount < 0 || m_iAsyncCount > m_iAsyncHandles || m_iSyncCount < 0 || m_iSyncCount > iSyncSlots)
            BAS_THROW(BAS::Exception);
        // Taken slots stay empty until their objects load.
        std::fill(m_pObjectStorage.get(), m_pObjectStorage.get() + m_iPoolSize, nullptr);
        std::unique_ptr<bool[]> listed(new bool[static_cast<size_t>(m_iPoolSize)]());
        ReadList(stream, m_iAsyncHandles - m_iAsyncCount, m_iLowest, -1, m_ppFirstAsync, m_ppLastAsync, listed);
        ReadList(stream, iSyncSlots - m_iSyncCount, 1, m_iHighest, m_ppFirstSync, m_ppLastSync, listed);
    } catch (...) {
        // A failed read can leave half-built lists, so the table returns to all slots free before
        // the exception goes on.
        Reset();
        throw;
    }
}

void HandleManager::LogStats() const
{
    if (!g_catHandle.m_bEnabled) return;
    BAS::Log(g_catHandle, "Allocated sync: %u (out of %u), Allocated async %u (out of %u)\n",
             static_cast<uint32_t>(m_iSyncCount), static_cast<uint32_t>(m_iPoolSize - m_iAsyncHandles - 1),
             static_cast<uint32_t>(m_iAsyncCount), static_cast<uint32_t>(m_iAsyncHandles));
}

std::string& HandleManager::GetText(std::string& strText, float, uint32_t)
{
    strText.clear();
    return strText;
}

void SerializeHandle(BAS::IPersistStream& stream, Handle& handle)
{
    if (stream.IsWriting()) {
        // Clears the caller's handle as well as the saved value.
        if (!handle.IsCurrent()) handle.m_value = 0;
        stream.Persist(handle.m_value);
        return;
    }
    stream.Persist(handle.m_value);
    HandleManager* pTable = g_pHandleManager;
    // Without a table, or with an index outside it, the handle becomes 0.
    if (!pTable || !pTable->InRange(handle.Index())) {
        handle.m_value = 0;
        return;
    }
    // Persist saves no generation for taken slots, so the slot takes it from the handle; otherwise
    // the two could differ after loading.
    pTable->SetGeneration(handle.Index(), handle.Generation());
}

} // namespace TOK
