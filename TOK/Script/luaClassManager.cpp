/*
 * Answers questions about the script class hierarchy by reading the class tables on g_LuaState
 * afresh at each call, so changes made by scripts show at once. Ancestry and parents come from raw
 * reads of a class's own tables, while children and descendants come from calling the class's
 * script methods. The queries hold a LuaStackRestore, so the helpers below may leave tables,
 * results or error texts on the stack for it to drop. The free functions at the end pass engine
 * questions to whichever manager SetClassManager stored last.
 */
#include "TOK/Script/luaClassManager.h"

#include "TOK/Script/luaClassTables.h"
#include "TOK/Script/luaStackRestore.h"
#include "TOK/Script/luaState.h"
#include "lua.h"

namespace TOK {

BAS::DebugCategory g_catClasses("Classes");
IClassManager* g_pClassManager = nullptr;

namespace {

// The two tables are laid out differently: "__parents" holds class names as values, "__ancestors"
// holds them as keys. This decides the bValues flag given to AppendStrings.
const BAS::StringKey s_keyParents("__parents");
const BAS::StringKey s_keyAncestors("__ancestors");

bool PushMemberTable(lua_State* L, BAS::StringKey cls, BAS::StringKey key)
{
    // Whatever was pushed stays on the stack, on failure too, so callers need a LuaStackRestore in
    // place first.
    if (!PushLuaClassTable(L, cls.c_str())) return false;
    lua_pushstring(L, key.c_str());
    lua_rawget(L, -2);
    return lua_istable(L, -1);
}

// Appends the string keys (bValues false) or string values of the table on top.
void AppendStrings(lua_State* L, bool bValues, ClassList& out)
{
    if (!lua_checkstack(L, 3)) return;
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        const int iSlot = bValues ? -1 : -2;
        // The type is tested before lua_tostring because that call turns a number into a string in
        // place, and a key changed so would break lua_next.
        if (lua_type(L, iSlot) == LUA_TSTRING) out.emplace_back(lua_tostring(L, iSlot));
        // Pops only the value; the key must stay on top for the next lua_next.
        lua_pop(L, 1);
    }
}

// Calls the class's method without arguments but itself and leaves its one
// result; false when the class is no table or the call failed.
bool CallClassMethod(lua_State* L, BAS::StringKey cls, const char* szMethod)
{
    if (!PushLuaClassTable(L, cls.c_str()) || !lua_checkstack(L, 3)) return false;
    // Unlike the raw reads elsewhere, lua_getfield honours metamethods, so a method reached
    // through the class's metatable is found as well. A missing method makes lua_pcall fail and
    // gives false.
    lua_getfield(L, -1, szMethod);
    lua_pushvalue(L, -2);
    return lua_pcall(L, 1, 1, 0) == 0;
}

// The method's result is a table with class names as keys. The list is cleared first, so a failed
// call or a result that is no table leaves it empty.
void CollectMethodKeys(BAS::StringKey cls, const char* szMethod, ClassList& out)
{
    out.clear();
    lua_State* L = g_LuaState;
    LuaStackRestore restore(L);
    if (CallClassMethod(L, cls, szMethod) && lua_istable(L, -1)) AppendStrings(L, false, out);
}

// Looked up in the class exactly as spelled here, so the texts must match the names of the script
// methods.
constexpr const char* kGetChildren = "GetChildren";
constexpr const char* kGetDescendents = "GetDescendents";

} // namespace

bool CLuaClassManager::ClassExists(BAS::StringKey cls)
{
    lua_State* L = g_LuaState;
    LuaStackRestore restore(L);
    return PushLuaClassTable(L, cls.c_str());
}

bool CLuaClassManager::IsKindOf(BAS::StringKey cls, BAS::StringKey base)
{
    // A class is a kind of itself even when no such class exists, as equal names are accepted
    // without asking Lua.
    return cls == base || IsDescendantOf(cls, base);
}

bool CLuaClassManager::IsKindOfAny(BAS::StringKey cls, const ClassList& bases)
{
    // Names are compared across the whole list first, which spares the table lookups when the
    // class itself is listed.
    for (BAS::StringKey base : bases)
        if (base == cls) return true;
    return IsDescendantOfAny(cls, bases);
}

bool CLuaClassManager::IsDescendantOf(BAS::StringKey cls, BAS::StringKey base)
{
    lua_State* L = g_LuaState;
    LuaStackRestore restore(L);
    if (!PushMemberTable(L, cls, s_keyAncestors)) return false;
    lua_pushstring(L, base.c_str());
    lua_rawget(L, -2);
    // Any value but nil and false counts. With "__ancestors" = {A = true}, base A gives true and
    // base B reads nil, giving false.
    return lua_toboolean(L, -1) != 0;
}

bool CLuaClassManager::IsDescendantOfAny(BAS::StringKey cls, const ClassList& bases)
{
    for (BAS::StringKey base : bases)
        if (IsDescendantOf(cls, base)) return true;
    return false;
}

void CLuaClassManager::GetParents(BAS::StringKey cls, ClassList& out)
{
    out.clear();
    lua_State* L = g_LuaState;
    LuaStackRestore restore(L);
    if (PushMemberTable(L, cls, s_keyParents)) AppendStrings(L, true, out);
}

void CLuaClassManager::GetAncestors(BAS::StringKey cls, ClassList& out)
{
    out.clear();
    lua_State* L = g_LuaState;
    LuaStackRestore restore(L);
    if (PushMemberTable(L, cls, s_keyAncestors)) AppendStrings(L, false, out);
}

