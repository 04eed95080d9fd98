#pragma once
// Readers of single script values for the engine functions that scripts
// call. Each sets its out value to the default first and answers an empty
// text on success, else the type error text naming the index and the
// expected type. Type tests are exact: a numeric string is no number and a
// number no string. Readers never raise script errors.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "BAS/Core/crStringKey.h"

struct lua_State;

namespace TOK {
class GameObject;
}

// The registry keys of the point and box metatables, as script numbers.
inline constexpr int32_t kLuaPointTag = static_cast<int32_t>(0xB8000001u);
inline constexpr int32_t kLuaBoxTag = static_cast<int32_t>(0xB8000002u);
// The registry name of the metatable of a game object's "__cobject".
inline constexpr const char* kLuaGameObjectMetatable = "TOK.object";

// "\narg %d - '%s' expected, got '%s'.", the actual type "no value" for an
// index beyond the top.
std::string LuaTypeErrorText(lua_State* L, int iIndex, const char* szExpected);

// The payload of a full or light userdata whose metatable is raw-equal to
// the registry entry under the integer tag or the name; else null.
void* CheckLuaUserdataTag(lua_State* L, int iIndex, int32_t iTag);
void* CheckLuaUserdata(lua_State* L, int iIndex, const char* szMetatable);

std::string ReadLuaNumber(lua_State* L, int iIndex, int& iOut);
std::string ReadLuaBool(lua_State* L, int iIndex, bool& bOut);
// The core's own characters, valid while the value stays on the stack.
std::string ReadLuaString(lua_State* L, int iIndex, const char*& szOut);
std::string ReadLuaStrId(lua_State* L, int iIndex, BAS::StringKey& out);
// Point into the userdata: writing through them changes the script value.
std::string ReadLuaPoint(lua_State* L, int iIndex, BAS::Point*& pOut);
std::string ReadLuaBox(lua_State* L, int iIndex, BAS::Box*& pOut);
// A table whose raw "__cobject" holds a live game object; To answers it or
// null, without the error text.
TOK::GameObject* ToLuaGameObject(lua_State* L, int iIndex);
std::string ReadLuaGameObject(lua_State* L, int iIndex, TOK::GameObject*& pOut);

// The list readers take any table and read elements 1..n (n its length)
// with metamethods; an element that does not fit gives the default there.
// Numbers and numeric strings; others 0.
std::string ReadLuaNumberVector(lua_State* L, int iIndex, std::vector<int>& out);
// Strings, and numbers as their text; others empty.
std::string ReadLuaStringVector(lua_State* L, int iIndex, std::vector<std::string>& out);
// Point userdata; others {0, 0, no z}.
std::string ReadLuaPointVector(lua_State* L, int iIndex, std::vector<BAS::Point>& out);
// Every key and value a number or numeric string; the first pair that is
// not ends the walk with the error, keeping the pairs read before it.
std::string ReadLuaIntMap(lua_State* L, int iIndex, std::map<int, int>& out);

// A script object list: a table whose "userdatatype__" is "objlist". Entry
// i - 1 is the game object of element i, null where there is none.
bool ReadLuaObjList(lua_State* L, int iIndex, std::vector<TOK::GameObject*>& out);
std::string ReadLuaObjListArg(lua_State* L, int iIndex, std::vector<TOK::GameObject*>& out);

// Succeeds when the stack is empty; the result reader of script calls
// whose results are not needed.
std::string ReadLuaNone(lua_State* L);
