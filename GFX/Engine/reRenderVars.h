#pragma once
// The render engine's own engine variables, the frame pipeline's that the
// scene parameters read, and the routine that applies changed render
// settings once a main-loop pass. The variables whose readers sit lower are
// declared beside them; the routine passes on their changes.
#include "TOK/Script/luaVar.h"

namespace GFX {

extern TOK::LuaInt g_varResumeFailedRender;
extern TOK::LuaInt g_varEnableShadowTweak;
extern TOK::LuaInt g_varDisableSunColor;
extern TOK::LuaInt g_varDisableBackColor;
extern TOK::LuaInt g_varDisableSkyColor;
extern TOK::LuaInt g_varMipmapLodBias;
extern TOK::LuaInt g_varPostprocessBeforeTransparents;
// 1: screenshots are taken after the interface is drawn.
extern TOK::LuaInt g_varInterfaceInScreenshot;
extern TOK::LuaInt g_varSaveShaderState;
extern TOK::LuaInt g_varMaxTimers;
extern TOK::LuaInt g_varDetailReport;
extern TOK::LuaInt g_varRenderMT;
extern TOK::LuaInt g_varPauseRQ;

// The frame pipeline's, read by the scene parameters and the settings routine.
extern TOK::LuaFloat g_varNearZ;
extern TOK::LuaInt g_varFarZ;
extern TOK::LuaFloat g_varFovAngle;
extern TOK::LuaInt g_varFogStart;
extern TOK::LuaInt g_varFogEnd;
extern TOK::LuaInt g_varFogColor;
extern TOK::LuaInt g_varSunColor;
extern TOK::LuaInt g_varSunBackColor;
extern TOK::LuaInt g_varSkyColor;
extern TOK::LuaInt g_varSunHeightAngle;
extern TOK::LuaInt g_varSunWidthAngle;
extern TOK::LuaInt g_varShadowDarkness;
extern TOK::LuaStr g_varSkybox;
extern TOK::LuaInt g_varShadowmap;
extern TOK::LuaInt g_varWaterReflection;
extern TOK::LuaInt g_varWaterRefraction;

class RenderDevice;

// Once a pass, before the frame: reads and clears the touched marks. The
// device, when given, takes the fill mode.
void ApplyRenderSettingChanges(RenderDevice* pDevice);

} // namespace GFX
