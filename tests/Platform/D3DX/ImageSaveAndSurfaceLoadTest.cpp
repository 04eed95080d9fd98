// Saves of textures and surfaces read back (DDS by our reader and loader,
// PNG, BMP and JPEG by stb_image), and surface loads: unfiltered loads into
// DXT surfaces against the block encoder, rectangles, scaling, colour keys.
#include "Platform/D3DX/D3DXTexture.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

#include "Platform/D3D9/D3D9Device.h"
#include "tests/Platform/D3D9/RecordingDevice.h"
#include "Platform/D3D9/DXTEncode.h"
#include "Platform/D3DX/D3DXEffect.h"
#include "Platform/D3DX/DDSWrite.h"
#include "Platform/D3DX/ImageFile.h"

using namespace Platform::D3DX;

namespace {

using Bytes = std::vector<uint8_t>;

// Smooth colours, half of them transparent.
RgbaLevel Picture(uint32_t w, uint32_t h)
{
    // The size is computed in 64 bits so that large dimensions don't overflow before the
    // multiplication by four.
    RgbaLevel level{w, h, Bytes(uint64_t(w) * h * 4)};
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* p = &level.texels[(uint64_t(y) * w + x) * 4];
            // The ramps run from 0 to exactly 255: at width 16, x = 1 gives 17 and x = 15 gives
            // 255. Both dimensions must be at least 2, because the divisors are w - 1 and h - 1.
            p[0] = uint8_t(x * 255 / (w - 1)), p[1] = uint8_t(y * 255 / (h - 1)), p[2] = 96;
            p[3] = uint8_t(y < h / 2 ? 255 : 64);
        }
    return level;
}

// Fixture that loads DDS bytes into textures, makes plain surfaces and copies results out as byte
// vectors that can be compared. Load and Surface hand the caller a reference to release.
class ImageSaveAndLoad : public ::testing::Test {
protected:
    // By default the texture gets as many levels as the file holds, and with no filter and an
    // unknown format nothing asks for a conversion. That lets a saved file be compared with its
    // source byte for byte.
    IDirect3DTexture9* Load(const Bytes& file, uint32_t uLevels = D3DX_FROM_FILE)
    {
        IDirect3DTexture9* pTexture = nullptr;
        EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_pDevice, file.data(), uint32_t(file.size()), D3DX_DEFAULT,
                                                      D3DX_DEFAULT, uLevels, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                                      D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr, &pTexture),
                  D3D_OK);
        return pTexture;
    }
    IDirect3DSurface9* Surface(uint32_t w, uint32_t h, D3DFORMAT format)
    {
        IDirect3DSurface9* pSurface = nullptr;
        EXPECT_EQ(m_pDevice->CreateOffscreenPlainSurface(w, h, format, D3DPOOL_SYSTEMMEM, &pSurface, nullptr), D3D_OK);
        return pSurface;
    }
    // Returns the rows of a surface, or of one rectangle of it, packed without the padding between
    // them. For DXT formats a row is a row of blocks, so the rectangle has to lie on block edges:
    // 8 by 8 texels of DXT1 give two rows of 16 bytes.
    static Bytes Contents(IDirect3DSurface9* pSurface, const RECT* pRect = nullptr)
    {
        D3DSURFACE_DESC desc;
        pSurface->GetDesc(&desc);
        const RECT whole{0, 0, int32_t(desc.Width), int32_t(desc.Height)};
        const RECT& r = pRect ? *pRect : whole;
        D3DLOCKED_RECT locked;
        EXPECT_EQ(pSurface->LockRect(&locked, &r, D3DLOCK_READONLY), D3D_OK);
        Bytes out;
        const uint32_t uPitch = RowPitch(desc.Format, uint32_t(r.right - r.left));
        for (uint32_t i = 0; i < RowCount(desc.Format, uint32_t(r.bottom - r.top)); ++i) {
            // Steps by the locked pitch, which may be larger than the uPitch bytes copied from
            // each row.
            const auto* p = static_cast<const uint8_t*>(locked.pBits) + size_t(i) * uint32_t(locked.Pitch);
            out.insert(out.end(), p, p + uPitch);
        }
        pSurface->UnlockRect();
        return out;
    }
    // Copies the saved file out and releases the buffer, so the caller must not use pBuffer
    // afterwards.
    static Bytes Saved(ID3DXBuffer* pBuffer)
    {
        const auto* p = static_cast<const uint8_t*>(pBuffer->GetBufferPointer());
        Bytes out(p, p + pBuffer->GetBufferSize());
        pBuffer->Release();
        return out;
    }

    // Must stay declared before m_pDevice, whose initialiser calls Get() on it; members are
    // initialised in the order of their declaration.
    RecordingDevice m_device;
    IDirect3DDevice9* m_pDevice = m_device.Get();
};

