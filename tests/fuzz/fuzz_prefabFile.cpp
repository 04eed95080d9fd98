// Bytes as a prefab file: read in its own table under the instruction
// bound; whatever it holds, a held prefab's grids match their sizes, no
// side passes the bound and the script stack is as it was.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "TOK/Editor/edPrefab.h"
#include "TOK/Editor/edPrefabFile.h"
#include "lua.h"
#include "tests/fuzz/FuzzLuaCalls.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    OpenFuzzLuaState();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > 1 << 16)
        return 0;
    const int iTop = lua_gettop(g_L);
    EDIT::Prefab prefab;
    EDIT::ImportPrefabText(g_L, prefab, std::string_view(reinterpret_cast<const char*>(pData), uSize), "fuzz");
    if (lua_gettop(g_L) != iTop)
        __builtin_trap();
    const auto cells = [](int32_t a, int32_t b) { return static_cast<size_t>(a) * static_cast<size_t>(b); };
    if (prefab.m_iWidth < 0 || prefab.m_iHeight < 0 || prefab.m_iWidth > EDIT::kMaxPrefabGridSide ||
        prefab.m_iHeight > EDIT::kMaxPrefabGridSide)
        __builtin_trap();
    if (!prefab.m_heights.empty() && (prefab.m_heights.size() != cells(prefab.m_iWidth, prefab.m_iHeight) ||
                                      prefab.m_visibleHeights.size() != prefab.m_heights.size() ||
                                      prefab.m_types.size() != cells(prefab.m_iTypeWidth, prefab.m_iTypeHeight)))
        __builtin_trap();
    lua_gc(g_L, LUA_GCCOLLECT, 0);
    return 0;
}
