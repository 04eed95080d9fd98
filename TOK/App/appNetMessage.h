#pragma once
// Script values as the compact tagged bytes networked scripts exchange: one
// tag byte per value, numbers and coordinates as biased little-endian
// integers of 1 to 4 bytes, seven frequent message names as one byte, and
// game objects as their sync or net handle, which the receiver resolves to
// its own object through tables the scripts keep.
#include <cstddef>
#include <cstdint>
#include <string>

struct lua_State;

namespace TOK::Net {

enum Tag : uint8_t {
    kUnsendable = 0x00,
    kNil = 0x01,
    kZero = 0x02,
    kInt1 = 0x03,
    kInt2 = 0x04,
    kInt3 = 0x05,
    kInt4 = 0x06,
    kString1 = 0x07,
    kString2 = 0x08,
    kEmptyString = 0x09,
    kTableStart = 0x0A,
    kTableEnd = 0x0B,
    kPoint2Short = 0x0C,
    kPoint3Short = 0x0D,
    kPoint2Long = 0x0E,
    kPoint3Long = 0x0F,
    kTrue = 0x10,
    kFalse = 0x11,
    kSyncShort = 0x12,
    kSyncLong = 0x13,
    kNetShort = 0x14,
    kNetLong = 0x15,
    kNetZero = 0x16,
    kFirstMessageName = 0x64,
};

inline constexpr const char* kMessageNames[] = {"Tick",   "KeepAlive",     "SetCommand", "Spawn",
                                                "Damage", "NetHandleFree", "CheckHash"};
inline constexpr size_t kMessageNameCount = sizeof kMessageNames / sizeof kMessageNames[0];
// Deeper tables are refused: the writer raises a script error, the reader
// stops as at damaged bytes.
inline constexpr int kMaxTableNesting = 200;
inline constexpr size_t kMaxStringBytes = 65535;

// Appends the value at the index (nothing for no value).
void NetSerializeValue(lua_State* L, int iIndex, std::string& out);
// Pushes the value at the position and moves past it; false, with nothing
// pushed, when the bytes end or are not a value.
bool NetUnserializeValue(lua_State* L, const uint8_t* pData, size_t uSize, size_t& uPosition);

// The entry of game.SyncHandles under the handle; one value pushed.
void ResolveSyncHandle(lua_State* L, int32_t iHandle);
// The entry under the handle of the "Handles" table of the player record
// Network.PlayerResolve gives for the authority; nil without a record.
void ResolvePlayerHandle(lua_State* L, int32_t iAuthority, int32_t iHandle);

} // namespace TOK::Net