TEST_F(ImageSaveAndLoad, DdsSavesKeepEveryLevelAndTheFormat)
{
    Bytes source;
    // A level count of 0 asks for the full chain: 32x16, 16x8, 8x4, 4x2, 2x1 and 1x1.
    ASSERT_TRUE(WriteDDS(D3DFMT_DXT1, MipChain(Picture(32, 16), 0), source));
    IDirect3DTexture9* pTexture = Load(source);
    ASSERT_NE(pTexture, nullptr);
    ID3DXBuffer* pBuffer = nullptr;
    ASSERT_EQ(D3DXSaveTextureToFileInMemory(&pBuffer, D3DXIFF_DDS, pTexture, nullptr), D3D_OK);
    EXPECT_EQ(Saved(pBuffer), source) << "a DXT1 file with its six levels, byte for byte";
    IDirect3DTexture9* pBack = Load(source);
    EXPECT_EQ(pBack->GetLevelCount(), 6u);
    pBack->Release();

    IDirect3DSurface9* pBaked = Surface(8, 4, D3DFMT_R5G6B5);
    // A null source surface is refused. The same destination is then used for a load that
    // succeeds.
    ASSERT_EQ(D3DXLoadSurfaceFromSurface(pBaked, nullptr, nullptr, nullptr, nullptr, nullptr, D3DX_FILTER_NONE, 0),
              D3DERR_INVALIDCALL);
    IDirect3DSurface9* pTop = nullptr;
    // Level 1 is 16 by 8, larger than the 8 by 4 surface, and the load below asks for no filter.
    ASSERT_EQ(pTexture->GetSurfaceLevel(1, &pTop), D3D_OK);
    ASSERT_EQ(D3DXLoadSurfaceFromSurface(pBaked, nullptr, nullptr, pTop, nullptr, nullptr, D3DX_FILTER_NONE, 0), D3D_OK);
    ASSERT_EQ(D3DXSaveSurfaceToFileInMemory(&pBuffer, D3DXIFF_DDS, pBaked, nullptr, nullptr), D3D_OK);
    const Bytes baked = Saved(pBuffer);
    ImageFile image;
    ASSERT_TRUE(ReadImageFile(baked.data(), baked.size(), image));
    EXPECT_EQ(image.info.Format, D3DFMT_R5G6B5);
    EXPECT_EQ(image.info.MipLevels, 1u);
    // faceBytes[0] points into baked, so baked has to outlive image. Taking everything up to the
    // end of the file also shows that nothing follows the one level.
    EXPECT_EQ(Bytes(image.faceBytes[0], baked.data() + baked.size()), Contents(pBaked));
    pTop->Release();
    pBaked->Release();
    pTexture->Release();
}

