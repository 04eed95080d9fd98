/*
 * Draws small batches of vertices straight from memory between a begin and an end call. GrBegin
 * fixes the vertex format and primitive, names the shader variant and captures the device state;
 * GrEnd draws what g_batch holds and puts that state back. The settings live in s_state and the
 * vertices in g_batch, both plain globals without locking, so calls must not overlap between
 * threads. GrInit has to come first, since GrBegin does nothing without a device. Colour and alpha
 * sources must be set before GrBegin, while the texture, world matrix, depth and blend settings
 * are read only at GrEnd.
 */
#include "GFX/Scene/gfxGr.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "BAS/Core/crStringKey.h"
#include "GFX/Device/reDXError.h"
#include "GFX/Device/reRenderContext.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reShaderCache.h"
#include "Platform/D3DXMath/D3DXMath.h"

namespace GFX {

namespace {

// The effect's depth and blend states and its texture, looked up again
// whenever the shader reloads.
class GrShaderData final : public IShaderData {
public:
    // A parameter the effect lacks leaves a null handle, which UploadParameters skips.
    void GetHandles(Shader* pShader) override
    {
        ID3DXEffect* pEffect = pShader->GetEffect();
        hDiffuseMap = pEffect->GetParameterByName(nullptr, "DiffuseMap");
        hZFunc = pEffect->GetParameterByName(nullptr, "ZFunc");
        hZWriteEnable = pEffect->GetParameterByName(nullptr, "ZWriteEnable");
        hAlphaBlendEnable = pEffect->GetParameterByName(nullptr, "AlphaBlendEnable");
    }
    // DrawBatch creates this object with new and never deletes it; returning true leaves its
    // lifetime to the shader.
    bool IsOwnedByShader() override { return true; }

    D3DXHANDLE hDiffuseMap = nullptr;
    D3DXHANDLE hZFunc = nullptr;
    D3DXHANDLE hZWriteEnable = nullptr;
    D3DXHANDLE hAlphaBlendEnable = nullptr;
};

using GrDetail::Batch;
using GrDetail::g_batch;

// The batch's own state beyond the vertex being built.
struct GrState {
    IDirect3DDevice9* pDevice = nullptr;
    // Owns the memory that g_batch.pVertices points to, so the two must always be changed
    // together.
    std::unique_ptr<float[]> pArray;
    int32_t iFormat = 0;
    int32_t iPrimitive = 0;
    bool bUseEffect = false;
    bool bInBatch = false;

    D3DXMATRIX world;
    bool bDepthTest = false;
    bool bDepthWrite = false;
    bool bAlphaBlend = false;
    int32_t iColourSource = 3;
    int32_t iAlphaSource = 3;
    // Held without adding a reference, so the texture has to stay alive until GrEnd has drawn with
    // it.
    IDirect3DBaseTexture9* pTexture = nullptr;

