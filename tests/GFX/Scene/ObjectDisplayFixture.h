#pragma once
// A game object to overlay: its entity's default state has one
// pass-blocking and one collision surface, a collision sphere and box and
// a bounding box; the immediate renderer keeps every draw it makes.
#include <memory>
#include <string>

#include "GFX/Engine/reEngine.h"
#include "GFX/Scene/gfxGameRenderObj.h"
#include "GFX/Scene/gfxObjectDebugDisplays.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "TOK/World/geEntity.h"
#include "tests/GFX/CountedRenderObj.h"
#include "tests/GFX/DeviceStepView.h"
#include "tests/GFX/Scene/GrFixture.h"
#include "tests/GFX/TrailObjects.h"

inline constexpr uint32_t kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000;

// Its game render object gets a counted inner object. On the recording
// device unless the test asks for another.
class ObjectDisplayFixture : public GrFixture {
protected:
    void SetUp() override
    {
        StartGr(Backend());
        if (!m_pDevice || IsSkipped() || HasFatalFailure())
            return;
        SetDeviceStepView(m_engine.GetObjectPass(), m_view, 100.0f);
        m_entity.m_pDefaultState = std::make_unique<TOK::EntityState>();
        TOK::EntityState& state = *m_entity.m_pDefaultState;
        const TOK::SurfaceTriangle triangle{0, {BAS::Point(0, 0, 0), BAS::Point(100, 0, 0), BAS::Point(0, 100, 0)}};
        state.m_surfaces[TOK::skBlockPass].push_back(triangle);
        state.m_surfaces[TOK::skCollision].push_back(triangle);
        state.m_collisionSpheres.push_back({BAS::Point(0, 0, 100), 50});
        state.m_collisionBoxes.push_back({{BAS::Point(0, 0, 0), BAS::Point(100, 0, 0), BAS::Point(0, 100, 0),
                                           BAS::Point(0, 0, 100)}});
        state.m_ptBoxMin = BAS::Point(-100, -100, 0);
        state.m_ptBoxMax = BAS::Point(100, 100, 200);
        m_info.entity = &m_entity;
        GFX::g_objectRenderHooks.pfnMakeParticles = [](TOK::GameObject&) -> std::unique_ptr<GFX::IRenderObj> {
            auto pInner = std::make_unique<CountedRenderObj>();
            pInner->PlaceAt(10.0f, 0.0f, 0.0f);
            return pInner;
        };
        m_pObject = std::make_unique<TOK::GameObject>(new FakeClassInstance(m_info, {}, {}), false);
        m_pObject->EnsureExtension();
        m_pObject->m_pEx->m_VisualClass = GFX::kVisualParticles;
        m_pObject->SetRenderObj(new GFX::GameRenderObj(*m_pObject, 0));
        m_pHolder = GFX::GetGameRenderObj(m_pObject.get());
        m_pHolder->GetTransform().P = {10.0f, 0.0f, 0.0f};
        m_pHolder->UpdateWorldMatrix();
    }
    virtual const char* Backend() const { return "recording"; }

    void TearDown() override
    {
        GFX::DrawDebugRequests();
        for (TOK::LuaInt* pVar : {&GFX::g_varShowBlockPass, &GFX::g_varShowCollisionVolumes,
                                  &GFX::g_varRenderBSpheres, &GFX::g_varRenderOBBs})
            pVar->Set(0);
        m_pObject.reset();
        GFX::g_objectRenderHooks.pfnMakeParticles = nullptr;
        GrFixture::TearDown();
    }

    // Each draw as its first vertex's colour, "hash" for the object's own.
    std::string Colours() const
    {
        std::string text;
        for (const GrDraw& draw : m_draws) {
            const uint32_t u = draw.Colour(0, 3);
            if (!text.empty()) text += ' ';
            text += u == kWhite ? "white" : u == kRed ? "red" : u == GFX::GetObjectHashColour(*m_pHolder) ? "hash" : "?";
        }
        return text;
    }

    GFX::Engine m_engine;
    GFX::RenderView m_view;
    TOK::Entity m_entity;
    TOK::StaticClassInfo m_info;
    std::unique_ptr<TOK::GameObject> m_pObject;
    GFX::GameRenderObj* m_pHolder = nullptr;
};

