// The shader cache over the sample's effects on the recording device: names,
// defines, companions, fallbacks and the compiled-effect pack.
#include <gtest/gtest.h>

#include <algorithm>

#include "BAS/Core/crVersion.h"
#include "GFX/Device/reHardwareSignature.h"
#include "GFX/Device/reShaderInclude.h"
#include "tests/GFX/ShaderFixture.h"
#include "tests/TOK/PackMaker.h"

using GFX::BuildShaderDefines;
using GFX::ShaderCache;
using GFX::ShaderDefine;

namespace {

// Loads effects by name through the shader cache and checks what comes back, mostly by looking for
// a parameter that only the expected effect declares. A name is a file followed by defines after
// bars, and the whole name is the key of an entry. The path runs from the name to the defines,
// then to a compiled entry in the pack or to a fresh compile, and on to the fallback or error
// shader when that fails. Log lines and the count of programs made tell these routes apart. The
// error shader's name and the cache variable are shared by all caches.
class ShaderCacheTest : public ShaderFixture {};

// Works on lines already taken from the log. Taking empties it, so several texts can only be
// counted if they share one batch.
size_t Count(const std::vector<std::string>& lines, const std::string& strPart)
{
    return size_t(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.find(strPart) != std::string::npos; }));
}

struct DefineCase {
    const char* szName;
    int32_t iShadowTechnique;
    // The version times ten: SM3 appears from 30 upwards, so 29 goes without and 31 has it.
    int32_t iPixelShader;
    std::vector<ShaderDefine> expected;
};

// The first space splits a define into name and value, so "POINTLIGHTS 2 x" gives the value "2 x";
// without a space the value is "1", and empty parts are skipped. The shadow define needs a bar in
// the name: technique 2 adds SHADOWFP to "a.fx|" but not to "a.fx". Techniques -1 and 5 add
// nothing. The lists are compared in order, with the name's own defines first.
TEST_F(ShaderCacheTest, DefineListsFollowTheNameAndTheShaderSystem)
{
    const DefineCase cases[] = {
        {"a.fx", 2, 30, {{"GPU_DX9", "1"}, {"SM3", "1"}}},
        {"a.fx|", 2, 20, {{"SHADOWFP", "1"}, {"GPU_DX9", "1"}}},
        {"a.fx|A|B 7||C|", -1, 20, {{"A", "1"}, {"B", "7"}, {"C", "1"}, {"GPU_DX9", "1"}}},
        {"a.fx|POINTLIGHTS 2 x", 5, 29, {{"POINTLIGHTS", "2 x"}, {"GPU_DX9", "1"}}},
        {"a.fx|a", 4, 31, {{"a", "1"}, {"SHADOWXBOX", "1"}, {"GPU_DX9", "1"}, {"SM3", "1"}}},
    };
    for (const DefineCase& c : cases) {
        GFX::GetShaderSystem().iShadowTechnique = c.iShadowTechnique;
        GFX::GetShaderSystem().iPixelShaderVersion = c.iPixelShader;
        EXPECT_EQ(BuildShaderDefines(c.szName), c.expected) << c.szName;
    }
}

TEST_F(ShaderCacheTest, LegacyNamesAndEntryNames)
{
    // An old name is matched in any letter case and becomes a file with a define.
    EXPECT_EQ(ShaderCache::MapLegacyShaderName("SHADERS/staticdiffuse.FX"), "shaders/Static.fx|DIFFUSEMAP");
    // With a define attached, the name no longer matches and passes through unchanged.
    EXPECT_EQ(ShaderCache::MapLegacyShaderName("shaders/StaticDiffuse.fx|X"), "shaders/StaticDiffuse.fx|X");
    ShaderCache& cache = Cache(0xABC);
    const std::string strEntry = cache.MakeEntryName("shaders/Static.fx|DIFFUSEMAP|SHADOW");
    // An entry starts with the hardware signature as eight hexadecimal digits, 0xABC giving
    // 00000abc, then the shader version. Entries of other adapters and versions can therefore
    // never be mistaken for this one.
    const std::string strPrefix = "00000abc/" + cache.GetShaderVersion() + "/";
    ASSERT_EQ(strEntry.rfind(strPrefix, 0), 0u) << strEntry;
    // 32 characters stand between the prefix and the readable part. They are missing for a source
    // that does not exist, as the next entry name shows.
    EXPECT_EQ(strEntry.size(), strPrefix.size() + 32 + std::string("_DIFFUSEMAP_SHADOW_shaders_Static.fx.cfx").size());
    EXPECT_EQ(strEntry.substr(strPrefix.size() + 32), "_DIFFUSEMAP_SHADOW_shaders_Static.fx.cfx");
    EXPECT_EQ(cache.MakeEntryName("shaders/Missing.fx"), strPrefix + "_shaders_Missing.fx.cfx");
    EXPECT_EQ(cache.GetPackPath(), "write/ShaderCache/" + cache.GetShaderVersion() + ".qpk");
}

