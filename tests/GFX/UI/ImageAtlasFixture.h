#pragma once
// UI images over a temporary folder as the engine file system and a
// recording device: a small UI texture (96 × 64, the text cache 32 wide, so
// the atlas takes images up to 32 × 32) with its system-memory copy, the
// staging texture and a default-pool copy for uploads.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <functional>
#include <string>
#include <vector>

#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "GFX/UI/gfxUIImages.h"
#include "tests/BAS/TempFolder.h"
#include "tests/Platform/D3D9/RecordingDevice.h"
#include "tests/TOK/LogCapture.h"

// A pixel of an image's pattern, 0xAARRGGBB.
inline uint32_t PatternPixel(uint8_t seed, int32_t x, int32_t y)
{
    return 0xFF000000u | uint32_t(seed) << 16 | uint32_t(x & 0xFF) << 8 | uint32_t(y & 0xFF);
}

// A PNG of w × h pixels, each 0xAARRGGBB from the function.
inline std::string PixelsPng(int32_t w, int32_t h, const std::function<uint32_t(int32_t x, int32_t y)>& pixel)
{
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t p = pixel(x, y);
            uint8_t* pOut = &rgba[(size_t(y) * w + x) * 4];
            pOut[0] = uint8_t(p >> 16);
            pOut[1] = uint8_t(p >> 8);
            pOut[2] = uint8_t(p);
            pOut[3] = uint8_t(p >> 24);
        }
    std::string file;
    stbi_write_png_to_func([](void* p, void* data, int n) { static_cast<std::string*>(p)->append(static_cast<char*>(data), size_t(n)); },
                           &file, w, h, 4, rgba.data(), w * 4);
    return file;
}

inline std::string PatternPng(int32_t w, int32_t h, uint8_t seed)
{
    return PixelsPng(w, h, [seed](int32_t x, int32_t y) { return PatternPixel(seed, x, y); });
}

class ImageAtlasFixture : public TempFolder {
protected:
    static constexpr int32_t kWidth = 96, kHeight = 64, kTextCache = 32;

    explicit ImageAtlasFixture(uint32_t uMaxSide = 16384) : m_device(uMaxSide) {}

    void SetUp() override
    {
        TempFolder::SetUp();
        BAS::ShutdownGlobalFS();
        BAS::SetGlobalFS(BAS::CreateWinFS());
        IDirect3DDevice9* pDevice = m_device.Get();
        ASSERT_EQ(pDevice->CreateTexture(kWidth, kHeight, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &m_pSystem, nullptr), D3D_OK);
        ASSERT_EQ(pDevice->CreateTexture(kWidth, kHeight, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &m_pDrawn, nullptr), D3D_OK);
        ASSERT_EQ(pDevice->CreateTexture(32, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &m_pStaging, nullptr), D3D_OK);
        GFX::UIL::InitImages({pDevice, m_pSystem, m_pStaging, kWidth, kHeight, kTextCache});
        GFX::UIL::SetImageCommandVisitor([this](const std::function<void(int32_t&)>& visit) {
            for (int32_t& i : m_commands) visit(i);
        });
    }
    void TearDown() override
    {
        GFX::UIL::ShutdownImages();
        GFX::UIL::SetImageCommandVisitor(nullptr);
        GFX::UIL::SetAtlasCopyAllocator(nullptr);
        for (IDirect3DTexture9* p : {m_pSystem, m_pDrawn, m_pStaging})
            if (p) p->Release();
        BAS::ShutdownGlobalFS();
        TempFolder::TearDown();
    }

    // Names an image of the pattern and queues a command that draws it.
    int32_t Draw(const std::string& strName, int32_t w, int32_t h, uint8_t seed)
    {
        MakeFile(strName, PatternPng(w, h, seed));
        const int32_t i = GFX::UIL::GetImageIndex(strName);
        m_commands.push_back(i);
        return i;
    }
    bool Update()
    {
        bool bForce = false;
        GFX::UIL::UpdateImageAtlas(bForce);
        return bForce;
    }

    uint32_t SystemPixel(int32_t x, int32_t y) const
    {
        D3DLOCKED_RECT locked;
        EXPECT_EQ(m_pSystem->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        const uint32_t p = static_cast<const uint32_t*>(locked.pBits)[size_t(y) * locked.Pitch / 4 + x];
        m_pSystem->UnlockRect(0);
        return p;
    }
    // The first pixel of the image at its node that differs from its pattern, as text; empty when none.
    std::string PatternMismatch(int32_t iImage, uint8_t seed) const
    {
        const GFX::UIL::Image& image = GFX::UIL::GetImage(iImage);
        if (image.atlasNode < 0) return "not in the atlas";
        const BAS::Point at = GFX::UIL::GetImagePacker().GetNodePosition(image.atlasNode);
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x)
                if (SystemPixel(at.x + x, at.y + y) != PatternPixel(seed, x, y))
                    return "pixel " + std::to_string(x) + "," + std::to_string(y);
        return "";
    }

    RecordingDevice m_device;
    IDirect3DTexture9* m_pSystem = nullptr;
    IDirect3DTexture9* m_pDrawn = nullptr;
    IDirect3DTexture9* m_pStaging = nullptr;
    std::vector<int32_t> m_commands;  // the image indices of the queued type 0 commands
    LogCapture m_log;
};
