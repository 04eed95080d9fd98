/*
 * Collects text labels during a frame and draws them as textured quads, one character per cell,
 * through the billboard effect. BeginFrame has to come first in a frame: it empties the list and
 * stores the view values from which AddLabel works out a depth and Render a screen position.
 * Render sorts the labels by that depth, then sets each one's place in the effect and emits its
 * quads relative to that place. Everything is kept in one process-wide state that takes no lock.
 */
#include "GFX/UI/gfxCourierText.h"

#include <algorithm>
#include <cmath>

#include "BAS/Core/crRefCount.h"
#include "BAS/Core/crTerminal.h"
#include "GFX/Device/reRenderContext.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reShader.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Scene/gfxGr.h"
#include "GFX/Scene/gfxRenderView.h"
#include "GFX/Textures/reTextureManager.h"

namespace GFX::CourierText {

namespace {

struct State {
    std::vector<CourierLabel> labels;
    int32_t iTexture = -1;
    BAS::RCPtr<Shader> pShader;
    // The view direction and offset: a point's depth along the view.
    D3DXVECTOR4 depthPlane{0.0f, 0.0f, 0.0f, 0.0f};
    D3DXMATRIX viewProjection;
    // The billboard effect's handles, looked up again for a new effect.
    ID3DXEffect* pHandlesOf = nullptr;
    // The address alone cannot identify an effect, as a new one may be created where a freed one
    // was; the generation tells them apart.
    uint32_t uHandlesGeneration = 0;
    D3DXHANDLE hImage = nullptr, hPosition = nullptr, hColor = nullptr;
};

State& GetState()
{
    static State state;
    return state;
}

// The cell layout in normalised device units around the label's point.
struct Cells {
    float fTexWidth, fTexHeight;     // one cell in texture coordinates
    float fScreenWidth, fScreenHeight;  // one cell on screen
    int32_t iPerRow, iRows;
};

// Parameter lookup by name is a search, so the handles are kept until the effect or the generation
// changes.
void LookUpHandles(State& s, ID3DXEffect& effect)
{
    if (s.pHandlesOf == &effect && s.uHandlesGeneration == GetEffectGeneration()) return;
    s.hImage = effect.GetParameterByName(nullptr, "image");
    s.hPosition = effect.GetParameterByName(nullptr, "position");
    s.hColor = effect.GetParameterByName(nullptr, "color");
    s.pHandlesOf = &effect;
    s.uHandlesGeneration = GetEffectGeneration();
}

// Codes below 32 and cells past the image draw nothing (their place stays empty).
void EmitCharacter(char c, float fLeft, float fTop, const Cells& cells)
{
    // The signed cast makes codes from 128 up negative, so they draw nothing. 'A' is 65 and gives
    // cell 33; in an image 160 pixels wide, with 16 cells per row, that is column 1 of row 2.
    const int32_t iCell = static_cast<signed char>(c) - 32;
    // iPerRow must not be 0 here; Render makes sure of it by refusing an image smaller than one
    // cell.
    if (iCell < 0 || iCell / cells.iPerRow >= cells.iRows) return;
    const float u0 = static_cast<float>(iCell % cells.iPerRow) * cells.fTexWidth;
    const float v0 = static_cast<float>(iCell / cells.iPerRow) * cells.fTexHeight;
    const float u1 = u0 + cells.fTexWidth, v1 = v0 + cells.fTexHeight;
    const float x0 = fLeft, x1 = fLeft + cells.fScreenWidth;
    // Clip space has y upwards, so the lower edge is the smaller value, while v grows downwards in
    // the image.
    const float y0 = fTop, y1 = fTop - cells.fScreenHeight;
    const struct {
        float x, y, u, v;
    } kCorners[] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x0, y1, u0, v1},
                    {x1, y0, u1, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
    for (const auto& corner : kCorners) {
        GrTexCoord(corner.u, corner.v);
        GrVertex(corner.x, corner.y, 0.0f);
    }
}

// Lines are centred on the point, the block around it; an odd count of
// lines moves half a pixel up so that its middle line meets the pixel grid.
void EmitText(const std::string& strText, const Cells& cells, float fHalfPixelY)
{
    const size_t uLines = static_cast<size_t>(std::count(strText.begin(), strText.end(), '\n')) + 1;
    // A cell is 17 pixels high, so one line reaches 8.5 pixels above the point and the extra half
    // pixel makes it 9. Two lines reach a whole 17 and need no shift.
    float fTop = static_cast<float>(uLines) * cells.fScreenHeight * 0.5f + (uLines % 2 ? fHalfPixelY : 0.0f);
    size_t uStart = 0;
    for (;;) {
        // A missing newline gives npos, which the minimum turns into the end of the text. After a
        // trailing newline the last line is empty and the loop still ends.
        const size_t uEnd = std::min(strText.find('\n', uStart), strText.size());
        // Each line is centred by its own length: of "ab" and "c", the first starts one cell left
        // of the point, the second half a cell.
        const float fLeft = -static_cast<float>(uEnd - uStart) * cells.fScreenWidth * 0.5f;
        for (size_t i = uStart; i < uEnd; ++i)
            EmitCharacter(strText[i], fLeft + static_cast<float>(i - uStart) * cells.fScreenWidth, fTop, cells);
        if (uEnd == strText.size()) return;
        uStart = uEnd + 1;
        fTop -= cells.fScreenHeight;
    }
}

// Moves a clip coordinate half a pixel below a whole pixel, because Direct3D 9 has pixel centres
// at whole coordinates and the texels would blur otherwise. For 0 on 1280 pixels: 640 becomes
// 639.5, which is -0.00078125 in clip space.
float SnapToPixel(float fClip, float fPixels)
{
    return (std::trunc((fClip + 1.0f) * fPixels * 0.5f) - 0.5f) * 2.0f / fPixels - 1.0f;
}

} // namespace

void Init(ShaderCache& cache)
{
    State& s = GetState();
    s.iTexture = g_pTextureManager ? g_pTextureManager->FindOrAddTexture(kFontImage, TextureKind::Standalone) : -1;
    s.pShader = cache.GetShader("GFX/billboard.fx");
    s.labels.clear();
}

void BeginFrame(RenderView& view)
{
    State& s = GetState();
    s.labels.clear();
    const D3DXMATRIX& v = view.pContext->GetMatrix(kMatView);
    // The third column of the view matrix, since points are row vectors: its dot product with (x,
    // y, z, 1) is the depth in view space.
    s.depthPlane = {v.m[0][2], v.m[1][2], v.m[2][2], v.m[3][2]};
    s.viewProjection = view.pContext->GetMatrix(kMatViewProjection);
}

void AddLabel(const D3DXVECTOR3& position, const char* szText)
{
    if (!szText || !*szText) return;
    State& s = GetState();
    const D3DXVECTOR4& p = s.depthPlane;
    const float fDepth = position.x * p.x + position.y * p.y + position.z * p.z + p.w;
    // The depth is fixed at this moment, so a label added before BeginFrame would be measured with
    // the old view, and then dropped.
    s.labels.push_back({position, fDepth, 0, {1.0f, 1.0f, 1.0f, 1.0f}, szText, s.iTexture});
}

void Render()
{
    State& s = GetState();
    if (s.labels.empty()) return;
    ID3DXEffect* pEffect = s.pShader ? s.pShader->GetEffect() : nullptr;
    const float fWidth = static_cast<float>(BAS::Terminal::GetWidth());
    const float fHeight = static_cast<float>(BAS::Terminal::GetHeight());
    const BAS::Point texture = g_pTextureManager ? g_pTextureManager->GetTextureSize(s.iTexture) : BAS::Point(0, 0);
    // Besides missing objects this keeps out zero divisors: the screen size divides below, and an
    // image narrower than a cell would give no cells per row.
    if (!pEffect || !g_pD3DDevice || !g_pTextureManager || fWidth <= 0.0f || fHeight <= 0.0f ||
        texture.x < kCellWidth || texture.y < kCellHeight)
        return;
    // Clip space is 2 units across, hence the factor 2: on a screen 1280 pixels wide a cell takes
    // 20 / 1280 = 0.015625.
    const Cells cells{float(kCellWidth) / float(texture.x), float(kCellHeight) / float(texture.y),
                      2.0f * kCellWidth / fWidth, 2.0f * kCellHeight / fHeight, texture.x / kCellWidth,
                      texture.y / kCellHeight};

    // Pointers are sorted instead of labels, so no strings move and GetLabels keeps the order of
    // adding. The stable sort draws labels of equal depth in that order too.
    std::vector<const CourierLabel*> order;
    order.reserve(s.labels.size());
    for (const CourierLabel& label : s.labels) order.push_back(&label);
    std::stable_sort(order.begin(), order.end(),
                     [](const CourierLabel* a, const CourierLabel* b) { return a->fViewDepth > b->fViewDepth; });

    LookUpHandles(s, *pEffect);
    s.pShader->BeginShader();
    s.pShader->BeginPass(0);
    if (IDirect3DVertexDeclaration9* pDecl = GrGetDeclaration(kGrTexture)) g_pD3DDevice->SetVertexDeclaration(pDecl);
    // A separate flag is needed because -1 is a possible texture id of a label and could not also
    // mean that none is set yet.
    bool bTextureSet = false;
    int32_t iTextureSet = -1;
    for (const CourierLabel* pLabel : order) {
        if (!bTextureSet || pLabel->iTexture != iTextureSet) {
            pEffect->SetTexture(s.hImage, g_pTextureManager->GetD3DTexture(pLabel->iTexture));
            bTextureSet = true;
            iTextureSet = pLabel->iTexture;
        }
        D3DXVECTOR3 q;
        // This transform also divides by w, so q is already in clip units and the position passed
        // on has w = 1.
        D3DXVec3TransformCoord(&q, &pLabel->position, &s.viewProjection);
        const float afPosition[4] = {SnapToPixel(q.x, fWidth), SnapToPixel(q.y, fHeight), q.z, 1.0f};
        pEffect->SetVector(s.hPosition, afPosition);
        pEffect->SetVector(s.hColor, pLabel->afColour);
        // Parameters changed between BeginPass and EndPass reach the device only through this
        // call.
        s.pShader->CommitChanges();
        GrBegin(kGrTexture, kGrTriangleList, false);
        // A pixel is 2 / fHeight in clip units, so this is half of one.
        EmitText(pLabel->strText, cells, 1.0f / fHeight);
        GrEnd();
    }
    s.pShader->EndPass();
    s.pShader->EndShader();
}

void Shutdown()
{
    State& s = GetState();
    s.pShader = nullptr;
    s.labels.clear();
    // Makes the next Render look the handles up again, whatever effect it gets.
    s.pHandlesOf = nullptr;
}

const std::vector<CourierLabel>& GetLabels() { return GetState().labels; }

} // namespace GFX::CourierText