// Two names lead to different behaviour here: the shader keeps the name it was asked for, while
// its source and the names of its companions come from the mapped one. Companions are loaded with
// their shader and are ordinary entries of the cache.
TEST_F(ShaderCacheTest, SharesByNameAttachesCompanionsAndKeepsLegacyNames)
{
    ShaderCache& cache = Cache();
    BAS::RCPtr<GFX::Shader> pShader = cache.GetShader("StaticDiffuse.fx");
    ASSERT_TRUE(pShader);
    EXPECT_EQ(pShader->GetName(), "shaders/StaticDiffuse.fx");
    EXPECT_EQ(pShader->GetFallbackName(), GFX::kDefaultErrorShader);
    EXPECT_NE(pShader->GetEffect()->GetParameterByName(nullptr, "DiffuseMap"), nullptr) << "DIFFUSEMAP was defined";
    EXPECT_EQ(pShader->GetShadowmapShaderName(), "Static.fx|DIFFUSEMAP|RT_SHADOWMAP");
    EXPECT_EQ(pShader->GetZPassShaderName(), "Static.fx|DIFFUSEMAP|RT_ZBUFFER");
    ASSERT_TRUE(pShader->GetShadowmapShader());
    EXPECT_TRUE(pShader->GetShadowmapShader()->IsShadowmapShader());
    EXPECT_TRUE(pShader->GetZPassShader()->IsZPassShader());
    // This ends the chain; otherwise a companion built from the same file would ask for a
    // companion of its own without end.
    EXPECT_TRUE(pShader->GetShadowmapShader()->GetShadowmapShaderName().empty()) << "a companion names none";
    EXPECT_EQ(pShader->GetPassCount(), 1u);
    EXPECT_EQ(pShader->GetInstanceCapacity(), 16) << "the static meshes draw copies in batches";

    EXPECT_EQ(cache.GetShader("StaticDiffuse.fx").Get(), pShader.Get());
    BAS::RCPtr<GFX::Shader> pSame = cache.GetShader("Static.fx|DIFFUSEMAP|RT_SHADOWMAP");
    EXPECT_EQ(pSame.Get(), pShader->GetShadowmapShader().Get()) << "companions are shared cache entries";
    BAS::RCPtr<GFX::Shader> pOther = cache.GetShader("Static.fx|AO");
    EXPECT_NE(pOther.Get(), pShader.Get());
    EXPECT_NE(pOther->GetEffect()->GetParameterByName(nullptr, "AOMap"), nullptr);
    // The shader made first has the lower bucket index.
    EXPECT_LT(pShader->GetBucketIndex(), pOther->GetBucketIndex());
    // Takes the pointer by reference and clears it. The cache holds its own reference, so the
    // entry outlives the caller's.
    cache.Release(pShader);
    EXPECT_FALSE(pShader) << "the caller's reference goes";
    EXPECT_TRUE(cache.GetShader("StaticDiffuse.fx")) << "the entry stays";
}

