/*
 * Picks a render engine from an environment variable and returns it newly allocated. For the
 * drawing engines a Direct3D creator is installed before the engine is constructed, and OpenGL is
 * first tried out with a probe context.
 */
#include "Src/appRenderEngineFactory.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "GFX/Device/reGpuClass.h"
#include "GFX/Device/reLogCategories.h"
#include "GFX/Engine/reEngine.h"
#include "Platform/D3D9/D3D9Device.h"
#include "Platform/D3D9/GLContext.h"
#include "Platform/Window/WindowSystem.h"
#include "TOK/App/appHeadlessRenderEngine.h"

namespace {

bool CanMakeGLContext(std::string& strWhy)
{
    // The probe is a local that ends with this function; the answer and the reason for a failure
    // are what remain.
    Platform::D3D9::CGLContext probe;
    return probe.Create(strWhy);
}

} // namespace

TOK::IRenderEngine* CreateProgramRenderEngine()
{
    const char* szChoice = std::getenv("VL_RENDER");
    const std::string_view choice = szChoice ? szChoice : "gl";
    if (choice == "headless")
        return new TOK::CHeadlessRenderEngine;
    if (choice == "recording") {
        Platform::D3D9::SetDirect3DCreator([] { return Platform::D3D9::CreateRecordingDirect3D(); });
        return new GFX::Engine;
    }
    std::string strWhy;
    if (!CanMakeGLContext(strWhy)) {
        BAS::Log(GFX::g_catGFX, "No OpenGL context (%s): the game runs without drawing\n", strWhy.c_str());
        return new TOK::CHeadlessRenderEngine;
    }
    const uint32_t uDisplayMemoryMB = static_cast<uint32_t>(GFX::QueryDisplayMemoryFromDxDiag());
    Platform::D3D9::SetDirect3DCreator([uDisplayMemoryMB]() -> IDirect3D9* {
        // Looked up when the creator runs, not when it is installed, so the window counts as it is
        // then.
        Platform::IWindowSystem& windows = Platform::GetWindowSystem();
        std::string strReason;
        return Platform::D3D9::CreateGLDirect3D(strReason, windows.HasWindow() ? &windows : nullptr,
                                                uDisplayMemoryMB);
    });
    return new GFX::Engine;
}
