// A billboard patch drawn by the GL back end offscreen against a golden
// picture: three objects of one class seen from the south, each a quad
// standing on its sphere's vertical extent, facing the eye, in the colour
// of the atlas view the eye sees it from (the atlas's eight view columns of
// slot 0 are eight colours).
#include "GFX/Device/reRenderContext.h"
#include "GFX/Scene/gfxRenderView.h"
#include "GFX/UI/gfxBillboardObjects.h"
#include "tests/GFX/GoldenPicture.h"
#include "tests/GFX/UI/BillboardFixture.h"

namespace {

using namespace GFX;

class BillboardObjectsGL : public BillboardFixture {
protected:
    void SetUp() override { StartBillboards("gl"); }
};

TEST_F(BillboardObjectsGL, APatchOfThreeBillboardsMatchesItsPicture)
{
    // 32 cells across, 8 texels each: slot 0's views are the first eight bands.
    std::vector<uint32_t> bands(32, 0xFF404040u);
    const uint32_t views[8] = {0xFFE04040u, 0xFFE0A040u, 0xFFE0E040u, 0xFF40E040u,
                               0xFF40E0E0u, 0xFF4040E0u, 0xFFA040E0u, 0xFFE040A0u};
    std::copy(std::begin(views), std::end(views), bands.begin());
    WriteTga("textures/billboards.tga", 256, 128, bands);
    WriteTga("textures/billboards_nmap.tga", 256, 128, {0xFF8080FFu});
    WriteIndex("[BillboardMap]\nTree=0\n");
    AddClass("Tree", true, 64);
    EntityOf("Tree").m_pDefaultState->m_ptBSphereCentre = BAS::Point(0, 0, 600);
    EntityOf("Tree").m_pDefaultState->m_nBSphereRadius = 600;
    AddObject("Tree", {8000, 10000, 0});
    AddObject("Tree", {10000, 10000, 0}).m_Orientation.m_angle = 90 * 60;
    AddObject("Tree", {12000, 10000, 0});
    BillboardObjects::Init(m_terrain, m_map);
    UpdateAll();
    GFX::g_pTextureManager->GetD3DTexture(GFX::g_pTextureManager->FindOrAddTexture(
        "textures/billboards.tga", GFX::TextureKind::Standalone));
    StepTextures();

    RenderView view;
    D3DXMATRIX viewMatrix, projection;
    const D3DXVECTOR3 eye(100.0f, 55.0f, 6.0f), at(100.0f, 100.0f, 6.0f), up(0.0f, 0.0f, 1.0f);
    D3DXMatrixLookAtLH(&viewMatrix, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 1.3f, 1.0f, 1.0f, 500.0f);
    view.pContext->SetMatrix(kMatView, viewMatrix);
    view.pContext->SetMatrix(kMatProjection, projection);
    view.pContext->SetVector(kVecEyePosWorld, {eye.x, eye.y, eye.z, 1.0f});
    view.visiblePatches = {{0, 0}};
    view.visiblePatches[0].iSize = 4;
    view.visiblePatches[0].uFlags = kPatchDrawn;
    SetCurrentRenderContext(view.pContext.get());
    GFX::g_pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040u, 1.0f, 0);
    BillboardObjects::Render(view);
    SetCurrentRenderContext(nullptr);
    GFX::g_pD3DDevice->EndScene();
    for (const std::string& m : Device().Messages()) ADD_FAILURE() << m;
    ExpectBackBufferMatchesGolden(Device(), "GFX/Scene/billboard-patch.argb", 8);
    GFX::g_pD3DDevice->BeginScene();
}

} // namespace
