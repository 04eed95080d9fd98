/*
 * Checks script values by type and hands them to engine code as C++ values, pointers or lists. The
 * scalar readers test the Lua type and then convert. Points and boxes are recognised by comparing
 * their metatable with a registry entry, and game objects are reached through the "__cobject"
 * userdata inside their table. The sequence readers share one element loop and pass it a small
 * function that converts the entry on top of the stack. Since helpers push while they work,
 * negative indices are made absolute first and the stack is brought back to its former height
 * afterwards.
 */
#include "TOK/Script/luaValueReaders.h"

#include <cstdio>
#include <string_view>

#include "TOK/Script/luaKeySlots.h"
#include "lua.h"

namespace {

// Readers push while they look, so relative indices are fixed first.
int AbsoluteIndex(lua_State* L, int iIndex)
{
    // With three values on the stack, -1 becomes 3 + -1 + 1 = 3. Pseudo-indices, at or below
    // LUA_REGISTRYINDEX, do not depend on the top and pass unchanged.
    return iIndex > 0 || iIndex <= LUA_REGISTRYINDEX ? iIndex : lua_gettop(L) + iIndex + 1;
}

// The metatable of the value at iIndex against the one on top of the stack.
void* CheckAgainstPushedMetatable(lua_State* L, int iIndex, int iTop)
{
    void* pPayload = lua_touserdata(L, iIndex);
    // The order matters: lua_getmetatable pushes nothing for a value without a metatable, and the
    // comparison would then look at the wrong slots. An absent registry entry is nil and equals no
    // metatable.
    bool bMatch = pPayload && lua_getmetatable(L, iIndex) && lua_rawequal(L, -1, -2);
    // Resetting to the recorded top drops one or two pushed values alike, whichever test failed.
    lua_settop(L, iTop);
    return bMatch ? pPayload : nullptr;
}

// Objects are read on every method call: the key "__cobject" and the object
// metatable come from registry slots, in one core call that pushes nothing.
TOK::GameObject* ObjectOfTable(lua_State* L, int iTable)
{
    // The slot is looked up once, on the first call, and kept for the life of the program.
    static const int s_iCObjectSlot = LuaKeySlot(BAS::StringKey("__cobject"));
    void* pPayload = lua_rawgetudata(L, iTable, s_iCObjectSlot, kLuaObjectMetatableSlot);
    // A null first answer may only mean that the slots are not filled, so they are filled and the
    // read is tried once more. If filling answers false, the result stays null.
    if (!pPayload &&
        FillLuaUserdataSlots(L, s_iCObjectSlot, kLuaObjectMetatableSlot, kLuaGameObjectMetatable))
        pPayload = lua_rawgetudata(L, iTable, s_iCObjectSlot, kLuaObjectMetatableSlot);
    // The userdata holds a pointer to the object, not the object itself, hence the second
    // dereference; that inner pointer can be null too.
    return pPayload ? *static_cast<TOK::GameObject**>(pPayload) : nullptr;
}

// The object pointer held by the "__cobject" userdata on top of the stack,
// or null; pops it.
TOK::GameObject* PopGameObject(lua_State* L)
{
    void* pPayload = CheckLuaUserdata(L, -1, kLuaGameObjectMetatable);
    lua_pop(L, 1);
    return pPayload ? *static_cast<TOK::GameObject**>(pPayload) : nullptr;
}

// A number, or a string that the core reads as one.
bool IsNumeric(lua_State* L, int iIndex)
{
    return lua_isnumber(L, iIndex) != 0;
}

// Sizes the list to the table's length and calls read(entry) for each
// element, pushed on top of the stack for the call and popped afterwards.
template <typename T, typename ReadElement>
void ReadElements(lua_State* L, int iTable, std::vector<T>& out, const T& empty, ReadElement read)
{
    // The length is read once and every entry starts as the default, so a reader that skips an
    // unfit element leaves the default in place.
    out.assign(lua_objlen(L, iTable), empty);
    for (size_t i = 0; i < out.size(); ++i) {
        lua_pushinteger(L, static_cast<lua_Integer>(i + 1));
        lua_gettable(L, iTable);
        // The reader must leave the stack as it found it, because the pop below removes exactly
        // the element.
        read(out[i]);
        lua_pop(L, 1);
    }
}

// A list reader over any table at iIndex.
template <typename T, typename ReadElement>
std::string ReadList(lua_State* L, int iIndex, const char* szType, std::vector<T>& out, const T& empty,
                     ReadElement read)
{
    // Cleared before the type test, so a caller that ignores the error sees an empty list and no
    // old entries.
    out.clear();
    if (lua_type(L, iIndex) != LUA_TTABLE)
        return LuaTypeErrorText(L, iIndex, szType);
    ReadElements(L, AbsoluteIndex(L, iIndex), out, empty, read);
    return {};
}

} // namespace

