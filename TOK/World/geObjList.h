#pragma once
// A persistent list of game objects, held as handles: it silently outlives
// the objects in it. Walking it through a ValidIterator visits only entries
// that still resolve and clears the stale ones it passes; entries are never
// removed, so the list keeps its length.
#include <cstdint>
#include <deque>

#include "BAS/Files/psPersistStream.h"
#include "TOK/World/geHandle.h"

namespace TOK {

class ObjList : public BAS::IPersistent {
public:
    // The extra word, the count, then each handle (0 for a stale one).
    void Persist(BAS::IPersistStream& stream) override;
    uint32_t GetPersistId() override { return BAS::PersistCode("obls"); }

    void Append(Handle handle) { m_handles.push_back(handle); }
    size_t Size() const { return m_handles.size(); }
    Handle& operator[](size_t i) { return m_handles[i]; }

    class ValidIterator {
    public:
        ValidIterator(ObjList& list, size_t uStart);
        ValidIterator& operator++();
        bool AtEnd() const { return m_uIndex >= m_list.m_handles.size(); }
        Handle& Get() const { return m_list.m_handles[m_uIndex]; }
        size_t Index() const { return m_uIndex; }

    private:
        // Stops on a valid entry or the end; stale entries passed become 0.
        void SkipInvalid();

        ObjList& m_list;
        size_t m_uIndex;
    };

    std::deque<Handle> m_handles;
    uint32_t m_uExtra = 0;
};

BAS::IPersistent* CreateObjList();
// Registers 'obls' with the persist factory.
void RegisterObjListClass();

} // namespace TOK
