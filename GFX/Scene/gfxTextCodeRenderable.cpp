// The text kind: its texture built from the font face, and its draw as a
// screen-aligned billboard with a shadow.
#include <algorithm>
#include <cstring>

#include "BAS/Core/crTerminal.h"
#include "GFX/Device/reDXError.h"
#include "GFX/Device/reRenderContext.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Scene/gfxCodeRenderables.h"
#include "GFX/Scene/gfxFontFace.h"
#include "GFX/Scene/gfxGameRenderObj.h"
#include "GFX/Scene/gfxGr.h"
#include "GFX/Scene/gfxUiLock.h"
#include "TOK/Script/luaClassInstance.h"

namespace GFX {

// Greatest distance from the eye, in world units, at which a text is still drawn. Draw asks for it
// on each call.
TOK::LuaInt g_varCRTextDistance("gfx.CRTextDistance", nullptr, 100);

namespace {

const BAS::StringKey kText("text");
const BAS::StringKey kFont("font");
const BAS::StringKey kColor1("color1");
const BAS::StringKey kColor2("color2");
const BAS::StringKey kZTest("ztest");

// The billboard effect's parameters, looked up again whenever it reloads.
struct BillboardHandles {
    D3DXHANDLE hImage = nullptr;
    D3DXHANDLE hPosition = nullptr;
    D3DXHANDLE hColor = nullptr;
};
// One set serves all texts, because the handles belong to the effect and not to an object.
BillboardHandles s_handles;

// One line of the text with its measured size in pixels, kept so that the texture can be sized
// before anything is drawn into it.
struct TextLine {
    std::string strText;
    int32_t iWidth, iHeight;
};

// An empty line is one blank, so that it keeps its height.
std::vector<std::string> SplitLines(const std::string& strText)
{
    std::vector<std::string> lines;
    size_t uStart = 0;
    for (;;) {
        // The text "a\n\nb" gives "a", a blank and "b". A closing newline adds a blank line too:
        // for "a\n" the next start is 2, the text's length, where substr still works and returns
        // an empty string. An empty text gives one blank, so the list is never empty.
        const size_t uEnd = strText.find('\n', uStart);
        std::string strLine = strText.substr(uStart, uEnd == std::string::npos ? std::string::npos : uEnd - uStart);
        lines.push_back(strLine.empty() ? std::string(" ") : std::move(strLine));
        if (uEnd == std::string::npos) return lines;
        uStart = uEnd + 1;
    }
}

void SetColour(ID3DXEffect& effect, D3DXHANDLE h, uint32_t uArgb)
{
    // The packed value holds alpha in its top byte, while the effect takes red, green, blue,
    // alpha. So 0x80FF0000 becomes 1, 0, 0 and about 0.502.
    const float af[4] = {float((uArgb >> 16) & 0xFF) / 255.0f, float((uArgb >> 8) & 0xFF) / 255.0f,
                         float(uArgb & 0xFF) / 255.0f, float(uArgb >> 24) / 255.0f};
    effect.SetVector(h, af);
}

void SetPosition(ID3DXEffect& effect, D3DXHANDLE h, float fX, float fY, float fZ)
{
    const float af[4] = {fX, fY, fZ, 1.0f};
    effect.SetVector(h, af);
}

// sx and sy on each side of the projected centre: the texture's pixel size.
void DrawQuad(float sx, float sy)
{
    GrBegin(kGrTexture, kGrTriangleList, false);
    // Two triangles share the diagonal from bottom left to top right and turn the same way, so
    // culling treats them alike. The v coordinate runs against y: the top edge has v = 0, the
    // texture's first row.
    const struct {
        float x, y, u, v;
    } kCorners[] = {{-sx, sy, 0, 0}, {-sx, -sy, 0, 1}, {sx, sy, 1, 0}, {sx, sy, 1, 0}, {-sx, -sy, 0, 1}, {sx, -sy, 1, 1}};
    for (const auto& c : kCorners) {
        GrTexCoord(c.u, c.v);
        GrVertex(c.x, c.y, 0.0f);
    }
    GrEnd();
}

} // namespace

TextCR::~TextCR() { ReleaseTexture(); }

void TextCR::ReleaseTexture()
{
    if (m_pTexture) m_pTexture->Release();
    // Clearing the pointer makes a second call harmless and tells Draw that there is nothing to
    // show.
    m_pTexture = nullptr;
}

void TextCR::ReadMembers(TOK::IClassInstance& members)
{
    const char* szText = members.GetStringMember(kText);
    const char* szFont = members.GetStringMember(kFont);
    // A missing text member reads as empty and a missing font as the default font, so the
    // comparisons below always have real strings.
    const std::string strText = szText ? szText : "";
    const std::string strFont = szFont ? szFont : kDefaultFont;
    bool bFontChanged = false;
    if (strFont != m_strFont) {
        m_strFont = strFont;
        // The lock covers just the lookup and ends with this block; BuildTexture takes it again
        // for itself. If no face is found, the font does not count as changed, and with the same
        // text the present texture stays.
        BAS::ScopedLock lock(&UIL::GetLock());
        bFontChanged = FindOrCreateFontFace(m_strFont.c_str()) != nullptr;
    }
    // Measuring and drawing the glyphs again is spared when neither text nor font has changed.
    if (strText == m_strText && !bFontChanged) return;
    m_strText = strText;
    if (!BuildTexture() || !bFontChanged) return;
    m_uColour = uint32_t(members.GetIntMember(kColor1));
    m_uShadowColour = uint32_t(members.GetIntMember(kColor2));
    m_bDepthTest = members.GetBoolMember(kZTest);
}

bool TextCR::BuildTexture()
{
    // A failed build leaves no texture, so nothing stale is drawn.
    m_iWidth = m_iHeight = 0;
    ReleaseTexture();
    // Faces live in the interface's cache, which may be emptied between builds,
    // and share its state: look the face up each time, under the UI lock.
    BAS::ScopedLock lock(&UIL::GetLock());
    IFontFace* pFace = FindOrCreateFontFace(m_strFont.c_str());
    if (!pFace) return false;
    std::vector<TextLine> lines;
    // The texture is as wide as the widest line and as high as all lines together: 80 x 16 above
    // 50 x 16 gives 80 x 32. The sums are 64 bits wide so that many lines cannot wrap before the
    // height is checked below.
    int64_t iWidth = 0, iHeight = 0;
    for (std::string& strLine : SplitLines(m_strText)) {
        BAS::Box box;
        pFace->Measure(box, strLine.c_str(), nullptr);
        // One line without an extent fails the whole build, and the object then has no texture.
        // Blank lines pass only if the face gives the blank a size.
        if (box.max.x <= box.min.x || box.max.y <= box.min.y) return false;
        TextLine line{std::move(strLine), box.max.x - box.min.x, box.max.y - box.min.y};
        iWidth = std::max<int64_t>(iWidth, line.iWidth);
        iHeight += line.iHeight;
        lines.push_back(std::move(line));
    }
    if (iHeight > INT32_MAX || !g_pD3DDevice) return false;
    // A managed texture survives a device reset, so the text need not be rebuilt after one.
    if (const HRESULT hr = g_pD3DDevice->CreateTexture(uint32_t(iWidth), uint32_t(iHeight), 1, 0, D3DFMT_A8R8G8B8,
                                                       D3DPOOL_MANAGED, &m_pTexture, nullptr);
        FAILED(hr)) {
        ReportDXError(hr, "TextCR: CreateTexture failed for %d x %d", int32_t(iWidth), int32_t(iHeight));
        m_pTexture = nullptr;
        return false;
    }
    D3DLOCKED_RECT locked;
    if (const HRESULT hr = m_pTexture->LockRect(0, &locked, nullptr, 0); FAILED(hr)) {
        ReportDXError(hr, "TextCR: LockRect failed");
        ReleaseTexture();
        return false;
    }
    // Rows are stepped by the locked pitch, which may be larger than four bytes times the width.
    auto* pRow = static_cast<uint8_t*>(locked.pBits);
    // A face draws only its glyphs: the margins of shorter lines stay clear.
    for (int64_t y = 0; y < iHeight; ++y) std::memset(pRow + y * locked.Pitch, 0, size_t(iWidth) * 4);
    // Each line is drawn at its own width: a face clips at its buffer's pitch,
    // which in the texture would let ink run into the next row.
    std::vector<uint32_t> linePixels;
    for (const TextLine& line : lines) {
        const int64_t iLeft = (iWidth - line.iWidth) / 2;
        // The buffer is cleared again for each line, so no ink of the line before shows through.
        linePixels.assign(size_t(line.iWidth) * size_t(line.iHeight), 0);
        pFace->Rasterize(line.strText.c_str(), linePixels.data(), line.iWidth * 4, line.iHeight);
        for (int32_t y = 0; y < line.iHeight; ++y)
            std::memcpy(pRow + y * locked.Pitch + iLeft * 4, linePixels.data() + size_t(y) * line.iWidth,
                        size_t(line.iWidth) * 4);
        pRow += int64_t(line.iHeight) * locked.Pitch;
    }
    m_pTexture->UnlockRect(0);
    // The size is set only after everything has worked; each failure above leaves it at 0 by 0.
    m_iWidth = int32_t(iWidth);
    m_iHeight = int32_t(iHeight);
    return true;
}

void TextCR::Draw()
{
    if (!m_pObject || !m_pTexture || !g_pShaderCache || !g_pD3DDevice) return;
    RenderContext* pContext = GetCurrentRenderContext();
    const int32_t iScreenWidth = BAS::Terminal::GetWidth(), iScreenHeight = BAS::Terminal::GetHeight();
    // Both screen sizes are divisors below, so a zero must not get past this point.
    if (!pContext || iScreenWidth <= 0 || iScreenHeight <= 0) return;
    D3DXMATRIX world;
    GetGameObjectWorldMatrix(*m_pObject, world);
    const D3DXVECTOR3 p{world.m[3][0], world.m[3][1], world.m[3][2]};
    const D3DXVECTOR4& eye = pContext->GetVector(kVecEyePosWorld);
    const float dx = p.x - eye.x, dy = p.y - eye.y, dz = p.z - eye.z;
    const float fLimit = float(g_varCRTextDistance.Get());
    // Comparing squares gives the same answer as comparing distances and spares the root.
    if (dx * dx + dy * dy + dz * dz > fLimit * fLimit) return;

    BAS::RCPtr<Shader> pShader = g_pShaderCache->GetShader("GFX/billboard.fx");
    ID3DXEffect* pEffect = pShader ? pShader->GetEffect() : nullptr;
    if (!pEffect) return;
    if (pShader->NeedsSetup()) {
        s_handles.hImage = pEffect->GetParameterByName(nullptr, "image");
        s_handles.hPosition = pEffect->GetParameterByName(nullptr, "position");
        s_handles.hColor = pEffect->GetParameterByName(nullptr, "color");
    }
    pShader->BeginShader();
    pShader->BeginPass(0);
    // Clip space is 2 units wide, so this half extent shows the texture pixel for pixel: 200
    // pixels on a 1000 pixel screen give 0.2 to each side, 0.4 of 2 in all.
    const float sx = float(m_iWidth) / float(iScreenWidth), sy = float(m_iHeight) / float(iScreenHeight);
    D3DXVECTOR3 q;
    // TransformCoord divides by w, so q is already in normalised device coordinates and the pixel
    // offsets below can be added directly.
    D3DXVec3TransformCoord(&q, &p, &pContext->GetMatrix(kMatViewProjection));
    uint32_t uSavedDepth = 0;
    // The depth state is saved here and put back after both quads, so later draws do not inherit
    // this text's choice.
    g_pD3DDevice->GetRenderState(D3DRS_ZENABLE, &uSavedDepth);
    g_pD3DDevice->SetRenderState(D3DRS_ZENABLE, m_bDepthTest ? 1 : 0);
    if (IDirect3DVertexDeclaration9* pDecl = GrGetDeclaration(kGrTexture)) g_pD3DDevice->SetVertexDeclaration(pDecl);

    pEffect->SetTexture(s_handles.hImage, m_pTexture);
    // The shadow comes first so that the text covers it. It is moved one pixel right and one down:
    // on a 1000 pixel wide screen 2 / 1000 is one pixel of the 2 unit span.
    SetPosition(*pEffect, s_handles.hPosition, q.x + 2.0f / float(iScreenWidth), q.y - 2.0f / float(iScreenHeight), q.z);
    SetColour(*pEffect, s_handles.hColor, m_uShadowColour);
    // Parameters changed inside a running pass reach the device only through a commit, so each
    // quad needs one before it is drawn.
    pShader->CommitChanges();
    DrawQuad(sx, sy);
    SetPosition(*pEffect, s_handles.hPosition, q.x, q.y, q.z);
    pShader->CommitChanges();
    SetColour(*pEffect, s_handles.hColor, m_uColour);
    pShader->CommitChanges();
    DrawQuad(sx, sy);

    g_pD3DDevice->SetRenderState(D3DRS_ZENABLE, uSavedDepth);
    pShader->EndPass();
    pShader->EndShader();
}

} // namespace GFX
