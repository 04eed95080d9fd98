/*
 * Connects script calls to the editor: each function reads its arguments from the Lua stack,
 * passes them on and returns how many results it pushed. The two tables end in a null pair, as
 * Lua's registration expects.
 */
#include "TOK/Editor/edTerrainBrushLib.h"

#include "TOK/Editor/edEditorObject.h"
#include "TOK/Editor/edTerrainTypeBrush.h"
#include "TOK/Script/luaArgumentReader.h"
#include "lauxlib.h"

namespace EDIT {

namespace {

// A bad call is reported and answers nothing.
template <typename... Outs>
bool Read(lua_State* L, Outs&... outs)
{
    const LuaReadResult args = LuaArgumentReader(L, outs...);
    if (args.error.empty())
        return true;
    ReportLuaError(L, args.error);
    return false;
}

// The picker is a template argument because a plain Lua C function receives only the state; each
// instance thus gets its own entry in the table.
template <int32_t (*Pick)(bool)>
int PickTerrainType(lua_State* L)
{
    bool bVertical = false;
    if (!Read(L, bVertical))
        return 0;
    lua_pushinteger(L, Pick(bVertical));
    return 1;
}

int SetPatternsAngleScale(lua_State* L)
{
    int iAngle = 0, iScale = 0;
    if (!Read(L, iAngle, iScale))
        return 0;
    // Without an editor the call has no effect and raises no error.
    if (Editor* pEditor = GetEditor()) pEditor->SetPatternAngleScale(iAngle, iScale);
    return 0;
}

constexpr luaL_Reg kTerrainTypeFunctions[] = {
    {"GetNextTerrainType", PickTerrainType<GetNextTerrainType>},
    {"GetPrevTerrainType", PickTerrainType<GetPrevTerrainType>},
    {nullptr, nullptr},
};

constexpr luaL_Reg kBrushPatternFunctions[] = {
    {"SetPatternsAngleScale", SetPatternsAngleScale},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetTerrainTypeLibFunctions() { return kTerrainTypeFunctions; }
const luaL_Reg* GetBrushPatternLibFunctions() { return kBrushPatternFunctions; }

} // namespace EDIT
