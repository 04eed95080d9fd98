/*
 * Draws one video batch as two triangles from a local array, without the shared vertex buffer.
 */
#include "GFX/UI/uilVideoDraw.h"

#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reShader.h"
#include "GFX/UI/gfxBinkWrapper.h"

namespace GFX::UIL {

void DrawVideoBatch(const Batch& batch, const ScreenAndTexture& sizes, Shader& shader,
                    IDirect3DVertexDeclaration9* pDeclaration)
{
    // Only an open video's address is looked at through its pointer.
    BinkWrapper* pVideo = batch.pVideo;
    if (!OpenVideos().contains(pVideo))
        return;
    Vertex quad[6];
    if (!BuildOwnTextureQuad(batch, sizes, quad) || !g_pD3DDevice)
        return;
    // Reached only with a visible quad, so a clipped video makes no textures here.
    pVideo->EnsureTextures();
    if (!pVideo->HasTextures())
        return;
    g_pD3DDevice->SetVertexDeclaration(pDeclaration);
    shader.BeginShader();
    pVideo->PrepareDraw(shader);
    shader.BeginPass(1);
    shader.CommitChanges();
    // DrawPrimitiveUP leaves stream 0 unbound, so a later draw from a vertex buffer must set its
    // stream source again.
    g_pD3DDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(Vertex));
    shader.EndPass();
    shader.EndShader();
    BinkWrapper::UnbindPlanes(shader);
}

} // namespace GFX::UIL