TEST_F(ImageSaveAndLoad, PngBmpAndJpegDecodeBackToTheTopLevel)
{
    Bytes source;
    // The texture has two levels, but these image formats hold one picture, so the checks below
    // expect the size and texels of the top level.
    ASSERT_TRUE(WriteDDS(D3DFMT_A8R8G8B8, MipChain(Picture(16, 8), 2), source));
    IDirect3DTexture9* pTexture = Load(source);
    const RgbaLevel expected = Picture(16, 8);
    const struct {
        D3DXIMAGE_FILEFORMAT format;
        int iChannels;
        int iTolerance;
    } cases[] = {{D3DXIFF_PNG, 4, 0}, {D3DXIFF_BMP, 4, 0}, {D3DXIFF_TGA, 4, 0}, {D3DXIFF_JPG, 3, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        ID3DXBuffer* pBuffer = nullptr;
        ASSERT_EQ(D3DXSaveTextureToFileInMemory(&pBuffer, c.format, pTexture, nullptr), D3D_OK);
        const Bytes file = Saved(pBuffer);
        int w = 0, h = 0, n = 0;
        // The last argument makes stb_image return four channels whatever the file holds, while n
        // reports the file's own number.
        stbi_uc* pPixels = stbi_load_from_memory(file.data(), int(file.size()), &w, &h, &n, 4);
        ASSERT_NE(pPixels, nullptr);
        EXPECT_EQ(w, 16);
        EXPECT_EQ(h, 8);
        EXPECT_EQ(n, c.iChannels);
        int iWorst = 0;
        // Every fourth byte is alpha and is skipped for JPEG, where the decoder fills in 255
        // although the lower half of the picture has 64.
        for (size_t i = 0; i < expected.texels.size(); ++i)
            if (i % 4 != 3 || c.iChannels == 4) iWorst = std::max(iWorst, std::abs(int(pPixels[i]) - int(expected.texels[i])));
        EXPECT_LE(iWorst, c.iTolerance);
        stbi_image_free(pPixels);
    }

    // The process id keeps test runs going on at the same time from writing the same file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() / ("vl_save_" + std::to_string(::getpid()) + ".png");
    ASSERT_EQ(D3DXSaveTextureToFileA(path.c_str(), D3DXIFF_PNG, pTexture, nullptr), D3D_OK);
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const Bytes onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size is tested first so that memcmp never reads past a short file.
    EXPECT_EQ(onDisk.size() > 8 && std::memcmp(onDisk.data(), "\x89PNG", 4) == 0, true);
    std::filesystem::remove(path);
    // A path whose folder does not exist must give an error code.
    EXPECT_NE(D3DXSaveTextureToFileA("/nonexistent-folder/x.png", D3DXIFF_PNG, pTexture, nullptr), D3D_OK);
    pTexture->Release();
}

TEST_F(ImageSaveAndLoad, WhatCannotBeSavedIsRefused)
{
    ID3DXBuffer* pBuffer = nullptr;
    IDirect3DCubeTexture9* pCube = nullptr;
    ASSERT_EQ(m_pDevice->CreateCubeTexture(8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pCube, nullptr), D3D_OK);
    EXPECT_EQ(D3DXSaveTextureToFileInMemory(&pBuffer, D3DXIFF_DDS, pCube, nullptr), D3DERR_INVALIDCALL);
    // A refused save leaves the output pointer null, so there is no buffer to release.
    EXPECT_EQ(pBuffer, nullptr);
    pCube->Release();
    IDirect3DSurface9* pSurface = Surface(8, 8, D3DFMT_A8R8G8B8);
    // Passing a palette is enough to be refused, even though the surface's format has none.
    const uint8_t palette[4] = {};
    EXPECT_EQ(D3DXSaveSurfaceToFileInMemory(&pBuffer, D3DXIFF_PNG, pSurface, palette, nullptr), D3DERR_INVALIDCALL);
    // The rectangle starts inside the 8 by 8 surface but ends at 12, and it is refused, not
    // clipped.
    const RECT outside{4, 4, 12, 12};
    EXPECT_EQ(D3DXSaveSurfaceToFileInMemory(&pBuffer, D3DXIFF_PNG, pSurface, nullptr, &outside), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXSaveSurfaceToFileInMemory(&pBuffer, D3DXIMAGE_FILEFORMAT(77), pSurface, nullptr, nullptr),
              D3DERR_INVALIDCALL);
    pSurface->Release();
}

TEST_F(ImageSaveAndLoad, UnfilteredLoadsIntoDxtSurfacesAreTheBlockEncodersBlocks)
{
    const RgbaLevel picture = Picture(8, 8);
    Bytes argb;
    // Picture stores its texels as RGBA, so they are encoded to the byte order of A8R8G8B8 before
    // being loaded as such.
    ASSERT_TRUE(EncodeLevel(D3DFMT_A8R8G8B8, picture, argb));
    IDirect3DSurface9* pSource = Surface(8, 8, D3DFMT_A8R8G8B8);
    const RECT whole{0, 0, 8, 8};
    // The pitch is 32 bytes, eight texels of four bytes, and the source rectangle gives the size
    // of the memory picture.
    ASSERT_EQ(D3DXLoadSurfaceFromMemory(pSource, nullptr, nullptr, argb.data(), D3DFMT_A8R8G8B8, 32, nullptr, &whole,
                                        D3DX_FILTER_NONE, 0),
              D3D_OK);
    for (const D3DFORMAT format : {D3DFMT_DXT1, D3DFMT_DXT3, D3DFMT_DXT5}) {
        SCOPED_TRACE(uint32_t(format));
        IDirect3DSurface9* pDest = Surface(16, 16, format);
        // Away from the origin and narrower than the surface, so a wrong block offset or row step
        // would show in the contents.
        const RECT block{4, 8, 12, 16};
        ASSERT_EQ(D3DXLoadSurfaceFromSurface(pDest, nullptr, &block, pSource, nullptr, nullptr, D3DX_FILTER_NONE, 0),
                  D3D_OK);
        // For 8 by 8 texels this is four blocks: 32 bytes in DXT1, 64 in DXT3 and DXT5.
        Bytes expected(RowPitch(format, 8) * RowCount(format, 8));
        ASSERT_TRUE(Platform::D3D9::EncodeDXT(format, picture.texels.data(), 8, 8, expected.data()));
        EXPECT_EQ(Contents(pDest, &block), expected);
        // Both the left edge 2 and the right edge 10 fall inside a block of four texels.
        const RECT offBlock{2, 0, 10, 8};
        EXPECT_EQ(D3DXLoadSurfaceFromSurface(pDest, nullptr, &offBlock, pSource, nullptr, nullptr, D3DX_FILTER_NONE, 0),
                  D3DERR_INVALIDCALL) << "rectangles of DXT surfaces lie on block edges";
        pDest->Release();
    }
    pSource->Release();
}

TEST_F(ImageSaveAndLoad, RectanglesScalingAndTheColourKey)
{
    // Two by two texels: red, green / blue, white, all opaque.
    const uint32_t argb[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    const RECT all{0, 0, 2, 2};
    // Loads from the 2 by 2 picture, whose pitch of 8 bytes is two texels. A null source rectangle
    // stands for the whole picture.
    const auto load = [&](IDirect3DSurface9* pDest, const RECT* pDestRect, const RECT* pSrcRect, uint32_t uFilter,
                          D3DCOLOR key) {
        return D3DXLoadSurfaceFromMemory(pDest, nullptr, pDestRect, argb, D3DFMT_A8R8G8B8, 8, nullptr,
                                         pSrcRect ? pSrcRect : &all, uFilter, key);
    };
    // Reads the surface as 32-bit values; on a little-endian machine these have the form
    // 0xAARRGGBB, like the constants above.
    const auto texels = [&](IDirect3DSurface9* pSurface) {
        const Bytes bytes = Contents(pSurface);
        std::vector<uint32_t> out(bytes.size() / 4);
        std::memcpy(out.data(), bytes.data(), bytes.size());
        return out;
    };
    IDirect3DSurface9* pDest = Surface(4, 2, D3DFMT_A8R8G8B8);
    // Doubling the width with the point filter repeats each texel once along its row, while the
    // two rows stay as they are.
    ASSERT_EQ(load(pDest, nullptr, nullptr, D3DX_FILTER_POINT, 0), D3D_OK);
    EXPECT_EQ(texels(pDest), (std::vector<uint32_t>{0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00, 0xFF0000FF,
                                                    0xFF0000FF, 0xFFFFFFFF, 0xFFFFFFFF}));
    // The key is opaque green, so the second texel of the upper row becomes 0. Columns 2 and 3
    // become 0 because the unscaled source is only two texels wide.
    ASSERT_EQ(load(pDest, nullptr, nullptr, D3DX_FILTER_NONE, 0xFF00FF00), D3D_OK);
    EXPECT_EQ(texels(pDest), (std::vector<uint32_t>{0xFFFF0000, 0, 0, 0, 0xFF0000FF, 0xFFFFFFFF, 0, 0}))
        << "unscaled, keyed, transparent black beyond the source";
    // The source rectangle holds just the white texel at (1, 1), stretched over the right half of
    // the surface. The left half must keep what the previous load wrote, so these calls can't be
    // reordered.
    const RECT right{2, 0, 4, 2}, lowerRight{1, 1, 2, 2};
    ASSERT_EQ(load(pDest, &right, &lowerRight, D3DX_FILTER_LINEAR, 0), D3D_OK);
    EXPECT_EQ(texels(pDest), (std::vector<uint32_t>{0xFFFF0000, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF0000FF, 0xFFFFFFFF,
                                                    0xFFFFFFFF, 0xFFFFFFFF}));
    // Three texels need 12 bytes a row, more than the pitch of 8.
    const RECT tooWide{0, 0, 3, 2};
    EXPECT_EQ(load(pDest, &tooWide, &tooWide, D3DX_FILTER_NONE, 0), D3DERR_INVALIDCALL) << "wider than its pitch";
    pDest->Release();

    Bytes dds;
    ASSERT_TRUE(WriteDDS(D3DFMT_A8R8G8B8, {RgbaLevel{2, 2, Bytes{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}}}, dds));
    IDirect3DSurface9* pOne = Surface(1, 1, D3DFMT_X8R8G8B8);
    D3DXIMAGE_INFO info;
    // The source rectangle picks the white texel out of the file for a surface of one texel.
    ASSERT_EQ(D3DXLoadSurfaceFromFileInMemory(pOne, nullptr, nullptr, dds.data(), uint32_t(dds.size()), &lowerRight,
                                              D3DX_FILTER_NONE, 0, &info), D3D_OK);
    EXPECT_EQ(texels(pOne), std::vector<uint32_t>{0xFFFFFFFF});
    // The information describes the file, so the width is 2 although a single texel was loaded.
    EXPECT_EQ(info.Width, 2u);
    // Twenty bytes end well inside the DDS header.
    EXPECT_EQ(D3DXLoadSurfaceFromFileInMemory(pOne, nullptr, nullptr, dds.data(), 20, nullptr, D3DX_FILTER_NONE, 0,
                                              nullptr), D3DXERR_INVALIDDATA);
    pOne->Release();
}

} // namespace
