#pragma once
// Code renderables of objects whose classes are kinds of the kinds a test
// names, with members the test sets, drawn through the immediate-mode
// renderer; font faces of blocks, and each draw's billboard parameters.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BAS/Core/crTerminal.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Scene/gfxCodeRenderables.h"
#include "GFX/Scene/gfxFontFace.h"
#include "tests/GFX/CodeRenderableClasses.h"
#include "tests/GFX/Scene/GrFixture.h"
#include "tests/GFX/TrailObjects.h"

// Faces made, and lines measured; "none" makes no face.
struct FontRecord {
    std::vector<std::string> names;
    std::vector<std::string> measured;
};
inline FontRecord s_fonts;

// Six pixels a byte wide, ten high; it fills each line's box with light grey
// whose blue's low bits are the line's length.
class BlockFace final : public GFX::IFontFace {
public:
    BAS::Box& Measure(BAS::Box& box, const char* szText, int32_t*) override
    {
        s_fonts.measured.emplace_back(szText);
        box = BAS::Box(BAS::Point(0, 0), BAS::Point(6 * int32_t(std::strlen(szText)), 10));
        return box;
    }
    void Rasterize(const char* szText, uint32_t* pPixels, int32_t iPitch, int32_t iHeight) override
    {
        const uint32_t uLength = uint32_t(std::strlen(szText));
        for (int32_t y = 0; y < std::min(iHeight, 10); ++y)
            std::fill_n(reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pPixels) + y * iPitch), 6 * uLength,
                        0xFFF0F0F0u | uLength);
    }
};

inline std::unique_ptr<GFX::IFontFace> MakeFace(const char* szFont)
{
    s_fonts.names.emplace_back(szFont);
    if (std::string(szFont) == "none") return nullptr;
    return std::make_unique<BlockFace>();
}

inline float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

struct BillboardDraw {
    uint32_t uDepth;
    float afPosition[4], afColour[4];
};

class CodeRenderableFixture : public GrFixture {
protected:
    void SetUp() override { Start("recording"); }

    void Start(const std::string& strBackend)
    {
        StartGr(strBackend);
        if (!m_pDevice || IsSkipped() || HasFatalFailure()) return;
        s_fonts = {};
        GFX::g_pD3DDevice = m_pDevice;
        GFX::SetFontFaceMaker(MakeFace);
        BAS::Terminal::SetMode(64, 32, false);
        m_context.SetVector(GFX::kVecEyePosWorld, {0, 0, 0, 1});
        auto grObserver = m_pD3D->Config().drawObserver;
        m_pD3D->Config().drawObserver = [this, grObserver](const Platform::D3D9::DrawState& state,
                                                           const Platform::D3D9::DrawCall& call) {
            grObserver(state, call);
            BillboardDraw draw{state.states.renderStates[D3DRS_ZENABLE], {}, {}};
            BAS::RCPtr<GFX::Shader> pShader = Cache().GetShader("GFX/billboard.fx");
            ID3DXEffect* pEffect = pShader->GetEffect();
            pEffect->GetFloatArray(pEffect->GetParameterByName(nullptr, "position"), draw.afPosition, 4);
            pEffect->GetFloatArray(pEffect->GetParameterByName(nullptr, "color"), draw.afColour, 4);
            m_billboards.push_back(draw);
        };
    }

    void TearDown() override
    {
        m_objects.clear();
        GFX::SetFontFaceMaker(nullptr);
        GFX::g_pD3DDevice = nullptr;
        GrFixture::TearDown();
    }

    // An object at pt world units of a class that is a kind of each of the kinds.
    TOK::GameObject& NewObject(std::set<std::string> kinds, BAS::Point pt = {0, 0, 0})
    {
        const std::string strClass = "Class" + std::to_string(m_objects.size());
        m_classes.m_kinds[strClass] = std::move(kinds);
        m_pMembers = new FakeClassInstance(m_info, {}, {});
        m_pMembers->m_class = BAS::StringKey(strClass.c_str());
        auto& object = *m_objects.emplace_back(std::make_unique<TOK::GameObject>(m_pMembers, false));
        object.m_ptPos = pt;
        return object;
    }

    template <class T>
    T& As(std::unique_ptr<GFX::ICodeRenderable>& p)
    {
        T* pKind = dynamic_cast<T*>(p.get());
        EXPECT_NE(pKind, nullptr);
        return *pKind;
    }

    // The pixel at (x, y) of the text's texture.
    static uint32_t Texel(const GFX::TextCR& text, int32_t x, int32_t y)
    {
        D3DLOCKED_RECT locked;
        EXPECT_EQ(text.GetTexture()->LockRect(0, &locked, nullptr, 0), D3D_OK);
        uint32_t u;
        std::memcpy(&u, static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, 4);
        text.GetTexture()->UnlockRect(0);
        return u;
    }

    CodeRenderableClasses m_classes;
    TOK::StaticClassInfo m_info;
    FakeClassInstance* m_pMembers = nullptr;
    std::vector<std::unique_ptr<TOK::GameObject>> m_objects;
    std::vector<BillboardDraw> m_billboards;
};

