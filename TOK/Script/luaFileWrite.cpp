/*
 * Writes script values to an open handle, one block write per value at the handle's running
 * position. Each write runs under CatchLuaFileError, so a failure becomes text, the loop goes on,
 * and the last text decides the pushed results.
 */
#include "TOK/Script/luaFileWrite.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "BAS/Files/fsException.h"
#include "TOK/Script/luaFileError.h"
#include "TOK/Script/luaFileHandle.h"
#include "lauxlib.h"
#include "lua.h"

namespace {

// Positions are 32-bit: a write that would end beyond them writes nothing.
void WriteAt(LuaFileHandle& handle, const char* p, size_t uLength)
{
    // Summed in 64 bits because a 32-bit sum would wrap: position 4294967290 plus 10 bytes gives
    // 4294967300, which is refused.
    const uint64_t uEnd = uint64_t(handle.uPosition) + uLength;
    if (uEnd > 0xFFFFFFFFu)
        BAS_THROW(BAS::FS::ExDiskFull);
    // Dropped before the block changes, or a later line read could answer with the old bytes.
    handle.uWindowLength = 0;
    if (handle.pBlock->GetSize() < uEnd)
        handle.pBlock->SetSize(uint32_t(uEnd));
    handle.pBlock->Write(handle.uPosition, p, uint32_t(uLength));
    handle.uPosition = uint32_t(uEnd);
}

} // namespace

int WriteLuaFileValues(lua_State* L, LuaFileHandle& handle, int iFirst, int iLast)
{
    std::string strError;
    for (int i = iFirst; i <= iLast; ++i) {
        char szNumber[16];
        size_t uLength = 0;
        const char* p = szNumber;
        if (lua_type(L, i) == LUA_TNUMBER)
            uLength = size_t(std::snprintf(szNumber, sizeof szNumber, "%d", int(lua_tointeger(L, i))));
        else
            p = luaL_checklstring(L, i, &uLength);
        if (std::string strFailure = CatchLuaFileError([&] { WriteAt(handle, p, uLength); }); !strFailure.empty())
            strError = std::move(strFailure);
    }
    return PushLuaFileResult(L, nullptr, strError);
}
