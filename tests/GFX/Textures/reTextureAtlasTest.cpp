// Atlas indexes read into slots by texture id, over the fixtures: names and
// atlases registered, rectangles scanned (with ',' or ';' before the third
// number), what a short or broken index keeps, and what the registry answers
// for a texture an atlas serves.
#include "GFX/Textures/reTextureAtlas.h"

#include <gtest/gtest.h>

#include "tests/GFX/Textures/TextureFolderFixture.h"

using namespace GFX;

namespace {

// Every rectangle starts at 9 in all four fields, a number none of the texts contain, so a field
// still at 9 afterwards is one ScanRemap did not write. The scan stops at the first thing it
// cannot read and leaves what it has already stored.
TEST(RemapScan, TakesTheNumbersItReachesAndKeepsTheRest)
{
    // A ';' passes only between the second and third number. "0.5;0.25,1,1" therefore stops after
    // 0.5, while "0.1,0.2;0.3;0.4" gets three numbers and stops at the second ';'.
    const struct {
        const char* szText;
        TextureRemap expected;
    } cases[] = {
        {"0.5,0;0.25,0.25", {0.5f, 0.0f, 0.25f, 0.25f}},
        {"0.5,0,0.25,0.75", {0.5f, 0.0f, 0.25f, 0.75f}},
        {"0.5,0.25", {0.5f, 0.25f, 9.0f, 9.0f}},
        {"0.5;0.25,1,1", {0.5f, 9.0f, 9.0f, 9.0f}},
        {"0.1,0.2;0.3;0.4", {0.1f, 0.2f, 0.3f, 9.0f}},
        {"", {9.0f, 9.0f, 9.0f, 9.0f}},
        {"x", {9.0f, 9.0f, 9.0f, 9.0f}},
    };
    for (const auto& c : cases) {
        TextureRemap remap = {9.0f, 9.0f, 9.0f, 9.0f};
        ScanRemap(c.szText, remap);
        EXPECT_EQ(remap, c.expected) << c.szText;
    }
}

// m_pList borrows the registry's own main atlas list, so the names that a Load through it
// registers are the ones Find looks up in the low-level store.
class AtlasIndex : public TextureFolderFixture {
protected:
    void SetUp() override
    {
        Mount(".");
        m_pList = &Registry().GetMainAtlases();
    }
    // Looks a name up without registering it, so a test can ask whether loading an index alone
    // created the entry.
    int32_t Find(const char* szName) const { return Registry().GetLowLevel().FindTexture(szName); }

    TextureAtlasList* m_pList = nullptr;
};

TEST_F(AtlasIndex, TexturesTakeTheirAtlasAndRectangleInDocumentOrder)
{
    m_pList->Load("Textures/atlas/sound/", TextureKind::Standalone);
    const int32_t iA = Find("a.dds"), iB = Find("b.dds"), iC = Find("c.dds"), iAtlas = Find("Textures/atlas/sound/atlas0.dds");
    ASSERT_NE(iA, kNoTexture);
    ASSERT_NE(iAtlas, kNoTexture);
    EXPECT_EQ(m_pList->GetRemap(iA), (TextureRemap{0.5f, 0.0f, 0.25f, 0.25f}));
    EXPECT_EQ(m_pList->GetRemap(iB), (TextureRemap{0.25f, 0.5f, 0.5f, 0.5f})) << "a low rectangle, commas only";
    EXPECT_EQ(m_pList->GetRemap(iC), (TextureRemap{0.75f, 0.75f, 0.25f, 0.25f})) << "nesting is not checked";
    // The atlas has an id too, but no index places it inside another atlas. Like the unregistered
    // id 999, it answers with the whole-texture rectangle.
    EXPECT_EQ(m_pList->GetRemap(iAtlas), kWholeTexture);
    EXPECT_EQ(m_pList->GetRemap(999), kWholeTexture);
    EXPECT_EQ(m_pList->GetAtlasTexture(iAtlas), nullptr);
    IDirect3DBaseTexture9* pAtlas = m_pList->GetAtlasTexture(iA);
    ASSERT_NE(pAtlas, nullptr);
    EXPECT_EQ(m_pList->GetAtlasTexture(iB), pAtlas);
    // The last two numbers of the rectangle are the scale: 0.25 * 64 by 0.25 * 32 gives 16 x 8 for
    // a.dds, and 0.5 * 64 by 0.5 * 32 gives 32 x 16 for b.dds.
    EXPECT_EQ(m_pList->GetAtlasSize(iA), BAS::Point(16, 8)) << "scale times the 64 x 32 atlas";
    EXPECT_EQ(m_pList->GetAtlasSize(iB), BAS::Point(32, 16));
    EXPECT_EQ(m_pList->GetAtlasSize(iAtlas), BAS::Point(64, 32)) << "an entry with a file has its own size";

    m_pList->Clear();
    EXPECT_EQ(m_pList->GetRemap(iA), kWholeTexture);
    EXPECT_EQ(Find("a.dds"), iA) << "ids stay registered";
    // The size is there because GetAtlasSize(iA) was asked before Clear; the order of these steps
    // matters.
    EXPECT_EQ(Registry().GetLowLevel().GetEntry(iA).size, BAS::Point(16, 8)) << "a size once asked is kept";
    EXPECT_TRUE(m_log.Take("Error").empty());
}

TEST_F(AtlasIndex, MissingShortAndBrokenIndexes)
{
    m_pList->Load("Textures/atlas/nowhere/", TextureKind::Standalone);
    // This has to come first, while the registry is empty, to show that a missing index registers
    // nothing.
    EXPECT_EQ(Registry().GetLowLevel().GetEntryCount(), 0u);

    m_pList->Load("Textures/atlas/short/", TextureKind::Dynamic);
    const int32_t iShort = Find("a.dds");
    EXPECT_EQ(m_pList->GetRemap(iShort), (TextureRemap{0.5f, 0.25f, 1.0f, 1.0f}));
    EXPECT_EQ(m_pList->GetAtlasTexture(iShort), nullptr) << "the short index's atlas has no file";
    // The texture is registered before its atlas, so the atlas gets the next id.
    EXPECT_EQ(Registry().GetLowLevel().FindTexture("Textures/atlas/short/atlas0.dds"), iShort + 1);
    EXPECT_TRUE(m_log.Take("Error").empty());

    // Without this Clear, a.dds could still answer with the short index's rectangle and hide what
    // the malformed one gave.
    m_pList->Clear();
    m_pList->Load("Textures/atlas/malformed/", TextureKind::Dynamic);
    EXPECT_EQ(m_pList->GetRemap(Find("a.dds")), (TextureRemap{0.5f, 0.0f, 0.25f, 0.25f})) << "read before the error";
    const std::vector<std::string> lines = m_log.Take("Error parsing xml file: Textures/atlas/malformed/index.xml (3 : ");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(") - mismatched tag"), std::string::npos) << lines[0];
}

