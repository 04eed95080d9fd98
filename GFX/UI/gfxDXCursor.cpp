/*
 * Draws the mouse cursor as a textured quad over the finished picture. Update takes a pending
 * image name, resolves its texture and hotspot, and passes Draw the pointer position less the
 * hotspot. Draw sets up the shared billboard effect and puts back the depth and fill states it
 * changed. The vertex declaration is made at the first draw and kept until Shutdown.
 */
#include "GFX/UI/gfxDXCursor.h"

#include "BAS/Core/crTerminal.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reShader.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Scene/gfxPositionUvDecl.h"
#include "GFX/Textures/reTextureManager.h"
#include "GFX/UI/gfxCursorHotspot.h"
#include "GFX/UI/uilVertex.h"

namespace GFX {

void BuildCursorQuad(int32_t iX0, int32_t iY0, int32_t iWidth, int32_t iHeight, int32_t iScreenWidth,
                     int32_t iScreenHeight, CursorVertex (&quad)[6])
{
    const float x0 = UIL::ToClipX(float(iX0), iScreenWidth);
    // The sum is made in 64 bits, so a position near the integer limit cannot overflow.
    const float x1 = UIL::ToClipX(float(int64_t(iX0) + iWidth), iScreenWidth);
    // Clip space has y upwards.
    const float y0 = -UIL::ToClipY(float(iY0), iScreenHeight);
    const float y1 = -UIL::ToClipY(float(int64_t(iY0) + iHeight), iScreenHeight);
    // The two corners on the diagonal belong to both triangles. Texture v is 0 at the top edge and
    // 1 at the bottom.
    const CursorVertex bottomLeft{x0, y1, 0, 0, 1}, topRight{x1, y0, 0, 1, 0};
    quad[0] = bottomLeft;
    quad[1] = topRight;
    quad[2] = {x1, y1, 0, 1, 1};
    quad[3] = bottomLeft;
    quad[4] = topRight;
    quad[5] = {x0, y0, 0, 0, 0};
}

void DXCursor::Update()
{
    // Returning before the name is taken keeps it pending until the cursor is shown again.
    if (!BAS::Terminal::IsActive() || BAS::Terminal::IsCursorHidden())
        return;
    int32_t iX = 0, iY = 0;
    BAS::Terminal::GetCursorClientPos(iX, iY);
    if (std::optional<std::string> name = TakePendingImage()) {
        m_iTexture = g_pTextureManager ? g_pTextureManager->FindOrAddTexture(name->c_str(), TextureKind::Standalone)
                                       : -1;
        // The hotspot file is read only when the texture changes. After Shutdown the remembered id
        // is empty and differs even from -1, so the next name set leads to a read.
        if (m_iTexture != m_hotspotTexture) {
            m_hotspotTexture = m_iTexture;
            ReadCursorHotspot(*name, m_iHotX, m_iHotY);
        }
    }
    if (m_iTexture < 0 || !g_pTextureManager)
        return;
    IDirect3DBaseTexture9* pTexture = g_pTextureManager->GetD3DTexture(m_iTexture);
    const BAS::Point size = g_pTextureManager->GetTextureSize(m_iTexture);
    // The hotspot has to land on the pointer: at (100,50) with hotspot (3,4) the quad starts at
    // (97,46).
    if (pTexture && size.x > 0 && size.y > 0)
        Draw(pTexture, iX - m_iHotX, iY - m_iHotY, size.x, size.y);
}

void DXCursor::Draw(IDirect3DBaseTexture9* pTexture, int32_t iX0, int32_t iY0, int32_t iWidth, int32_t iHeight)
{
    if (!g_pShaderCache || !g_pD3DDevice)
        return;
    // The quad is scaled to the current viewport, and an empty one would leave nothing to scale
    // by.
    D3DVIEWPORT9 viewport{};
    g_pD3DDevice->GetViewport(&viewport);
    if (viewport.Width == 0 || viewport.Height == 0)
        return;
    BAS::RCPtr<Shader> pShader = g_pShaderCache->GetShader("GFX/billboard.fx");
    ID3DXEffect* pEffect = pShader ? pShader->GetEffect() : nullptr;
    if (!pEffect)
        return;
    // A failed creation leaves m_pDecl null, so the next draw tries again.
    if (!m_pDecl && !(m_pDecl = CreatePositionUvDecl("Cursor vertex declaration creation failed")))
        return;
    CursorVertex quad[6];
    BuildCursorQuad(iX0, iY0, iWidth, iHeight, int32_t(viewport.Width), int32_t(viewport.Height), quad);

    // Saved because later drawing relies on them. Depth testing could hide the cursor behind the
    // scene, and a wireframe fill mode would draw only its outline.
    uint32_t uDepth = 0, uFill = 0;
    g_pD3DDevice->GetRenderState(D3DRS_ZENABLE, &uDepth);
    g_pD3DDevice->GetRenderState(D3DRS_FILLMODE, &uFill);
    g_pD3DDevice->SetRenderState(D3DRS_ZENABLE, 0);
    g_pD3DDevice->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    g_pD3DDevice->SetVertexDeclaration(m_pDecl);
    pShader->BeginShader();
    pShader->BeginPass(0);
    // The effect is shared with the text billboards, which move "position".
    static const float kNoOffset[4] = {0, 0, 0, 1}, kWhite[4] = {1, 1, 1, 1};
    pEffect->SetVector(pEffect->GetParameterByName(nullptr, "position"), kNoOffset);
    pEffect->SetVector(pEffect->GetParameterByName(nullptr, "color"), kWhite);
    pEffect->SetTexture(pEffect->GetParameterByName(nullptr, "image"), pTexture);
    // The three parameters were set inside the pass, so they need this call before the draw.
    pShader->CommitChanges();
    // The vertices are read from the array during the call, so no vertex buffer is needed.
    g_pD3DDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(CursorVertex));
    pShader->EndPass();
    pShader->EndShader();
    g_pD3DDevice->SetRenderState(D3DRS_FILLMODE, uFill);
    g_pD3DDevice->SetRenderState(D3DRS_ZENABLE, uDepth);
}

void DXCursor::Shutdown()
{
    ForgetPendingImage();
    // The cursor object lives as long as the process, so the device's declaration must be given
    // back here and not left to a destructor.
    if (m_pDecl)
        m_pDecl->Release();
    m_pDecl = nullptr;
    // Texture ids belong to the run that ends; forgetting them makes a later start resolve its
    // image and hotspot again.
    m_iTexture = -1;
    m_hotspotTexture.reset();
    m_iHotX = m_iHotY = 0;
}

} // namespace GFX
