#pragma once
// Courier labels on the engine's render device (recording or GL, 64 x 64)
// with a font image of 10 cells a row and 4 rows (codes 32 to 71), or the
// sample's own image, seen
// through a main view whose view and projection the test sets. On the
// recording device every label's draw is kept with its billboard
// parameters and its user vertices (x, y, z, u, v).
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "BAS/Core/crTerminal.h"
#include "GFX/Scene/gfxRenderView.h"
#include "GFX/UI/gfxCourierText.h"
#include "tests/GFX/SceneDeviceFixture.h"

struct LabelDraw {
    float afPosition[4], afColour[4];
    std::vector<float> vertices;

    size_t VertexCount() const { return vertices.size() / 5; }
    float At(size_t uVertex, size_t uFloat) const { return vertices[uVertex * 5 + uFloat]; }
};

class CourierFixture : public SceneDeviceFixture {
protected:
    void StartCourier(const std::string& strBackend, bool bSampleImage = false)
    {
        StartScene(strBackend);
        if (!m_pRenderDevice || IsSkipped() || HasFatalFailure()) return;
        BAS::Terminal::SetMode(64, 64, false);
        if (bSampleImage) {
            std::filesystem::create_directories((m_root / GFX::CourierText::kFontImage).parent_path());
            std::filesystem::copy_file(std::filesystem::path(std::getenv("VL_TEST_DATA")) / ".." / ".." / "data" /
                                           GFX::CourierText::kFontImage,
                                       m_root / GFX::CourierText::kFontImage);
        } else {
            WriteTga(GFX::CourierText::kFontImage, 100, 68, {0xFFFFFFFFu});
        }
        GFX::CourierText::Init(Cache());
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        m_view.pContext->SetMatrix(GFX::kMatView, identity);
        m_view.pContext->SetMatrix(GFX::kMatProjection, identity);
    }

    void RecordLabels()
    {
        m_pD3D->Config().drawObserver = [this](const Platform::D3D9::DrawState&, const Platform::D3D9::DrawCall& call) {
            LabelDraw draw;
            ID3DXEffect* pEffect = Cache().GetShader("GFX/billboard.fx")->GetEffect();
            pEffect->GetFloatArray(pEffect->GetParameterByName(nullptr, "position"), draw.afPosition, 4);
            pEffect->GetFloatArray(pEffect->GetParameterByName(nullptr, "color"), draw.afColour, 4);
            const auto* p = static_cast<const float*>(call.pUserVertices);
            if (p) draw.vertices.assign(p, p + size_t(call.uElements) * call.uUserStride / 4);
            m_labels.push_back(std::move(draw));
        };
    }

    void TearDown() override
    {
        GFX::CourierText::Shutdown();
        BAS::Terminal::Done();
        SceneDeviceFixture::TearDown();
    }

    GFX::RenderView m_view;
    std::vector<LabelDraw> m_labels;
};