void CLuaClassManager::GetChildren(BAS::StringKey cls, ClassList& out) { CollectMethodKeys(cls, kGetChildren, out); }

void CLuaClassManager::GetDescendants(BAS::StringKey cls, ClassList& out)
{
    CollectMethodKeys(cls, kGetDescendents, out);
}

bool CLuaClassManager::HasDescendants(BAS::StringKey cls)
{
    lua_State* L = g_LuaState;
    LuaStackRestore restore(L);
    if (!CallClassMethod(L, cls, kGetDescendents) || !lua_istable(L, -1)) return false;
    lua_pushnil(L);
    // One entry is enough, so no list is built; the key and value left behind go with the restore.
    return lua_next(L, -2) != 0;
}

void CLuaClassManager::EnumDescendants(BAS::StringKey cls, IClassEnum& enumerator)
{
    ClassList descendants;
    GetDescendants(cls, descendants);
    for (BAS::StringKey descendant : descendants) enumerator.OnClass(descendant);
}

void CLuaClassManager::EnumClasses(IClassEnum& enumerator)
{
    // Collected first: OnClass may run scripts on the same state.
    ClassList classes;
    {
        // The inner block ends the stack restore before the first OnClass call, so callbacks start
        // with the stack as the caller left it.
        lua_State* L = g_LuaState;
        LuaStackRestore restore(L);
        if (!PushLuaClassesTable(L)) return;
        AppendStrings(L, false, classes);
    }
    for (BAS::StringKey cls : classes) enumerator.OnClass(cls);
}

namespace {

int MemberType(BAS::StringKey cls, BAS::StringKey key)
{
    lua_State* L = g_LuaState;
    LuaStackRestore restore(L);
    if (PushLuaClassMember(L, cls.c_str(), key) == lua_gettop(L)) return LUA_TNONE;
    return lua_type(L, -1);
}

} // namespace

bool CLuaClassManager::IsNumberMember(BAS::StringKey cls, BAS::StringKey key)
{
    return MemberType(cls, key) == LUA_TNUMBER;
}

bool CLuaClassManager::IsStringMember(BAS::StringKey cls, BAS::StringKey key)
{
    return MemberType(cls, key) == LUA_TSTRING;
}

bool CLuaClassManager::IsFunctionMember(BAS::StringKey cls, BAS::StringKey key)
{
    return MemberType(cls, key) == LUA_TFUNCTION;
}

int CLuaClassManager::GetIntMember(BAS::StringKey cls, BAS::StringKey key)
{
    lua_State* L = g_LuaState;
    LuaStackRestore restore(L);
    if (PushLuaClassMember(L, cls.c_str(), key) == lua_gettop(L)) return -1;
    // The type is tested first because lua_tointeger also converts text: a member "12" gives -1
    // here, not 12. A stored -1 looks the same as a missing member.
    switch (lua_type(L, -1)) {
    case LUA_TNUMBER: return static_cast<int>(lua_tointeger(L, -1));
    case LUA_TBOOLEAN: return lua_toboolean(L, -1) ? 1 : 0;
    default: return -1;
    }
}

std::string CLuaClassManager::GetStringMember(BAS::StringKey cls, BAS::StringKey key)
{
    lua_State* L = g_LuaState;
    LuaStackRestore restore(L);
    if (PushLuaClassMember(L, cls.c_str(), key) == lua_gettop(L) || lua_type(L, -1) != LUA_TSTRING)
        return std::string();
    size_t uLength = 0;
    // The length keeps zero bytes inside the text, and the copy is made while the string is still
    // on the stack, where Lua cannot collect it.
    const char* sz = lua_tolstring(L, -1, &uLength);
    return std::string(sz, uLength);
}

CLuaClassManager& GetLiveClassManager()
{
    static CLuaClassManager s_manager;
    return s_manager;
}

int PushLuaClassMember(lua_State* L, const char* szClass, BAS::StringKey key)
{
    const int iTop = lua_gettop(L);
    // If the stack cannot grow, nothing is pushed and the top still equals the answer; otherwise
    // the member or nil lies on top.
    if (!lua_checkstack(L, 4)) return iTop;
    if (PushLuaClassTable(L, szClass)) {
        lua_pushstring(L, key.c_str());
        lua_rawget(L, -2);
    } else {
        // Drops anything the failed lookup left, so exactly one nil is added.
        lua_settop(L, iTop);
        lua_pushnil(L);
    }
    return iTop;
}

// Only the pointer is kept: the manager must outlive its use here, and a replaced one is not
// deleted.
void SetClassManager(IClassManager* pManager) { g_pClassManager = pManager; }

// These forwards do not test the pointer, so a manager must be set before they are called;
// ClassAnswersAreFixed alone accepts null and answers false.
void EnumClasses(IClassEnum& enumerator) { g_pClassManager->EnumClasses(enumerator); }
bool ClassExists(BAS::StringKey cls) { return g_pClassManager->ClassExists(cls); }
bool IsDescendantOf(BAS::StringKey cls, BAS::StringKey base) { return g_pClassManager->IsDescendantOf(cls, base); }
bool IsKindOf(BAS::StringKey cls, BAS::StringKey base) { return g_pClassManager->IsKindOf(cls, base); }
bool IsKindOfAny(BAS::StringKey cls, const ClassList& bases) { return g_pClassManager->IsKindOfAny(cls, bases); }
bool ClassAnswersAreFixed() { return g_pClassManager && g_pClassManager->GetClassNameCache(); }

} // namespace TOK
