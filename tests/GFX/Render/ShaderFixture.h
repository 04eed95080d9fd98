/*
 * Gives shader tests a working folder, a global file system, a Direct3D 9 device and a shader
 * cache, each resting on the one before. Start builds them in that order and puts the device into
 * the global shader system; TearDown takes them apart, beginning with the cache. A test draws or
 * compiles through Cache and then reads the effect back from the device, through its call log with
 * ProgramsMade or its back buffer with Pixel.
 */
#pragma once
// A temporary working folder as the global file system ("write" mounted on
// it too, as start-up does), the sample's shaders copied into it, and the
// shader system on a device of the named back end ("recording" or "gl").
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "GFX/Render/reShaderCache.h"
#include "GFX/Render/reShaderSystem.h"
#include "tests/BAS/TempFolder.h"
#include "tests/Platform/D3D9/DeviceFixture.h"
#include "tests/TOK/LogCapture.h"

class ShaderFixture : public TempFolder {
protected:
    void SetUp() override { Start("recording"); }

    // A failed ASSERT returns from Start only, and leaves the members after it null; TearDown
    // therefore checks the device and the adapter before it releases them.
    void Start(const std::string& strBackend)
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
        // Names the same call that ProgramsMade counts, so the two have to change together.
        m_pD3D->Config().logFilter = [](const std::string& strCall) { return strCall == "CreateProgram"; };
        // Pixel works out its row offset from this width of 64.
        D3DPRESENT_PARAMETERS params = DeviceTest::WindowedParams(64, 64);
        IDirect3DDevice9* pDevice = nullptr;
        ASSERT_EQ(m_pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &pDevice), D3D_OK);
        m_pDevice = static_cast<Platform::D3D9::CDevice9*>(pDevice);
        GFX::GetShaderSystem() = {m_pDevice, "GPU_DX9", 30, -1, nullptr};
        GFX::ShaderCache::SetErrorShaderName(GFX::kDefaultErrorShader);
        GFX::g_varUseShaderCache.Set(1);
    }

    void TearDown() override
    {
        // The cache goes while the shader system still names a live device, and the device goes
        // before the adapter that made it.
        m_pCache.reset();
        GFX::GetShaderSystem() = {};
        if (m_pDevice) m_pDevice->Release();
        if (m_pD3D) m_pD3D->Release();
        m_pTable = nullptr;
        BAS::ShutdownGlobalFS();
        TempFolder::TearDown();
    }

    // uSignature counts only in the call that creates the cache; a later call with another value
    // gets the existing cache.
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
        // Clearing the log turns the count into a difference: a second call with nothing compiled
        // in between gives 0.
        m_pDevice->ClearCallLog();
        return uCount;
    }

    // A pixel of the 64 x 64 back buffer as last drawn, 0xAARRGGBB.
    uint32_t Pixel(uint32_t x, uint32_t y)
    {
        IDirect3DSurface9* pBack = nullptr;
        m_pDevice->GetBackBuffer(0, 0, 0, &pBack);
        const std::vector<uint8_t>& bytes = m_pDevice->ReadSurface(pBack);
        pBack->Release();
        uint32_t u = 0;
        // Four bytes a pixel, row by row: pixel (3, 2) starts at byte (2 * 64 + 3) * 4 = 524.
        std::memcpy(&u, bytes.data() + (size_t(y) * 64 + x) * 4, 4);
        return u;
    }

    // Every channel within 2 of the other's.
    static bool Near(uint32_t a, uint32_t b)
    {
        // Compares byte by byte, so no channel borrows from the next: 0x80 against 0x82 passes,
        // 0x80 against 0x83 fails.
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2) return false;
        return true;
    }

    BAS::RCPtr<BAS::IDispatchFS> m_pTable;
    Platform::D3D9::CDirect3D9* m_pD3D = nullptr;
    Platform::D3D9::CDevice9* m_pDevice = nullptr;
    std::unique_ptr<GFX::ShaderCache> m_pCache;
    LogCapture m_log;
};
