/*
 * Drives the text cache with fonts of predictable size and reads back the commands, texture strips
 * and uploads it produces. A test calls Start once, queues text, then calls Update, which lets the
 * cache write the system-memory texture before that is sent to the default-pool one. Runs looks at
 * the command list, while StripWidths and EntryPixels ask the cache where an entry's image lies.
 * The screen mode, interface state and font face maker are global, so SetUp sets them and TearDown
 * resets them.
 */
#pragma once
// The text cache over a recording device (its UpdateTexture calls logged)
// and a UI texture of the test's size, on an 800 × 600 screen, with the
// faces of tests/GFX/UI/FakeFontFace.h.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "BAS/Core/crTerminal.h"
#include "GFX/UI/uilCommandList.h"
#include "GFX/UI/uilTextCache.h"
#include "tests/BAS/FakeWindowSystem.h"
#include "tests/GFX/UI/FakeFontFace.h"
#include "tests/GFX/UI/FontFixture.h"
#include "tests/Platform/D3D9/RecordingDevice.h"
#include "tests/TOK/LogCapture.h"

class TextCacheFixture : public FontFixture {
protected:
    struct Run {
        std::string text;
        int32_t iOffset, iWidth;
        // Lets a test compare a whole vector of expected runs, with text, offset and width all
        // having to match.
        bool operator==(const Run&) const = default;
    };

    void SetUp() override
    {
        FontFixture::SetUp();
        BAS::Terminal::SetMode(800, 600, false);
        GFX::UIL::ResetState();
        // From here a font such as "fake, 10, 12" gives characters 10 wide and 12 high, so widths
        // can be worked out by hand.
        GFX::SetFontFaceMaker(&MakeTestFace);
    }
    void TearDown() override
    {
        // The cache was handed these textures as bare pointers, so it shuts down before they are
        // released. Both are still null if the test never called Start.
        GFX::UIL::ShutdownTextCache();
        GFX::SetFontFaceMaker(nullptr);
        for (IDirect3DTexture9* p : {m_pSystem, m_pDrawn})
            if (p) p->Release();
        GFX::UIL::ResetState();
        BAS::Terminal::Done();
        FontFixture::TearDown();
    }

    void Start(int32_t iWidth, int32_t iHeight, int32_t iTextWidth)
    {
        // UpdateTexture needs a system-memory source and a default-pool destination, hence the
        // pair with equal size and format.
        ASSERT_EQ(m_pDevice->CreateTexture(iWidth, iHeight, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &m_pSystem, nullptr), D3D_OK);
        ASSERT_EQ(m_pDevice->CreateTexture(iWidth, iHeight, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &m_pDrawn, nullptr), D3D_OK);
        m_iWidth = iWidth;
        m_iHeight = iHeight;
        GFX::UIL::InitTextCache({m_pDevice, m_pSystem, m_pDrawn, iWidth, iHeight, iTextWidth});
    }
    // A rebuild of the interface: the list emptied, as the frame's update does.
    static void NewFrame()
    {
        GFX::UIL::ClearCommands();
    }
    // An update of the cache and the frame's upload after it.
    void Update(bool bForce = false)
    {
        GFX::UIL::UpdateTextCache(bForce);
        // Direct3D 9 copies just the source's dirty regions here, so the logged rectangles reflect
        // what was written since the previous upload.
        m_pDevice->UpdateTexture(m_pSystem, m_pDrawn);
    }
    // The rectangles the last uploads sent, one log line per upload.
    std::vector<std::string> TakeUploads()
    {
        std::vector<std::string> lines = m_pDevice->CallLog();
        // Emptying the log makes the next call report later uploads only.
        m_pDevice->ClearCallLog();
        return lines;
    }

