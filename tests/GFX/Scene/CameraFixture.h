/*
 * Camera controllers run against a real Game and Terminal, while a fake window system supplies the
 * cursor. Tests feed input through PlaceCursor and MiddleButton and read the result through State.
 */
#pragma once
// A scripted 800 x 600 window, active, with the cursor placed by the test,
// and a game object whose camera state the controllers drive.
#include <gtest/gtest.h>

#include "BAS/Core/crTerminal.h"
#include "GFX/Scene/gfxMaxCam.h"
#include "GFX/Scene/gfxRtsCam.h"
#include "TOK/App/appGame.h"
#include "tests/BAS/FakeWindowSystem.h"

class CameraFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(BAS::RenderWindow::Init("Cameras", 0, 800, 600, 0));
        BAS::Terminal::SetActive(true);
        // Both cameras keep state outside their objects, so it is reset before and after a test.
        GFX::ResetRtsCamSharedState();
        GFX::ResetMaxCamSharedState();
    }
    void TearDown() override
    {
        m_game.m_pCameraController.reset();
        GFX::ResetRtsCamSharedState();
        GFX::ResetMaxCamSharedState();
        BAS::Terminal::Done();
    }

    // Client pixels.
    void PlaceCursor(int32_t iX, int32_t iY)
    {
        // The fake cursor is in screen coordinates: with a client origin of (8, 30), client (400,
        // 300) is stored as (408, 330).
        m_system.m_iCursorX = iX + BAS::Terminal::GetClientOriginX();
        m_system.m_iCursorY = iY + BAS::Terminal::GetClientOriginY();
    }

    void MiddleButton(bool bDown)
    {
        BAS::Terminal::WindowProc(Platform::WindowMessage{bDown ? uint32_t(Platform::WM_MBUTTONDOWN) : uint32_t(Platform::WM_MBUTTONUP), 0, 0, {}});
    }

    // Views the game's own bytes as a transform, so writing here moves the game's camera.
    GFX::Transform& State() { return *reinterpret_cast<GFX::Transform*>(m_game.m_cameraState.data()); }

    void LookAt(D3DXVECTOR3 eye, D3DXVECTOR3 target)
    {
        GFX::TransformLookAt(State(), eye, target, D3DXVECTOR3{0, 0, 1});
    }

    template <class Camera>
    Camera& Activate(Camera* pCamera)
    {
        m_game.SetCameraController(pCamera);
        return *pCamera;
    }

    FakeWindowSystem m_system;
    TOK::Game m_game;
};
