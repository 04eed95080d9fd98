#pragma once
// Handles: how everything refers to a game object across frames and saves.
// A handle is the signed slot index shifted left by 8, ORed with the slot's
// generation at the time the slot was taken; releasing a slot bumps its
// generation, so every old copy stops resolving. Negative slots form the
// asynchronous pool, positive ones the synchronous pool; slot 0 is the null
// handle. A free slot's table entry links to the next free slot of its pool
// (FIFO: freed slots go to the back), so the lists need no memory of their
// own; resolution tells links from objects by their address.
#include <cstdint>
#include <memory>
#include <string>

#include "BAS/crDebug.h"
#include "BAS/crStatsSender.h"

namespace BAS {
class IIni;
class IPersistStream;
} // namespace BAS

namespace TOK {

class GameObject;

extern BAS::DebugCategory g_catHandle;

class HandleManager : public BAS::StatsSender {
public:
    // Makes the global table. AsyncHandles below 1, PoolSize not above
    // AsyncHandles + 1, or an index past a handle's 24 bits throw
    // BAS::ExCritical naming the section and both keys.
    static void Create(int32_t iPoolSize, int32_t iAsyncHandles);
    // Create from [HandleManager] PoolSize and AsyncHandles of the store.
    static void CreateFromConfig(BAS::IIni& config);
    // Frees the global table (shutdown).
    static void FreeTables();

    void Reset();
    // The index of the first free asynchronous slot, now holding the
    // object; 0 when the pool is empty.
    int32_t AllocAsync(GameObject* pObject);
    void FreeAsync(int32_t iIndex);
    void FreeSync(int32_t iIndex);
    // The free lists. A damaged table (a count beyond its pool, an entry
    // outside its pool, a slot listed twice) resets the table and throws
    // BAS::Exception.
    void Persist(BAS::IPersistStream& stream);
    void LogStats() const;

    bool HasFreeAsync() const { return m_ppFirstAsync != nullptr; }
    int32_t GetPoolSize() const { return m_iPoolSize; }
    int32_t GetAsyncHandles() const { return m_iAsyncHandles; }
    int32_t GetLowestIndex() const { return m_iLowest; }
    int32_t GetHighestIndex() const { return m_iHighest; }
    int32_t GetAsyncCount() const { return m_iAsyncCount; }
    int32_t GetSyncCount() const { return m_iSyncCount; }
    int32_t GetAllocCount() const { return m_iAllocCount; }

    bool InRange(int32_t iIndex) const
    {
        return static_cast<uint32_t>(iIndex - m_iLowest) <= static_cast<uint32_t>(m_iHighest - m_iLowest);
    }
    uint8_t GetGeneration(int32_t iIndex) const { return m_pGenerations[iIndex]; }
    void SetGeneration(int32_t iIndex, uint8_t uGeneration) { m_pGenerations[iIndex] = uGeneration; }
    // The object of a taken slot; null for a free one.
    GameObject* GetSlotObject(int32_t iIndex) const
    {
        void* p = m_ppObjects[iIndex];
        return IsLink(p) ? nullptr : static_cast<GameObject*>(p);
    }
    // A loading object restores its own slot.
    void SetSlotObject(int32_t iIndex, GameObject* pObject) { m_ppObjects[iIndex] = pObject; }

    std::string& GetText(std::string& strText, float fSeconds, uint32_t uFrames) override;

private:
    HandleManager(int32_t iPoolSize, int32_t iAsyncHandles);

    bool IsLink(const void* p) const
    {
        const auto u = reinterpret_cast<uintptr_t>(p);
        return u >= m_uTableBegin && u < m_uTableEnd;
    }
    int32_t IndexOf(void** ppSlot) const { return static_cast<int32_t>(ppSlot - m_ppObjects); }
    void Free(int32_t iIndex, void**& ppFirst, void**& ppLast, int32_t& iCount);
    void WriteList(BAS::IPersistStream& stream, void** ppFirst, int32_t iFree);
    void ReadList(BAS::IPersistStream& stream, int32_t iFree, int32_t iBegin, int32_t iEnd, void**& ppFirst,
                  void**& ppLast, std::unique_ptr<bool[]>& listed);

    void** m_ppObjects = nullptr;
    uint8_t* m_pGenerations = nullptr;
    std::unique_ptr<void*[]> m_pObjectStorage;
    std::unique_ptr<uint8_t[]> m_pGenerationStorage;
    void** m_ppFirstAsync = nullptr;
    void** m_ppLastAsync = nullptr;
    void** m_ppFirstSync = nullptr;
    void** m_ppLastSync = nullptr;
    int32_t m_iPoolSize = 0;
    int32_t m_iAsyncHandles = 0;
    int32_t m_iLowest = 0;
    int32_t m_iHighest = 0;
    int32_t m_iAsyncCount = 0;
    int32_t m_iSyncCount = 0;
    int32_t m_iAllocCount = 0;
    uintptr_t m_uTableBegin = 0;
    uintptr_t m_uTableEnd = 0;
};

// Null before start-up made the table and after shutdown.
extern HandleManager* g_pHandleManager;

struct Handle {
    uint32_t m_value = 0;

    static Handle Make(int32_t iIndex, uint8_t uGeneration)
    {
        return {static_cast<uint32_t>(iIndex) << 8 | uGeneration};
    }
    int32_t Index() const { return static_cast<int32_t>(m_value) >> 8; }
    uint8_t Generation() const { return static_cast<uint8_t>(m_value); }
    // Taken and current: in range, with the slot's generation.
    bool IsCurrent() const
    {
        const HandleManager* pTable = g_pHandleManager;
        const int32_t i = Index();
        return pTable && i != 0 && pTable->InRange(i) && pTable->GetGeneration(i) == Generation();
    }

    // The object, or null; a stale handle is cleared.
    GameObject* GetObject()
    {
        const int32_t i = Index();
        if (i == 0) return nullptr;
        if (!IsCurrent()) {
            m_value = 0;
            return nullptr;
        }
        return g_pHandleManager->GetSlotObject(i);
    }
    // Clears a stale handle; the slot index either way.
    int32_t Validate()
    {
        const int32_t i = Index();
        if (i != 0 && !IsCurrent()) m_value = 0;
        return i;
    }

    friend bool operator==(Handle a, Handle b) { return a.m_value == b.m_value; }
};

// A handle in a persist stream: writing turns a stale one into 0 (also in
// the caller's variable); reading stores its generation in its slot. An
// index outside the table writes nothing and yields 0.
void SerializeHandle(BAS::IPersistStream& stream, Handle& handle);

} // namespace TOK