// A shader that cannot be built still yields one that can be drawn, under the name that was asked
// for. A first load falls back on the error shader, a failed reload on the fallback the shader
// already knows. Null is left for the case where the error shader itself is not available.
TEST_F(ShaderCacheTest, ShadersThatCannotBeBuiltGetTheErrorShaderOrTheirFallback)
{
    MakeFile("shaders/Broken.fx", "float4 C = {1};\ntechnique T { }");
    // Names a fallback but refers to a program V that it does not define. The effect never
    // compiles, so its FallbackShader is not used and the error shader takes over.
    MakeFile("shaders/NoBody.fx", "string FallbackShader = \"Static.fx\";\ntechnique T { pass { VertexShader = V; } }");
    MakeFile("shaders/Fallback.fx", std::string("string FallbackShader = \"Static.fx|AO\";\n") +
                                        "glsl V { void main() {} }\nglsl P { void main() {} }\n"
                                        "technique T { pass { VertexShader = V; PixelShader = P; } }");
    // Has a dot in the directory and none in the file name. The extension is whatever follows the
    // last dot of the whole path, hence '.x/Static' in the log.
    MakeFile("shaders/dir.x/Static", "");
    ShaderCache& cache = Cache();
    for (const char* szName : {"Missing.fx", "Broken.fx", "NoBody.fx", "Static.fxh", "Static", "dir.x/Static"}) {
        BAS::RCPtr<GFX::Shader> pShader = cache.GetShader(szName);
        ASSERT_TRUE(pShader) << szName;
        EXPECT_EQ(pShader->GetName(), std::string("shaders/") + szName);
        // Static.fx declares MaterialColor and the error shader does not, so its absence tells the
        // two apart.
        EXPECT_EQ(pShader->GetEffect()->GetParameterByName(nullptr, "MaterialColor"), nullptr)
            << szName << " draws as the error shader";
        EXPECT_EQ(pShader->GetPassCount(), 1u);
    }
    EXPECT_TRUE(cache.GetShader("Static.FX")) << "the extension in any case";
    EXPECT_EQ(cache.GetShader("Static.FX")->GetEffect()->GetParameterByName(nullptr, "MaterialColor") != nullptr, true);
    const std::vector<std::string> lines = m_log.Take("");
    // Broken.fx and NoBody.fx; the other names fail before anything is compiled.
    EXPECT_EQ(Count(lines, "Cannot compile effect"), 2u);
    EXPECT_EQ(Count(lines, "Unknown shader extension '.fxh'"), 1u);
    EXPECT_EQ(Count(lines, "Missing shader extension (.fx)"), 1u);
    EXPECT_EQ(Count(lines, "Unknown shader extension '.x/Static'"), 1u);

    // A reload in place that fails takes the shader's own fallback.
    BAS::RCPtr<GFX::Shader> pShader = cache.GetShader("Fallback.fx");
    ASSERT_EQ(pShader->GetFallbackName(), "Static.fx|AO");
    MakeFile("shaders/Fallback.fx", "broken");
    // Loads into the existing object, so everyone who holds the shader gets the new effect. The
    // broken source cannot name a fallback, so the name read by the earlier load has to be used.
    ASSERT_TRUE(cache.LoadObject("shaders/Fallback.fx", pShader, 0));
    EXPECT_NE(pShader->GetEffect()->GetParameterByName(nullptr, "AOMap"), nullptr);

    ShaderCache::SetErrorShaderName("GFX/Missing.fx");
    EXPECT_FALSE(cache.GetShader("Other.fx")) << "no error shader: null, and nothing cached";
    // Taken after the first refusal, so that the second one, with an empty name, can be seen to
    // add no entry.
    const size_t uEntries = cache.GetEntryCount();
    ShaderCache::SetErrorShaderName("");
    EXPECT_FALSE(cache.GetShader("Other.fx"));
    EXPECT_EQ(cache.GetEntryCount(), uEntries);
}

