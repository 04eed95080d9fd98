#pragma once
// Object groups: closed rings of members in the editor's group tables,
// formed and dissolved from object lists, left by destroyed objects, and
// the script functions and methods over them. Without group tables
// nothing is grouped.
#include "BAS/Core/crRefCount.h"
#include "TOK/World/geGameObject.h"

struct lua_State;

namespace TOK {

class ObjList;

class GroupEnum : public GameObject::IGroupEnum, public BAS::CRefCounted {
public:
    explicit GroupEnum(GameObject* pStart) : m_bValid(pStart != nullptr), m_pStart(pStart) {}
    bool Next() override;
    GameObject* Current() override { return m_bValid ? m_pCurrent : nullptr; }
    void Reset() override;

private:
    bool m_bValid;
    GameObject* m_pStart;
    GameObject* m_pCurrent = nullptr;
    size_t m_uSteps = 0;
};

// Dissolves the groups of the listed objects first, then rings the live
// ones in list order. Stale handles in the list become null.
void GroupObjectList(ObjList& list);
// Every member of each listed object's ring leaves it.
void UngroupObjectList(ObjList& list);
// The object leaves its ring; the rest stays grouped.
void RemoveFromGroup(Handle handle);

namespace GroupFunctions {

int Group(lua_State* L);
int Ungroup(lua_State* L);
int GenerateGroupIDs(lua_State* L);
int CleanupGroupIDs(lua_State* L);
int IsGrouped(lua_State* L);
int GetGroupID(lua_State* L);
int SetGroupID(lua_State* L);
int GetObjectsInGroup(lua_State* L);

} // namespace GroupFunctions

} // namespace TOK