    // Holds the state captured by GrBegin until GrEnd applies and releases it.
    IDirect3DStateBlock9* pSaved = nullptr;
    // One slot per format value, filled on first use and released by GrShutdown.
    std::array<IDirect3DVertexDeclaration9*, kGrFormatCount> declarations{};
    std::string strVariant;
};

GrState s_state;

GrState& State() { return s_state; }

// Where each attribute of the format stands after x, y and z, with the defaults a batch starts from.
void LayOutCurrentVertex(int32_t iFormat)
{
    int32_t iNext = 0;
    auto place = [&](int32_t iBit, int32_t iFloats) {
        // An attribute missing from the format is pointed at scratch space, so the setters can
        // write without testing the format. With normal and texture only, the normal stands at 0
        // and the texture coordinates at 3, while point size and colour go to scratch.
        if (!(iFormat & iBit)) return int32_t(Batch::kScratch);
        const int32_t iAt = iNext;
        iNext += iFloats;
        return iAt;
    };
    // This order must match MakeElements, or the device would read one attribute's floats as
    // another's.
    g_batch.iNormalAt = place(kGrNormal, 3);
    g_batch.iPointSizeAt = place(kGrPointSize, 1);
    g_batch.iColourAt = place(kGrDiffuse, 1);
    g_batch.iTexCoordAt = place(kGrTexture, 2);
    float* c = g_batch.current;
    std::fill(std::begin(g_batch.current), std::end(g_batch.current), 0.0f);
    c[g_batch.iNormalAt] = 1.0f;
    c[g_batch.iPointSizeAt] = 1.0f;
    const uint32_t uWhite = 0xFFFFFFFF;
    // The colour takes one float slot but holds packed bytes, so its bits are copied rather than
    // converted to a number.
    std::memcpy(&c[g_batch.iColourAt], &uWhite, sizeof uWhite);
}

// Builds the declaration with offsets that run on from element to element. With normal and texture
// the position is at 0, the normal at 12 and the texture coordinates at 24, 32 bytes in all, which
// equals the 8 floats GrFloatsPerVertex returns.
void MakeElements(int32_t iFormat, std::vector<D3DVERTEXELEMENT9>& elements)
{
    elements.clear();
    uint16_t uOffset = 0;
    auto add = [&](uint8_t type, uint8_t usage, uint16_t uSize) {
        elements.push_back({0, uOffset, type, 0, usage, 0});
        uOffset = uint16_t(uOffset + uSize);
    };
    add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 12);
    if (iFormat & kGrNormal) add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 12);
    if (iFormat & kGrPointSize) add(D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_PSIZE, 4);
    if (iFormat & kGrDiffuse) add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 4);
    if (iFormat & kGrTexture) add(D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 8);
    elements.push_back(D3DDECL_END);
}

// Direct3D's primitive and count for the batch; a count below 1 draws nothing.
bool PrimitiveOf(int32_t iPrimitive, uint32_t uVertices, D3DPRIMITIVETYPE& type, uint32_t& uCount)
{
    // The count is signed and wide so that a strip with too few vertices gives a negative number
    // instead of wrapping round to a huge one.
    const int64_t n = uVertices;
    int64_t iCount = 0;
    switch (iPrimitive) {
    case kGrLineList: type = D3DPT_LINELIST, iCount = n / 2; break;
    case kGrLineStrip: type = D3DPT_LINESTRIP, iCount = n - 1; break;
    // Leftover vertices are dropped: 7 vertices in a list make 2 triangles, while 5 in a strip
    // make 3.
    case kGrTriangleList: type = D3DPT_TRIANGLELIST, iCount = n / 3; break;
    case kGrTriangleStrip: type = D3DPT_TRIANGLESTRIP, iCount = n - 2; break;
    case kGrTriangleFan: type = D3DPT_TRIANGLEFAN, iCount = n - 2; break;
    case kGrPointList: type = D3DPT_POINTLIST, iCount = n; break;
    default: return false;
    }
    if (iCount < 1) return false;
    uCount = uint32_t(iCount);
    return true;
}

// Returns the cached declaration and creates it on first use. The format indexes the array
// directly, so callers must clamp it first, as GrBegin and GrGetDeclaration do. The cache keeps
// the reference.
IDirect3DVertexDeclaration9* DeclarationOf(GrState& s, int32_t iFormat)
{
    IDirect3DVertexDeclaration9*& pDecl = s.declarations[size_t(iFormat)];
    if (pDecl || !s.pDevice) return pDecl;
    std::vector<D3DVERTEXELEMENT9> elements;
    MakeElements(iFormat, elements);
    if (const HRESULT hr = s.pDevice->CreateVertexDeclaration(elements.data(), &pDecl); FAILED(hr)) {
        ReportDXError(hr, "Gr: CreateVertexDeclaration failed for format %d", iFormat);
        // The slot stays null after a failure, so the next request tries again.
        pDecl = nullptr;
    }
    return pDecl;
}

