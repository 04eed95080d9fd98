#pragma once
// The script table "DTM": switches, tuning values and reports of the
// dynamic texture manager of the process-wide texture registry. Without a
// registry every function does nothing and answers what the defaults give.
struct luaL_Reg;

namespace GFX {

// The 18 functions, ended by a null name.
const luaL_Reg* GetDtmLibFunctions();

} // namespace GFX
