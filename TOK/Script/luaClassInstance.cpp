/*
 * Ties an engine object to the Lua table that scripts see as that object. A handle into
 * game.g_LuaObjRefs leads from engine to table, and a "__cobject" userdata holding a GameObject
 * pointer leads back. CreateLuaObjectPeer has the script function PlaceObject make the table and
 * keeps the handle it returns. Getters and setters then find the table by that handle, touch one
 * field and restore the stack. With handle -1 member reads find nothing and member writes are
 * dropped.
 */
#include "TOK/Script/luaClassInstance.h"

#include <string>

#include "BAS/Core/crDebug.h"
#include "TOK/App/appConsoleQueue.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geObjList.h"
#include "TOK/World/geSerializeString.h"
#include "TOK/Script/luaClassTables.h"
#include "TOK/Script/luaKeySlots.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaStackRestore.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/Script/luaValueReaders.h"
#include "lauxlib.h"

namespace TOK {

namespace {

// Calls the function below its nArgs arguments, no results; an error is
// logged with the format and popped.
void CallLogged(lua_State* L, int nArgs, const char* szErrorFormat)
{
    if (lua_pcall(L, nArgs, 0, 0) == 0) return;
    // An error value need not be text; lua_tostring gives null for a table or nil, which must not
    // reach the format.
    BAS_LOG_ERROR(BAS::g_catDebug, szErrorFormat, lua_isstring(L, -1) ? lua_tostring(L, -1) : "(no message)");
    lua_pop(L, 1);
}

// The game object a "__cobject" userdata on top holds; pops it.
GameObject* PopCObject(lua_State* L)
{
    // The payload is a pointer to the object, not the object itself. Null comes back for a value
    // of another kind and also for a userdata whose pointer the destructor has cleared.
    void* pPayload = CheckLuaUserdata(L, -1, kLuaGameObjectMetatable);
    lua_pop(L, 1);
    return pPayload ? *static_cast<GameObject**>(pPayload) : nullptr;
}

// The game object of the script object at iIndex, read with metamethods.
GameObject* ScriptObjectToGameObject(lua_State* L, int iIndex)
{
    // Tested first because lua_getfield raises an error on a value that cannot be indexed, such as
    // nil.
    if (!lua_istable(L, iIndex)) return nullptr;
    lua_getfield(L, iIndex, "__cobject");
    return PopCObject(L);
}

} // namespace

CLuaClassInstance::CLuaClassInstance(BAS::StringKey cls, int32_t iHandle)
    : m_pStaticClassInfo(LookupStaticClassInfo(cls)), m_class(cls), m_iHandle(iHandle)
{
}

CLuaClassInstance::~CLuaClassInstance()
{
    lua_State* L = g_LuaState;
    // Without a Lua state there is no table left to tell.
    if (!L) return;
    LuaStackRestore restore(L);
    PushLuaObjRef(L, m_iHandle);
    const int iObject = lua_gettop(L);
    // A class marked no_luaobject skips DoneObject, but its pointer is still cleared below.
    if (!(m_pStaticClassInfo && m_pStaticClassInfo->no_luaobject) && !lua_isnil(L, iObject)) {
        PushLuaGameField(L, "DoneObject");
        lua_pushvalue(L, iObject);
        lua_pushboolean(L, 1);
        CallLogged(L, 2, "Error destructing game object - couldn't call 'DoneObject' Lua function: %s");
    }
    // The slot at iObject keeps the table alive even if DoneObject took it out of g_LuaObjRefs.
    // The type test is needed because a raw read works on tables only.
    if (!lua_istable(L, iObject)) return;
    lua_pushstring(L, "__cobject");
    // Raw, so that no __index handler runs during destruction or supplies a userdata that is not
    // this table's own.
    lua_rawget(L, iObject);
    // Only our own object userdata holds a pointer to clear.
    if (void* pPayload = CheckLuaUserdata(L, -1, kLuaGameObjectMetatable)) *static_cast<GameObject**>(pPayload) = nullptr;
}

void CLuaClassInstance::CopyFrom(IClassInstance& other)
{
    auto* pOther = dynamic_cast<CLuaClassInstance*>(&other);
    lua_State* L = g_LuaState;
    if (m_iHandle == -1 || !pOther || !L) return;
    LuaStackRestore restore(L);
    PushLuaGameField(L, "CopyObj");
    // The copying itself is done by the script, which gets the two handles, target first.
    lua_pushinteger(L, m_iHandle);
    lua_pushinteger(L, pOther->m_iHandle);
    CallLogged(L, 2, "Error while copying objects - couldn't call 'CopyObj()' Lua function: %s");
}

// The text belongs to Lua and lasts only while something there, normally the member itself, still
// refers to it; copy it before running script code. A number is not converted: a member holding 5
// gives null.
const char* CLuaClassInstance::GetStringMember(BAS::StringKey name)
{
    lua_State* L = g_LuaState;
    LuaStackRestore restore(L);
    PushLuaInstanceMember(*this, L, name);
    return lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
}

int32_t CLuaClassInstance::GetIntMember(BAS::StringKey name)
{
    lua_State* L = g_LuaState;
    LuaStackRestore restore(L);
    // Booleans read as 1 or 0. The numeric string "5" is no number here and gives
    // kMissingIntMember.
    switch (PushLuaInstanceMember(*this, L, name)) {
    case LUA_TNUMBER: return static_cast<int32_t>(lua_tointeger(L, -1));
    case LUA_TBOOLEAN: return lua_toboolean(L, -1) ? 1 : 0;
    default: return kMissingIntMember;
    }
}

bool CLuaClassInstance::GetBoolMember(BAS::StringKey name)
{
    lua_State* L = g_LuaState;
    LuaStackRestore restore(L);
    PushLuaInstanceMember(*this, L, name);
    // Stricter than Lua's own truth: a number or a string gives false, just as a missing member
    // does.
    return lua_type(L, -1) == LUA_TBOOLEAN && lua_toboolean(L, -1);
}

BAS::Point CLuaClassInstance::GetPointMember(BAS::StringKey name)
{
    lua_State* L = g_LuaState;
    LuaStackRestore restore(L);
    PushLuaInstanceMember(*this, L, name);
    if (const void* p = CheckLuaUserdataTag(L, -1, kLuaPointTag)) return *static_cast<const BAS::Point*>(p);
    // Stands for "no point": x and y are both -2147483648 and there is no z.
    return BAS::Point(static_cast<int32_t>(0x80000000u), static_cast<int32_t>(0x80000000u), BAS::Point::kNoZ);
}

std::vector<BAS::Point> CLuaClassInstance::GetPointListMember(BAS::StringKey name)
{
    std::vector<BAS::Point> points;
    lua_State* L = g_LuaState;
    bool bBadElement = false;
    {
        LuaStackRestore restore(L);
        PushLuaInstanceMember(*this, L, name);
        const int iList = lua_gettop(L);
        if (!lua_istable(L, iList)) return points;
        const int n = static_cast<int>(lua_objlen(L, iList));
        // Stops at the first element that is no point: {p, 5, q} ends at 5 with only p collected.
        for (int i = 1; i <= n && !bBadElement; ++i) {
            lua_pushinteger(L, i);
            lua_gettable(L, iList);
            if (const void* p = CheckLuaUserdataTag(L, -1, kLuaPointTag))
                points.push_back(*static_cast<const BAS::Point*>(p));
            else
                bBadElement = true;
            lua_pop(L, 1);
        }
    }
    if (!bBadElement) return points;
    // Level 0 exists only while Lua is running a function. Then the error goes to that script;
    // otherwise no call would catch it, so it is shown on the console and the points read so far
    // are returned.
    lua_Debug ar;
    // Raised with the stack restored and no guard left in this frame.
    if (lua_getstack(L, 0, &ar)) luaL_error(L, "'point' expected");
    ReportError("'point' expected");
    return points;
}

GameObject* CLuaClassInstance::GetObjectMember(BAS::StringKey name)
{
    lua_State* L = g_LuaState;
    LuaStackRestore restore(L);
    PushLuaInstanceMember(*this, L, name);
    return ScriptObjectToGameObject(L, lua_gettop(L));
}

// The caller owns the returned list. Null means that the member is no table, while an empty table
// gives an empty list.
ObjList* CLuaClassInstance::GetObjListMember(BAS::StringKey name)
{
    lua_State* L = g_LuaState;
    LuaStackRestore restore(L);
    PushLuaInstanceMember(*this, L, name);
    const int iList = lua_gettop(L);
    if (!lua_istable(L, iList)) return nullptr;
    auto* pList = new ObjList;
    const int n = static_cast<int>(lua_objlen(L, iList));
    for (int i = 1; i <= n; ++i) {
        lua_pushinteger(L, i);
        lua_gettable(L, iList);
        // Entries without a game object are skipped, so the result can be shorter than the table:
        // {a, 7, b} gives two handles.
        if (GameObject* pObject = ScriptObjectToGameObject(L, lua_gettop(L))) pList->Append(pObject->m_handle);
        lua_pop(L, 1);
    }
    return pList;
}

void CLuaClassInstance::SetObjListMember(BAS::StringKey name, ObjList& list)
{
    lua_State* L = g_LuaState;
    if (m_iHandle == -1) return;
    LuaStackRestore restore(L);
    // CheckLuaObjRef returns the stack height from before its push, so the table is one above:
    // with 3 values before, it returns 3 and the table is at 4. This absolute index stays right as
    // more values are pushed.
    const int iObject = CheckLuaObjRef(L, m_iHandle) + 1;
    if (!PushNewLuaObjList(L)) return;
    const int iList = lua_gettop(L);
    // The member gets a reference to the list, so filling it afterwards still changes what the
    // object holds.
    lua_pushstring(L, name.c_str());
    lua_pushvalue(L, iList);
    lua_settable(L, iObject);
    int i = 0;
    for (ObjList::ValidIterator it(list, 0); !it.AtEnd(); ++it) {
        lua_pushinteger(L, ++i);
        PushLuaGameObject(L, it.Get().GetObject());
        lua_settable(L, iList);
    }
}

// The frame of the single-value setters. pushValue must push exactly one value, because
// lua_settable takes the key and that value off the top. If the object is missing, CheckLuaObjRef
// supplies a temporary table and the write is lost with it.
template <class PushValue>
void CLuaClassInstance::SetMember(BAS::StringKey name, PushValue pushValue)
{
    lua_State* L = g_LuaState;
    if (m_iHandle == -1) return;
    LuaStackRestore restore(L);
    const int iObject = CheckLuaObjRef(L, m_iHandle) + 1;
    lua_pushstring(L, name.c_str());
    pushValue(L);
    // Not a raw write, so a __newindex handler of the object can take part, as in a script
    // assignment.
    lua_settable(L, iObject);
}

void CLuaClassInstance::SetStringMember(BAS::StringKey name, const char* szText)
{
    SetMember(name, [szText](lua_State* L) {
        if (szText)
            lua_pushstring(L, szText);
        else
            lua_pushnil(L);
    });
}

void CLuaClassInstance::SetIntMember(BAS::StringKey name, int32_t iValue)
{
    SetMember(name, [iValue](lua_State* L) { lua_pushinteger(L, iValue); });
}

void CLuaClassInstance::SetBoolMember(BAS::StringKey name, bool bValue)
{
    SetMember(name, [bValue](lua_State* L) { lua_pushboolean(L, bValue); });
}

void CLuaClassInstance::SetPointMember(BAS::StringKey name, const BAS::Point& pt)
{
    SetMember(name, [&pt](lua_State* L) { *NewLuaPoint(L) = pt; });
}

void CLuaClassInstance::SetObjectMember(BAS::StringKey name, GameObject* pObject)
{
    // The cast gives null for a class instance of another kind; such an object is stored as nil,
    // like a null one.
    auto* pPeer = pObject ? dynamic_cast<CLuaClassInstance*>(pObject->m_pClassInstance) : nullptr;
    SetMember(name, [pPeer](lua_State* L) {
        if (!pPeer) {
            lua_pushnil(L);
            return;
        }
        // Stores the other object's own table and not its handle, so scripts can use the member
        // directly.
        CheckLuaObjRef(L, pPeer->GetHandle());
    });
}

namespace {

// Walks the script object to the entry at iIndex and leaves its key and
// value on top; false past the last entry.
bool PushMemberAt(lua_State* L, int iObject, int32_t iIndex)
{
    if (iIndex < 0) return false;
    lua_pushnil(L);
    // lua_next needs the previous key on top, so only the value is popped on each step. At the end
    // it removes the key too, leaving nothing behind. The order is the table's own, so an index
    // means the same entry only while no field is added.
    for (int32_t i = 0; lua_next(L, iObject); ++i) {
        if (i == iIndex) return true;
        lua_pop(L, 1);
    }
    return false;
}

bool FieldIsString(lua_State* L, int iTable, const char* szField, const char* szWanted)
{
    // Read with metamethods, so a class name inherited through the metatable counts as well.
    lua_getfield(L, iTable, szField);
    const bool bString = lua_type(L, -1) == LUA_TSTRING;
    const bool bMatch = bString && (!szWanted || std::string(lua_tostring(L, -1)) == szWanted);
    lua_pop(L, 1);
    return bMatch;
}

int32_t ClassifyMember(lua_State* L, int iValue)
{
    switch (lua_type(L, iValue)) {
    case LUA_TNUMBER: return lmtNumber;
    case LUA_TSTRING: return lmtString;
    case LUA_TUSERDATA:
    case LUA_TLIGHTUSERDATA:
        if (CheckLuaUserdataTag(L, iValue, kLuaPointTag)) return lmtPoint;
        if (CheckLuaUserdataTag(L, iValue, kLuaBoxTag)) return lmtBox;
        return lmtOther;
    case LUA_TTABLE:
        // Tested before "class", so a table that has both fields counts as a list.
        if (FieldIsString(L, iValue, "userdatatype__", "objlist")) return lmtObjList;
        if (FieldIsString(L, iValue, "class", nullptr)) return lmtObject;
        return lmtOther;
    default: return lmtOther;
    }
}

} // namespace

// Counts entries with keys of any type, so valid indices for the name and type queries run from 0
// to the count less one. A missing object counts 0.
int32_t CLuaClassInstance::GetMemberCount()
{
    lua_State* L = g_LuaState;
    LuaStackRestore restore(L);
    const int iObject = CheckLuaObjRef(L, m_iHandle) + 1;
    int32_t n = 0;
    lua_pushnil(L);
    while (lua_next(L, iObject)) {
        ++n;
        lua_pop(L, 1);
    }
    return n;
}

BAS::StringKey CLuaClassInstance::GetMemberName(int32_t iIndex)
{
    lua_State* L = g_LuaState;
    LuaStackRestore restore(L);
    const int iObject = CheckLuaObjRef(L, m_iHandle) + 1;
    if (!PushMemberAt(L, iObject, iIndex)) return BAS::StringKey();
    // lua_tostring turns a number into a string in its own slot; the copy leaves the key as it
    // was. Key 3 is named "3".
    lua_pushvalue(L, -2);
    const char* szKey = lua_isstring(L, -1) ? lua_tostring(L, -1) : nullptr;
    return szKey && *szKey ? BAS::StringKey(szKey) : BAS::StringKey();
}

int32_t CLuaClassInstance::GetMemberType(int32_t iIndex)
{
    lua_State* L = g_LuaState;
    LuaStackRestore restore(L);
    const int iObject = CheckLuaObjRef(L, m_iHandle) + 1;
    if (!PushMemberAt(L, iObject, iIndex)) return lmtOther;
    return ClassifyMember(L, lua_gettop(L));
}

void CLuaClassInstance::Persist(BAS::IPersistStream& stream)
{
    // Handle, class name and owner form the stream layout, and the same calls read and write, so
    // their order must stay.
    stream.Persist(m_iHandle);
    std::string strClass = m_class.c_str();
    SerializeString(stream, strClass);
    if (!stream.IsWriting()) {
        m_class = BAS::StringKey(strClass.c_str());
        // The class info is a pointer of this process, so it is looked up again by the loaded
        // name.
        m_pStaticClassInfo = LookupStaticClassInfo(m_class);
    }
    // Loaded into a local first, so that m_pOwner changes only after the check below.
    GameObject* pOwner = m_pOwner;
    BAS::PersistObjectAs(stream, pOwner);
    if (stream.IsWriting() || !pOwner) return;
    // A loading object sets itself as the owner first: any other is damage,
    // and would be left pointing at what the failed read destroys.
    if (m_pOwner && pOwner != m_pOwner) BAS_THROW(BAS::Persist::Exception);
    m_pOwner = pOwner;
}

Entity* CLuaClassInstance::GetEntity() { return m_pStaticClassInfo ? m_pStaticClassInfo->entity : nullptr; }

CLuaClassInstance* NewLuaClassInstance(BAS::StringKey cls, int32_t iHandle) { return new CLuaClassInstance(cls, iHandle); }

// Calls PlaceObject with the class name, nil and a userdata holding the owner's pointer. With
// bLeaveResult exactly one value stays on the stack, the object or nil after an error; without it
// the stack is as before.
void CreateLuaObjectPeer(CLuaClassInstance& instance, lua_State* L, bool bLeaveResult)
{
    const int iTop = lua_gettop(L);
    PushLuaGameField(L, "PlaceObject");
    lua_pushstring(L, instance.m_class.c_str());
    lua_pushnil(L);
    *static_cast<GameObject**>(lua_newuserdata(L, sizeof(GameObject*))) = instance.m_pOwner;
    // Creates the metatable on first use and pushes the registered one later. CheckLuaUserdata
    // looks for it by this name, so without it the pointer would not be recognised.
    luaL_newmetatable(L, kLuaGameObjectMetatable);
    lua_setmetatable(L, -2);
    if (lua_pcall(L, 3, 2, 0) != 0) {
        BAS_LOG_ERROR(BAS::g_catDebug, "Error creating game object - couldn't call 'PlaceObject' Lua function: %s",
                      lua_isstring(L, -1) ? lua_tostring(L, -1) : "(no message)");
        lua_settop(L, iTop);
        if (bLeaveResult) lua_pushnil(L);
        return;
    }
    // PlaceObject returns the object and then its handle, so the handle is on top; cutting the
    // stack to iTop + 1 drops it and keeps the object.
    instance.m_iHandle = static_cast<int32_t>(lua_tointeger(L, -1));
    lua_settop(L, bLeaveResult ? iTop + 1 : iTop);
}

// Read on every member access of an object from the engine: one core read
// walks game.g_LuaObjRefs[handle] and pushes only the object.
int PushLuaObjRef(lua_State* L, int32_t iHandle)
{
    // The key slots are made once, on the first call, and reused.
    static const int s_path[] = {LuaKeySlot(BAS::StringKey("game")), LuaKeySlot(BAS::StringKey("g_LuaObjRefs"))};
    if (!lua_checkstack(L, 6)) {
        lua_pushnil(L);
        return LUA_TNIL;
    }
    return PushLuaRawPath(L, LUA_GLOBALSINDEX, s_path, iHandle);
}

// Leaves a table on top in either case. The empty one that replaces a missing object is not
// entered in g_LuaObjRefs: reads from it find nothing and writes to it vanish.
int CheckLuaObjRef(lua_State* L, int32_t iHandle)
{
    if (PushLuaObjRef(L, iHandle) == LUA_TTABLE) return lua_gettop(L) - 1;
    BAS_LOG(BAS::g_catDebug, "Lua object with handle %d reported missing!", iHandle);
    lua_pop(L, 1);
    lua_newtable(L);
    return lua_gettop(L) - 1;
}

void PushLuaObjectPeer(CLuaClassInstance& instance, lua_State* L)
{
    PushLuaObjRef(L, instance.GetHandle());
    // Any value but nil is taken as the existing peer; nil is dropped first so that only one value
    // is left on the stack.
    if (!lua_isnil(L, -1)) return;
    lua_pop(L, 1);
    CreateLuaObjectPeer(instance, L, true);
}

int PushLuaInstanceMember(CLuaClassInstance& instance, lua_State* L, BAS::StringKey name)
{
    // Ends here without the log line that CheckLuaObjRef would write for an object that has no
    // peer yet.
    if (instance.GetHandle() == -1) {
        lua_pushnil(L);
        return LUA_TNIL;
    }
    // The object stays below the member, so the number of values pushed varies; callers read the
    // member at -1 and restore the stack themselves.
    CheckLuaObjRef(L, instance.GetHandle());
    return PushLuaRawMember(L, -1, LuaKeySlot(name));
}

} // namespace TOK