TEST_F(ShaderCacheTest, AFailedCompileIsNotTriedAgainUntilItsSourceOrAnIncludeChanges)
{
    // No error shader either: nothing takes the place, so the renderer asks every frame.
    ShaderCache::SetErrorShaderName("GFX/Missing.fx");
    MakeFile("shaders/Broken.fx", "float4 C = {1};\ntechnique T { }");
    ShaderCache& cache = Cache();
    m_log.Take("");
    // Stands for two minutes' worth of nothing in particular but many frames: every request
    // returns null, and only the first may reach the compiler.
    for (int iFrame = 0; iFrame < 120; ++iFrame)
        EXPECT_FALSE(cache.GetShader("Broken.fx|SHADOW"));
    EXPECT_EQ(Count(m_log.Take(""), "Cannot compile effect"), 1u);

    MakeFile("shaders/Broken.fx", "float4 C = {2};\ntechnique T { }");
    EXPECT_FALSE(cache.GetShader("Broken.fx|SHADOW"));
    EXPECT_FALSE(cache.GetShader("Broken.fx|SHADOW"));
    EXPECT_EQ(Count(m_log.Take(""), "Cannot compile effect"), 1u) << "an edit is compiled once";

    // The source has not changed since the last attempt, so the recalculation alone must make the
    // cache forget the failure. This matters because a mistake may sit in an include and not in
    // the effect.
    cache.RecalcShaderVersion();
    EXPECT_FALSE(cache.GetShader("Broken.fx|SHADOW"));
    EXPECT_EQ(Count(m_log.Take(""), "Cannot compile effect"), 1u) << "a new include version compiles again";

    MakeFile("shaders/Broken.fx", std::string("glsl V { void main() {} }\nglsl P { void main() {} }\n") +
                                      "technique T { pass { VertexShader = V; PixelShader = P; } }");
    EXPECT_TRUE(cache.GetShader("Broken.fx|SHADOW")) << "a mended source loads";
}

// Compiles with one cache, destroys it and starts another on the same pack. The number of programs
// made shows which route was taken, since an effect from the pack skips the checking step of a
// compile.
TEST_F(ShaderCacheTest, ThePackServesTheNextCacheWithoutCompiling)
{
    BAS::RCPtr<BAS::IVersion> pVersion = new BAS::Version;
    D3DADAPTER_IDENTIFIER9 identifier;
    identifier.VendorId = 0x10DE;
    identifier.DeviceId = 0x1234;
    const uint32_t uSignature = GFX::MakeHardwareSignature(identifier, *pVersion);
    // The default version adds nothing here, which leaves the vendor in the upper half and the
    // device in the lower.
    EXPECT_EQ(uSignature, (0x10DEu << 16) ^ 0x1234u);
    BAS::Version build;
    build.Parse("1.02.124.40358");
    identifier.DeviceIdentifier = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
    // The identifier is folded in as four little-endian words: 0x2222 and 0x3333 join to
    // 0x33332222, and the bytes 1 to 4 to 0x04030201. Numbers from the build version follow, so a
    // new build gets entries of its own.
    EXPECT_EQ(GFX::MakeHardwareSignature(identifier, build),
              uSignature ^ 0x11111111u ^ 0x33332222u ^ 0x04030201u ^ 0x08070605u ^ 1u ^ 2u ^ 102u ^ 40358u);
    std::string strPack;
    {
        ShaderCache& cache = Cache(uSignature);
        ASSERT_TRUE(cache.GetShader("Static.fx|DIFFUSEMAP"));
        // The shader brings its shadow map and depth pass companions, so 3 * 2 = 6.
        EXPECT_EQ(ProgramsMade(), 6u) << "three shaders, each checked and then made";
        strPack = cache.GetPackPath();
        EXPECT_TRUE(cache.GetPack()->Exists(cache.MakeEntryName("shaders/Static.fx|DIFFUSEMAP").c_str()));
        // The cache has to be gone before the pack file is looked for and opened by the next one.
        m_pCache.reset();
    }
    // The first six characters are the mount point "write/", which corresponds to m_root on disk.
    ASSERT_TRUE(std::filesystem::exists(m_root / strPack.substr(6)));
    ShaderCache& again = Cache(uSignature);
    ASSERT_TRUE(again.GetShader("Static.fx|DIFFUSEMAP"));
    EXPECT_EQ(ProgramsMade(), 3u) << "from the pack: one program each";

    // Another adapter or build asks for entries nobody wrote.
    m_pCache.reset();
    ShaderCache& other = Cache(0xFFFFFFFFu);
    ASSERT_TRUE(other.GetShader("Static.fx|DIFFUSEMAP"));
    // The pack is there but holds nothing under this signature, so the full compile count returns.
    EXPECT_EQ(ProgramsMade(), 6u);
    EXPECT_EQ(other.MakeEntryName("shaders/Static.fx").rfind("ffffffff/", 0), 0u);
}

