#pragma once
// The script tables camera, cameraRTS, cameraFly, camera3p and cameraMax.
// Each Activate makes a new controller of its kind the game's active one;
// the other functions act on the active controller and answer a neutral
// value (or nothing) when it is of another kind.
struct lua_State;

namespace GFX {

void RegisterCameraScriptFunctions(lua_State* L);

} // namespace GFX
