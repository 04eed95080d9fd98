// Sky sprites made from the input on the one sprite list, drawn by the sky
// on the recording device at a game time from the input: any rectangle,
// span, colour and blend mode draws at most one turn of at most 40 segments
// and leaves the device working.
#include <cstddef>
#include <cstdint>

#include "GFX/Device/gfxCameraParams.h"
#include "GFX/Scene/gfxFrameVars.h"
#include "GFX/Scene/gfxGr.h"
#include "GFX/Scene/gfxSkyCylinder.h"
#include "TOK/World/geSkySprites.h"
#include "tests/fuzz/FuzzLuaCalls.h"
#include "tests/fuzz/FuzzSceneDevice.h"

namespace {

BAS::Point NextPoint(Numbers& in) { return BAS::Point(in.Next(), in.Next(), in.Next()); }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    MountFuzzEffects({"GFX/ErrorShader.fx", "GFX/Skybox.fx"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > 2048) return 0;
    Numbers in{pData, uSize};
    FuzzScene scene;
    g_pFuzzD3D->Config().drawObserver = [](const Platform::D3D9::DrawState&, const Platform::D3D9::DrawCall& call) {
        // The band's quarters are indexed, the caps come from memory: the rest are arcs.
        if (!call.bIndexed && !call.pUserVertices && (call.uElements % 6 != 0 || call.uElements > 6 * 40))
            __builtin_trap();
    };
    GFX::GrInit(GFX::g_pD3DDevice);
    GFX::SkyCylinder::InitShader();
    GFX::CreateSky();
    GFX::GetSky()->SetSky("sky", 0);
    TOK::ResetSkySprites();
    GFX::g_varSkyboxZRange.Set(in.Next() & 1);
    scene.m_session.m_iGame = in.Next();
    for (uint32_t i = 0, n = uint32_t(in.Next()) % 8; i < n; ++i) {
        TOK::SkySprite sprite;
        sprite.from = BAS::Box(NextPoint(in), NextPoint(in));
        sprite.to = BAS::Box(NextPoint(in), NextPoint(in));
        sprite.uColourFrom = uint32_t(in.Next());
        sprite.uColourTo = uint32_t(in.Next());
        sprite.tStart = in.Next();
        sprite.tEnd = in.Next();
        sprite.iBlend = in.Next();
        TOK::AddSkySprite(sprite);
    }
    GFX::CameraParams camera;
    D3DXMatrixIdentity(&camera.view);
    D3DXMatrixIdentity(&camera.projection);
    GFX::g_pD3DDevice->BeginScene();
    GFX::GetSky()->Render(camera);
    GFX::g_pD3DDevice->EndScene();
    if (GFX::g_pRenderDevice->IsDeviceFailed()) __builtin_trap();
    GFX::DestroySky();
    GFX::GrShutdown();
    return 0;
}
