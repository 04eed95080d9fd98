/*
 * Writes small realm folders to disk, loads them as the current realm, and checks the loaded
 * grids, scene values, log lines and exceptions. Further tests place objects in the realm's main
 * and small maps, then follow them through surface re-application and through an editor session
 * that moves small objects from one map to the other and back. Surface calls are observed through
 * a hook that records into two variables shared at namespace level, so the recorded list is
 * cleared before the passes whose results are compared.
 */
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "tests/TOK/RealmFixture.h"
#include "tests/TOK/RecordingRenderEngine.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geEntitySurfaceExtent.h"
#include "TOK/World/geMapEnum.h"
#include "tests/TOK/TestEditor.h"

using BAS::Box;
using BAS::Point;
using TOK::GameObject;
using TOK::Realm;

namespace {

class RealmTest : public RealmFixture {};

TEST(RealmFiles, FindRealmFileMatchesFromTheFirstDot)
{
    // The order matters: "north.visible.terrain" precedes "north.terrain", so matching by suffix
    // would return the wrong file for ".terrain". Counting from the first dot gives it the
    // extension ".visible.terrain". In the same way "x.type.bak" has the extension ".type.bak" and
    // is passed over for ".type". An empty extension finds nothing, even though "readme" has no
    // dot.
    const std::vector<std::string> names = {"north.visible.terrain", "readme", "north.terrain", "b.Terrain",
                                            "x.type.bak", "north.type"};
    struct Case {
        const char* szExt;
        const char* szExpected;
    };
    for (const Case& c : {Case{".terrain", "north.terrain"}, Case{".visible.terrain", "north.visible.terrain"},
                          Case{".type", "north.type"}, Case{".road", ""}, Case{"", ""}})
        EXPECT_STREQ(TOK::FindRealmFile(names, c.szExt), c.szExpected) << c.szExt;
    // With two files of the same extension, the earlier one in the list wins.
    EXPECT_STREQ(TOK::FindRealmFile({"a.terrain", "b.terrain"}, ".terrain"), "a.terrain");
}

TEST_F(RealmTest, AFolderLoadsWithOrWithoutItsTrailingSlash)
{
    WriteRealm("Realms/North", "north");
    for (const char* szFolder : {"Realms/North", "Realms/North/"}) {
        Realm& realm = LoadCurrent(szFolder);
        EXPECT_EQ(realm.m_strFolder, "Realms/North/");
        ASSERT_NE(realm.m_pTerrain, nullptr);
        EXPECT_EQ(realm.m_pTerrain->m_nVertsX, 5);
        // Index 3 holds 777 here and 130 in the plain heights, so a loader that read one file into
        // both grids would fail.
        EXPECT_EQ(realm.m_pTerrain->m_pVisibleHeight[3], 777);
        EXPECT_EQ(realm.m_pTerrain->m_pHeight[3], 130);
        EXPECT_EQ(realm.m_pTerrain->m_pWater[12], 200);
        // Five vertices span four intervals, so a side of 800 units means 200 units between
        // vertices.
        EXPECT_EQ(realm.GetBox(), Box(Point(0, 0), Point(800, 800)));
        EXPECT_EQ(realm.m_pMap->GetSize(), Point(800, 800));
        EXPECT_EQ(realm.m_pSmallMap->GetSize(), Point(800, 800));
        EXPECT_NE(realm.m_pSceneParams, nullptr);
        EXPECT_NE(realm.m_pDiplomacy, nullptr);
        EXPECT_FALSE(realm.m_bPassEditsSuspended);
        EXPECT_EQ(TOK::FindRealmFilesName(realm), "north");
    }
    EXPECT_EQ(LogText(), "");
}

TEST_F(RealmTest, ANewRealmsSceneStartsFromTheRenderersValuesWhileThereIsOne)
{
    WriteRealm("R", "r");
    EXPECT_EQ(TOK::TransitionValue(LoadCurrent("R").m_pSceneParams->m_fogEnd, 0), 200) << "no renderer";
    RecordingRenderEngine engine;
    g_pRenderEngine = &engine;
    // A renderer whose values were never filled in must leave the same fog end, 200, as having no
    // renderer.
    EXPECT_EQ(TOK::TransitionValue(LoadCurrent("R").m_pSceneParams->m_fogEnd, 0), 200) << "a renderer without values";
    // Distances arrive multiplied by 100: 30 becomes a fog end of 3000 and 900 a far plane of
    // 90000. In 0xFF112233 the green byte is 0x22.
    engine.m_sceneDefaults = TOK::RendererSceneValues{10, 30, 900, 40, 5, 60, 0xFF112233u, 0, 0, 0, "Sky"};
    const TOK::SceneParams& scene = *LoadCurrent("R").m_pSceneParams;
    // The renderer is detached before the values are read, so they must have been taken while the
    // realm loaded. This also keeps the global from pointing at a local engine after the test
    // returns.
    g_pRenderEngine = nullptr;
    EXPECT_EQ(TOK::TransitionValue(scene.m_fogEnd, 0), 3000);
    EXPECT_EQ(TOK::TransitionValue(scene.m_farPlane, 0), 90000);
    EXPECT_EQ(TOK::TransitionValue(scene.m_sunHeightAngle, 0), 60000);
    EXPECT_EQ(TOK::TransitionValue(scene.m_fogColor.green, 0), 0x22);
    EXPECT_EQ(scene.m_strSkybox, "Sky");
}

TEST_F(RealmTest, WithoutVisibleHeightsTheHeightsServeAndALineSaysSo)
{
    WriteRealm("R", "r", false);
    Realm& realm = LoadCurrent("R");
    EXPECT_EQ(realm.m_pTerrain->m_pVisibleHeight, realm.m_pTerrain->m_pHeight);
    // The load succeeds although the line is logged as an error, unlike the four grid files of the
    // next test, whose absence also throws.
    EXPECT_NE(LogText().find("[realm Error] (0) : Missing realm-visible-heightmap file."), std::string::npos);
}

TEST_F(RealmTest, EachMissingGridFileIsAnErrorLineAndAnExceptionWithoutMessage)
{
    struct Case {
        const char* szFile;
        const char* szLine;
    };
    const Case cases[] = {{"r.terrain", "Missing realm-heightmap file."},
                          {"r.type", "Missing realm-typemap files."},
                          {"r.road", "Missing realm-roadmap files."},
                          {"r.water", "Missing realm-watermap files."}};
    for (const Case& c : cases) {
        // Each round starts from a fresh folder and an emptied log, so just one file is missing
        // and the line found belongs to this round.
        std::filesystem::remove_all("R");
        WriteRealm("R", "r");
        std::filesystem::remove(std::string("R/") + c.szFile);
        ::ftruncate(m_iLog, 0);
        try {
            LoadCurrent("R");
            ADD_FAILURE() << c.szFile;
        } catch (const BAS::Exception& e) {
            // The handler would also accept a derived exception, so the exact type is compared
            // too.
            EXPECT_EQ(typeid(e), typeid(BAS::Exception));
            EXPECT_STREQ(e.GetFile(), "TOK/World/geRealm");
        }
        EXPECT_NE(LogText().find(std::string("[realm Error] (0) : ") + c.szLine), std::string::npos) << c.szFile;
    }
}

TEST_F(RealmTest, ADamagedGridDropsTheRealmWhole)
{
    WriteRealm("R", "r");
    // Must follow WriteRealm, since it replaces a good water grid. The file exists but is far too
    // small, which is a different case from a missing one.
    TempFolder::MakeFile("R/r.water", "short");
    EXPECT_THROW(LoadCurrent("R"), BAS::Exception);
}

// RecordApply is a free function, so what it sees is kept outside it. The list gains one entry per
// call, while the kinds hold just the last call's value.
std::vector<GameObject*> s_applied;
uint32_t s_uAppliedKinds = 0;

void RecordApply(GameObject& object, uint32_t uKinds)
{
    s_applied.push_back(&object);
    s_uAppliedKinds = uKinds;
}

// The object is handed to the small map without a position. Callers place it themselves, or leave
// it unplaced to test that case.
GameObject* MakeSmall(Realm& realm)
{
    GameObject* p = NewObject();
    p->SetSmallObject(true);
    TOK::MoveSmallObject(*p, *realm.m_pMap, *realm.m_pSmallMap);
    return p;
}

TEST_F(RealmTest, ReapplySurfacesStampsObjectsInTheBoxUnlessTheyHaveNoSurfacesAtAll)
{
    WriteRealm("R", "r");
    Realm& realm = LoadCurrent("R");
    GameObject* plain = Place(Point(50, 50), 0x1);
    // Carrying both flags excludes an object from stamping; the next one, with efNoSurfaces alone,
    // is still stamped.
    Place(Point(60, 50), 0x1 | TOK::efNoSurfaces | TOK::efNoGeometricSurf);
    GameObject* onlyNoSurfaces = Place(Point(70, 50), 0x1 | TOK::efNoSurfaces);
    Place(Point(700, 700), 0x1);
    GameObject* small = MakeSmall(realm);
    small->SetEnumFlags(0x1);
    small->PlaceAt(Point(80, 50));
    ASSERT_EQ(realm.m_pSmallMap->GetEnumFlags(*small), 0x1u);
    TOK::g_objectHooks.pfnApplySurfaces = RecordApply;
    s_applied.clear();
    // Emptied so that anything in the dirty box afterwards comes from the calls below.
    realm.m_pTerrain->ResetPassabilityDirtyBox();
    const std::vector<uint8_t> pass = realm.m_pTerrain->m_pPass;

    const Box box(Point(0, 0), Point(200, 200));
    TOK::ReapplySurfaces(box, &realm, 0x1);
    // Both lists are sorted by pointer because the order of the calls is not part of what is
    // checked.
    std::sort(s_applied.begin(), s_applied.end());
    std::vector<GameObject*> expected{plain, onlyNoSurfaces, small};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(s_applied, expected);
    EXPECT_EQ(s_uAppliedKinds, 0x1u);
    EXPECT_TRUE(realm.m_pTerrain->GetPassabilityDirtyBox().IsEmpty());
    EXPECT_EQ(realm.m_pTerrain->m_pPass, pass);

    // Kind 0x1 left the passability grid and its dirty box untouched; kind 0x40 has to mark an
    // area dirty.
    TOK::ReapplySurfaces(box, &realm, 0x40);
    EXPECT_FALSE(realm.m_pTerrain->GetPassabilityDirtyBox().IsEmpty());

    // The surface extent reaches objects outside the box itself.
    s_applied.clear();
    const Box saved = TOK::g_EntitySurfaceExtent;
    TOK::g_EntitySurfaceExtent = Box(Point(-600, -600, 0), Point(600, 600, 0));
    // Set beforehand so that the check for false below proves the call itself ends the suspension.
    realm.m_bPassEditsSuspended = true;
    TOK::ReapplySurfacesInArea(&realm, Box(Point(0, 0), Point(10, 10)));
    TOK::g_EntitySurfaceExtent = saved;
    EXPECT_FALSE(realm.m_bPassEditsSuspended);
    // Five objects exist and the one with both flags stays out. The fourth counted is the one at
    // (700, 700), well outside the 10 by 10 area.
    EXPECT_EQ(s_applied.size(), 4u);
    EXPECT_EQ(s_uAppliedKinds, TOK::kAllSurfaceKinds);
}

TEST_F(RealmTest, AnEditorSessionMovesSmallObjectsAndKeepsTheirFlag)
{
    WriteRealm("R", "r");
    Realm& realm = LoadCurrent("R");
    GameObject* small = MakeSmall(realm);
    small->SetEnumFlags(0x41);
    small->PlaceAt(Point(300, 400));
    GameObject* big = Place(Point(310, 400), 0x1);
    GameObject* unplaced = MakeSmall(realm);

    auto editor = std::make_unique<TestEditor>();
    // Despite its name, this moves the small objects to the main map and leaves IsSmallObject
    // true, which is how the way back can still tell them from big ones.
    TOK::ClearSmallObjectsFlag(&realm);
    g_bEditorHoldsSmallObjects = true;
    EXPECT_TRUE(small->IsSmallObject());
    EXPECT_EQ(small->GetMap(), realm.m_pMap.get());
    EXPECT_EQ(realm.m_pMap->GetEnumFlags(*small), 0x41u);
    EXPECT_EQ(small->m_ptPos, Point(300, 400));
    TOK::MapObjectList inSmall;
    realm.m_pSmallMap->CollectAll(inSmall, 0, TOK::kAnyEnumFlags);
    EXPECT_TRUE(inSmall.empty());

    TOK::SetSmallObjectsFlag(&realm);
    g_bEditorHoldsSmallObjects = false;
    editor.reset();
    realm.m_pSmallMap->CollectAll(inSmall, 0, TOK::kAnyEnumFlags);
    // The list holds just the placed small object; the unplaced one is not collected, and its
    // state is checked separately at the end.
    EXPECT_EQ(inSmall, TOK::MapObjectList{small});
    TOK::MapObjectList inMain;
    realm.m_pMap->CollectAll(inMain, 0, TOK::kAnyEnumFlags);
    // Comparing the whole list shows both that the big object stayed and that the small one left
    // no entry behind.
    EXPECT_EQ(inMain, TOK::MapObjectList{big});
    EXPECT_EQ(small->GetMap(), realm.m_pSmallMap.get());
    EXPECT_EQ(realm.m_pSmallMap->GetEnumFlags(*small), 0x41u);
    EXPECT_TRUE(static_cast<TOK::CMap&>(*realm.m_pSmallMap).IsDetached(*unplaced));
}

} // namespace
