#pragma once
// Handles: how everything refers to a game object across frames and saves.
// A handle is the signed slot index shifted left by 8, ORed with the slot's
// generation at the time the slot was taken; releasing a slot bumps its
// generation, so every old copy stops resolving. Negative slots form the
// asynchronous pool, positive ones the synchronous pool; slot 0 is the null
// handle. A free slot's table entry links to the next free slot of its pool
// (FIFO: freed slots go to the back), so the lists need no memory of their
// own; links carry bit 0, which no object address has, so that resolution
// tells them from objects.
#include <cstdint>
#include <memory>
#include <string>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crStatsSender.h"

namespace BAS {
class IIni;
class IPersistStream;
} // namespace BAS

namespace TOK {

class GameObject;

// Set in the table entries that link free slots.
inline constexpr uintptr_t kLinkBit = 1;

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
    // An empty table of the global one's sizes, for a load to read a save
    // into apart from the running game; null without a global table.
    static std::unique_ptr<HandleManager> CreateLikeGlobal();
    // Swaps the global table with the given one.
    static void ExchangeGlobal(std::unique_ptr<HandleManager>& pTable);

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
        return (reinterpret_cast<uintptr_t>(p) & kLinkBit) ? nullptr : static_cast<GameObject*>(p);
    }
    // On a free list; a list's last slot holds no link.
    bool IsFree(int32_t iIndex) const
    {
        void* const* ppSlot = &m_ppObjects[iIndex];
        return (reinterpret_cast<uintptr_t>(*ppSlot) & kLinkBit) || ppSlot == m_ppLastAsync || ppSlot == m_ppLastSync;
    }
    // A loading object restores its own slot.
    void SetSlotObject(int32_t iIndex, GameObject* pObject) { m_ppObjects[iIndex] = pObject; }

    std::string& GetText(std::string& strText, float fSeconds, uint32_t uFrames) override;

private:
    HandleManager(int32_t iPoolSize, int32_t iAsyncHandles);

    static void* Link(void** ppSlot)
    {
        return ppSlot ? reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(ppSlot) | kLinkBit) : nullptr;
    }
    static void** Next(void** ppSlot)
    {
        return reinterpret_cast<void**>(reinterpret_cast<uintptr_t>(*ppSlot) & ~kLinkBit);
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
};

// Null before start-up made the table and after shutdown.
extern HandleManager* g_pHandleManager;

// What resolution reads, kept at a fixed address so that the hot path needs
// no pointer chase and no null test: without a table it describes slot 0
// alone, empty, generation 0. The bounds are 64-bit so that clearing a
// 32-bit handle cannot alias them and loops keep them in registers.
struct HandleTableView {
    void* const* ppObjects;
    const uint8_t* pGenerations;
    int64_t iLowest;
    uint64_t uSpan;
};
extern HandleTableView g_handleTableView;

struct Handle {
    uint32_t m_value = 0;

    static Handle Make(int32_t iIndex, uint8_t uGeneration)
    {
        return {static_cast<uint32_t>(iIndex) << 8 | uGeneration};
    }
    int32_t Index() const { return static_cast<int32_t>(m_value) >> 8; }
    uint8_t Generation() const { return static_cast<uint8_t>(m_value); }
    // In the table, with the slot's generation (the null handle too, while
    // slot 0 keeps generation 0).
    bool Matches() const
    {
        const HandleTableView& view = g_handleTableView;
        const int32_t i = Index();
        return static_cast<uint64_t>(i - view.iLowest) <= view.uSpan && view.pGenerations[i] == Generation();
    }
    // Taken and current: not null, in range, with the slot's generation.
    bool IsCurrent() const { return Index() != 0 && Matches(); }

    // The object, or null; a stale handle is cleared. The null handle
    // finds slot 0, which never holds an object.
    GameObject* GetObject()
    {
        if (!Matches()) {
            m_value = 0;
            return nullptr;
        }
        // Slot 0's entry is null.
        void* p = g_handleTableView.ppObjects[Index()];
        return (reinterpret_cast<uintptr_t>(p) & kLinkBit) ? nullptr : static_cast<GameObject*>(p);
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
