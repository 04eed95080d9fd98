#pragma once
// The script table "gfx": Reload, RecalcShaderVersion, ReloadShaders and
// ReloadTextures, none with arguments or results.
struct luaL_Reg;

namespace GFX {

// Ended by a null name.
const luaL_Reg* GetGfxLibFunctions();

} // namespace GFX
