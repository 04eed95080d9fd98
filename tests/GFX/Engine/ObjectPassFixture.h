#pragma once
// An engine that was never started, with a device-step view the test
// fills: both passes on, a frustum of the one plane x >= 0, the eye at the
// origin, shadows within 100 m, build 2 of device frame 10.
#include <gtest/gtest.h>

#include <string>

#include "GFX/Engine/reEngine.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "tests/GFX/CountedRenderObj.h"
#include "tests/GFX/DeviceStepView.h"

class ObjectPassFixture : public testing::Test {
protected:
    ObjectPassFixture()
    {
        SetDeviceStepView(m_engine.GetObjectPass(), m_view, 100.0f);
        m_engine.GetObjectPass().uBuild = 2;
        GFX::g_varObjectCull.Set(1);
    }
    ~ObjectPassFixture() override { GFX::g_varObjectCull.Set(0); }

    GFX::ObjectPass& Pass() { return m_engine.GetObjectPass(); }

    // The queues the object went into, in order: "shadow zpass main".
    std::string QueuesOf(const CountedRenderObj& object) const
    {
        std::string text;
        for (const GFX::RenderQueue* pQueue : object.queues) {
            if (!text.empty()) text += ' ';
            text += pQueue == m_view.pShadowQueue.get() ? "shadow"
                    : pQueue == m_view.pZPassQueue.get() ? "zpass"
                    : pQueue == m_view.pMainQueue.get()  ? "main"
                                                         : "other";
        }
        return text;
    }

    GFX::Engine m_engine;
    GFX::RenderView m_view;
};