std::string LuaTypeErrorText(lua_State* L, int iIndex, const char* szExpected)
{
    char szText[1024];
    std::snprintf(szText, sizeof szText, "\narg %d - '%s' expected, got '%s'.", iIndex, szExpected,
                  lua_typename(L, lua_type(L, iIndex)));
    return szText;
}

void* CheckLuaUserdataTag(lua_State* L, int iIndex, int32_t iTag)
{
    iIndex = AbsoluteIndex(L, iIndex);
    // Recorded before the registry value is pushed, so the check can drop that value as well.
    int iTop = lua_gettop(L);
    lua_pushinteger(L, iTag);
    lua_rawget(L, LUA_REGISTRYINDEX);
    return CheckAgainstPushedMetatable(L, iIndex, iTop);
}

void* CheckLuaUserdata(lua_State* L, int iIndex, const char* szMetatable)
{
    iIndex = AbsoluteIndex(L, iIndex);
    int iTop = lua_gettop(L);
    lua_getfield(L, LUA_REGISTRYINDEX, szMetatable);
    return CheckAgainstPushedMetatable(L, iIndex, iTop);
}

std::string ReadLuaNumber(lua_State* L, int iIndex, int& iOut)
{
    iOut = 0;
    if (lua_type(L, iIndex) != LUA_TNUMBER)
        return LuaTypeErrorText(L, iIndex, "number");
    iOut = static_cast<int>(lua_tointeger(L, iIndex));
    return {};
}

std::string ReadLuaBool(lua_State* L, int iIndex, bool& bOut)
{
    bOut = false;
    if (lua_type(L, iIndex) != LUA_TBOOLEAN)
        return LuaTypeErrorText(L, iIndex, "boolean");
    bOut = lua_toboolean(L, iIndex) != 0;
    return {};
}

std::string ReadLuaString(lua_State* L, int iIndex, const char*& szOut)
{
    szOut = nullptr;
    if (lua_type(L, iIndex) != LUA_TSTRING)
        return LuaTypeErrorText(L, iIndex, "string");
    // The exact type test above also matters here: lua_tostring would rewrite a number on the
    // stack into a string.
    szOut = lua_tostring(L, iIndex);
    return {};
}

std::string ReadLuaStrId(lua_State* L, int iIndex, BAS::StringKey& out)
{
    out = BAS::StringKey();
    if (lua_type(L, iIndex) != LUA_TSTRING)
        return LuaTypeErrorText(L, iIndex, "string (strid)");
    out = BAS::StringKey(lua_tostring(L, iIndex));
    return {};
}

std::string ReadLuaPoint(lua_State* L, int iIndex, BAS::Point*& pOut)
{
    // Null serves as both the out value and the sign of failure.
    pOut = static_cast<BAS::Point*>(CheckLuaUserdataTag(L, iIndex, kLuaPointTag));
    return pOut ? std::string() : LuaTypeErrorText(L, iIndex, "point");
}

std::string ReadLuaBox(lua_State* L, int iIndex, BAS::Box*& pOut)
{
    pOut = static_cast<BAS::Box*>(CheckLuaUserdataTag(L, iIndex, kLuaBoxTag));
    return pOut ? std::string() : LuaTypeErrorText(L, iIndex, "box");
}

TOK::GameObject* ToLuaGameObject(lua_State* L, int iIndex) { return ObjectOfTable(L, AbsoluteIndex(L, iIndex)); }

