/*
 * Keeps each group as a ring in m_next, every member leading to the next and the last to the
 * first. GenerateGroupIDs turns rings into numbers; AssignObjectGroup, called object by object,
 * and then CleanupGroupIDs turn numbers back into rings. In the first direction m_ids numbers
 * every member reached, in the second only each number's first.
 */
#include "TOK/App/edGroupTables.h"

#include "TOK/App/edEditor.h"
#include "TOK/World/geGameObject.h"

EDIT::GroupTables* g_pGroupTables = nullptr;

namespace EDIT {

namespace {

// An object the handle table had no slot for cannot be told apart by handle.
bool HasHandle(const TOK::GameObject& object) { return object.GetHandle().m_value != 0; }

} // namespace

void GroupTables::SetObjectGroup(const TOK::GameObject& key, const TOK::GameObject* pNext)
{
    if (!HasHandle(key) || (pNext && !HasHandle(*pNext))) return;
    if (pNext)
        m_next[key.GetHandle()] = pNext->GetHandle();
    else
        m_next.erase(key.GetHandle());
}

TOK::Handle GroupTables::GetNextGroupHandle(const TOK::GameObject& object) const
{
    const auto it = m_next.find(object.GetHandle());
    return it == m_next.end() ? TOK::Handle() : it->second;
}

TOK::GameObject* GroupTables::GetNextGroupMember(const TOK::GameObject& object) const
{
    return GetNextGroupHandle(object).GetObject();
}

void GroupTables::AssignObjectGroup(const TOK::GameObject& object, int32_t iGroup)
{
    if (iGroup == -1 || !HasHandle(object)) return;
    const auto it = m_last.find(iGroup);
    // Giving A, B and C the number 5 records A as first, then links A to B and B to C.
    // CleanupGroupIDs adds the link from C to A.
    if (it != m_last.end())
        m_next[it->second] = object.GetHandle();
    else
        m_ids[object.GetHandle()] = iGroup;
    m_last[iGroup] = object.GetHandle();
}

void GroupTables::GenerateGroupIDs()
{
    m_ids.clear();
    int32_t iCounter = 0;
    for (const auto& [key, next] : m_next) {
        // Already numbered from an earlier member of its ring.
        if (m_ids.count(key)) continue;
        m_ids[key] = iCounter;
        TOK::Handle h = next;
        for (size_t n = 0; n < m_next.size() && !(h == key) && h.IsCurrent(); ++n) {
            const auto it = m_next.find(h);
            // A broken ring leads into another's members: they keep theirs.
            if (it == m_next.end() || m_ids.count(h)) break;
            m_ids[h] = iCounter;
            h = it->second;
        }
        ++iCounter;
    }
}

void GroupTables::CleanupGroupIDs()
{
    // An empty m_last means the numbers came from GenerateGroupIDs, whose rings are closed
    // already. A number with a single object links that object to itself.
    if (!m_last.empty())
        for (const auto& [first, iGroup] : m_ids) {
            const auto it = m_last.find(iGroup);
            if (it != m_last.end()) m_next[it->second] = first;
        }
    m_ids.clear();
    m_last.clear();
}

int32_t GroupTables::GetGroupID(const TOK::GameObject& object) const
{
    const auto it = m_ids.find(object.GetHandle());
    return it == m_ids.end() ? -1 : it->second;
}

} // namespace EDIT
