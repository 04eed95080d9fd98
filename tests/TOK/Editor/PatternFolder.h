/*
 * Gives pattern tests a private disk folder and a device for as long as one object lives. The
 * constructor makes the folder, moves the process into it, mounts the file system and creates the
 * device, and the destructor undoes all of this. Since the working directory, file system and
 * device pointer are process-wide, only one such object should exist at a time. Tests build
 * picture bytes with GreyTga() and save them with Write(), using relative paths.
 */
#pragma once
// A temporary folder as the global file system, with brush pattern pictures
// written into it, and a recording device to decode them on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "GFX/Device/reRenderDevice.h"
#include "tests/Platform/D3D9/DeviceFixture.h"

class PatternFolder {
public:
    PatternFolder()
    {
        m_previous = std::filesystem::current_path();
        std::string strTemplate = (std::filesystem::temp_directory_path() / "vl_pattern_XXXXXX").string();
        // mkdtemp replaces the X characters in place, so strTemplate holds the real folder name
        // afterwards.
        EXPECT_NE(::mkdtemp(strTemplate.data()), nullptr);
        m_root = strTemplate;
        std::filesystem::current_path(m_root);
        m_pTable = BAS::CreateDispatchFS();
        m_pTable->Mount(BAS::CreateWinFS(), "");
        BAS::SetGlobalFS(m_pTable);
        std::string strWhy;
        m_pD3D = DeviceTest::MakeAdapter("recording", strWhy);
        D3DPRESENT_PARAMETERS params = DeviceTest::WindowedParams(16, 16);
        IDirect3DDevice9* pDevice = nullptr;
        EXPECT_EQ(m_pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params,
                                       &pDevice),
                  D3D_OK);
        m_pDevice = pDevice;
        GFX::g_pD3DDevice = m_pDevice;
    }

    ~PatternFolder()
    {
        GFX::g_pD3DDevice = nullptr;
        if (m_pDevice) m_pDevice->Release();
        if (m_pD3D) m_pD3D->Release();
        // Drops this object's own reference before the global file system is shut down.
        m_pTable = nullptr;
        BAS::ShutdownGlobalFS();
        // Leaves the folder before removing it, so the process isn't left in a deleted directory.
        std::filesystem::current_path(m_previous);
        std::error_code error;
        // The error_code form doesn't throw, which matters in a destructor.
        std::filesystem::remove_all(m_root, error);
    }

    // A copy would release the same device and remove the same folder a second time.
    PatternFolder(const PatternFolder&) = delete;
    PatternFolder& operator=(const PatternFolder&) = delete;

    // An uncompressed 32-bit picture, top row first, of grey levels.
    static std::string GreyTga(int iWidth, int iHeight, const std::function<uint8_t(int, int)>& grey)
    {
        std::string bytes(18, '\0');
        bytes[2] = 2;
        // Sizes are stored low byte first: a width of 300 (0x012C) becomes 0x2C, 0x01. Each must
        // fit in 16 bits.
        bytes[12] = char(iWidth & 0xFF), bytes[13] = char(iWidth >> 8);
        bytes[14] = char(iHeight & 0xFF), bytes[15] = char(iHeight >> 8);
        bytes[16] = 32;
        bytes[17] = 0x28; // top-left origin, 8 alpha bits
        for (int y = 0; y < iHeight; ++y)
            for (int x = 0; x < iWidth; ++x) {
                const char g = char(grey(x, y));
                // Four bytes a pixel, so a 2 x 2 picture takes 18 + 16 = 34 bytes.
                bytes += {g, g, g, char(0xFF)};
            }
        return bytes;
    }

    static void Write(const std::string& strPath, const std::string& strBytes)
    {
        std::filesystem::path path(strPath);
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete when
        // Write() returns.
        std::ofstream(path, std::ios::binary) << strBytes;
    }

    IDirect3DDevice9* m_pDevice = nullptr;

private:
    std::filesystem::path m_previous, m_root;
    BAS::RCPtr<BAS::IDispatchFS> m_pTable;
    Platform::D3D9::CDirect3D9* m_pD3D = nullptr;
};
