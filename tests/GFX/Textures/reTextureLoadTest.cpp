// The store's loading over a temporary folder and the recording device with
// small limits: sizes clamped to the device, info read once, cube files by
// name, and what cannot be read leaving no texture.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "GFX/Textures/reTextureManager.h"
#include "tests/BAS/DiskFolderFS.h"
#include "tests/GFX/DDSBytes.h"
#include "tests/Platform/D3D9/RecordingDevice.h"
#include "tests/TOK/LogCapture.h"

using namespace GFX;

namespace {

// One level a face; six faces make a cube file.
std::string DDSFile(uint32_t uFormat, uint32_t w, uint32_t h, uint32_t uFaces = 1)
{
    DDSTest::Header header;
    header.uFormat = uFormat;
    header.uWidth = w;
    header.uHeight = h;
    header.uLevels = 1;
    std::vector<uint8_t> bytes = DDSTest::HeaderBytes(header);
    // The word at byte 112 is the second caps field of a DDS file, counted with the 4-byte magic:
    // 0x200 marks a cube map and 0xFC00 sets the bits of all six faces.
    if (uFaces == 6) DDSTest::PutWord(bytes, 112, 0x200 | 0xFC00);
    const auto format = static_cast<D3DFORMAT>(uFormat);
    // The pixel data follows the header as one filler byte repeated. An 8 x 8 A8R8G8B8 cube needs
    // 32 bytes * 8 rows * 6 faces = 1536 bytes. The size_t cast makes the whole product run in
    // that type.
    bytes.resize(bytes.size() + size_t(RowPitch(format, w)) * RowCount(format, h) * uFaces, 0x5A);
    return std::string(bytes.begin(), bytes.end());
}

class TextureLoading : public DiskFolderFS {
protected:
    void SetUp() override
    {
        DiskFolderFS::SetUp();
        m_store.SetDevice(m_pDevice);
    }
    // The textures go back while the device and the folder still exist; the base teardown comes
    // last.
    void TearDown() override
    {
        m_store.ReleaseAllTextures();
        DiskFolderFS::TearDown();
    }

    static D3DSURFACE_DESC TopLevel(IDirect3DBaseTexture9* pTexture) { return RecordingDevice::TopLevel(pTexture); }

