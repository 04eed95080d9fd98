// The sample's effects drawn by the GL back end offscreen and read back:
// the error shader is opaque magenta, and Static.fx with DIFFUSEMAP maps a
// 2 x 2 texture point-sampled over a quad stored as static meshes store it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "GFX/Render/reMaterialPersist.h"
#include "tests/GFX/ShaderFixture.h"

namespace {

// Adds two vertex layouts to the shader fixture and draws one full-target quad through either of
// them. A test fetches a shader from the cache, sets its parameters, draws, and then compares
// single pixels of the target.
class ShaderGL : public ShaderFixture {
protected:
    void SetUp() override
    {
        Start("gl");
        // A skip or a fatal failure inside Start returns from Start alone, so SetUp has to look
        // for both before it touches the device.
        if (!m_pDevice || IsSkipped() || HasFatalFailure()) return;
        const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                              {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                              D3DDECL_END};
        ASSERT_EQ(m_pDevice->CreateVertexDeclaration(elements, &m_pDecl), D3D_OK);
        // The static meshes' 24-byte layout.
        const D3DVERTEXELEMENT9 packed[] = {{0, 0, D3DDECLTYPE_SHORT4, 0, D3DDECLUSAGE_POSITION, 0},
                                            {0, 8, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                            {0, 12, D3DDECLTYPE_SHORT4, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                            {0, 20, D3DDECLTYPE_SHORT2, 0, D3DDECLUSAGE_TEXCOORD, 1},
                                            D3DDECL_END};
        ASSERT_EQ(m_pDevice->CreateVertexDeclaration(packed, &m_pStaticDecl), D3D_OK);
        // With the depth test off, the quad at depth 0.5 is drawn whatever the depth buffer holds.
        // The opaque black clear makes a quad that drew nothing differ from each colour the tests
        // expect.
        m_pDevice->SetRenderState(D3DRS_ZENABLE, 0);
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    }
    void TearDown() override
    {
        // The device lets go of the current declaration before both are released. The null checks
        // cover a SetUp that returned early or failed between the two creations.
        if (m_pDevice) m_pDevice->SetVertexDeclaration(nullptr);
        if (m_pDecl) m_pDecl->Release();
        if (m_pStaticDecl) m_pStaticDecl->Release();
        ShaderFixture::TearDown();
    }

    // The whole target in clip space, texture corners 0 and 1; the first row
    // and column lie on its edge, as Direct3D 9's pixel centres have it.
    void Draw(GFX::Shader& shader)
    {
        struct Vertex {
            float x, y, z, u, v;
        };
        // Two triangles that share the diagonal from the upper right to the lower left corner.
        // Texture v grows downwards while clip-space y grows upwards, so y = 1 is paired with v =
        // 0.
        const Vertex quad[6] = {{-1, 1, 0.5f, 0, 0},  {1, 1, 0.5f, 1, 0},  {-1, -1, 0.5f, 0, 1},
                                {1, 1, 0.5f, 1, 0},   {1, -1, 0.5f, 1, 1}, {-1, -1, 0.5f, 0, 1}};
        DrawQuad(shader, m_pDecl, quad);
    }
    // The same quad as a static mesh stores it: positions at 300 to the
    // unit, texture coordinates at 5000, copy 0.
    void DrawStatic(GFX::Shader& shader)
    {
        struct Vertex {
            int16_t position[4];
            uint32_t uNormal;
            int16_t uv[4], sway[2];
        };
        // Builds a vertex in stored units: x = -300 stands for -300 / 300 = -1, the depth 150 for
        // 0.5, and u = 5000 for 5000 / 5000 = 1. The quad therefore covers the same area as the
        // float one.
        const auto corner = [](int16_t x, int16_t y, int16_t u, int16_t v) {
            return Vertex{{x, y, 150, 0}, 0x7F7FFF, {u, v, 1, 1}, {0, 0}};
        };
        const Vertex quad[6] = {corner(-300, 300, 0, 0),     corner(300, 300, 5000, 0),  corner(-300, -300, 0, 5000),
                                corner(300, 300, 5000, 0),   corner(300, -300, 5000, 5000), corner(-300, -300, 0, 5000)};
        DrawQuad(shader, m_pStaticDecl, quad);
    }

    // The vertex type is deduced from the array, so the stride handed to the device follows the
    // structure. That structure has to match the declaration passed with it, byte for byte.
    // Messages the device gathered during the draw become test failures, so a driver complaint
    // counts even when the pixels come out right.
    template <class Vertex>
    void DrawQuad(GFX::Shader& shader, IDirect3DVertexDeclaration9* pDecl, const Vertex (&quad)[6])
    {
        m_pDevice->SetVertexDeclaration(pDecl);
        // A failed assertion here leaves this helper only; the calling test goes on to its pixel
        // checks.
        ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
        shader.BeginShader();
        for (uint32_t uPass = 0; uPass < shader.GetPassCount(); ++uPass) {
            shader.BeginPass(uPass);
            shader.CommitChanges();
            EXPECT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(Vertex)), D3D_OK);
            shader.EndPass();
        }
        shader.EndShader();
        ASSERT_EQ(m_pDevice->EndScene(), D3D_OK);
        for (const std::string& m : m_pDevice->Messages()) ADD_FAILURE() << m;
    }

