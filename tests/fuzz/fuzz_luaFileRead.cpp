// Reads arbitrary file bytes through the io readers: the first byte sets the
// text flag, the next ones pick up to eight formats (counts, "*l", "*n",
// "*a", seeks, also past the end), the rest is the file. Every string read
// must be the file's bytes at the position before the read, and the
// position may only stay or move forward past them within the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BAS/Files/blkMemBlock.h"
#include "LuaFuzzState.h"
#include "TOK/Script/luaFileHandle.h"
#include "TOK/Script/luaFileRead.h"
#include "TOK/Script/luaIoLib.h"

namespace {

struct Input {
    bool bText;
    std::string formats;
    std::string content;
};

void Check(bool bOk)
{
    if (!bOk)
        std::abort();
}

int ReadAll(lua_State* L)
{
    const auto& input = *static_cast<const Input*>(lua_touserdata(L, 1));
    RegisterLuaIoLib(L);
    LuaFileHandle* pHandle = NewLuaFileHandle(L);
    BAS::RCPtr<BAS::IBlock> pBlock = BAS::CreateMemBlock(64);
    pBlock->SetSize(uint32_t(input.content.size()));
    pBlock->Write(0, input.content.data(), uint32_t(input.content.size()));
    pHandle->pBlock = pBlock.Detach();
    pHandle->bText = input.bText;
    const int iHandle = lua_gettop(L);
    for (unsigned char c : input.formats) {
        const uint32_t uBefore = pHandle->uPosition;
        const int iTop = lua_gettop(L);
        switch (c % 8) {
        case 0: lua_pushliteral(L, "*l"); break;
        case 1: lua_pushliteral(L, "*n"); break;
        case 2: lua_pushliteral(L, "*a"); break;
        case 3: lua_pushinteger(L, c / 8); break;
        case 4: lua_pushinteger(L, -int(c)); break;
        case 5: pHandle->uPosition = c / 8; continue;
        case 6: pHandle->uPosition = 0xFFFFFF00u + c; continue;
        default: lua_pushinteger(L, 0); break;
        }
        Check(ReadLuaFileFormats(L, *pHandle, iTop + 1, iTop + 1) == 1);
        if (lua_type(L, -1) == LUA_TSTRING) {
            size_t uLength = 0;
            const char* p = lua_tolstring(L, -1, &uLength);
            if (uLength > 0) {
                Check(uBefore <= input.content.size() && uLength <= input.content.size() - uBefore);
                Check(std::memcmp(p, input.content.data() + uBefore, uLength) == 0);
            }
            Check(pHandle->uPosition == uBefore ||
                  (pHandle->uPosition >= uBefore + uLength && pHandle->uPosition <= input.content.size()));
        } else if (lua_isnil(L, -1)) {
            Check(c % 8 == 1 ? pHandle->uPosition == uBefore : uBefore >= input.content.size() || c % 8 == 7);
        }
        lua_settop(L, iHandle);
    }
    CloseLuaFileHandle(*pHandle);
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize < 2)
        return 0;
    const size_t uFormats = 1 + pData[1] % 8;
    if (uSize < 2 + uFormats)
        return 0;
    Input input{(pData[0] & 1) != 0, std::string(reinterpret_cast<const char*>(pData) + 2, uFormats),
                std::string(reinterpret_cast<const char*>(pData) + 2 + uFormats, uSize - 2 - uFormats)};
    lua_State* L = LuaFuzz::Open(LuaFuzz::kCore);
    if (!L)
        return 0;
    lua_pushcfunction(L, ReadAll);
    lua_pushlightuserdata(L, &input);
    lua_pcall(L, 1, 0, 0);
    lua_close(L);
    return 0;
}
