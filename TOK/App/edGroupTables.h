#pragma once
// The editor's object-group tables: the ring of next members, the group
// numbers groups are saved by, and the last member given each number while
// groups are rebuilt from numbers. Keyed and walked by handle, not address,
// so numbers repeat in every run and a destroyed object's entry is still
// found. Walks stop at a missing entry or a stale handle, and after as many
// steps as the ring table has entries, so a broken ring cannot hold them.
#include <cstdint>
#include <map>

#include "TOK/World/geHandle.h"

namespace TOK {
class GameObject;
}

namespace EDIT {

struct HandleOrder {
    bool operator()(TOK::Handle a, TOK::Handle b) const { return a.m_value < b.m_value; }
};

class GroupTables {
public:
    // A null next removes the key's entry. Objects without a handle are
    // never grouped.
    void SetObjectGroup(const TOK::GameObject& key, const TOK::GameObject* pNext);
    // The null handle when the object has no entry.
    TOK::Handle GetNextGroupHandle(const TOK::GameObject& object) const;
    // Null without an entry or when the entry no longer resolves.
    TOK::GameObject* GetNextGroupMember(const TOK::GameObject& object) const;
    // -1: not grouped. Links the number's last member to the object, or
    // makes the object the number's first.
    void AssignObjectGroup(const TOK::GameObject& object, int32_t iGroup);
    // Numbers every ring from 0 in the order of its lowest-keyed member.
    void GenerateGroupIDs();
    // Closes the chains of the numbers into rings; empties the numbers.
    void CleanupGroupIDs();
    // -1 when the object has no number.
    int32_t GetGroupID(const TOK::GameObject& object) const;
    size_t GetRingEntryCount() const { return m_next.size(); }

private:
    std::map<TOK::Handle, TOK::Handle, HandleOrder> m_next;
    std::map<TOK::Handle, int32_t, HandleOrder> m_ids;
    std::map<int32_t, TOK::Handle> m_last;
};

} // namespace EDIT
