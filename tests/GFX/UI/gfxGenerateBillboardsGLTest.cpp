// The atlas slots of two test meshes drawn by the GL back end offscreen,
// read back from the saved atlas and compared with a golden picture: each
// of the 16 views (two slots of eight) averaged down to 16 x 16 texels, in
// four rows of four: slot 0 above, slot 1 below.
#include <stb_image.h>

#include <array>
#include <string>
#include <vector>

#include "GFX/Device/reShaderCache.h"
#include "tests/GFX/GoldenPicture.h"
#include "tests/GFX/UI/AtlasFixture.h"

namespace {

using GFX::CBillboardGenerator;

class GenerateBillboardsGL : public AtlasFixture {
protected:
    GenerateBillboardsGL() : AtlasFixture("gl") {}

    // An upright mesh of quads in metres, each given by two opposite corners.
    static void WriteMesh(const std::string& strFile, const std::vector<std::array<float, 6>>& quads)
    {
        using namespace MeshGen;
        StaticMeshFile file{GFX::kStaticMeshMagic, 3, GFX::kStaticFormatNormal, {}, {}, {}};
        for (const auto& q : quads) {
            const uint16_t u = uint16_t(file.vertices.size());
            file.vertices.push_back(SampleVertex(q[0], q[1], q[2]));
            file.vertices.push_back(SampleVertex(q[3], q[4], q[2]));
            file.vertices.push_back(SampleVertex(q[3], q[4], q[5]));
            file.vertices.push_back(SampleVertex(q[0], q[1], q[5]));
            for (uint16_t i : {0, 1, 2, 0, 2, 3}) file.indices.push_back(uint16_t(u + i));
        }
        WriteFile(strFile, WriteStaticMesh(file));
    }
};

// 16 x 16 averages of the 64 x 64 cells of slots 0 and 1, four cells a row.
std::vector<uint32_t> SlotPicture(const std::vector<uint32_t>& atlas)
{
    std::vector<uint32_t> picture(64 * 64);
    for (int32_t iCell = 0; iCell < 16; ++iCell) {
        const D3DVIEWPORT9 cell = CBillboardGenerator::CellViewport(iCell / 8, iCell % 8);
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x) {
                uint32_t sums[4] = {};
                for (int32_t dy = 0; dy < 4; ++dy)
                    for (int32_t dx = 0; dx < 4; ++dx) {
                        const uint32_t u = atlas[size_t(cell.Y + uint32_t(y * 4 + dy)) * 2048 + cell.X + uint32_t(x * 4 + dx)];
                        for (int c = 0; c < 4; ++c) sums[c] += u >> (c * 8) & 0xFF;
                    }
                uint32_t average = 0;
                for (int c = 0; c < 4; ++c) average |= (sums[c] / 16) << (c * 8);
                picture[size_t((iCell / 4) * 16 + y) * 64 + size_t((iCell % 4) * 16 + x)] = average;
            }
    }
    return picture;
}

// The atlas file as 0xAARRGGBB words, row by row from the top.
std::vector<uint32_t> ReadAtlas(const char* szFile)
{
    int w = 0, h = 0, n = 0;
    stbi_uc* p = stbi_load(szFile, &w, &h, &n, 4);
    if (!p) return {};
    std::vector<uint32_t> out;
    if (w == 2048 && h == 1024)
        for (int i = 0; i < w * h; ++i)
            out.push_back(uint32_t(p[i * 4 + 3]) << 24 | uint32_t(p[i * 4]) << 16 | uint32_t(p[i * 4 + 1]) << 8 |
                          p[i * 4 + 2]);
    stbi_image_free(p);
    return out;
}

// A sail across x seen broadside from view 0 and edge-on from view 2; a fin
// along y with a small flag across x at its top, the other way round.
TEST_F(GenerateBillboardsGL, TwoTestMeshesFillTheirSlotsAsTheGoldenShows)
{
    WriteMesh("sail.smsh", {{-1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 2.0f}});
    WriteMesh("fin.smsh", {{0.0f, -1.2f, 0.2f, 0.0f, 1.2f, 1.4f}, {-0.5f, 0.0f, 1.4f, 0.5f, 0.0f, 2.0f}});
    AddClass("Sail", Kind::Plain, "sail.smsh", 150, {0, 0, 100});
    AddClass("Fin", Kind::Plain, "fin.smsh", 150, {0, 0, 100});
    Generate();
    for (const std::string& m : static_cast<Platform::D3D9::CDevice9*>(GFX::g_pD3DDevice)->Messages()) ADD_FAILURE() << m;
    const std::vector<uint32_t> atlas = ReadAtlas(GFX::kBillboardAtlasFile);
    ASSERT_EQ(atlas.size(), 2048u * 1024u);
    EXPECT_EQ(atlas[2048 * 1024 - 1] & 0xFFFFFF, 0x7F7F7Fu) << "unused cells keep the clear colour";
    ExpectPictureMatchesGolden(SlotPicture(atlas), "GFX/Scene/billboard-atlas-slots.argb", 8);
}

// The effect takes the defines of every mesh effect it stands in for; one
// that does not build would leave the error shader in the cells.
TEST_F(GenerateBillboardsGL, TheEffectBuildsForEveryVertexLayout)
{
    for (const char* szDefines : {"", "|NORMALMAP|DIFFUSEMAP", "|DIFFUSEMAP|SHADOW|POINTLIGHTS 2", "|VNUV",
                                  "|VNUVS|MAX_INST 4|DIFFUSEMAP", "|VTSUV2S|NORMALMAP", "|VSKINNUVS|BONES2",
                                  "|VSKINTSUVS|BONES4|DIFFUSEMAP"}) {
        const std::string strName = std::string(GFX::kBillboardShader) + szDefines;
        BAS::RCPtr<GFX::Shader> pShader = GFX::g_pShaderCache->GetShader(strName);
        ASSERT_TRUE(pShader) << strName;
        EXPECT_EQ(pShader->GetName(), "shaders/" + strName) << "not the error shader";
        EXPECT_NE(pShader->GetEffect(), nullptr) << strName;
    }
    EXPECT_TRUE(m_log.Take("genbb").empty());
}

} // namespace