TEST_F(ShaderCacheTest, WithoutTheCacheVariableThePackIsNeitherReadNorFilled)
{
    // The variable is global and has to be set back at the end, or later tests would run without
    // the pack.
    GFX::g_varUseShaderCache.Set(0);
    ShaderCache& cache = Cache();
    ASSERT_TRUE(cache.GetShader("Static.fx"));
    EXPECT_FALSE(cache.GetPack()->Exists(cache.MakeEntryName("shaders/Static.fx").c_str()));
    GFX::g_varUseShaderCache.Set(1);
}

TEST_F(ShaderCacheTest, ANewIncludeVersionWritesTheOldPackUnderItsOwnName)
{
    ShaderCache& cache = Cache();
    ASSERT_TRUE(cache.GetShader("Static.fx"));
    // These are copies, because recalculating the version changes both the pack path and the
    // version in the cache.
    const std::string strOldPack = cache.GetPackPath(), strOldVersion = cache.GetShaderVersion();
    // Changing an included file is enough to change the version; Static.fx itself stays as it was.
    MakeFile("shaders/lib/Static.fh", "vec2 RemapUV(vec2 uv, vec4 remap) { return uv * remap.zw + remap.xy; }\n");
    cache.RecalcShaderVersion();
    EXPECT_NE(cache.GetShaderVersion(), strOldVersion);
    ASSERT_TRUE(std::filesystem::exists(m_root / strOldPack.substr(6)));
    // The old pack holds the old entries, the new one starts empty.
    BAS::RCPtr<BAS::IFileSystem> pOld = BAS::CreatePackFS(
        BAS::OpenBlockPool(BAS::CreateWinFS()->Open(strOldPack.substr(6).c_str(), BAS::FS::omRead)));
    // 12345678 is the signature of the default test cache; the old version's directory lies below
    // it.
    EXPECT_TRUE(pOld->Exists(("12345678/" + strOldVersion).c_str()));
    EXPECT_FALSE(cache.GetPack()->Exists(("12345678/" + cache.GetShaderVersion()).c_str()));
}

TEST_F(ShaderCacheTest, ARefusedEntryIsReplacedByANewCompile)
{
    ShaderCache& cache = Cache();
    const std::string strEntry = cache.MakeEntryName("shaders/Static.fx");
    // The pack is still empty, so the directories of the entry must exist before the entry can be
    // created.
    cache.GetPack()->CreateDir(strEntry.substr(0, strEntry.rfind('/')).c_str());
    {
        // The inner scope releases the entry before the cache opens the same one.
        BAS::RCPtr<BAS::IBlock> pEntry = cache.GetPack()->Open(strEntry.c_str(), 0x0E);
        const std::string damaged = "VLFX\x01\x00\x00\x00garbage";
        pEntry->SetSize(uint32_t(damaged.size()));
        pEntry->Write(0, damaged.data(), uint32_t(damaged.size()));
    }
    BAS::RCPtr<GFX::Shader> pShader = cache.GetShader("Static.fx");
    ASSERT_TRUE(pShader);
    // The real Static.fx and not the error shader: a damaged entry costs a compile but does not
    // lose the effect.
    EXPECT_NE(pShader->GetEffect()->GetParameterByName(nullptr, "MaterialColor"), nullptr);
    EXPECT_EQ(m_log.Take("Cannot load effect").size(), 1u);
    BAS::RCPtr<BAS::IBlock> pEntry = cache.GetPack()->Open(strEntry.c_str(), BAS::FS::omRead);
    // Far larger than the damaged bytes, so the new compile has overwritten the entry and the next
    // start can use it.
    EXPECT_GT(pEntry->GetSize(), 12u + 100u) << "the entry now holds the compiled effect";
}

