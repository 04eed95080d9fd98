// The pictures the sample ships and the fixtures the tools write: each loads
// as the format and size it was written in, the standard colours are what
// their names say, and every damaged file draws as the error texture with one
// line in the log.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <tuple>

#include "Platform/D3D9/DXTDecode.h"
#include "tests/GFX/Textures/TextureFolderFixture.h"

using namespace GFX;

namespace {

// Looks up textures by name in the registry and checks both the record kept for each and the
// Direct3D texture handed out to draw with. FindOrAddTexture turns a name into an id, Entry shows
// that id's own file, format and texture, and GetD3DTexture gives what is really drawn, which may
// be an atlas or the error texture instead. Most checks compare those two views. The two fixtures
// differ in the folder they mount. Tests that rely on a texture set choose it and load its atlases
// before the first lookup.
class SamplePictures : public TextureFolderFixture {
protected:
    void SetUp() override { Mount("../../data"); }
};

TEST_F(SamplePictures, LoadAsWrittenAndTheStandardColoursAreTheirNames)
{
    const struct {
        const char* szName;
        D3DFORMAT format;
        int32_t iSide;
        // Zero means the colour is not checked, so a fully transparent black texel cannot be
        // expected here.
        uint32_t uArgb; // of the top level's first texel, for the plain colours
    } cases[] = {
        {"Common/ui/system/error.dds", D3DFMT_DXT1, 64, 0},
        {"Common/ui/system/white.dds", D3DFMT_A8R8G8B8, 4, 0xFFFFFFFF},
        {"Common/ui/system/red.dds", D3DFMT_A8R8G8B8, 4, 0xFFFF0000},
        {"Common/ui/system/green.dds", D3DFMT_A8R8G8B8, 4, 0xFF00FF00},
        {"Common/ui/system/black.dds", D3DFMT_A8R8G8B8, 4, 0xFF000000},
        {"Textures/Summer/rock.dds", D3DFMT_DXT1, 128, 0},
        {"Textures/Summer/leaves.dds", D3DFMT_DXT5, 64, 0},
        {"Textures/Summer/glass.dds", D3DFMT_DXT3, 32, 0},
        {"Textures/Summer/grass.tga", D3DFMT_A8R8G8B8, 64, 0},
        {"Textures/Winter/rock.dds", D3DFMT_DXT1, 128, 0},
        {"Textures/Fallback/fallback.dds", D3DFMT_DXT1, 32, 0},
        {"Textures/Terrain/grass.dds", D3DFMT_DXT1, 128, 0},
        {"Textures/Terrain/sand.dds", D3DFMT_DXT1, 128, 0},
        {"Textures/Terrain/rock.dds", D3DFMT_DXT1, 128, 0},
        {"Textures/Terrain/mud.dds", D3DFMT_DXT1, 128, 0},
        {"Textures/Terrain/paving.dds", D3DFMT_DXT1, 128, 0},
        {"Textures/Terrain/soil.dds", D3DFMT_DXT1, 128, 0},
        {"Textures/Terrain/clouds.dds", D3DFMT_DXT1, 128, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        const int32_t iId = Registry().FindOrAddTexture(c.szName, TextureKind::Standalone);
        // Read before GetD3DTexture is called, so the lookup alone must have filled in the format.
        EXPECT_EQ(Entry(iId).format, uint32_t(c.format));
        EXPECT_EQ(Registry().GetTextureSize(iId), BAS::Point(c.iSide, c.iSide));
        IDirect3DBaseTexture9* pTexture = Registry().GetD3DTexture(iId);
        ASSERT_EQ(pTexture, Entry(iId).texture) << "its own, not the error texture";
        // A full mip chain down to 1 x 1 is expected: side 64 has bit width 7, for the levels 64,
        // 32, 16, 8, 4, 2 and 1; side 4 gives 3.
        EXPECT_EQ(pTexture->GetLevelCount(), uint32_t(std::bit_width(uint32_t(c.iSide))));
        if (c.uArgb == 0) continue;
        D3DLOCKED_RECT locked;
        ASSERT_EQ(static_cast<IDirect3DTexture9*>(pTexture)->LockRect(0, &locked, nullptr, 0), D3D_OK);
        uint32_t uTexel;
        // An A8R8G8B8 texel read as a little-endian 32-bit number has alpha in the top byte, so
        // red, stored as the bytes 00 00 FF FF, reads as 0xFFFF0000.
        std::memcpy(&uTexel, locked.pBits, 4);
        static_cast<IDirect3DTexture9*>(pTexture)->UnlockRect(0);
        EXPECT_EQ(uTexel, c.uArgb);
    }
    EXPECT_TRUE(m_log.Take("Can't").empty());
}

TEST_F(SamplePictures, TheErrorTextureIsMagentaAndBlackSquares)
{
    const int32_t iId = Registry().FindOrAddTexture("Common/ui/system/error.dds", TextureKind::Standalone);
    auto* pTexture = static_cast<IDirect3DTexture9*>(Registry().GetD3DTexture(iId));
    D3DLOCKED_RECT locked;
    ASSERT_EQ(pTexture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    std::vector<uint8_t> rgba(64 * 64 * 4);
    ASSERT_TRUE(Platform::D3D9::DecodeDXT(D3DFMT_DXT1, static_cast<uint8_t*>(locked.pBits), 64, 64, rgba.data()));
    // The decoder reads straight from the locked bits, so the lock is held until the decoding is
    // done.
    pTexture->UnlockRect(0);
    // The points fit squares of 8 texels, magenta where the column and row of the square add up to
    // an even number: (12, 9) is in square (1, 1), sum 2, so magenta; (63, 0) is in square (7, 0),
    // so black.
    for (const auto& [x, y, bMagenta] : {std::tuple{0, 0, true}, {8, 0, false}, {12, 9, true}, {63, 0, false}, {63, 63, true}}) {
        // Four bytes a texel, row by row: (12, 9) starts at (9 * 64 + 12) * 4 = 2352.
        const uint8_t* p = &rgba[(size_t(y) * 64 + size_t(x)) * 4];
        EXPECT_EQ(p[0], bMagenta ? 255 : 0) << x << "," << y;
        EXPECT_EQ(p[1], 0);
        EXPECT_EQ(p[2], bMagenta ? 255 : 0);
    }
}

TEST_F(SamplePictures, TheTextureSetsAndTheirAtlasesServeTheSampleNames)
{
    for (const char* szSet : {"Summer", "Winter"}) {
        SCOPED_TRACE(szSet);
        g_varTextureSet.Set(szSet);
        // Loaded again on each pass, after the set has changed, so that the same icon name must
        // move from the Summer atlas to the Winter one.
        Registry().LoadTextureSetAtlases();
        const std::string strSet = std::string("Textures/") + szSet + "/";
        const int32_t iRock = Registry().FindOrAddTexture((strSet + "rock.dds").c_str(), TextureKind::Standalone);
        EXPECT_EQ(Entry(iRock).fileName, strSet + "rock.dds");
        const int32_t iIcon = Registry().FindOrAddTexture("Icons/worker.tga", TextureKind::Standalone);
        // An icon served from an atlas has no file of its own, yet it still reports its own size
        // rather than the atlas's.
        EXPECT_EQ(Entry(iIcon).fileName, "");
        EXPECT_EQ(Registry().GetTextureSize(iIcon), BAS::Point(32, 32));
        const TextureRemap& remap = Registry().GetTextureRemap(iIcon);
        EXPECT_EQ(remap, (TextureRemap{0.5f, 0.0f, 0.5f, 0.5f}));
        EXPECT_EQ(Registry().GetD3DTexture(iIcon),
                  Entry(Registry().GetLowLevel().FindTexture(strSet + "icons.dds")).texture);
    }
}

TEST_F(SamplePictures, TheFallbackAtlasServesTheSetsManagedTextures)
{
    g_varTextureSet.Set("Summer");
    Registry().LoadTextureSetAtlases();
    Registry().EnableDtm(true);
    // The expected pointer comes from the low level by the atlas's file name, independently of the
    // lookups below. It must not be null, or a null answer for each texture would pass as equal.
    IDirect3DBaseTexture9* pAtlas =
        Registry().GetLowLevel().GetStandaloneTexture(Registry().GetLowLevel().FindTexture("Textures/Fallback/fallback.dds"));
    ASSERT_NE(pAtlas, nullptr);
    const struct {
        const char* szName;
        TextureRemap remap;
    } cases[] = {
        {"rock.dds", {0.0f, 0.0f, 0.5f, 0.5f}},
        {"leaves.dds", {0.5f, 0.0f, 0.5f, 0.5f}},
        {"glass.dds", {0.0f, 0.5f, 0.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        const int32_t iId = Registry().FindOrAddTexture(c.szName, TextureKind::Dynamic);
        // The bare name is resolved into the current set's folder, and the entry keeps that file
        // name even though the texture handed out is the shared atlas.
        EXPECT_EQ(Entry(iId).fileName, std::string("Textures/Summer/") + c.szName);
        EXPECT_TRUE(Entry(iId).dtm);
        // The remaps differ in their first two numbers, which is what tells the three textures
        // apart within one atlas.
        EXPECT_EQ(Registry().GetTextureRemap(iId), c.remap);
        EXPECT_EQ(Registry().GetD3DTexture(iId), pAtlas);
    }
}

class TextureFixtures : public TextureFolderFixture {
protected:
    void SetUp() override { Mount("Textures"); }
};

TEST_F(TextureFixtures, DamagedFilesDrawAsTheErrorTextureNamedOnceInTheLog)
{
    // The id for no texture draws as the error texture, which gives the pointer to compare with.
    IDirect3DBaseTexture9* pError = Registry().GetD3DTexture(kNoTexture);
    ASSERT_NE(pError, nullptr);
    // Sound files from the same folder come first: without them, a folder that failed to mount
    // would make the damaged files seem to pass.
    for (const char* szFile : {"good/dxt1.dds", "good/dxt5.dds", "good/argb.dds", "good/grass.tga"})
        EXPECT_NE(Registry().GetD3DTexture(Registry().FindOrAddTexture(szFile, TextureKind::Standalone)), pError)
            << szFile;
    for (const char* szFile :
         {"damaged/magic.dds", "damaged/headersize.dds", "damaged/header.dds", "damaged/levels.dds",
          "damaged/mipcount.dds", "damaged/zero.dds", "damaged/huge.dds", "damaged/fourcc.dds",
          "damaged/sky.cube.dds", "damaged/depth.tga", "damaged/huge.png", "damaged/text.png"}) {
        SCOPED_TRACE(szFile);
        const int32_t iId = Registry().FindOrAddTexture(szFile, TextureKind::Standalone);
        EXPECT_EQ(Registry().GetD3DTexture(iId), pError);
        // Asked for a second time on purpose: the answer must stay the same, and the count below
        // shows that the repeat logs nothing more.
        EXPECT_EQ(Registry().GetD3DTexture(iId), pError);
        // The error texture is substituted when the texture is asked for and is not stored in the
        // entry, whose own texture stays null.
        EXPECT_EQ(Entry(iId).texture, nullptr);
        // The closing bracket and the extension keep damaged/huge.dds and damaged/huge.png from
        // matching each other's line.
        EXPECT_EQ(m_log.Take(std::string("(file name: ") + szFile + ")").size(), 1u);
    }
}

} // namespace
