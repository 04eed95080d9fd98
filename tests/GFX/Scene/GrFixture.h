#pragma once
// The immediate-mode renderer on a recording device with the sample's
// shaders: every draw it makes is kept with its vertex bytes and the depth
// and blend states it was drawn with.
#include <cstring>
#include <vector>

#include "GFX/Device/reRenderContext.h"
#include "GFX/Scene/gfxGr.h"
#include "tests/GFX/ShaderFixture.h"

struct GrDraw {
    D3DPRIMITIVETYPE type;
    uint32_t uElements;
    uint32_t uStride;
    std::vector<float> floats;
    std::vector<D3DVERTEXELEMENT9> elements;
    bool bProgram;
    uint32_t uZFunc, uZWrite, uAlphaBlend;
    // The world matrix the batch handed the render context.
    D3DXMATRIX world;

    D3DXVECTOR3 Position(size_t i) const
    {
        const float* p = &floats[i * (uStride / 4)];
        return {p[0], p[1], p[2]};
    }
    uint32_t Colour(size_t i, size_t uFloat) const
    {
        uint32_t u;
        std::memcpy(&u, &floats[i * (uStride / 4) + uFloat], 4);
        return u;
    }
};

class GrFixture : public ShaderFixture {
protected:
    void SetUp() override { StartGr("recording"); }

    // On the recording device every draw is kept; the GL one draws pixels.
    void StartGr(const std::string& strBackend)
    {
        ShaderFixture::Start(strBackend);
        if (!m_pDevice || IsSkipped() || HasFatalFailure()) return;
        m_pD3D->Config().drawObserver = [this](const Platform::D3D9::DrawState& state,
                                               const Platform::D3D9::DrawCall& call) {
            GrDraw draw{call.type, call.uElements, call.uUserStride, {}, {}, state.pProgram != nullptr,
                        state.states.renderStates[D3DRS_ZFUNC], state.states.renderStates[D3DRS_ZWRITEENABLE],
                        state.states.renderStates[D3DRS_ALPHABLENDENABLE], m_context.GetMatrix(GFX::kMatWorld)};
            if (call.pUserVertices) {
                draw.floats.resize(size_t(call.uElements) * call.uUserStride / 4);
                std::memcpy(draw.floats.data(), call.pUserVertices, draw.floats.size() * 4);
            }
            if (state.pDecl) draw.elements = state.pDecl->Elements();
            m_draws.push_back(std::move(draw));
        };
        GFX::g_pShaderCache = &Cache();
        GFX::SetCurrentRenderContext(&m_context);
        GFX::GrInit(m_pDevice);
        GFX::GrResetState();
        m_pDevice->BeginScene();
    }

    void TearDown() override
    {
        if (m_pDevice) m_pDevice->EndScene();
        GFX::GrShutdown();
        GFX::SetCurrentRenderContext(nullptr);
        GFX::g_pShaderCache = nullptr;
        ShaderFixture::TearDown();
    }

    GFX::RenderContext m_context;
    std::vector<GrDraw> m_draws;
};
