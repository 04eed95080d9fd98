// Image information and textures made from a file's bytes, on the recording
// device: DDS levels copied as they lie, missing levels filtered, sizes
// other than the file's resized, other images through stb_image, cube
// files, and damaged files refused before anything is made of them.
#include "Platform/D3DX/D3DXTexture.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstring>
#include <vector>

#include "Platform/D3D9/D3D9Device.h"
#include "tests/Platform/D3D9/RecordingDevice.h"

using namespace Platform::D3D9;

namespace {

using Bytes = std::vector<uint8_t>;

// Overwrites four bytes in the machine's own order, which is the file's order on a little-endian
// machine. The offset plus 4 must lie within the vector.
void PutWord(Bytes& b, size_t uOffset, uint32_t u) { std::memcpy(&b[uOffset], &u, 4); }

// Bytes of one level, counted in whole blocks for DXT formats: a 4 by 4 DXT1 level takes 8.
uint64_t LevelSize(D3DFORMAT format, uint32_t w, uint32_t h) { return uint64_t(RowPitch(format, w)) * RowCount(format, h); }

// A DDS file whose level bytes count up from the face's number, so copies show.
Bytes MakeDDS(D3DFORMAT format, uint32_t w, uint32_t h, uint32_t uLevels, bool bCube = false)
{
    // The four-byte tag and the 124-byte header, all zero until filled in, so level data begins at
    // offset 128.
    Bytes b(128);
    PutWord(b, 0, 0x20534444);
    PutWord(b, 4, 124);
    // The flag for a level count is set only when there is more than one level, though the count
    // itself is written in any case.
    PutWord(b, 8, 0x1 | 0x2 | 0x4 | 0x1000 | (uLevels > 1 ? 0x20000 : 0));
    PutWord(b, 12, h);
    PutWord(b, 16, w);
    PutWord(b, 28, uLevels);
    PutWord(b, 76, 32);
    // Block formats are named by a FourCC, and the D3DFMT value of a DXT format is that code, so
    // it is written as it is.
    if (BytesPerBlock(format)) {
        PutWord(b, 80, 0x4);
        PutWord(b, 84, format);
    } else {
        // Other formats are described by bit count and masks. Only the red mask is filled in, and
        // the alpha flag is what separates A8R8G8B8 from a format without alpha.
        PutWord(b, 80, 0x40 | (format == D3DFMT_A8R8G8B8 ? 0x1 : 0));
        PutWord(b, 88, BytesPerTexel(format) * 8);
        PutWord(b, 92, format == D3DFMT_R5G6B5 ? 0xF800 : 0x00FF0000);
    }
    // Marks the file as a cube map with all six faces present, the six bits of 0xFC00.
    if (bCube) PutWord(b, 112, 0x200 | 0xFC00);
    // Each face is written with its whole chain before the next face begins. Byte k of a level is
    // f * 40 + k cut to eight bits, so levels of face 2 start at 80 and a mixed-up face shows.
    for (uint32_t f = 0; f < (bCube ? 6u : 1u); ++f)
        for (uint32_t i = 0; i < uLevels; ++i)
            for (uint64_t k = 0, n = LevelSize(format, std::max(1u, w >> i), std::max(1u, h >> i)); k < n; ++k)
                b.push_back(uint8_t(f * 40 + k));
    return b;
}

Bytes WritePng(uint32_t w, uint32_t h, int iChannels, const uint8_t* pPixels)
{
    Bytes out;
    // stb_image_write may deliver the file in several pieces, so each one is appended. The lambda
    // captures nothing, as it must convert to a plain function pointer, and reaches out through
    // the context argument.
    stbi_write_png_to_func([](void* p, void* data, int n) {
        auto* pOut = static_cast<Bytes*>(p);
        pOut->insert(pOut->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + n);
    }, &out, int(w), int(h), iChannels, pPixels, int(w) * iChannels);
    return out;
}

// Fixture that makes textures from file bytes on a recording device and reads their levels back.
class TextureFromFile : public ::testing::Test {
protected:
    // Returns the result code unchecked so that refusals can be tested. The default level count
    // asks for a full chain, so levels the file lacks have to be made with the linear filter
    // passed here.
    HRESULT Load(const Bytes& file, IDirect3DTexture9** pp, uint32_t w = D3DX_DEFAULT, uint32_t h = D3DX_DEFAULT,
                 D3DFORMAT format = D3DFMT_UNKNOWN)
    {
        return D3DXCreateTextureFromFileInMemoryEx(m_pDevice, file.data(), uint32_t(file.size()), w, h, D3DX_DEFAULT,
                                                   0, format, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, D3DX_FILTER_LINEAR,
                                                   0, nullptr, nullptr, pp);
    }

