#pragma once
// The engine variables the cameras and the cursor pick read.
#include "TOK/Script/luaVar.h"

namespace GFX {

extern TOK::LuaFloat g_varCameraRTSPrecisionMove;
extern TOK::LuaFloat g_varCameraRTSPrecisionRotate;
extern TOK::LuaFloat g_varCameraRTSPrecisionHeight;
extern TOK::LuaInt g_varCameraRTSZoomingMode;
extern TOK::LuaInt g_varEditorCameraBorder;
extern TOK::LuaInt g_varGameCameraBorder;
extern TOK::LuaFloat g_varCameraMaxCenterDist;
extern TOK::LuaFloat g_varFlyCameraSpeed;
extern TOK::LuaFloat g_varFlyCameraScrollSpeed;
extern TOK::LuaInt g_varRenderTerrainCursor;

} // namespace GFX