    // 64 is the largest texture side this device allows, which the expected sizes below depend on.
    // Members are destroyed in reverse order, so the device is declared before the store that uses
    // it, and before m_pDevice, which is initialised from it.
    RecordingDevice m_device{64};
    IDirect3DDevice9* m_pDevice = m_device.Get();
    CTextureLowLevel m_store;
    LogCapture m_log;
};

// The width is brought to 64 first and the height follows in proportion, then the height is
// checked. 128 x 32 becomes 64 x 16; 256 x 128 becomes 64 x 32 and needs no second step; 32 x 256
// has a fitting width, so its height drops to 64 and its width to 32 * 64 / 256 = 8.
TEST_F(TextureLoading, SizesBeyondTheDevicesLimitsAreScaledWidthFirst)
{
    const struct {
        uint32_t w, h, clampedW, clampedH;
    } cases[] = {{128, 32, 64, 16}, {256, 128, 64, 32}, {32, 256, 8, 64}, {64, 64, 64, 64}, {16, 8, 16, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const std::string strFile = "t" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".dds";
        MakeFile(strFile, DDSFile(D3DFMT_DXT1, c.w, c.h));
        const int32_t iId = m_store.AddTexture(strFile.c_str(), TextureKind::Standalone);
        // The info is read before a texture exists, so the entry must already hold the clamped
        // size that the texture is then created with.
        m_store.LoadTextureInfo(iId);
        const TextureEntry& entry = m_store.GetEntry(iId);
        EXPECT_TRUE(entry.infoLoaded);
        EXPECT_EQ(entry.size.x, int32_t(c.clampedW));
        EXPECT_EQ(entry.size.y, int32_t(c.clampedH));
        EXPECT_EQ(entry.format, uint32_t(D3DFMT_DXT1));
        IDirect3DBaseTexture9* pTexture = m_store.GetStandaloneTexture(iId);
        ASSERT_NE(pTexture, nullptr);
        EXPECT_EQ(TopLevel(pTexture).Width, c.clampedW);
        EXPECT_EQ(TopLevel(pTexture).Height, c.clampedH);
        // A second request returns the texture already made.
        EXPECT_EQ(m_store.GetStandaloneTexture(iId), pTexture);
    }
}

// Both files hold the same six-face bytes, so the different texture types can only come from the
// names.
TEST_F(TextureLoading, ACubeNameMakesACubeTextureAndTheSameBytesElseAFlatOne)
{
    MakeFile("sky.cube.dds", DDSFile(D3DFMT_A8R8G8B8, 8, 8, 6));
    MakeFile("sky.dds", DDSFile(D3DFMT_A8R8G8B8, 8, 8, 6));
    IDirect3DBaseTexture9* pCube = m_store.GetStandaloneTexture(m_store.AddTexture("sky.cube.dds", TextureKind::Standalone));
    IDirect3DBaseTexture9* pFlat = m_store.GetStandaloneTexture(m_store.AddTexture("sky.dds", TextureKind::Standalone));
    ASSERT_NE(pCube, nullptr);
    ASSERT_NE(pFlat, nullptr);
    EXPECT_EQ(pCube->GetType(), D3DRTYPE_CUBETEXTURE);
    EXPECT_EQ(pFlat->GetType(), D3DRTYPE_TEXTURE);
}

TEST_F(TextureLoading, OtherImagesAndCapitalDdsNamesGiveTheirInfo)
{
    const std::vector<uint8_t> rgba(128 * 16 * 4, 200);
    std::string png;
    // The PNG writer may hand its output over in several pieces, so the callback appends to the
    // string passed as its context. The last argument is the row stride, 128 * 4 = 512 bytes.
    stbi_write_png_to_func([](void* p, void* data, int n) { static_cast<std::string*>(p)->append(static_cast<char*>(data), size_t(n)); },
                           &png, 128, 16, 4, rgba.data(), 128 * 4);
    MakeFile("wide.png", png);
    const int32_t iPng = m_store.AddTexture("wide.png", TextureKind::Standalone);
    m_store.LoadTextureInfo(iPng);
    EXPECT_EQ(m_store.GetEntry(iPng).format, uint32_t(D3DFMT_A8R8G8B8));
    // 128 x 16 is over the width limit, so both sides are halved to 64 x 8, just as for a DDS
    // file.
    EXPECT_EQ(m_store.GetEntry(iPng).size.x, 64);
    EXPECT_EQ(m_store.GetEntry(iPng).size.y, 8);
    ASSERT_NE(m_store.GetStandaloneTexture(iPng), nullptr);
    EXPECT_EQ(TopLevel(m_store.GetStandaloneTexture(iPng)).Width, 64u);

    MakeFile("upper.DDS", DDSFile(D3DFMT_DXT5, 16, 16));
    const int32_t iUpper = m_store.AddTexture("upper.DDS", TextureKind::Standalone);
    m_store.LoadTextureInfo(iUpper);
    // DXT5 in the info shows that the capital extension was still read through the DDS header.
    EXPECT_EQ(m_store.GetEntry(iUpper).format, uint32_t(D3DFMT_DXT5));
    EXPECT_EQ(m_store.GetEntry(iUpper).size.x, 16);
}

TEST_F(TextureLoading, WhatCannotBeReadLogsOnceAndLeavesNoTexture)
{
    MakeFile("broken.dds", "not a dds file");
    MakeFile("broken.tga", "x");
    for (const char* szName : {"broken.dds", "broken.tga"}) {
        SCOPED_TRACE(szName);
        const int32_t iId = m_store.AddTexture(szName, TextureKind::Standalone);
        m_store.LoadTextureInfo(iId);
        const TextureEntry& entry = m_store.GetEntry(iId);
        // infoLoaded means that the read was tried, not that it worked. It stays set after a
        // failure, with size and format at zero, so the texture request that follows does not log
        // the message a second time.
        EXPECT_TRUE(entry.infoLoaded);
        EXPECT_EQ(entry.size.x, 0);
        EXPECT_EQ(entry.format, 0u);
        EXPECT_EQ(m_store.GetStandaloneTexture(iId), nullptr);
        EXPECT_EQ(m_log.Take(std::string("Can't get image info for texture ") + szName + " (file name: " + szName + ")")
                      .size(),
                  1u);
    }
    // A name that resolves to no file is another case: there is nothing to read, so infoLoaded
    // stays false.
    const int32_t iNone = m_store.AddTexture("nowhere", TextureKind::Standalone);
    m_store.LoadTextureInfo(iNone);
    EXPECT_FALSE(m_store.GetEntry(iNone).infoLoaded);
    EXPECT_EQ(m_store.GetStandaloneTexture(iNone), nullptr);
}

} // namespace

namespace {

// The registry made here has a low-level store of its own, apart from m_store, so it must be given
// the device as well.
class ErrorTexture : public TextureLoading {
protected:
    void SetUp() override
    {
        TextureLoading::SetUp();
        CreateTextureManager();
        g_pTextureManager->GetLowLevel().SetDevice(m_pDevice);
    }
    // The registry goes first, while the device its textures came from still exists.
    void TearDown() override
    {
        DestroyTextureManager();
        TextureLoading::TearDown();
    }
};

TEST_F(ErrorTexture, StandsInForNoIdAndForWhatCannotLoadAndIsRegisteredOnce)
{
    MakeFile("Common/ui/system/error.dds", DDSFile(D3DFMT_DXT1, 8, 8));
    MakeFile("good.dds", DDSFile(D3DFMT_DXT1, 4, 4));
    MakeFile("bad.dds", "damaged");
    TextureManager& registry = *g_pTextureManager;
    IDirect3DBaseTexture9* pError = registry.GetD3DTexture(kNoTexture);
    ASSERT_NE(pError, nullptr);
    // Counted after the first request for the error texture, which registers it. The two names
    // that follow add exactly two entries; a third would mean the error texture had been
    // registered again.
    const size_t uEntries = registry.GetLowLevel().GetEntryCount();
    EXPECT_EQ(registry.GetD3DTexture(registry.FindOrAddTexture("nowhere", TextureKind::Standalone)), pError);
    EXPECT_EQ(registry.GetD3DTexture(registry.FindOrAddTexture("bad.dds", TextureKind::Standalone)), pError);
    EXPECT_EQ(registry.GetLowLevel().GetEntryCount(), uEntries + 2);
    IDirect3DBaseTexture9* pGood = registry.GetD3DTexture(registry.FindOrAddTexture("good.dds", TextureKind::Standalone));
    ASSERT_NE(pGood, nullptr);
    EXPECT_NE(pGood, pError);
}

// No error.dds is made in this folder, so a caller must be ready for null even from the fallback.
TEST_F(ErrorTexture, WithoutItsFileTheAnswerIsNull)
{
    EXPECT_EQ(g_pTextureManager->GetD3DTexture(kNoTexture), nullptr);
}

} // namespace