    // Copies one level without the padding that the locked pitch may add, so it compares directly
    // with the bytes in a file.
    static Bytes LevelBytes(IDirect3DTexture9* pTexture, uint32_t uLevel)
    {
        D3DSURFACE_DESC desc;
        pTexture->GetLevelDesc(uLevel, &desc);
        D3DLOCKED_RECT locked;
        EXPECT_EQ(pTexture->LockRect(uLevel, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        Bytes out;
        const uint32_t uPitch = RowPitch(desc.Format, desc.Width);
        for (uint32_t r = 0; r < RowCount(desc.Format, desc.Height); ++r) {
            const auto* p = static_cast<const uint8_t*>(locked.pBits) + size_t(r) * uint32_t(locked.Pitch);
            out.insert(out.end(), p, p + uPitch);
        }
        pTexture->UnlockRect(uLevel);
        return out;
    }

    // Has to come before m_pDevice, which is initialised from it.
    RecordingDevice m_device;
    IDirect3DDevice9* m_pDevice = m_device.Get();
};

// A file and what its image information should say; name labels the case in failure messages.
struct InfoCase {
    const char* name;
    Bytes file;
    uint32_t width, height, levels;
    D3DFORMAT format;
    D3DRESOURCETYPE type;
    D3DXIMAGE_FILEFORMAT fileFormat;
};

std::vector<InfoCase> InfoCases()
{
    const uint8_t rgba[2 * 2 * 4] = {255, 0, 0, 128, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 0};
    const uint8_t rgb[2 * 2 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
    // The level counts are full chains where there are mips: 64 by 32 takes seven steps to reach 1
    // by 1, and 8 by 8 takes four. A PNG reports one level, and its format has alpha only when the
    // file has four channels.
    return {
        {"ddsDxt1Mips", MakeDDS(D3DFMT_DXT1, 64, 32, 7), 64, 32, 7, D3DFMT_DXT1, D3DRTYPE_TEXTURE, D3DXIFF_DDS},
        {"ddsArgbOneLevel", MakeDDS(D3DFMT_A8R8G8B8, 8, 4, 1), 8, 4, 1, D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE, D3DXIFF_DDS},
        {"ddsR5G6B5", MakeDDS(D3DFMT_R5G6B5, 4, 4, 1), 4, 4, 1, D3DFMT_R5G6B5, D3DRTYPE_TEXTURE, D3DXIFF_DDS},
        {"ddsCube", MakeDDS(D3DFMT_DXT5, 8, 8, 4, true), 8, 8, 4, D3DFMT_DXT5, D3DRTYPE_CUBETEXTURE, D3DXIFF_DDS},
        {"pngAlpha", WritePng(2, 2, 4, rgba), 2, 2, 1, D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE, D3DXIFF_PNG},
        {"pngOpaque", WritePng(2, 2, 3, rgb), 2, 2, 1, D3DFMT_X8R8G8B8, D3DRTYPE_TEXTURE, D3DXIFF_PNG},
    };
}

TEST_F(TextureFromFile, ImageInfoReadsEachKindOfFile)
{
    for (const InfoCase& c : InfoCases()) {
        SCOPED_TRACE(c.name);
        D3DXIMAGE_INFO info;
        ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(c.file.data(), uint32_t(c.file.size()), &info), D3D_OK);
        EXPECT_EQ(info.Width, c.width);
        EXPECT_EQ(info.Height, c.height);
        EXPECT_EQ(info.MipLevels, c.levels);
        EXPECT_EQ(info.Format, c.format);
        EXPECT_EQ(info.ResourceType, c.type);
        EXPECT_EQ(info.ImageFileFormat, c.fileFormat);
    }
}

TEST_F(TextureFromFile, DamagedFilesAreRefusedBeforeAnythingIsMade)
{
    const uint8_t rgb[3] = {1, 2, 3};
    Bytes hugePng = WritePng(1, 1, 3, rgb);
    // The width follows the 8-byte signature and the 8 bytes of chunk length and type. Stored low
    // byte first, this word becomes 00 00 4E 20, which is 20000 read from the high byte.
    PutWord(hugePng, 16, 0x204E0000); // IHDR width 20000, big-endian
    Bytes truncated = MakeDDS(D3DFMT_DXT1, 16, 16, 5);
    // One byte short of the last level is already enough for refusal.
    truncated.pop_back();
    Bytes tooManyLevels = MakeDDS(D3DFMT_DXT1, 16, 16, 5);
    // A 16 by 16 image has five levels at most (16, 8, 4, 2, 1), so a count of six can't be right.
    PutWord(tooManyLevels, 28, 6);
    Bytes halfCube = MakeDDS(D3DFMT_DXT1, 8, 8, 1, true);
    // Keeps the cube flag but marks one face out of six.
    PutWord(halfCube, 112, 0x200 | 0x400);
    Bytes zeroWidth = MakeDDS(D3DFMT_DXT1, 8, 8, 1);
    PutWord(zeroWidth, 16, 0);
    Bytes unknownFourCC = MakeDDS(D3DFMT_DXT1, 8, 8, 1);
    PutWord(unknownFourCC, 84, 0x31495441);
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {{"garbage", Bytes(64, 7)},           {"hugePng", hugePng},     {"truncated", truncated},
                 {"tooManyLevels", tooManyLevels}, {"halfCube", halfCube}, {"zeroWidth", zeroWidth},
                 {"unknownFourCC", unknownFourCC}, {"header only", Bytes(truncated.begin(), truncated.begin() + 100)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as a non-null value that is never dereferenced, so the null check below proves
        // that the failed load cleared the pointer.
        IDirect3DTexture9* pTexture = reinterpret_cast<IDirect3DTexture9*>(1);
        EXPECT_EQ(Load(c.file, &pTexture), D3DXERR_INVALIDDATA);
        EXPECT_EQ(pTexture, nullptr);
    }
    D3DXIMAGE_INFO info;
    // The information call must refuse the oversized width too, without a texture being asked for.
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(hugePng.data(), uint32_t(hugePng.size()), &info), D3DXERR_INVALIDDATA);
}

TEST_F(TextureFromFile, DdsLevelsAreCopiedAsTheyLieInTheFile)
{
    const Bytes file = MakeDDS(D3DFMT_DXT1, 16, 8, 5);
    IDirect3DTexture9* pTexture = nullptr;
    ASSERT_EQ(Load(file, &pTexture), D3D_OK);
    ASSERT_EQ(pTexture->GetLevelCount(), 5u);
    // Walks the file level by level after the header. The DXT1 levels from 16 by 8 down take 64,
    // 16, 8, 8 and 8 bytes, so a wrong size in one level would shift the comparison of those after
    // it.
    size_t uOffset = 128;
    for (uint32_t i = 0; i < 5; ++i) {
        const Bytes level = LevelBytes(pTexture, i);
        EXPECT_EQ(level, Bytes(file.begin() + long(uOffset), file.begin() + long(uOffset + level.size()))) << i;
        uOffset += level.size();
    }
    pTexture->Release();
}

TEST_F(TextureFromFile, LevelsTheFileLacksAreBoxFiltered)
{
    Bytes file = MakeDDS(D3DFMT_A8R8G8B8, 2, 2, 1);
    // The mean of 0, 100, 200 and 100 is 100, the value expected in the 1 by 1 level. Taking one
    // texel alone could give 0 or 200, though the two texels of 100 would hide it.
    const uint8_t texels[16] = {0, 0, 0, 255, 100, 100, 100, 255, 200, 200, 200, 255, 100, 100, 100, 255};
    std::memcpy(&file[128], texels, 16);
    IDirect3DTexture9* pTexture = nullptr;
    ASSERT_EQ(Load(file, &pTexture), D3D_OK);
    ASSERT_EQ(pTexture->GetLevelCount(), 2u);
    EXPECT_EQ(LevelBytes(pTexture, 1), (Bytes{100, 100, 100, 255}));
    pTexture->Release();
}

TEST_F(TextureFromFile, AnotherSizeIsResizedAndAnotherFormatEncoded)
{
    Bytes file = MakeDDS(D3DFMT_A8R8G8B8, 8, 8, 1);
    // With every byte equal, resizing can't change a value, so the test checks the sizes and the
    // encoding without depending on the filter.
    for (size_t i = 128; i < file.size(); ++i) file[i] = 200;
    IDirect3DTexture9* pTexture = nullptr;
    ASSERT_EQ(Load(file, &pTexture, 4, 2, D3DFMT_R5G6B5), D3D_OK);
    D3DSURFACE_DESC desc;
    pTexture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 4u);
    EXPECT_EQ(desc.Height, 2u);
    EXPECT_EQ(desc.Format, D3DFMT_R5G6B5);
    // The chain follows the requested size, not the file's: 4x2, 2x1 and 1x1.
    EXPECT_EQ(pTexture->GetLevelCount(), 3u);
    // Rounds each channel to its bit width: 200 becomes (6200 + 127) / 255 = 24 in five bits and
    // (12600 + 127) / 255 = 49 in six. The divisions are done before the shifts.
    const uint16_t u565 = uint16_t((200 * 31 + 127) / 255 << 11 | (200 * 63 + 127) / 255 << 5 | (200 * 31 + 127) / 255);
    const Bytes top = LevelBytes(pTexture, 0);
    // Each texel is two bytes with the low byte first.
    for (size_t i = 0; i < top.size(); i += 2) EXPECT_EQ(top[i] | top[i + 1] << 8, u565);
    pTexture->Release();
}

TEST_F(TextureFromFile, PngTexelsArriveInTheTexturesByteOrder)
{
    const uint8_t rgba[4] = {10, 20, 30, 40};
    IDirect3DTexture9* pTexture = nullptr;
    ASSERT_EQ(Load(WritePng(1, 1, 4, rgba), &pTexture), D3D_OK);
    // A8R8G8B8 lies in memory as blue, green, red, alpha, so red and blue change places against
    // the PNG.
    EXPECT_EQ(LevelBytes(pTexture, 0), (Bytes{30, 20, 10, 40}));
    pTexture->Release();
}

TEST_F(TextureFromFile, DxtTargetsOfOtherImagesGoThroughTheBlockEncoder)
{
    const uint8_t rgb[3] = {255, 0, 0};
    IDirect3DTexture9* pTexture = nullptr;
    // The single red texel is enlarged to 4 by 4, which makes the top level exactly one DXT1 block
    // of 8 bytes.
    ASSERT_EQ(Load(WritePng(1, 1, 3, rgb), &pTexture, 4, 4, D3DFMT_DXT1), D3D_OK);
    const Bytes top = LevelBytes(pTexture, 0);
    ASSERT_EQ(top.size(), 8u);
    // A DXT1 block begins with its first end colour, low byte first.
    EXPECT_EQ(top[0] | top[1] << 8, 0xF800); // pure red in 5:6:5
    pTexture->Release();
}

TEST_F(TextureFromFile, CubeFilesMakeCubeTexturesFaceByFace)
{
    const Bytes file = MakeDDS(D3DFMT_A8R8G8B8, 4, 4, 3, true);
    IDirect3DCubeTexture9* pCube = nullptr;
    ASSERT_EQ(D3DXCreateCubeTextureFromFileInMemory(m_pDevice, file.data(), uint32_t(file.size()), &pCube), D3D_OK);
    EXPECT_EQ(pCube->GetLevelCount(), 3u);
    // One face's chain: 64 + 16 + 4 = 84 bytes, so face 2 starts at 128 + 168.
    const size_t uChain = 4 * 4 * 4 + 2 * 2 * 4 + 4;
    for (uint32_t f = 0; f < 6; ++f) {
        D3DLOCKED_RECT locked;
        ASSERT_EQ(pCube->LockRect(D3DCUBEMAP_FACES(f), 0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        // Sixteen bytes are the first row of the top level, so the comparison doesn't depend on
        // the locked pitch.
        EXPECT_EQ(std::memcmp(locked.pBits, &file[128 + f * uChain], 16), 0) << f;
        pCube->UnlockRect(D3DCUBEMAP_FACES(f), 0);
    }
    pCube->Release();

    // An intact DDS file without the cube flag is refused by the cube loader.
    const Bytes flat = MakeDDS(D3DFMT_A8R8G8B8, 4, 4, 3);
    EXPECT_EQ(D3DXCreateCubeTextureFromFileInMemory(m_pDevice, flat.data(), uint32_t(flat.size()), &pCube),
              D3DXERR_INVALIDDATA);
}

} // namespace
