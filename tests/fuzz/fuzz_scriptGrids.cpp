// "TOK.grid" method sequences from the input: four grid slots, each step a
// method and its arguments. Sizes stay small so memory does not limit the
// search; every other number is taken as it comes. No call may crash; the
// only script errors allowed are the argument errors of a bad operand.
#include <cstddef>
#include <cstdint>

#include "BAS/Data/dtIni.h"
#include "TOK/App/appGlobals.h"
#include "TOK/Script/luaBoxLib.h"
#include "TOK/Script/luaGridLib.h"
#include "TOK/Script/luaState.h"
#include "lauxlib.h"
#include "lua.h"

namespace {

lua_State* g_L = nullptr;
constexpr int kSlots = 4;
constexpr int kMaxSizeBits = 5;

struct Input {
    const uint8_t* pData;
    size_t uSize;
    size_t uPos = 0;

    bool More() const { return uPos < uSize; }
    // Past the end this yields 0 without moving on, so a step begun on the last byte still gets
    // all its operands.
    uint8_t Byte() { return uPos < uSize ? pData[uPos++] : 0; }
    // Builds the value low byte first and covers the full signed range: FF FF FF FF gives -1, and
    // 01 alone at the end gives 1.
    int32_t Number()
    {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= uint32_t(Byte()) << (8 * i);
        return int32_t(u);
    }
    // Ranges from -2 to 29, so negative and zero sizes occur too: byte 33 gives 33 % 32 - 2 = -1.
    int32_t Size() { return int32_t(Byte() % (1u << kMaxSizeBits)) - 2; }
};

enum ArgKind { kGridArg, kNumberArg, kSizeArg };

// Entries of args past iArgs are zero, which equals kGridArg, so only iArgs tells how many are
// real.
struct Method {
    const char* szName;
    ArgKind args[3];
    int iArgs;
};

// A name is listed twice where its operand may be a grid or a number. The input byte is reduced by
// the table's length, so adding or removing a row changes what existing inputs call: with 26 rows,
// byte 27 picks row 1.
const Method kMethods[] = {
    {"resize", {kSizeArg}, 1},       {"__add", {kGridArg}, 1},          {"__add", {kNumberArg}, 1},
    {"__mul", {kGridArg}, 1},        {"__mul", {kNumberArg}, 1},        {"__sub", {kGridArg}, 1},
    {"__div", {kGridArg}, 1},        {"__div", {kNumberArg}, 1},        {"__unm", {}, 0},
    {"__call", {kNumberArg, kNumberArg}, 2}, {"size", {}, 0},           {"clamp", {kNumberArg, kNumberArg}, 2},
    {"band", {kNumberArg, kNumberArg}, 2},   {"normalize", {}, 0},      {"log", {kNumberArg}, 1},
    {"exp", {kNumberArg}, 1},        {"power", {kNumberArg}, 1},        {"set", {kNumberArg, kNumberArg, kNumberArg}, 3},
    {"offset", {kNumberArg, kNumberArg}, 2}, {"extend", {kSizeArg, kNumberArg}, 2}, {"level", {kNumberArg}, 1},
    {"minmax", {}, 0},               {"GetBounds", {kNumberArg}, 1},    {"convolve", {kGridArg}, 1},
    {"abs", {}, 0},                  {"DistanceTransform", {}, 0},
};

int SlotIndex(int iSlot) { return iSlot + 1; }

bool IsGrid(int iIndex)
{
    // Nothing is pushed when the value has no metatable, so this return leaves the stack balanced;
    // otherwise two tables must be popped.
    if (!lua_getmetatable(g_L, iIndex)) return false;
    luaL_getmetatable(g_L, "TOK.grid");
    const bool bGrid = lua_rawequal(g_L, -1, -2);
    lua_pop(g_L, 2);
    return bGrid;
}

void Step(Input& in)
{
    const Method& method = kMethods[in.Byte() % (sizeof(kMethods) / sizeof(kMethods[0]))];
    const int iReceiver = in.Byte() % kSlots;
    const int iTop = lua_gettop(g_L);
    lua_getfield(g_L, SlotIndex(iReceiver), method.szName);
    lua_pushvalue(g_L, SlotIndex(iReceiver));
    for (int i = 0; i < method.iArgs; ++i) {
        if (method.args[i] == kGridArg)
            lua_pushvalue(g_L, SlotIndex(in.Byte() % kSlots));
        else if (method.args[i] == kSizeArg)
            lua_pushinteger(g_L, in.Size());
        else
            lua_pushinteger(g_L, in.Number());
    }
    // The extra argument is the receiver. Asking for one result pads with nil, so IsGrid has a
    // value to look at even after a method that returns nothing.
    if (lua_pcall(g_L, method.iArgs + 1, 1, 0) != 0) __builtin_trap();
    // A grid result takes a slot; boxes and numbers are dropped.
    if (IsGrid(-1))
        lua_replace(g_L, SlotIndex(in.Byte() % kSlots));
    lua_settop(g_L, iTop);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_Config = BAS::CreateIni();
    g_Config->SetInt("Engine", "LuaMemory", 4);
    g_LuaState = g_L = OpenLua();
    OpenBoxLib(g_L);
    TOK::RegisterGridLibrary(g_L);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > 512) return 0;
    Input in{pData, uSize};
    // The four grids must land at stack positions 1 to 4, where SlotIndex looks for them.
    lua_settop(g_L, 0);
    for (int i = 0; i < kSlots; ++i) {
        lua_getglobal(g_L, "grid");
        lua_pushinteger(g_L, in.Size());
        lua_pushinteger(g_L, in.Number());
        if (lua_pcall(g_L, 2, 1, 0) != 0) __builtin_trap();
    }
    while (in.More()) Step(in);
    lua_settop(g_L, 0);
    // With the slots cleared the grids are unreachable, so this full collection frees them before
    // the next input reuses the state.
    lua_gc(g_L, LUA_GCCOLLECT, 0);
    return 0;
}