std::string ReadLuaGameObject(lua_State* L, int iIndex, TOK::GameObject*& pOut)
{
    pOut = ToLuaGameObject(L, iIndex);
    return pOut ? std::string() : LuaTypeErrorText(L, iIndex, "luaGameObject");
}

std::string ReadLuaNumberVector(lua_State* L, int iIndex, std::vector<int>& out)
{
    return ReadList(L, iIndex, "vector<number>", out, 0, [&](int& iElement) {
        if (IsNumeric(L, -1))
            iElement = static_cast<int>(lua_tointeger(L, -1));
    });
}

std::string ReadLuaStringVector(lua_State* L, int iIndex, std::vector<std::string>& out)
{
    return ReadList(L, iIndex, "vector<string>", out, std::string(), [&](std::string& strElement) {
        int iType = lua_type(L, -1);
        if (iType == LUA_TSTRING || iType == LUA_TNUMBER) {
            size_t uLength = 0;
            // For a number this converts the stack slot in place, but the slot is a pushed copy,
            // so the script's table keeps its number.
            const char* szText = lua_tolstring(L, -1, &uLength);
            strElement.assign(szText, uLength);
        }
    });
}

std::string ReadLuaPointVector(lua_State* L, int iIndex, std::vector<BAS::Point>& out)
{
    return ReadList(L, iIndex, "vector<BAS::Point>", out, BAS::Point(), [&](BAS::Point& element) {
        if (auto* pPoint = static_cast<BAS::Point*>(CheckLuaUserdataTag(L, -1, kLuaPointTag)))
            element = *pPoint;
    });
}

std::string ReadLuaIntMap(lua_State* L, int iIndex, std::map<int, int>& out)
{
    out.clear();
    if (lua_type(L, iIndex) != LUA_TTABLE)
        return LuaTypeErrorText(L, iIndex, "map<int, int>");
    int iTable = AbsoluteIndex(L, iIndex);
    // A nil key starts the walk; each lua_next pops the previous key and pushes the next pair.
    lua_pushnil(L);
    while (lua_next(L, iTable)) {
        if (!IsNumeric(L, -2) || !IsNumeric(L, -1)) {
            // Key and value both go, so that a negative iIndex names the table again in the error
            // text.
            lua_pop(L, 2);
            return LuaTypeErrorText(L, iIndex, "map<int, int>");
        }
        // Keys 1 and "1" fall on the same entry, and the one visited later wins. lua_tointeger
        // leaves the key on the stack unconverted, which lua_next needs to continue.
        out[static_cast<int>(lua_tointeger(L, -2))] = static_cast<int>(lua_tointeger(L, -1));
        lua_pop(L, 1);
    }
    return {};
}

bool ReadLuaObjList(lua_State* L, int iIndex, std::vector<TOK::GameObject*>& out)
{
    out.clear();
    if (lua_type(L, iIndex) != LUA_TTABLE)
        return false;
    iIndex = AbsoluteIndex(L, iIndex);
    lua_getfield(L, iIndex, "userdatatype__");
    // A number there is no list type, though the core would compare it as text.
    bool bList = lua_type(L, -1) == LUA_TSTRING && std::string_view(lua_tostring(L, -1)) == "objlist";
    lua_pop(L, 1);
    if (!bList)
        return false;
    ReadElements(L, iIndex, out, static_cast<TOK::GameObject*>(nullptr), [&](TOK::GameObject*& pElement) {
        // Indexing a nil or a number would raise a script error, so such elements stay null.
        if (lua_type(L, -1) != LUA_TTABLE)
            return;
        // Unlike the raw read for single objects, this lookup follows an __index metamethod.
        lua_getfield(L, -1, "__cobject");
        pElement = PopGameObject(L);
    });
    return true;
}

std::string ReadLuaObjListArg(lua_State* L, int iIndex, std::vector<TOK::GameObject*>& out)
{
    return ReadLuaObjList(L, iIndex, out) ? std::string() : LuaTypeErrorText(L, iIndex, "objlist");
}

std::string ReadLuaNone(lua_State* L)
{
    // Index -1 makes the error text name the type of the topmost value.
    return lua_gettop(L) == 0 ? std::string() : LuaTypeErrorText(L, -1, "none");
}
