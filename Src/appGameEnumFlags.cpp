/*
 * Publishes the top eight bits of a 32-bit flag word to Lua as named constants.
 */
#include "Src/appGameEnumFlags.h"

#include "TOK/Script/luaValuePushers.h"

void RegisterGameEnumFlags(lua_State* L)
{
    struct Flag {
        const char* szName;
        uint32_t uValue;
    };
    static constexpr Flag kFlags[] = {
        {"efUnderConstructionForbid", 0x1000000}, {"efUnderConstructionRemove", 0x2000000},
        {"efMarker", 0x4000000},                  {"efGameEnumFlag2", 0x8000000},
        {"efPlayerFlag0", 0x10000000},            {"efPlayerFlag1", 0x20000000},
        {"efPlayerFlag2", 0x40000000},            {"efPlayerFlag3", 0x80000000},
    };
    // The cast keeps the bit pattern, so 0x80000000 reaches Lua as a negative number.
    for (const Flag& f : kFlags) SetLuaConst(L, f.szName, static_cast<int>(f.uValue));
}