// An include is looked up from the directory of the file that names it, not from that of the
// effect. The path may climb with ".." and may lead into a mounted pack.
TEST_F(ShaderCacheTest, IncludesResolveAgainstTheirIncluder)
{
    // Its own include "util.fh" is only found if the lookup starts in lib/, since no such file
    // lies beside the effects.
    MakeFile("shaders/GFX/lib/common.fh", "#include \"util.fh\"\nfloat Common = UTIL;");
    MakeFile("shaders/GFX/lib/util.fh", "#define UTIL 3.0");
    MakeFile("shaders/GFX/up.fh", "float Up = 1.0;");
    // Includes itself without a guard, so only the depth limit of 32 ends the recursion.
    MakeFile("shaders/GFX/self.fh", "#include \"self.fh\"");
    MakePack("packed.qpk", {{"inside.fh", "float Packed = 2.0;"}});
    m_pTable->Mount(BAS::CreatePackFS(BAS::OpenBlockPool(BAS::CreateWinFS()->Open("packed.qpk", 0x11))),
                    "shaders/GFX/pack");
    const std::string strBodies =
        "glsl V { void main() {} }\nglsl P { void main() {} }\ntechnique T { pass { VertexShader = V; PixelShader = P; } }";
    struct IncludeCase {
        const char* szInclude;
        // Null marks an include that must fail. The effect then becomes the error shader, which is
        // checked by the absence of Common.
        const char* szParameter; // declared when the include works
    };
    const IncludeCase cases[] = {
        {"lib/common.fh", "Common"},    {"lib/../up.fh", "Up"},          {"./lib/../../GFX/up.fh", "Up"},
        {"pack/inside.fh", "Packed"},   {"missing.fh", nullptr},        {"self.fh", nullptr},
        {"lib/../lib/common.fh", "Common"},
    };
    ShaderCache& cache = Cache();
    int i = 0;
    for (const IncludeCase& c : cases) {
        // A new file for each case, so that no case is answered from the entry of another.
        const std::string strFile = "shaders/GFX/inc" + std::to_string(i++) + ".fx";
        MakeFile(strFile, std::string("#include \"") + c.szInclude + "\"\n" + strBodies);
        // GetShader adds the directory itself, so the eight characters of "shaders/" are cut off.
        BAS::RCPtr<GFX::Shader> pShader = cache.GetShader(strFile.substr(8));
        ASSERT_TRUE(pShader) << c.szInclude;
        EXPECT_EQ(pShader->GetEffect()->GetParameterByName(nullptr, c.szParameter ? c.szParameter : "Common") != nullptr,
                  c.szParameter != nullptr)
            << c.szInclude;
    }
    const std::vector<std::string> lines = m_log.Take("");
    EXPECT_EQ(Count(lines, "cannot open include file 'missing.fh'"), 1u);
    EXPECT_EQ(Count(lines, "includes nest deeper than 32"), 1u);

    // Uses the include handler by itself. It starts in the directory of the path it is given, here
    // shaders/GFX/.
    GFX::ShaderInclude include("shaders/GFX/gr.fx");
    const void* pData = nullptr;
    uint32_t uBytes = 0;
    EXPECT_EQ(include.Open(D3DXINC_LOCAL, (std::string(490, 'a') + ".fh").c_str(), nullptr, &pData, &uBytes), E_FAIL)
        << "too long";
    ASSERT_EQ(include.Open(D3DXINC_LOCAL, "lib/common.fh", nullptr, &pData, &uBytes), D3D_OK);
    // Open makes the opened file's directory the current one and Close returns to the one before,
    // so the two must be paired and nested.
    EXPECT_EQ(include.TopDirectory(), "shaders/GFX/lib/");
    EXPECT_EQ(std::string(static_cast<const char*>(pData), uBytes), "#include \"util.fh\"\nfloat Common = UTIL;");
    include.Close(pData);
    EXPECT_EQ(include.TopDirectory(), "shaders/GFX/");
}

// None of these calls may need an effect, so a caller can draw without asking whether loading
// succeeded.
TEST_F(ShaderCacheTest, AShaderWithoutAnEffectDrawsAsNothing)
{
    GFX::Shader shader;
    shader.BeginShader();
    shader.BeginPass(0);
    shader.CommitChanges();
    shader.SetBones(nullptr, 0);
    shader.EndPass();
    shader.EndShader();
    EXPECT_EQ(shader.GetParameterHandle(BAS::StringKey("World"), GFX::kParamMatrix), nullptr);
    // Must be true: a restorer that answers false stops the whole device reset.
    EXPECT_TRUE(shader.OnDeviceReset(2));
    EXPECT_TRUE(shader.NeedsSetup());
}

