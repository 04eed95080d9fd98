/*
 * Saves and loads a list of handles and walks those that still lead to an object. Persist uses one
 * field order for both directions, and loading replaces the handles held before.
 */
#include "TOK/World/geObjList.h"

namespace TOK {

namespace {

// Registered at start-up, so loading finds the class without a caller.
const bool s_bRegistered = (RegisterObjListClass(), true);

} // namespace

void ObjList::Persist(BAS::IPersistStream& stream)
{
    stream.Persist(m_uExtra);
    uint32_t uCount = static_cast<uint32_t>(m_handles.size());
    stream.Persist(uCount);
    if (stream.IsWriting()) {
        for (Handle& handle : m_handles) SerializeHandle(stream, handle);
        return;
    }
    // Grown entry by entry: a damaged count runs out of input, not memory.
    m_handles.clear();
    for (uint32_t i = 0; i < uCount; ++i) {
        Handle handle;
        SerializeHandle(stream, handle);
        m_handles.push_back(handle);
    }
}

ObjList::ValidIterator::ValidIterator(ObjList& list, size_t uStart) : m_list(list), m_uIndex(uStart) { SkipInvalid(); }

ObjList::ValidIterator& ObjList::ValidIterator::operator++()
{
    ++m_uIndex;
    SkipInvalid();
    return *this;
}

void ObjList::ValidIterator::SkipInvalid()
{
    // Tests the end first, as Get indexes unchecked. From index 0, the entries empty, stale, live
    // make it pass the first, zero the second and stop at 2.
    for (; !AtEnd(); ++m_uIndex) {
        Handle& handle = Get();
        const int32_t iIndex = handle.Index();
        if (iIndex == 0) continue;
        if (!handle.IsCurrent()) {
            handle = Handle();
            continue;
        }
        // A current handle without an object is passed but left unchanged.
        if (g_pHandleManager->GetSlotObject(iIndex)) return;
    }
}

BAS::IPersistent* CreateObjList() { return new ObjList; }

// A temporary list is made just to ask its id.
void RegisterObjListClass() { BAS::GetPersistFactory()->Register(ObjList().GetPersistId(), CreateObjList); }

} // namespace TOK