void UploadParameters(GrState& s, Shader& shader)
{
    ID3DXEffect* pEffect = shader.GetEffect();
    if (!pEffect) return;
    // The cast relies on the shader's data being a GrShaderData, which DrawBatch attaches when
    // there is none.
    auto* pData = static_cast<GrShaderData*>(shader.GetShaderData());
    static const BAS::StringKey kWorld("World");
    static const BAS::StringKey kWorldViewProjection("WorldViewProjection");
    if (D3DXHANDLE h = shader.GetParameterHandle(kWorld, kParamMatrix)) pEffect->SetMatrix(h, s.world.Flat());
    if (D3DXHANDLE h = shader.GetParameterHandle(kWorldViewProjection, kParamMatrix)) {
        D3DXMATRIX worldViewProjection = s.world;
        // The context combines the batch's world matrix with its own view and projection. Without
        // a context the world matrix alone is used, so vertices are then taken straight to clip
        // space by it.
        if (RenderContext* pContext = GetCurrentRenderContext()) {
            pContext->SetMatrix(kMatWorld, s.world);
            worldViewProjection = pContext->GetMatrix(kMatWorldViewProjection);
        }
        pEffect->SetMatrix(h, worldViewProjection.Flat());
    }
    if (pData->hDiffuseMap) pEffect->SetTexture(pData->hDiffuseMap, s.pTexture);
    // Turning the depth test off means a comparison that always passes, which leaves depth writing
    // as a separate choice.
    if (pData->hZFunc) pEffect->SetInt(pData->hZFunc, s.bDepthTest ? D3DCMP_LESSEQUAL : D3DCMP_ALWAYS);
    if (pData->hZWriteEnable) pEffect->SetBool(pData->hZWriteEnable, s.bDepthWrite);
    if (pData->hAlphaBlendEnable) pEffect->SetBool(pData->hAlphaBlendEnable, s.bAlphaBlend);
}

void DrawBatch(GrState& s)
{
    D3DPRIMITIVETYPE type;
    uint32_t uPrimitives = 0;
    // An empty batch, an unknown primitive or too few vertices for one primitive ends here, before
    // any device state is touched.
    if (g_batch.uCount == 0 || !PrimitiveOf(s.iPrimitive, g_batch.uCount, type, uPrimitives)) return;
    BAS::RCPtr<Shader> pShader;
    // Without the effect, the vertex declaration and shaders already set on the device are used as
    // they are.
    if (s.bUseEffect) {
        IDirect3DVertexDeclaration9* pDecl = DeclarationOf(s, s.iFormat);
        if (!pDecl) return;
        s.pDevice->SetVertexDeclaration(pDecl);
        if (g_pShaderCache) pShader = g_pShaderCache->GetShader(s.strVariant);
        if (pShader) {
            if (!pShader->GetShaderData()) pShader->SetShaderData(new GrShaderData);
            pShader->BeginShader();
            UploadParameters(s, *pShader);
            // Committed inside the pass, where the effect takes changes.
            pShader->BeginPass(0);
            pShader->CommitChanges();
        }
    }
    // The vertices are read directly from the batch's memory, with a stride of 4 bytes per float.
    // The draw also goes ahead when no shader was found.
    const HRESULT hr = s.pDevice->DrawPrimitiveUP(type, uPrimitives, g_batch.pVertices,
                                                  4 * g_batch.uFloatsPerVertex);
    if (FAILED(hr) && g_pRenderDevice) g_pRenderDevice->SetDeviceFailed();
    if (pShader) {
        pShader->EndPass();
        pShader->EndShader();
    }
}

} // namespace

