// Material files (fixtures in tests/data/GFX/Materials, copied to Data/Mat)
// read into records, records made materials, and the material cache over
// them: sharing, missing and broken files, deferred variants.
#include "GFX/Render/reMaterialPersist.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "GFX/Device/reGpuClass.h"
#include "GFX/Render/reMaterialCache.h"
#include "GFX/Textures/reTextureManager.h"
#include "tests/BAS/DiskFolderFS.h"
#include "tests/TOK/LogCapture.h"

using namespace GFX;

namespace {

// Gives each test its own copy of the fixture files and a new texture manager. The variant table
// and the deferred switch outlive a single test, so both are reset before and after it.
class MaterialFiles : public DiskFolderFS {
protected:
    void SetUp() override
    {
        const char* szTestData = std::getenv("VL_TEST_DATA");
        ASSERT_NE(szTestData, nullptr);
        // A relative path is resolved against the working directory here, ahead of the base SetUp,
        // so nothing that runs later can change which folder is read.
        const std::filesystem::path fixtures = std::filesystem::absolute(szTestData) / "GFX" / "Materials";
        DiskFolderFS::SetUp();
        // The copy below creates the Mat folder itself but not its parent, so Data has to exist
        // first. With no options given, the copy takes the files directly in the folder and would
        // leave out those in subfolders.
        std::filesystem::create_directories(m_root / "Data");
        std::filesystem::copy(fixtures, m_root / "Data" / "Mat");
        CreateTextureManager();
        ResetMaterialVariantTable();
        ResetMaterialDeferredSwitch();
    }

    void TearDown() override
    {
        // The instance cap is global and one test sets it to 7, so it is put to 1 here for
        // whatever runs next.
        g_varMaxInstanceCap.Set(1);
        // By now the materials local to the test body are gone. That order counts, since a
        // material gives its textures back to this manager when it is destroyed.
        DestroyTextureManager();
        ResetMaterialVariantTable();
        ResetMaterialDeferredSwitch();
        DiskFolderFS::TearDown();
    }

    // Uses EXPECT because an ASSERT cannot stand in a function that returns a value. After a
    // failed load the test therefore goes on with the record as it is, and the file name in the
    // message tells which read failed.
    static MaterialPersist Read(const std::string& strFile)
    {
        MaterialPersist record;
        EXPECT_TRUE(MaterialPersist::LoadFile(strFile, record)) << strFile;
        return record;
    }

    static std::string TextureName(int32_t iId)
    {
        return iId == kNoTexture ? "none" : g_pTextureManager->GetTextureName(iId);
    }

