#include "TOK/World/geObjectGroups.h"

#include <set>
#include <vector>

#include "TOK/App/edEditor.h"
#include "TOK/App/edGroupTables.h"
#include "TOK/World/geObjList.h"
#include "TOK/World/geObjectHooks.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValuePushers.h"

namespace TOK {

namespace {

GameObject* NextMember(const GameObject& object)
{
    return g_pGroupTables ? g_pGroupTables->GetNextGroupMember(object) : nullptr;
}

size_t RingEntries() { return g_pGroupTables ? g_pGroupTables->GetRingEntryCount() : 0; }

// The live objects of the list in order; stale handles are cleared.
std::vector<GameObject*> LiveObjects(ObjList& list)
{
    std::vector<GameObject*> objects;
    for (size_t i = 0; i < list.Size(); ++i)
        if (GameObject* p = list[i].GetObject()) objects.push_back(p);
    return objects;
}

// Takes every member of the object's ring out, walking from the object
// until the ring is back at it or breaks.
void Dissolve(GameObject& object)
{
    GameObject* pCurrent = &object;
    for (size_t n = RingEntries(); pCurrent && n > 0; --n) {
        GameObject* pNext = NextMember(*pCurrent);
        g_pGroupTables->SetObjectGroup(*pCurrent, nullptr);
        if (pNext == &object) break;
        pCurrent = pNext;
    }
}

// Reads an object list argument into a temporary list of handles.
bool ReadListArgument(lua_State* L, ObjList& list)
{
    std::vector<GameObject*> objects;
    if (!ReadLuaArgumentsOrReport(L, objects)) return false;
    for (GameObject* p : objects) list.Append(p ? p->GetHandle() : Handle());
    return true;
}

} // namespace

bool GroupEnum::Next()
{
    if (!m_bValid) return false;
    if (!m_pCurrent) {
        m_pCurrent = m_pStart;
        m_uSteps = 0;
        return true;
    }
    m_pCurrent = NextMember(*m_pCurrent);
    // Back at the start, broken, or on for more steps than a chain of all
    // the entries has.
    if (m_pCurrent == m_pStart || !m_pCurrent || ++m_uSteps > RingEntries()) {
        m_bValid = false;
        return false;
    }
    return true;
}

void GroupEnum::Reset()
{
    if (!m_pStart) return;
    m_pCurrent = nullptr;
    m_bValid = true;
}

bool GameObject::IsGrouped() const
{
    return g_pGroupTables && g_pGroupTables->GetNextGroupHandle(*this).m_value != 0;
}

BAS::RCPtr<GameObject::IGroupEnum> GameObject::EnumGroup() const
{
    return BAS::RCPtr<IGroupEnum>(new GroupEnum(IsGrouped() ? const_cast<GameObject*>(this) : nullptr));
}

void GroupObjectList(ObjList& list)
{
    UngroupObjectList(list);
    if (!g_pGroupTables) return;
    std::vector<GameObject*> objects = LiveObjects(list);
    // An object listed twice would point at two successors and break the ring.
    std::set<GameObject*> seen;
    std::erase_if(objects, [&seen](GameObject* p) { return !seen.insert(p).second; });
    if (objects.empty()) return;
    for (size_t i = 1; i < objects.size(); ++i) g_pGroupTables->SetObjectGroup(*objects[i - 1], objects[i]);
    g_pGroupTables->SetObjectGroup(*objects.back(), objects.front());
}

void UngroupObjectList(ObjList& list)
{
    const std::vector<GameObject*> objects = LiveObjects(list);
    if (!g_pGroupTables) return;
    for (GameObject* p : objects)
        if (p->IsGrouped()) Dissolve(*p);
}

void RemoveFromGroup(Handle handle)
{
    GameObject* pObject = handle.GetObject();
    if (!pObject || !pObject->IsGrouped()) return;
    GameObject* pNext = NextMember(*pObject);
    g_pGroupTables->SetObjectGroup(*pObject, nullptr);
    if (!pNext || pNext == pObject) return;
    GameObject* p = pNext;
    for (size_t n = RingEntries(); p && n > 0; --n) {
        GameObject* pAfter = NextMember(*p);
        if (pAfter == pObject) {
            g_pGroupTables->SetObjectGroup(*p, pNext);
            return;
        }
        p = pAfter;
    }
}

void RemoveObjectFromGroup(GameObject& object) { RemoveFromGroup(object.GetHandle()); }

namespace GroupFunctions {

int Group(lua_State* L)
{
    ObjList list;
    if (ReadListArgument(L, list)) GroupObjectList(list);
    return 0;
}

int Ungroup(lua_State* L)
{
    ObjList list;
    if (ReadListArgument(L, list)) UngroupObjectList(list);
    return 0;
}

int GenerateGroupIDs(lua_State*)
{
    if (g_pGroupTables) g_pGroupTables->GenerateGroupIDs();
    return 0;
}

int CleanupGroupIDs(lua_State*)
{
    if (g_pGroupTables) g_pGroupTables->CleanupGroupIDs();
    return 0;
}

int IsGrouped(lua_State* L)
{
    GameObject* pObject = nullptr;
    return PushLuaBool(L, ReadLuaArgumentsOrReport(L, pObject) && pObject->IsGrouped());
}

int GetGroupID(lua_State* L)
{
    GameObject* pObject = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pObject)) return PushLuaBool(L, false);
    return PushLuaInt(L, g_pGroupTables ? g_pGroupTables->GetGroupID(*pObject) : -1);
}

int SetGroupID(lua_State* L)
{
    GameObject* pObject = nullptr;
    int iGroup = -1;
    if (ReadLuaArgumentsOrReport(L, pObject, iGroup) && g_pGroupTables) g_pGroupTables->AssignObjectGroup(*pObject, iGroup);
    return 0;
}

int GetObjectsInGroup(lua_State* L)
{
    GameObject* pObject = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pObject)) return 0;
    std::vector<GameObject*> members;
    const BAS::RCPtr<GameObject::IGroupEnum> pEnum = pObject->EnumGroup();
    while (pEnum->Next()) members.push_back(pEnum->Current());
    NewLuaObjList(L, members);
    return 1;
}

} // namespace GroupFunctions

} // namespace TOK