// Parts are added in a fixed order, so equal settings always give the same cache key. Diffuse and
// texture with colour from the texture and alpha from diffuse give
// "GFX/gr.fx|DIFFUSE|TEX0|CLR_TEX|ALPHA_DIFF". Other source values add nothing.
std::string GrVariantName(int32_t iFormat, int32_t iColourSource, int32_t iAlphaSource)
{
    std::string strName = "GFX/gr.fx";
    if (iFormat & kGrNormal) strName += "|NORMAL";
    if (iFormat & kGrPointSize) strName += "|PSIZE";
    if (iFormat & kGrDiffuse) strName += "|DIFFUSE";
    if (iFormat & kGrTexture) strName += "|TEX0";
    if (iColourSource == kGrSourceTexture) strName += "|CLR_TEX";
    else if (iColourSource == kGrSourceDiffuse) strName += "|CLR_DIFF";
    if (iAlphaSource == kGrSourceTexture) strName += "|ALPHA_TEX";
    else if (iAlphaSource == kGrSourceDiffuse) strName += "|ALPHA_DIFF";
    return strName;
}

// The result still belongs to the cache, so a caller must not release it without adding a
// reference of its own.
IDirect3DVertexDeclaration9* GrGetDeclaration(int32_t iFormat)
{
    return DeclarationOf(State(), std::clamp(iFormat, 0, kGrFormatCount - 1));
}

// Position always counts 3 floats and a packed colour counts 1, so a vertex with every attribute
// has 3 + 3 + 1 + 1 + 2 = 10.
uint32_t GrFloatsPerVertex(int32_t iFormat)
{
    return 3 + ((iFormat & kGrNormal) ? 3 : 0) + ((iFormat & kGrPointSize) ? 1 : 0) +
           ((iFormat & kGrDiffuse) ? 1 : 0) + ((iFormat & kGrTexture) ? 2 : 0);
}

void GrInit(IDirect3DDevice9* pDevice)
{
    GrState& s = State();
    s.pDevice = pDevice;
    D3DXMatrixIdentity(&s.world);
}

// The state block and declarations are raw references, so they must be released before the
// assignment below overwrites the pointers.
void GrShutdown()
{
    GrState& s = State();
    if (s.pSaved) s.pSaved->Release();
    for (IDirect3DVertexDeclaration9*& pDecl : s.declarations) {
        if (pDecl) pDecl->Release();
        pDecl = nullptr;
    }
    // The next device starts from a state as fresh as the first.
    s = GrState();
    // That assignment has freed the vertex array, so the batch is reset as well to drop its
    // pointer to it.
    g_batch = Batch();
}

// Resets sources, world matrix, blending and depth settings but leaves the texture as it was. The
// result is always false.
bool GrResetState()
{
    GrState& s = State();
    s.iColourSource = kGrSourceDiffuse;
    s.iAlphaSource = kGrSourceDiffuse;
    D3DXMatrixIdentity(&s.world);
    s.bAlphaBlend = s.bDepthWrite = s.bDepthTest = false;
    return false;
}

void GrResetStateDepthWrite()
{
    GrResetState();
    State().bDepthWrite = true;
}

// Starts an empty batch and discards vertices left from an earlier one. Without a device it
// returns before marking the batch open, so the matching GrEnd does nothing either.
void GrBegin(int32_t iFormat, int32_t iPrimitive, bool bUseEffect)
{
    GrState& s = State();
    if (!s.pDevice) return;
    s.bInBatch = true;
    s.bUseEffect = bUseEffect;
    s.iPrimitive = iPrimitive;
    s.iFormat = std::clamp(iFormat, 0, kGrFormatCount - 1);
    LayOutCurrentVertex(s.iFormat);
    g_batch.uFloatsPerVertex = GrFloatsPerVertex(s.iFormat);
    // The variant is named here, so a source changed after this point only affects the next batch.
    if (bUseEffect) s.strVariant = GrVariantName(s.iFormat, s.iColourSource, s.iAlphaSource);
    // The array is made once with room for 32 vertices of the first format used and is then kept
    // for later batches, whatever their format.
    if (!s.pArray) {
        g_batch.uCapacity = g_batch.uFloatsPerVertex * 32;
        s.pArray = std::make_unique<float[]>(g_batch.uCapacity);
        g_batch.pVertices = s.pArray.get();
    }
    g_batch.uCount = g_batch.uUsed = 0;
    // A block can remain here only if the previous batch was never ended; it is released without
    // being applied.
    if (s.pSaved) s.pSaved->Release();
    s.pSaved = nullptr;
    // If the capture fails the batch still draws, but GrEnd then has no state to put back.
    if (const HRESULT hr = s.pDevice->CreateStateBlock(D3DSBT_ALL, &s.pSaved); FAILED(hr)) {
        ReportDXError(hr, "Gr: CreateStateBlock failed");
        s.pSaved = nullptr;
    }
}

