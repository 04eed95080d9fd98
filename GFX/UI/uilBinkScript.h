#pragma once
// The script class "TOK.Bink" and UIL.OpenBink, which makes its objects:
// each holds one video that a script draws into interface boxes. File names
// and arguments come from mods.
struct lua_State;

namespace GFX::UIL {

// Registers the class and adds OpenBink to the table "UIL".
void RegisterBinkScriptClass(lua_State* L);

} // namespace GFX::UIL
