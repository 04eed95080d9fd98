#pragma once
// The render core's log categories, enabled at start: "Core" for the
// range allocator, "DX9" for failed Direct3D calls, "GFX" for the device and
// the fatal path, "GFX_Shader" for effects and the shader cache, "render"
// for the engine's set-up, echoed to the console; "GrMesh", "GrAnim",
// "GrVF" and "GrRObj" for model meshes, their animations, vertex
// declarations and render objects.
#include <string_view>

#include "BAS/Core/crDebug.h"
#include "TOK/App/appRenderLog.h"

namespace GFX {

extern BAS::DebugCategory g_catCore;
extern BAS::DebugCategory g_catDX9;
using TOK::g_catGFX;
extern BAS::DebugCategory g_catGFXShader;
extern BAS::DebugCategory g_catRender;
extern BAS::DebugCategory g_catGrMesh;
extern BAS::DebugCategory g_catGrVF;
extern BAS::DebugCategory g_catGrAnim;
extern BAS::DebugCategory g_catGrRObj;

// A step whose subsystem is not built yet: said once in "Debug" per name.
void NoteStepNotBuilt(std::string_view strStep);

} // namespace GFX
