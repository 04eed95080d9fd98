/*
 * Turns yes-or-no tests on a path into script functions through one template that reads the
 * argument and pushes the answer.
 */
#include "TOK/Script/luaFolderState.h"

#include "BAS/Files/fsFileUtil.h"
#include "TOK/Script/luaArgumentReader.h"
#include "lua.h"

namespace {

// Bad arguments are reported and answer false.
template <bool (*Test)(const char*)>
int FolderTest(lua_State* L)
{
    const char* szPath = nullptr;
    LuaReadResult args = LuaArgumentReader(L, szPath);
    if (!args.error.empty())
        ReportLuaError(args.L, args.error);
    // The && keeps Test from running on a path that was not read.
    lua_pushboolean(L, args.error.empty() && Test(szPath));
    return 1;
}

} // namespace

const luaL_Reg kLuaFolderStateFunctions[] = {
    {"IsFolderSynched", FolderTest<BAS::IsSubversionFolder>},
    {"IsFolderUnpacked", FolderTest<BAS::IsDiskFolder>},
    {nullptr, nullptr},
};