    // The text runs queued, as (entry text, offset from the first run's box, width).
    static std::vector<Run> Runs(int32_t iBoxLeft)
    {
        std::vector<Run> runs;
        for (const GFX::UIL::Command& cmd : GFX::UIL::Commands())
            if (cmd.uType == GFX::UIL::uilText)
                runs.push_back({GFX::UIL::GetTextEntry(cmd.iIndex).text, cmd.a.min.x - iBoxLeft, cmd.a.max.x - cmd.a.min.x});
        return runs;
    }
    static std::vector<int32_t> StripWidths(int32_t iEntry)
    {
        GFX::UIL::TextSource source;
        EXPECT_TRUE(GFX::UIL::GetTextSource(iEntry, source));
        std::vector<int32_t> widths;
        // An entry split into strips spanning x 0 to 32 and 0 to 8 gives {32, 8}; one with a
        // texture of its own has no strips and gives an empty list.
        for (const BAS::Box& strip : source.strips) widths.push_back(strip.max.x - strip.min.x);
        return widths;
    }

    // The entry's image as its strips hold it in the system-memory texture, or its own texture.
    std::vector<uint32_t> EntryPixels(int32_t iEntry) const
    {
        GFX::UIL::TextSource source;
        EXPECT_TRUE(GFX::UIL::GetTextSource(iEntry, source));
        // The filler value stays visible wherever the strips fail to cover the image.
        std::vector<uint32_t> pixels(size_t(source.iWidth) * source.iHeight, 0xDEADBEEFu);
        D3DLOCKED_RECT locked;
        if (source.strips.empty()) {
            auto* pOwn = static_cast<IDirect3DTexture9*>(source.pOwnTexture);
            // A missing texture or failed lock yields an empty vector. The read-only flag keeps
            // the lock from marking the texture dirty.
            if (!pOwn || FAILED(pOwn->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) return {};
            // Copied row by row because the pitch, in bytes, may be larger than the image's width
            // times 4.
            for (int32_t y = 0; y < source.iHeight; ++y)
                std::memcpy(&pixels[size_t(y) * source.iWidth], static_cast<uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch,
                            size_t(source.iWidth) * 4);
            pOwn->UnlockRect(0);
            return pixels;
        }
        EXPECT_EQ(m_pSystem->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        // Column of the image where the current strip begins. For strips 32 and 8 wide, the first
        // fills columns 0 to 31 and the second 32 to 39, wherever each sits in the texture.
        int32_t column = 0;
        for (const BAS::Box& strip : source.strips) {
            for (int32_t y = 0; y < source.iHeight; ++y)
                for (int32_t x = strip.min.x; x < strip.max.x; ++x)
                    pixels[size_t(y) * source.iWidth + column + x - strip.min.x] =
                        static_cast<const uint32_t*>(locked.pBits)[size_t(strip.min.y + y) * locked.Pitch / 4 + x];
            column += strip.max.x - strip.min.x;
        }
        m_pSystem->UnlockRect(0);
        return pixels;
    }
    void ClearSystemTexture()
    {
        D3DLOCKED_RECT locked;
        // Locked without the read-only flag, so by Direct3D 9 rules the whole texture becomes
        // dirty and the next upload covers it. Pixels found afterwards come from later writes.
        // Start must have run, as it sets the texture and m_iHeight.
        ASSERT_EQ(m_pSystem->LockRect(0, &locked, nullptr, 0), D3D_OK);
        std::memset(locked.pBits, 0, size_t(locked.Pitch) * m_iHeight);
        m_pSystem->UnlockRect(0);
    }

    FakeWindowSystem m_system;
    LogCapture m_log;
    // The filter keeps UpdateTexture calls alone in the log, so creating or locking textures adds
    // no lines to TakeUploads.
    RecordingDevice m_recording{4096, [](const std::string& strCall) { return strCall == "UpdateTexture"; }};
    // Initialised from m_recording, which therefore has to be declared above it.
    Platform::D3D9::CDevice9* m_pDevice = &m_recording.Recording();
    IDirect3DTexture9* m_pSystem = nullptr;
    IDirect3DTexture9* m_pDrawn = nullptr;
    int32_t m_iWidth = 0, m_iHeight = 0;
};
