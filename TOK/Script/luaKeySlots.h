#pragma once
// Texts the binding uses as keys on every call are interned once per state
// and kept in the registry at small integer slots, which the core reads
// without hashing a text or pushing the key. A text's slot number is the
// same in every state; each state fills its own slots at first use, so a
// closed state leaves nothing stale behind.
#include <span>

#include "BAS/Core/crStringKey.h"

struct lua_State;

// The slot of the game object metatable, filled once it exists.
inline constexpr int kLuaObjectMetatableSlot = 1;
// The slots of the point and box metatables, filled as they are made.
inline constexpr int kLuaPointMetatableSlot = 2;
inline constexpr int kLuaBoxMetatableSlot = 3;

// The slot of the text. Script states are used under the game lock only.
int LuaKeySlot(BAS::StringKey key);

// Pushes t[key] for the table at iTable, raw, and answers its type; the
// key's slot is filled on the state's first read of it.
int PushLuaRawField(lua_State* L, int iTable, int iKeySlot);
// Pushes t[key] for the table at iTable and each key in turn, raw; the
// slots are filled as PushLuaRawField fills its one.
void PushLuaRawFields(lua_State* L, int iTable, std::span<const int> keySlots);
// Pushes the value reached from the table at iTable by raw reads at the
// keys in turn and then at iLast, nil once a step holds no table; answers
// its type.
int PushLuaRawPath(lua_State* L, int iTable, std::span<const int> keySlots, int iLast);
// Pushes t[key] for the table at iTable, else its metatable's, both raw;
// answers its type.
int PushLuaRawMember(lua_State* L, int iTable, int iKeySlot);

// Fills the slot of the key, and the metatable slot once the metatable is
// in the registry under its name; true when one was empty and is filled.
bool FillLuaUserdataSlots(lua_State* L, int iKeySlot, int iMetatableSlot, const char* szMetatable);
