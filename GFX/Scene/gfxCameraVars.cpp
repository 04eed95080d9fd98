/*
 * Defines the script variables that tune the cameras and the cursor pick, each with its script
 * name and starting value. They are globals that other code reads through the header's extern
 * declarations, apart from two private to this file.
 */
#include "GFX/Scene/gfxCameraVars.h"

namespace GFX {

TOK::LuaFloat g_varCameraRTSPrecisionMove("const.CameraRTSPrecisionMove", nullptr, 100.0f);
TOK::LuaFloat g_varCameraRTSPrecisionRotate("const.CameraRTSPrecisionRotate", nullptr, 100.0f);
TOK::LuaFloat g_varCameraRTSPrecisionHeight("const.CameraRTSPrecisionHeight", nullptr, 100.0f);
TOK::LuaInt g_varCameraRTSZoomingMode("const.CameraRTSZoomingMode", nullptr, 0);
TOK::LuaInt g_varEditorCameraBorder("const.EditorCameraBorder", nullptr, 10);
TOK::LuaInt g_varGameCameraBorder("const.GameCameraBorder", nullptr, 150);
// This name has no "const." or "gfx." prefix, unlike the others here, so keep it exactly as
// scripts spell it.
TOK::LuaFloat g_varCameraMaxCenterDist("CameraMAXCenterDist", nullptr, 30.0f);
TOK::LuaFloat g_varFlyCameraSpeed("gfx.FlyCameraSpeed", nullptr, 100.0f);
TOK::LuaFloat g_varFlyCameraScrollSpeed("gfx.FlyCameraScrollSpeed", nullptr, 8.0f);
TOK::LuaInt g_varRenderTerrainCursor("gfx.RenderTerrainCursor", nullptr, 0);

namespace {

// Scripts set these two; no camera reads them.
TOK::LuaFloat s_varMaxCameraSpeed("gfx.MaxCameraSpeed", nullptr, 100.0f);
TOK::LuaFloat s_varMaxCameraScrollSpeed("gfx.MaxCameraScrollSpeed", nullptr, 8.0f);

} // namespace

} // namespace GFX
