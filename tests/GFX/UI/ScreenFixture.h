#pragma once
// A windowed screen of a given size and a fresh interface state, as the
// command list reads both.
#include <gtest/gtest.h>

#include "BAS/Core/crTerminal.h"
#include "GFX/UI/uilCommandList.h"
#include "tests/BAS/FakeWindowSystem.h"

class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override { UseScreen(800, 600); }
    void TearDown() override
    {
        GFX::UIL::ResetState();
        BAS::Terminal::Done();
    }
    void UseScreen(int32_t iWidth, int32_t iHeight)
    {
        BAS::Terminal::SetMode(iWidth, iHeight, false);
        GFX::UIL::ResetState();
    }

    FakeWindowSystem m_system;
};