    IDirect3DVertexDeclaration9* m_pDecl = nullptr;
    IDirect3DVertexDeclaration9* m_pStaticDecl = nullptr;
};

TEST_F(ShaderGL, TheErrorShaderIsOpaqueMagenta)
{
    // The name asks for an effect file that is not there, and the cache is expected to answer with
    // a usable shader instead of null.
    BAS::RCPtr<GFX::Shader> pShader = Cache().GetShader("Missing.fx|ANY|DEFINES 2");
    ASSERT_TRUE(pShader && pShader->GetEffect());
    Draw(*pShader);
    // Three points along the diagonal of the target, starting at 1 because row and column 0 lie on
    // the quad's edge.
    for (uint32_t xy : {1u, 31u, 62u}) EXPECT_EQ(Pixel(xy, xy), 0xFFFF00FFu) << xy;
}

TEST_F(ShaderGL, StaticDrawsItsTexturePointSampled)
{
    BAS::RCPtr<GFX::Shader> pShader = Cache().GetShader("Static.fx|DIFFUSEMAP");
    ASSERT_TRUE(pShader && pShader->GetEffect());
    // The cache hands out the error shader when a build fails, so a non-null effect proves little.
    // Finding DiffuseMap tells the real effect from the substitute before any pixel is compared.
    ASSERT_NE(pShader->GetEffect()->GetParameterByName(nullptr, "DiffuseMap"), nullptr) << "not the error shader";
    IDirect3DTexture9* pTexture = nullptr;
    ASSERT_EQ(m_pDevice->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(pTexture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    const uint32_t texels[2][2] = {{0xFFFF0000, 0xFF00FF00}, {0xFF0000FF, 0xFFFFFFFF}};
    // Rows are copied one at a time because the locked pitch may exceed the 8 bytes that two
    // 32-bit texels take.
    for (int row = 0; row < 2; ++row)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + row * locked.Pitch, texels[row], 8);
    pTexture->UnlockRect(0);
    // Half intensity shows that the material colour multiplies the texture: 0xFF * 0.5 is 127.5,
    // close to 0x80, which is why the checks below compare with a tolerance. Alpha is 1, so it
    // stays 0xFF.
    const float half[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    pShader->GetEffect()->SetVector("MaterialColor", half);
    pShader->GetEffect()->SetTexture("DiffuseMap", pTexture);
    // With the identity the unpacked positions are already clip-space positions, so the corner
    // stored as 300 lands at 1.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    pShader->GetEffect()->SetMatrix("WorldViewProjection", identity);
    DrawStatic(*pShader);
    // One sample from each quarter of the image, in the order of the texel table: red and green
    // above, blue and white below, each at half intensity. A flipped or transposed texture would
    // swap some of them.
    EXPECT_PRED2(NearColour, Pixel(16, 16), 0xFF800000u);
    EXPECT_PRED2(NearColour, Pixel(48, 16), 0xFF008000u);
    EXPECT_PRED2(NearColour, Pixel(16, 48), 0xFF000080u);
    EXPECT_PRED2(NearColour, Pixel(48, 48), 0xFF808080u);
    pTexture->Release();
}

} // namespace

namespace {

// Every material file of the sample data loads, and every effect variant
// its shader names lead to builds on the driver, companions included.
TEST_F(ShaderGL, TheSampleMaterialsNameEffectsThatBuild)
{
    namespace fs = std::filesystem;
    const fs::path data = fs::path(std::getenv("VL_TEST_DATA")) / ".." / ".." / "data";
    // A set, because several materials may name the same shader and one build of each name is
    // enough.
    std::set<std::string> names;
    size_t uFiles = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data)) {
        const std::string strFile = entry.path().filename().string();
        // The full ending is compared because path::extension would give just ".xml" for a
        // ".mtl.xml" file.
        const bool bMaterial = strFile.ends_with(".mat") || strFile.ends_with(".mtl.xml");
        if (!entry.is_regular_file() || !bMaterial) continue;
        const fs::path relative = fs::relative(entry.path(), data);
        // The file is copied to the same relative place under the test's root, since LoadFile is
        // given the relative name and not the path in the sample data.
        fs::create_directories(m_root / relative.parent_path());
        fs::copy_file(entry.path(), m_root / relative);
        GFX::MaterialPersist record;
        ASSERT_TRUE(GFX::MaterialPersist::LoadFile(relative.generic_string(), record)) << relative;
        EXPECT_FALSE(record.mapNames[0].empty()) << relative << ": a diffuse map";
        // Both shader names of a material are gathered, so the variant with shadows and the one
        // without are each built below.
        for (const std::string& strShader : {record.strShaderShadow, record.strShaderNoShadow}) {
            EXPECT_FALSE(strShader.empty()) << relative;
            names.insert(strShader);
        }
        ++uFiles;
    }
    // Guards against a walk that finds little or nothing: with no files the loops above would
    // check nothing and still pass.
    EXPECT_GE(uFiles, 14u);
    // The layouts the render objects pick by material and the bone counts.
    for (const char* szVariant : {"Static.fx|NORMALMAP", "Static.fx|DIFFUSEMAP|MAO", "Skinned.fx|NORMALMAP|BONES1",
                                  "Skinned.fx|BONES2|DIFFUSEMAP|SHADOW", "Skinned.fx|BONES3", "VertexAnim.fx"})
        names.insert(szVariant);
    // Each name is requested three times: as it stands and with a pass suffix, for example
    // "Static.fx|NORMALMAP", "Static.fx|NORMALMAP|RT_SHADOWMAP" and
    // "Static.fx|NORMALMAP|RT_ZBUFFER".
    for (const std::string& strName : names)
        for (const char* szPass : {"", "|RT_SHADOWMAP", "|RT_ZBUFFER"}) {
            BAS::RCPtr<GFX::Shader> pShader = Cache().GetShader(strName + szPass);
            ASSERT_TRUE(pShader && pShader->GetEffect()) << strName << szPass;
            // The error shader's technique is "Error"; no sample effect names one so.
            EXPECT_EQ(pShader->GetEffect()->GetTechniqueByName("Error"), nullptr)
                << strName << szPass << " is the error shader";
        }
}

TEST_F(ShaderGL, BodiesTheDriverRefusesNeverEnterThePack)
{
    MakeFile("shaders/BadGlsl.fx", "glsl V { void main() { vl_Position(undeclared); } }\nglsl P { void main() {} }\n"
                                   "technique T { pass { VertexShader = V; PixelShader = P; } }");
    GFX::ShaderCache& cache = Cache();
    BAS::RCPtr<GFX::Shader> pShader = cache.GetShader("BadGlsl.fx");
    ASSERT_TRUE(pShader);
    // The bad effect declares no parameters at all, so finding WorldViewProjection shows that the
    // cache handed out its error shader.
    EXPECT_NE(pShader->GetEffect()->GetParameterByName(nullptr, "WorldViewProjection"), nullptr) << "the error shader";
    // The entry is looked up under the name with its folder, although the shader was requested
    // without it.
    EXPECT_FALSE(cache.GetPack()->Exists(cache.MakeEntryName("shaders/BadGlsl.fx").c_str()));
    // Exactly one message is expected. The quotes around the pass name are empty because the pass
    // in the text has no name.
    EXPECT_EQ(m_log.Take("BadGlsl.fx(3): error: pass '' of technique 'T' does not build").size(), 1u);
}

} // namespace
