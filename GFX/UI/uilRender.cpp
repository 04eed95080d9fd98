/*
 * Draws the interface from batches kept between frames. When the dirty flag is set, Render
 * refreshes the image atlas, uploads the UI texture and has BuildBatches turn the command list
 * into vertices and batches; on every call DrawBatches then goes through the batches in order.
 * Triangle and line batches share one vertex buffer and the drawn UI texture, a batch with its own
 * texture is drawn as a separate quad, and the minimap goes to its hook. The batches, vertex
 * declaration and shader live in one static DrawState.
 */
#include "GFX/UI/uilRender.h"

#include "GFX/Device/reDXError.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reShader.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Scene/gfxUiLock.h"
#include "GFX/UI/gfxUIImages.h"
#include "GFX/UI/uilCommandList.h"
#include "GFX/UI/uilDrawHooks.h"
#include "GFX/UI/uilTextures.h"
#include "GFX/UI/uilVertexBuffer.h"

namespace GFX::UIL {

namespace {

constexpr const char* kUilShaderName = "GFX/UIL.fx";
constexpr size_t kRebuildBatchReserve = 256;
constexpr uint32_t kColourPass = 0;
constexpr uint32_t kVideoPass = 1;

struct DrawState {
    std::vector<Batch> batches;
    IDirect3DVertexDeclaration9* pDecl = nullptr;
    BAS::RCPtr<Shader> pShader;
};

DrawState& State()
{
    static DrawState state;
    return state;
}

// The images answer for type 0 commands, the text cache for type 1.
class LayerSources final : public IBatchSources {
public:
    bool GetImage(int32_t iIndex, ImageSource& out) const override { return GetImageSource(iIndex, out); }
    // No text entry exists until the text cache answers here.
    bool GetText(int32_t, TextSource&) const override { return false; }
};

void SetTexture(ID3DXEffect* pEffect, D3DXHANDLE hTexture, IDirect3DBaseTexture9* pTexture)
{
    // Without an effect or a "tex" parameter this does nothing, so callers need not check the
    // handle.
    if (pEffect && hTexture)
        pEffect->SetTexture(hTexture, pTexture);
}

void DrawShared(const DrawState& s, const Batch& batch, D3DXHANDLE hTexture)
{
    // A device loss took the buffer; the rebuild it asks for makes another.
    if (!GetVertexBuffer())
        return;
    ID3DXEffect* pEffect = s.pShader->GetEffect();
    const bool bLines = batch.uKind == kLineList;
    // Bound again for each batch, because DrawPrimitiveUP, used for the quads, leaves stream 0
    // unset.
    g_pD3DDevice->SetStreamSource(0, GetVertexBuffer(), 0, sizeof(Vertex));
    g_pD3DDevice->SetVertexDeclaration(s.pDecl);
    s.pShader->BeginShader();
    SetTexture(pEffect, hTexture, GetDrawnUiTexture());
    s.pShader->BeginPass(kColourPass);
    s.pShader->CommitChanges();
    // The last argument counts primitives, not vertices: 12 vertices are 6 lines or 4 triangles.
    g_pD3DDevice->DrawPrimitive(bLines ? D3DPT_LINELIST : D3DPT_TRIANGLELIST, batch.uFirstVertex,
                                batch.uVertexCount / (bLines ? 2 : 3));
    s.pShader->EndPass();
    s.pShader->EndShader();
    SetTexture(pEffect, hTexture, nullptr);
}

// The caller has already called BeginShader and set its parameters; this ends both the pass and
// the shader, so the caller must not end it again.
void DrawQuad(const DrawState& s, const Vertex (&quad)[6], uint32_t uPass)
{
    s.pShader->BeginPass(uPass);
    s.pShader->CommitChanges();
    g_pD3DDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(Vertex));
    s.pShader->EndPass();
    s.pShader->EndShader();
}

void DrawTextured(const DrawState& s, const Batch& batch, D3DXHANDLE hTexture, const ScreenAndTexture& sizes)
{
    Vertex quad[6];
    // Left before BeginShader, so that a batch without a quad does not leave the shader begun.
    if (!BuildOwnTextureQuad(batch, sizes, quad))
        return;
    ID3DXEffect* pEffect = s.pShader->GetEffect();
    g_pD3DDevice->SetVertexDeclaration(s.pDecl);
    s.pShader->BeginShader();
    SetTexture(pEffect, hTexture, batch.pTexture);
    DrawQuad(s, quad, kColourPass);
    // The effect holds no texture past its draw: the next rebuild may free it.
    SetTexture(pEffect, hTexture, nullptr);
}

void DrawVideo(const DrawState& s, const Batch& batch, const ScreenAndTexture& sizes)
{
    const UiDrawHooks& hooks = GetUiDrawHooks();
    Vertex quad[6];
    if (!batch.pVideo || !hooks.pfnEnsureVideoTextures || !hooks.pfnPrepareVideoDraw ||
        !BuildOwnTextureQuad(batch, sizes, quad) || !hooks.pfnEnsureVideoTextures(*batch.pVideo))
        return;
    g_pD3DDevice->SetVertexDeclaration(s.pDecl);
    s.pShader->BeginShader();
    hooks.pfnPrepareVideoDraw(*batch.pVideo, *s.pShader);
    DrawQuad(s, quad, kVideoPass);
}

} // namespace

