#pragma once
// The render device of SceneDeviceFixture under a scripted desktop with a
// 64 x 64 window, active, the mouse placed in its client area; cursor
// images written into the working folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BAS/Core/crTerminal.h"
#include "TOK/App/appGlobals.h"
#include "tests/BAS/FakeWindowSystem.h"
#include "tests/GFX/SceneDeviceFixture.h"
#include "tests/GFX/UI/CursorFiles.h"

class CursorFixture : public SceneDeviceFixture {
protected:
    void SetUp() override { Start("recording"); }
    void Start(const std::string& strBackend)
    {
        StartScene(strBackend);
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(BAS::RenderWindow::Init("cursor", 0, 64, 64, 0));
        BAS::Terminal::SetActive(true);
    }
    void TearDown() override
    {
        BAS::Terminal::ShowCursor();
        BAS::Terminal::Done();
        g_Config = nullptr;
        SceneDeviceFixture::TearDown();
    }

    void PlaceMouse(int32_t iX, int32_t iY)
    {
        m_windows.m_iCursorX = BAS::Terminal::GetClientOriginX() + iX;
        m_windows.m_iCursorY = BAS::Terminal::GetClientOriginY() + iY;
    }

    // A 4 x 4 image of one colour, its hotspot lit at (x, y).
    void WriteCursor(const std::string& strName, uint32_t uColour, uint32_t x, uint32_t y)
    {
        WriteCursorTga(m_root / (strName + ".tga"), 4, 4, std::vector<uint32_t>(16, uColour));
        WriteHotspotTga(m_root / (strName + ".hotspot"), 4, 4, {{x, y}});
    }

    FakeWindowSystem m_windows;
};