// Parameter handles belong to one effect object, so a reload makes the remembered ones useless.
// The generation is the signal for holders of handles outside the shader to look theirs up again.
TEST_F(ShaderCacheTest, ReloadsDropTheBindingHandlesAndAdvanceTheGeneration)
{
    BAS::RCPtr<GFX::Shader> pShader = Cache().GetShader("Static.fx");
    ASSERT_TRUE(pShader);
    const BAS::StringKey key("MaterialColor");
    D3DXHANDLE hOld = pShader->GetParameterHandle(key, GFX::kParamVector);
    ASSERT_NE(hOld, nullptr);
    const uint32_t uGeneration = GFX::GetEffectGeneration();
    ASSERT_TRUE(Cache().LoadObject("shaders/Static.fx", pShader, 0));
    // One reload moves the generation by exactly one step.
    EXPECT_EQ(GFX::GetEffectGeneration(), uGeneration + 1);
    // The handle is fetched again from the new effect, not served from the lookup made before the
    // reload.
    EXPECT_EQ(pShader->GetParameterHandle(key, GFX::kParamVector),
              pShader->GetEffect()->GetParameterByName(nullptr, "MaterialColor"));
    pShader->BeginShader();
    // Starting the shader counts as its setup, so the flag set by the reload is cleared by now.
    EXPECT_FALSE(pShader->NeedsSetup());
    pShader->BeginPass(0);
    pShader->CommitChanges();
    pShader->EndPass();
    pShader->EndShader();
}

TEST_F(ShaderCacheTest, SourcesBeyondTheLimitAreRefused)
{
    const std::string strBody =
        "glsl V { void main() {} }\nglsl P { void main() {} }\ntechnique T { pass { VertexShader = V; PixelShader = P; } }\n";
    // Padded with spaces to exactly the limit; the next file is one byte longer.
    MakeFile("shaders/Exact.fx", strBody + std::string(GFX::kMaxShaderSource - strBody.size(), ' '));
    MakeFile("shaders/Over.fx", strBody + std::string(GFX::kMaxShaderSource + 1 - strBody.size(), ' '));
    ShaderCache& cache = Cache();
    BAS::RCPtr<GFX::Shader> pExact = cache.GetShader("Exact.fx");
    // The error shader declares WorldViewProjection and this source does not, so its absence
    // proves that the file itself was compiled.
    EXPECT_EQ(pExact->GetEffect()->GetParameterByName(nullptr, "WorldViewProjection"), nullptr)
        << "65,536 bytes are the limit, not the error shader";
    // Too much source is a fatal error and not a case for the error shader.
    EXPECT_THROW(cache.GetShader("Over.fx"), BAS::ExCritical);
}

} // namespace

namespace {

// The companion comes from the same file and so names Self.fx as its shadow map shader again. The
// cache drops that name and logs it, which keeps the loading from going round in circles.
TEST_F(ShaderCacheTest, ACompanionThatNamesItsOwnKindGetsNone)
{
    MakeFile("shaders/Self.fx", std::string("string ShadowmapShader = \"Self.fx\";\n") +
                                    "glsl V { void main() {} }\nglsl P { void main() {} }\n"
                                    "technique T { pass { VertexShader = V; PixelShader = P; } }");
    BAS::RCPtr<GFX::Shader> pShader = Cache().GetShader("Self.fx|A 2");
    ASSERT_TRUE(pShader);
    // The companion inherits the defines of the shader that asks, with the kind added last:
    // "Self.fx" becomes "Self.fx|A 2|RT_SHADOWMAP".
    EXPECT_EQ(pShader->GetShadowmapShaderName(), "Self.fx|A 2|RT_SHADOWMAP");
    ASSERT_TRUE(pShader->GetShadowmapShader());
    EXPECT_TRUE(pShader->GetShadowmapShader()->GetShadowmapShaderName().empty());
    EXPECT_FALSE(pShader->GetShadowmapShader()->GetShadowmapShader());
    EXPECT_EQ(m_log.Take("Shadowmap shader 'shaders/Self.fx|A 2|RT_SHADOWMAP' referenced another shadowmap shader "
                         "'Self.fx'!")
                  .size(),
              1u);
}

} // namespace