UiDrawHooks& GetUiDrawHooks()
{
    static UiDrawHooks hooks;
    return hooks;
}

void InitDrawing()
{
    // A second start releases the earlier declaration here; otherwise the new pointer would
    // overwrite the only reference to it.
    ShutdownDrawing();
    DrawState& s = State();
    // Has to match the layout of Vertex: four floats at offset 0 and a packed colour at byte 16.
    // The stride comes separately from sizeof(Vertex).
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITION, 0},
        {0, 16, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
        D3DDECL_END,
    };
    if (g_pD3DDevice) {
        if (const HRESULT hr = g_pD3DDevice->CreateVertexDeclaration(elements, &s.pDecl); FAILED(hr)) {
            ReportDXError(hr, "UI vertex declaration creation failed");
            s.pDecl = nullptr;
        }
    }
    // If no shader is set, DrawBatches returns without drawing, the minimap included.
    if (g_pShaderCache)
        s.pShader = g_pShaderCache->GetShader(kUilShaderName);
}

void ShutdownDrawing()
{
    DrawState& s = State();
    s.batches.clear();
    s.pShader = nullptr;
    if (s.pDecl)
        s.pDecl->Release();
    // Nulled so that a further call, such as the one at the start of InitDrawing, does not release
    // it twice.
    s.pDecl = nullptr;
}

void Render()
{
    BAS::ScopedLock lock(&GetLock());
    if (IsDirty()) {
        // Set when the atlas cleared the whole texture: the text cache then
        // rasterises everything again.
        bool bForce = false;
        // The atlas is brought up to date before the upload, so that the upload carries its
        // changes, and before the batches, which ask the image list for each slice's source.
        UpdateImageAtlas(bForce);
        UploadUiTexture(g_pD3DDevice);
        BuildBatches();
    }
    DrawBatches();
}

void BuildBatches()
{
    BAS::ScopedLock lock(&GetLock());
    if (!IsDirty())
        return;
    BatchGeometry geometry = BuildBatchGeometry(Commands(), LayerSources(), CurrentSizes());
    // Cleared before the upload, so a MarkDirty that comes during or after it stays set for the
    // next draw.
    ClearDirty();
    UploadVertices(g_pD3DDevice, geometry.vertices, geometry.batches);
    // Moved only after the upload, which still needs the batches.
    State().batches = std::move(geometry.batches);
}

// Takes no lock of its own; Render holds the UI lock around it, so the minimap hook runs under
// that lock too.
void DrawBatches()
{
    const DrawState& s = State();
    if (s.batches.empty() || !s.pShader || !g_pD3DDevice)
        return;
    ID3DXEffect* pEffect = s.pShader->GetEffect();
    const D3DXHANDLE hTexture = pEffect ? pEffect->GetParameterByName(nullptr, "tex") : nullptr;
    const ScreenAndTexture sizes = CurrentSizes();
    for (const Batch& batch : s.batches) {
        switch (batch.uKind) {
        case kTriangleList:
        case kLineList: DrawShared(s, batch, hTexture); break;
        case kMinimapRect:
            if (GetUiDrawHooks().pfnDrawMinimap)
                GetUiDrawHooks().pfnDrawMinimap(batch.dest, batch.clip);
            break;
        case kTexturedRect: DrawTextured(s, batch, hTexture, sizes); break;
        case kVideoRect: DrawVideo(s, batch, sizes); break;
        default: break;
        }
    }
}

// RebuildCommands calls this before it frees retired videos, since a batch keeps a pointer to its
// video.
void ClearBatches()
{
    BAS::ScopedLock lock(&GetLock());
    State().batches.clear();
    State().batches.reserve(kRebuildBatchReserve);
}

// Refers to the live list, which BuildBatches and ClearBatches change under the UI lock; hold that
// lock while reading it.
const std::vector<Batch>& GetBatches() { return State().batches; }

} // namespace GFX::UIL
