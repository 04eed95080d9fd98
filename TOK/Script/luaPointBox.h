#pragma once
// The script value types "point" and "box": full userdata holding a
// BAS::Point (12 bytes) or a BAS::Box (24 bytes) by value. A value is of the
// type exactly when its metatable is the one the registry keeps under the
// type's integer tag (kLuaPointTag, kLuaBoxTag); only NewLuaPoint and
// NewLuaBox make them.
#include <cstdint>
#include <span>

#include "BAS/Core/crPoint.h"
#include "TOK/Script/luaKeySlots.h"
#include "TOK/Script/luaValueReaders.h"

struct luaL_Reg;

// Push a new value and answer its payload, which the caller fills.
BAS::Point* NewLuaPoint(lua_State* L);
BAS::Box* NewLuaBox(lua_State* L);

// Each pushes one new value; the record forms answer 1, the result count.
int PushLuaPoint(lua_State* L, const BAS::Point& p);
void PushLuaPoint(lua_State* L, int32_t x, int32_t y, int32_t z);
int PushLuaBox(lua_State* L, const BAS::Box& b);
void PushLuaBox(lua_State* L, int32_t iMinX, int32_t iMinY, int32_t iMinZ, int32_t iMaxX, int32_t iMaxY,
                int32_t iMaxZ);
// A new array of points at 1..n; answers 1.
int PushLuaPointArray(lua_State* L, std::span<const BAS::Point> points);

// The payload of the value at the index, or null when it is no such value.
BAS::Point* ToLuaPoint(lua_State* L, int iIndex);
BAS::Box* ToLuaBox(lua_State* L, int iIndex);
// The same, raising the argument error "'point' expected" or "'box' expected".
BAS::Point& CheckLuaPointArg(lua_State* L, int iArg);
BAS::Box& CheckLuaBoxArg(lua_State* L, int iArg);

// Makes the type's metatable, kept in the registry under the tag and at the
// slot, with __index set to itself, registers the methods into it and the
// functions as globals; leaves the stack as it was.
void OpenLuaValueType(lua_State* L, int32_t iTag, int iMetatableSlot, const luaL_Reg* pMethods,
                      const luaL_Reg* pFunctions);

// Pushes the coordinate, or nil for Point::kNoZ; answers 1.
int PushLuaOptionalZ(lua_State* L, int32_t z);

// The scale forms of points and boxes, chosen by count: (v, sx, sy, sz),
// (v, sx, sy) with sz 1000, else (v, s) for all three or, when that does
// not read, (v, point) with the point's x, y and z. Reports the last form's
// error and answers false when none reads.
template <class Value>
bool ReadLuaScaleArguments(lua_State* L, Value*& pValue, BAS::Point& factors);

// A box has z only when both corners have one.
inline bool BoxHasZ(const BAS::Box& b) { return b.min.HasZ() && b.max.HasZ(); }