    LogCapture m_log;
};

TEST_F(MaterialFiles, ElementsApplyToTheLastMaterialBeforeThem)
{
    const MaterialPersist main = Read("Data/Mat/House.mat.xml");
    EXPECT_EQ(main.mapNames[kMapDiffuse], "Data/Mat/house_d.dds");
    EXPECT_EQ(main.mapNames[kMapNormal], "Textures/house_n.dds") << "a leading / names it from the root";
    EXPECT_EQ(main.mapNames[kMapGloss], "Data/Mat/house_g.dds");
    EXPECT_EQ(main.mapNames[kMapAO], "Data/Mat/house_ao.dds");
    EXPECT_EQ(main.mapNames[kMapSI], "") << "the second material's map is its own";
    // The slots run diffuse, normal, gloss, colorization, AO, SI, so the two ones belong to
    // diffuse and AO. Values outside 0 to 1 are pulled to the nearer end.
    EXPECT_EQ(main.mapChannels, (std::array<int32_t, 6>{1, 0, 0, 0, 1, 0})) << "mc 7 gives 1, -3 gives 0";
    EXPECT_EQ(main.iTwoSided, 1);
    EXPECT_EQ(main.iOpacity, 60) << "the second Property overrides what it carries";
    EXPECT_EQ(main.iTreeWind, 2);
    EXPECT_EQ(main.iAlphaBlend, kBlendAlpha) << "and keeps the rest";
    EXPECT_EQ(main.fUOffset, 0.5f);
    EXPECT_EQ(main.fVSize, 2.0f);
    EXPECT_EQ(main.iAlphaTest, 0);
    EXPECT_EQ(main.strShaderShadow, "Static.fx|X|INSHADOWRANGE");
    EXPECT_EQ(main.strShaderNoShadow, "Static.fx|DIFFUSEMAP");
    // Stops the test here if the count is wrong, as the next line takes a reference to the first
    // element.
    ASSERT_EQ(main.subRecords.size(), 1u);
    const MaterialPersist& sub = main.subRecords[0];
    EXPECT_EQ(sub.mapNames[kMapSI], "Data/Mat/window_si.dds");
    EXPECT_EQ(sub.mapChannels[kMapSI], 1);
    EXPECT_EQ(sub.iOpacity, 100);
    EXPECT_EQ(sub.iAlphaBlend, kBlendTwoPass);
    EXPECT_EQ(sub.iNumInstances, 20);
    EXPECT_EQ(sub.strShaderNoShadow, "Static.fx");
    EXPECT_TRUE(m_log.Take("Debug").empty());
}

// Careless input still gives a usable record: elements ahead of the first Material are dropped,
// and an attribute that is missing costs a log line but not the load.
TEST_F(MaterialFiles, MissingNamesAndEarlyElementsAreReported)
{
    const MaterialPersist main = Read("Data/Mat/Careless.mat.xml");
    EXPECT_EQ(main.iOpacity, -12) << "blanks and a sign read, the rest of the text ignored";
    EXPECT_EQ(main.iWater, 0);
    EXPECT_EQ(main.iAlphaBlend, kBlendNone) << "blend in lower case";
    EXPECT_EQ(main.iCompression, 1);
    EXPECT_EQ(main.mapNames[kMapDiffuse], "") << "the early map went nowhere";
    EXPECT_EQ(main.mapNames[kMapColorization], "") << "a map without a name has no texture";
    // The channel is read even though the name is missing, so a map slot can have a channel and no
    // texture.
    EXPECT_EQ(main.mapChannels[kMapColorization], 1);
    EXPECT_EQ(main.strShaderShadow, "");
    EXPECT_EQ(main.strShaderNoShadow, "Static.fx") << "a missing name keeps the value";
    // Takes the whole log, so an extra message fails the count below just as a missing one does.
    const std::vector<std::string> lines = m_log.Take("");
    const char* kExpected[] = {
        "Careless.mat.xml, line 3: <'DiffuseMap'> before the first <'Material'> is ignored",
        "Careless.mat.xml, line 4: <'Property'> before the first <'Material'> is ignored",
        "Missing 'Name' attribute in the <'DiffuseMap'> tag!",
        "Missing 'Name' attribute in the <'ColorizationMap'> tag!",
        "Missing 'Name' attribute in the <'ShaderShadow'> tag!",
        "Missing 'Name' attribute in the <'ShaderNoShadow'> tab!",
    };
    // Must be an ASSERT: the loop indexes kExpected by the line number, and more lines than
    // expected would read past its end. The messages have to come in this order too.
    ASSERT_EQ(lines.size(), std::size(kExpected));
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_NE(lines[i].find(kExpected[i]), std::string::npos) << lines[i];
}

TEST_F(MaterialFiles, ANameWithoutFolderIsTakenFromTheRoot)
{
    MakeFile("Plain.mat.xml", "<Material><DiffuseMap Name='a.dds'/></Material>");
    // The material's folder is empty here and the slash is still put between folder and name,
    // hence the leading slash in the result.
    EXPECT_EQ(Read("Plain.mat.xml").mapNames[kMapDiffuse], "/a.dds");
    MaterialPersist record;
    EXPECT_FALSE(MaterialPersist::LoadFile("Data/Mat/Missing.mat.xml", record));
    EXPECT_TRUE(m_log.Take("").empty()) << "a missing file is no error here";
}

TEST_F(MaterialFiles, RecordsBecomeMaterials)
{
    // Set before the records are turned into materials, because InitFromRecord applies the limit:
    // the sub-material asks for 20 instances and gets 7.
    g_varMaxInstanceCap.Set(7);
    Material material;
    material.InitFromRecord(Read("Data/Mat/House.mat.xml"));
    EXPECT_EQ(TextureName(material.m_textures[kMapDiffuse]), "Data/Mat/house_d.dds");
    EXPECT_EQ(TextureName(material.m_textures[kMapNormal]), "Textures/house_n.dds");
    EXPECT_EQ(TextureName(material.m_textures[kMapGloss]), "Data/Mat/house_g.dds");
    EXPECT_EQ(TextureName(material.m_textures[kMapAO]), "Data/Mat/house_ao.dds");
    EXPECT_EQ(material.m_textures[kMapColorization], kNoTexture);
    EXPECT_EQ(material.m_textures[kMapSI], kNoTexture);
    // Asking for the same name as a standalone texture gives another id, so the kind is part of
    // what identifies an entry. The SI map further down is the opposite case: its sub-material
    // bypasses the manager, and the standalone request finds the very same id.
    EXPECT_NE(g_pTextureManager->FindOrAddTexture("Data/Mat/house_d.dds", TextureKind::Standalone),
              material.m_textures[kMapDiffuse])
        << "registered for the dynamic texture manager";
    // kAlphaTest is absent because the record has 0 for it, and kBlended is there because the
    // record's blend mode is kBlendAlpha. The tree wind value 2 ends up as a single flag.
    EXPECT_EQ(material.m_uFlags, Material::kTwoSided | Material::kTreeWind | Material::kCastShadow |
                                     Material::kDepthWrite | Material::kBlended);
    EXPECT_EQ(material.m_iOpacity, 60);
    EXPECT_EQ(material.m_strShaderName, "Static.fx|DIFFUSEMAP");
    EXPECT_FALSE(material.m_bNoDtm);
    EXPECT_EQ(material.GetVariantCount(), 0u) << "variants are the caller's to build";

    ASSERT_EQ(material.GetSubMaterialCount(), 1u);
    const Material& sub = material.GetSubMaterial(0);
    EXPECT_EQ(sub.m_iBlendMode, kBlendTwoPass);
    EXPECT_EQ(sub.m_uFlags, Material::kAlphaTest | Material::kDepthWrite | Material::kReceiveShadow)
        << "two passes are not blended";
    EXPECT_EQ(sub.m_iInstances, 7) << "lowered to the instance limit";
    EXPECT_EQ(sub.m_iTexScrollTime, 250);
    EXPECT_TRUE(sub.m_bNoDtm);
    EXPECT_EQ(g_pTextureManager->FindOrAddTexture("Data/Mat/window_si.dds", TextureKind::Standalone),
              sub.m_textures[kMapSI])
        << "registered standalone";

    Material careless;
    careless.InitFromRecord(Read("Data/Mat/Careless.mat.xml"));
    EXPECT_EQ(careless.m_iInstances, 1) << "fewer than one instance reads one";
    EXPECT_TRUE(careless.m_bNoDtm) << "compressed textures bypass the manager";
}

TEST_F(MaterialFiles, TheCacheSharesMaterialsAndKeepsParseErrors)
{
    // Declared before the pointers, so it is destroyed after them and outlives the materials they
    // hold.
    MaterialCache cache;
    BAS::RCPtr<Material> pFirst, pSecond;
    cache.GetMaterial(pFirst, "Data/Mat/House.mat.xml");
    ASSERT_TRUE(pFirst);
    cache.GetMaterial(pSecond, "Data/Mat/House.mat.xml");
    EXPECT_EQ(pFirst, pSecond);
    // The plain getter builds the variants itself, unlike InitFromRecord, which leaves the count
    // at 0.
    EXPECT_EQ(pFirst->GetVariantCount(), 33u);
    EXPECT_STREQ(pFirst->GetVariantName(1).c_str(), "Static.fx|DIFFUSEMAP|POINTLIGHTS 0");
    EXPECT_EQ(pFirst->GetSubMaterial(0).GetVariantCount(), 0u) << "sub-materials get no variants here";

    // Starts out holding a material so that the failed load has something to clear; an out pointer
    // left untouched would pass unnoticed if it began as null. Clearing it also gives up the third
    // share, which leaves two for the releases at the end.
    BAS::RCPtr<Material> pHeld = pFirst;
    cache.GetMaterial(pHeld, "Data/Mat/Missing.mat.xml");
    EXPECT_FALSE(pHeld) << "a material that cannot load hands back null";
    EXPECT_TRUE(m_log.Take("").empty());

    BAS::RCPtr<Material> pBroken;
    EXPECT_NO_THROW(cache.GetMaterial(pBroken, "Data/Mat/Broken.mat.xml"));
    EXPECT_FALSE(pBroken);
    // The search text breaks off after the opening of the position, so the rest of the parser's
    // message is left open.
    const std::vector<std::string> lines = m_log.Take("Error parsing material file Data/Mat/Broken.mat.xml (5 : ");
    EXPECT_EQ(lines.size(), 1u);
    // The one entry is House; neither the missing nor the broken file left one behind.
    EXPECT_EQ(cache.GetEntryCount(), 1u);

    cache.Release(pFirst);
    EXPECT_EQ(cache.GetEntryCount(), 1u) << "still held";
    cache.Release(pSecond);
    EXPECT_EQ(cache.GetEntryCount(), 0u) << "the last holder gave it back";
}

TEST_F(MaterialFiles, DeferredMaterialsWaitForTheirVariants)
{
    MaterialCache cache;
    // GetMaterialDeferred is static and finds its cache through this pointer, so the local cache
    // has to stand in for the engine's.
    g_pMaterialCache = &cache;
    BAS::RCPtr<Material> pDeferred, pAgain, pLater;
    MaterialCache::GetMaterialDeferred(pDeferred, "Data/Mat/House.mat.xml");
    ASSERT_TRUE(pDeferred);
    EXPECT_EQ(pDeferred->GetVariantCount(), 0u);
    cache.GetMaterial(pAgain, "Data/Mat/House.mat.xml");
    EXPECT_EQ(pAgain, pDeferred);
    EXPECT_EQ(pAgain->GetVariantCount(), 0u) << "a cached material comes as it is";
    // Careless is new to the cache, so this call really loads. Had the deferral from the first
    // call still been in force, the count below would be 0.
    cache.GetMaterial(pLater, "Data/Mat/Careless.mat.xml");
    EXPECT_EQ(pLater->GetVariantCount(), 33u) << "the plain getter cleared the switch";
    BAS::RCPtr<Material> pCached;
    // Deferring affects a load, not a material already cached: the 33 variants stay.
    MaterialCache::GetMaterialDeferred(pCached, "Data/Mat/Careless.mat.xml");
    EXPECT_EQ(pCached, pLater);
    EXPECT_EQ(pCached->GetVariantCount(), 33u);
    // The pointer is taken back before the local cache goes out of scope. The call after it must
    // overwrite pLater, which still holds Careless, with null.
    g_pMaterialCache = nullptr;
    MaterialCache::GetMaterialDeferred(pLater, "Data/Mat/House.mat.xml");
    EXPECT_FALSE(pLater) << "no engine cache, no material";
}

} // namespace
