#pragma once
// The script type "TOK.BounceController" with its methods Simulate,
// GetVelocity and GetPersistInfo, and the functions of the table "game"
// that make controllers: CreateBounceController, UnpersistBounceController
// and GetBounceControllerMeta.
struct lua_State;

namespace TOK {

void RegisterBounceControllerClass(lua_State* L);

} // namespace TOK
