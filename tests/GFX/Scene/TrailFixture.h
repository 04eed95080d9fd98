/*
 * Copies the trail effect into the test's folder, builds a fresh scene, clears the trail state and
 * sets small limits, so each test starts from the same point. Tests step a trail with Advance at
 * times they choose and read back what it wrote with Row. The trail settings are global, so
 * TearDown sets them to zero before the base class tears down.
 */
#pragma once
// Trails on a device: the bundled trail effect in the test folder and the
// objects of a trail scene, made fresh for each test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GFX/Device/reVertexBuffer.h"
#include "GFX/Scene/gfxTrails.h"
#include "tests/GFX/RenderQueueFixture.h"
#include "tests/GFX/TrailObjects.h"

class TrailFixture : public RenderQueueFixture {
protected:
    void SetUp() override
    {
        RenderQueueFixture::SetUp();
        StartTrails();
    }

    // After the device has started.
    void StartTrails()
    {
        // Without the variable the path is resolved from the current folder.
        const char* szData = std::getenv("VL_TEST_DATA");
        std::ifstream file(std::string(szData ? szData : ".") + "/../../data/shaders/GFX/trail.fx");
        ASSERT_TRUE(file) << "the bundled trail effect";
        std::stringstream text;
        text << file.rdbuf();
        MakeFile("shaders/GFX/trail.fx", text.str());
        m_pScene = std::make_unique<TrailScene>();
        GFX::ResetTrails();
        Vars(4, 10, 10);
    }

    void TearDown() override
    {
        m_pScene.reset();
        GFX::ResetTrails();
        Vars(0, 0, 0);
        GFX::g_varHideTrails.Set(0);
        RenderQueueFixture::TearDown();
    }

    static void Vars(int32_t iMaxTrails, int32_t iLength, int32_t iSamplingTime)
    {
        GFX::g_varMaxTrails.Set(iMaxTrails);
        GFX::g_varMaxTrailLength.Set(iLength);
        GFX::g_varTrailSamplingTime.Set(iSamplingTime);
    }

    void Advance(GFX::TrailRenderObj& trail, uint32_t uNow) { trail.Advance(m_pScene->ObjectOf(trail), uNow); }

    // The vertices of one ring row of the trail's slot.
    std::vector<GFX::TrailVertex> Row(const GFX::TrailRenderObj& trail, uint32_t uRow)
    {
        const uint32_t uColumns = trail.GetColumns();
        // Slots are spaced for the widest trail, but rows inside a slot are packed at the trail's
        // own width: with 2 columns, row 3 starts 6 vertices after the slot's first.
        const uint32_t uFirst = uint32_t(trail.GetSlot()) * GFX::GetTrailRows() * GFX::kMaxTrailColumns;
        GFX::VertexBuffer& vb = *GFX::GetTrailVertexBuffer();
        auto* p = static_cast<const GFX::TrailVertex*>(vb.Lock(uFirst + uColumns * uRow, uColumns, 0));
        // Copied before Unlock, since the locked pointer must not be read afterwards.
        std::vector<GFX::TrailVertex> row(p, p + uColumns);
        vb.Unlock();
        return row;
    }

    std::unique_ptr<TrailScene> m_pScene;
};
