#pragma once
// A temporary working folder as the global file system ("write" mounted on
// it too, as start-up does), the sample's shaders copied into it, and the
// shader system on a square device of the named back end ("recording" or
// "gl").
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Device/reShaderSystem.h"
#include "tests/BAS/TempFolder.h"
#include "tests/GFX/BackBufferPixel.h"
#include "tests/Platform/D3D9/DeviceFixture.h"
#include "tests/TOK/LogCapture.h"

class ShaderFixture : public TempFolder {
protected:
    void SetUp() override { Start("recording"); }

    void Start(const std::string& strBackend, uint32_t uSide = 64)
    {
        MountSampleShadersAndAdapter(strBackend);
        if (!m_pD3D) return;
        m_pD3D->Config().logFilter = [](const std::string& strCall) { return strCall == "CreateProgram"; };
        D3DPRESENT_PARAMETERS params = DeviceTest::WindowedParams(uSide, uSide);
        IDirect3DDevice9* pDevice = nullptr;
        ASSERT_EQ(m_pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &pDevice), D3D_OK);
        m_pDevice = static_cast<Platform::D3D9::CDevice9*>(pDevice);
        GFX::GetShaderSystem() = {m_pDevice, "GPU_DX9", 30, -1, nullptr};
        GFX::ShaderCache::SetErrorShaderName(GFX::kDefaultErrorShader);
        GFX::g_varUseShaderCache.Set(1);
    }

    // The temporary folder with the sample's shaders as the global file
    // system, and the adapter of the back end (skipped where it has none).
    void MountSampleShadersAndAdapter(const std::string& strBackend)
    {
        TempFolder::SetUp();
        const char* szTestData = std::getenv("VL_TEST_DATA");
        ASSERT_NE(szTestData, nullptr);
        std::filesystem::copy(std::filesystem::path(szTestData) / ".." / ".." / "data" / "shaders", m_root / "shaders",
                              std::filesystem::copy_options::recursive);
        m_pTable = BAS::CreateDispatchFS();
        m_pTable->Mount(BAS::CreateWinFS(), "");
        m_pTable->Mount(BAS::CreateWinFS(), "write");
        BAS::SetGlobalFS(m_pTable);
        std::string strWhy;
        m_pD3D = DeviceTest::MakeAdapter(strBackend, strWhy);
        DEVICE_TEST_REQUIRE(m_pD3D, strWhy);
    }

    void TearDown() override
    {
        m_pCache.reset();
        GFX::GetShaderSystem() = {};
        if (m_pDevice) m_pDevice->Release();
        if (m_pD3D) m_pD3D->Release();
        m_pTable = nullptr;
        BAS::ShutdownGlobalFS();
        TempFolder::TearDown();
    }

    GFX::ShaderCache& Cache(uint32_t uSignature = 0x12345678)
    {
        if (!m_pCache) {
            m_pCache = std::make_unique<GFX::ShaderCache>(uSignature);
            m_pCache->SetNamePrefix("shaders/");
        }
        return *m_pCache;
    }

    // Programs the device made since the last look.
    size_t ProgramsMade()
    {
        size_t uCount = 0;
        for (const std::string& line : m_pDevice->CallLog())
            if (line.rfind("CreateProgram", 0) == 0) ++uCount;
        m_pDevice->ClearCallLog();
        return uCount;
    }

    // A pixel of the back buffer as last drawn, 0xAARRGGBB.
    uint32_t Pixel(uint32_t x, uint32_t y) { return BackBufferPixel(*m_pDevice, x, y); }
    static bool Near(uint32_t a, uint32_t b) { return NearColour(a, b); }

    BAS::RCPtr<BAS::IDispatchFS> m_pTable;
    Platform::D3D9::CDirect3D9* m_pD3D = nullptr;
    Platform::D3D9::CDevice9* m_pDevice = nullptr;
    std::unique_ptr<GFX::ShaderCache> m_pCache;
    LogCapture m_log;
};