namespace GrDetail {

Batch g_batch;

// Makes room for at least one more vertex by doubling the array. With 320 floats in use and 10 per
// vertex, 330 are needed, so the capacity becomes 640. Returns false without an array or when the
// capacity would no longer fit in 32 bits, leaving the batch unchanged.
bool Grow()
{
    GrState& s = State();
    if (!s.pArray) return false;
    const uint64_t uNeeded = uint64_t(g_batch.uUsed) + g_batch.uFloatsPerVertex;
    // Starting from at least one vertex keeps the doubling from being stuck at zero.
    uint64_t uCapacity = std::max<uint64_t>(g_batch.uCapacity, g_batch.uFloatsPerVertex);
    while (uCapacity < uNeeded) uCapacity *= 2;
    if (uCapacity > UINT32_MAX) return false;
    auto pGrown = std::make_unique<float[]>(size_t(uCapacity));
    std::memcpy(pGrown.get(), s.pArray.get(), size_t(g_batch.uUsed) * sizeof(float));
    s.pArray = std::move(pGrown);
    // The old memory is gone once the array is replaced, so pointers taken into it earlier are no
    // longer valid.
    g_batch.pVertices = s.pArray.get();
    g_batch.uCapacity = uint32_t(uCapacity);
    return true;
}

} // namespace GrDetail

void GrEnd()
{
    GrState& s = State();
    if (!s.bInBatch) return;
    s.bInBatch = false;
    // Colour and texture coordinates take effect only inside a batch.
    g_batch.iColourAt = g_batch.iTexCoordAt = Batch::kScratch;
    if (!s.pArray) return;
    DrawBatch(s);
    if (s.pSaved) {
        // Applying the block also undoes state that was changed between GrBegin and GrEnd, not
        // just what DrawBatch set.
        s.pSaved->Apply();
        s.pSaved->Release();
        s.pSaved = nullptr;
    }
}

// Changes the current vertex's normal, or harmless scratch space if the format has none. GrBegin
// resets it to (1, 0, 0), so a normal set before the batch is lost.
void GrSetNormal(float fX, float fY, float fZ)
{
    float* p = &g_batch.current[g_batch.iNormalAt];
    p[0] = fX, p[1] = fY, p[2] = fZ;
}

void GrSetPointSize(float fSize) { g_batch.current[g_batch.iPointSizeAt] = fSize; }
// The depth and blend switches reach the device only through effect parameters, so a batch begun
// without the effect ignores them.
void GrSetDepthTest(bool bOn) { State().bDepthTest = bOn; }
void GrSetDepthWrite(bool bOn) { State().bDepthWrite = bOn; }
void GrSetAlphaBlend(bool bOn) { State().bAlphaBlend = bOn; }
bool GrGetDepthTest() { return State().bDepthTest; }
bool GrGetDepthWrite() { return State().bDepthWrite; }
void GrSetTexture(IDirect3DBaseTexture9* pTexture) { State().pTexture = pTexture; }
// Copies all 16 floats, so the caller's array need not outlive the call.
void GrSetWorldMatrix(const float* pMatrix16) { std::memcpy(State().world.Flat(), pMatrix16, 16 * sizeof(float)); }
void GrSetAlphaSource(int32_t iSource) { State().iAlphaSource = iSource; }
void GrSetColorSourceDiffuse() { State().iColourSource = kGrSourceDiffuse; }

} // namespace GFX