TEST_F(AtlasIndex, TheRegistryServesAtlasTexturesFromTheTextureSetsIndex)
{
    g_varTextureSet.Set("atlas/sound");
    Registry().LoadTextureSetAtlases();
    // Loading the atlases takes the touched flag down. ReloadIfTextureSetChanged relies on that to
    // tell a new set from one already loaded.
    EXPECT_FALSE(g_varTextureSet.IsTouched());
    const int32_t iA = Registry().FindOrAddTexture("a.dds", TextureKind::Standalone);
    EXPECT_EQ(Registry().GetTextureSize(iA), BAS::Point(16, 8));
    EXPECT_EQ(Registry().GetTextureRemap(iA), (TextureRemap{0.5f, 0.0f, 0.25f, 0.25f}));
    // a.dds is drawn with the atlas's own texture object, so the two pointers must be equal, and
    // only the remap tells the textures apart.
    EXPECT_EQ(Registry().GetD3DTexture(iA), Entry(Find("Textures/atlas/sound/atlas0.dds")).texture);
    const int32_t iAtlas = Find("Textures/atlas/sound/atlas0.dds");
    EXPECT_EQ(Registry().GetTextureRemap(iAtlas), kWholeTexture);
    EXPECT_EQ(Registry().GetTextureSize(kNoTexture), BAS::Point(0, 0));
    EXPECT_EQ(Registry().GetTextureRemap(kNoTexture), kWholeTexture);

    // A name no index holds and no file serves has no size and draws as the error texture.
    const int32_t iNone = Registry().FindOrAddTexture("none.dds", TextureKind::Standalone);
    EXPECT_EQ(Registry().GetTextureSize(iNone), BAS::Point(0, 0));
    EXPECT_EQ(Registry().GetTextureRemap(iNone), kWholeTexture);
}

TEST_F(AtlasIndex, ATextureSetChangeReloadsTheAtlasesAndEveryTexture)
{
    g_varTextureSet.Set("atlas/sound");
    Registry().LoadTextureSetAtlases();
    const int32_t iA = Registry().FindOrAddTexture("a.dds", TextureKind::Standalone);
    // Asking for a.dds brings in the atlas's texture, which gives the checks on
    // Entry(iAtlas).texture below something to see kept or dropped.
    ASSERT_NE(Registry().GetD3DTexture(iA), nullptr);
    const int32_t iAtlas = Find("Textures/atlas/sound/atlas0.dds");
    Registry().ReloadIfTextureSetChanged();
    EXPECT_NE(Entry(iAtlas).texture, nullptr) << "nothing changed";
    EXPECT_TRUE(m_log.Take("All textures reloaded").empty());

    g_varTextureSet.Set("atlas/short");
    Registry().ReloadIfTextureSetChanged();
    EXPECT_EQ(Entry(iAtlas).texture, nullptr);
    EXPECT_EQ(m_log.Take("Engine: All textures reloaded!").size(), 1u);
    EXPECT_FALSE(g_varTextureSet.IsTouched());
    // The id taken before the change stays valid: iA now answers from the index of the new set.
    EXPECT_EQ(Registry().GetTextureRemap(iA), (TextureRemap{0.5f, 0.25f, 1.0f, 1.0f})) << "the new set's rectangle";
}

} // namespace
