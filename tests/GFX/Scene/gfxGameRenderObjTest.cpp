// The game render object: what each visual class draws with, what it
// answers without an inner object, following state changes, animation
// speed, colour caches, the shadow query, level of detail, materials and
// placement.
#include "GFX/Scene/gfxGameRenderObj.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "GFX/Render/reMeshRenderObj.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "GFX/Scene/gfxStateRenderDataBuilder.h"
#include "GFX/Textures/reTextureManager.h"
#include "tests/GFX/CountedRenderObj.h"
#include "tests/GFX/GameObjectRenderFixture.h"

using namespace GFX;

namespace {

// Drives a GameRenderObj through its game object: a test builds an entity from lists of states and
// meshes, makes an object of it, sets the object's fields or flags, and reads the outcome from
// what Draw returns. Changes made before Draw are picked up by the update inside the construction,
// later ones by a call to Update. Table tests make a new object for each case, so that no level,
// colour or placement carries over from the case before. The level-of-detail variables and the
// decal hook are globals, so they go back to zero or null after use.
class GameRenderObjTest : public GameObjectRenderTest {
protected:
    void TearDown() override
    {
        // These variables outlive the test. Object LOD left on, or a cap left raised, would change
        // the level at which objects of the next test start. Googletest runs this even after a
        // failed ASSERT.
        for (TOK::LuaInt* pVar : {&g_varUseObjectLOD, &g_varLODToleranceObjects, &g_varObjectLODCapMin,
                                  &g_varObjectLODCapMax})
            pVar->Set(0);
        GameObjectRenderTest::TearDown();
    }

    // The triangle counts tell the states apart: "idle" has one and "walk" two. "work" has one
    // again, but its mesh is skinned, so there the type of the inner object is what differs.
    TOK::Entity& House() { return NewEntity("House", {{"idle", {{"tri.smsh"}}}, {"walk", {{"quad.smsh"}}},
                                                      {"work", {{"man.skmsh"}}, "walk.skanm"}}); }
};

TEST_F(GameRenderObjTest, TheVisualClassChoosesTheInnerObject)
{
    TOK::Entity& house = House();
    TOK::Entity& empty = NewEntity("Empty", {});
    struct Case {
        TOK::Entity* pEntity;
        int8_t iVisualClass;
        uint32_t uInnerType;  // 0: none
    };
    // The first two rows share a visual class and differ in the entity: without any state there is
    // no mesh to draw, so the class alone does not give an inner object.
    const Case kCases[] = {
        {&house, kVisualEntityMesh, kStaticMeshRenderObjId},
        {&empty, kVisualEntityMesh, 0},
        {&house, kVisualParticles, 0},  // no particle maker yet
        {&house, kVisualTrail, kTrailRenderObjId},
        {&house, kVisualCodeRenderable, 0},
        {&house, 9, 0},
    };
    for (const Case& c : kCases) {
        TOK::GameObject& object = NewObject(*c.pEntity);
        // The visual class lives in the extension, so that must exist before m_pEx is written.
        // Both come before Draw, which builds the inner object.
        object.EnsureExtension();
        object.m_pEx->m_VisualClass = c.iVisualClass;
        GameRenderObj& renderObj = Draw(object);
        IRenderObj* pInner = renderObj.GetInner();
        // A missing inner object is turned into 0 to match the table. The int cast makes the
        // failure message print a number, as int8_t would stream as a character.
        EXPECT_EQ(pInner ? pInner->GetTypeId() : 0u, c.uInnerType) << int(c.iVisualClass);
        EXPECT_EQ(renderObj.GetTypeId(), kGameRenderObjId);
    }
    // Objects without an inner object count as well, so there is one for each row. The count is
    // absolute: a render object still alive from elsewhere would break it.
    EXPECT_EQ(GameRenderObj::GetLiveCount(), int32_t(std::size(kCases)));
    // Dropping the game objects must take their render objects along, which brings the count back
    // to zero.
    m_objects.clear();
    EXPECT_EQ(GameRenderObj::GetLiveCount(), 0);
}

TEST_F(GameRenderObjTest, WithoutInnerObjectEveryForwardAnswersItsDefault)
{
    TOK::Entity& entity = NewEntity("Broken", {{"idle", {{"tri.smsh"}}}});
    TOK::GameObject& object = NewObject(entity);
    // The state id is valid as a name but not for this entity, which lists "idle" alone. The
    // lookup of the state's data therefore fails inside Draw.
    object.m_nState = int16_t(State("work"));  // a state the entity lacks
    m_log.Take("");
    GameRenderObj& renderObj = Draw(object);
    const std::vector<std::string> lines = m_log.Take("Failed GetStateRenderData");
    // One line is expected for the whole construction, although that includes an update.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Failed GetStateRenderData for entity Broken, state work (2)"), std::string::npos);
    BAS::Point ptMin, ptMax;
    EXPECT_EQ(renderObj.GetInner(), nullptr);
    EXPECT_EQ(renderObj.GetCurrentLOD(), -1);
    EXPECT_EQ(renderObj.GetNumVertices(), 0);
    EXPECT_EQ(renderObj.GetNumTris(), 0);
    EXPECT_FALSE(renderObj.GetBoundingBox(ptMin, ptMax));
    EXPECT_EQ(renderObj.GetOpCount(), 0u);
    EXPECT_EQ(renderObj.GetOp(0), nullptr);
    EXPECT_EQ(renderObj.FindBone(BAS::StringKey("Root")), -1);
    EXPECT_EQ(renderObj.GetOpacity(), 0.0f);
    EXPECT_FALSE(renderObj.IsTransparent());
    EXPECT_FALSE(renderObj.IsNoShadowCast()) << "no operation, no material to refuse a shadow";
    renderObj.OnSubmitted();
    // The drawn opacity is 1 here even though GetOpacity answers 0: without an inner object the
    // two defaults differ.
    EXPECT_EQ(renderObj.GetDrawnOpacity(), 1.0f);
    // The last three calls have no result to check. They pass by returning normally with no inner
    // object, and Submit gets a null argument on top.
    renderObj.AdvanceTime(100);
    renderObj.Update();
    renderObj.Submit(nullptr);
}

TEST_F(GameRenderObjTest, WithAnInnerObjectTheCountsAreThoseOfTheStatesMesh)
{
    TOK::GameObject& object = NewObject(House());
    GameRenderObj& renderObj = Draw(object);
    EXPECT_EQ(renderObj.GetCurrentLOD(), 0);
    EXPECT_EQ(renderObj.GetNumVertices(), 3);
    EXPECT_EQ(renderObj.GetNumTris(), 1);
    EXPECT_GT(renderObj.GetOpCount(), 0u);
    // The game object's own count must agree with the render object's, which shows that it asks
    // the object made by Draw.
    EXPECT_EQ(object.GetNumTris(), 1) << "through the game object";
}

TEST_F(GameRenderObjTest, StateChangesReplaceTheInnerObjectOnlyForAnotherMesh)
{
    TOK::Entity& house = House();
    TOK::Entity& twin = NewEntity("Twin", {{"idle", {{"tri.smsh"}}}, {"walk", {{"tri.smsh"}}}});
    struct Case {
        TOK::Entity* pEntity;
        const char* szTo;
        bool bReplaced;
        uint32_t uInnerType;
        int32_t nTris;
    };
    // "Twin" uses the same mesh in both states, so its inner object is kept. "House" changes to
    // another mesh of the same type, then to another type, and both need a new object.
    const Case kCases[] = {
        {&twin, "walk", false, kStaticMeshRenderObjId, 1},
        {&house, "walk", true, kStaticMeshRenderObjId, 2},
        {&house, "work", true, kSkinMeshRenderObjId, 1},
    };
    for (const Case& c : kCases) {
        TOK::GameObject& object = NewObject(*c.pEntity);
        GameRenderObj& renderObj = Draw(object);
        // A new inner object may take the old one's address: the mark tells them apart.
        renderObj.GetInner()->SetOpacity(0.25f);
        object.m_nState = int16_t(State(c.szTo));
        // Read right before the update, so that only changes made by this update count, not those
        // from building the object.
        const uint64_t nBoxChanges = TOK::RenderObjBoxChanges();
        renderObj.Update();
        ASSERT_NE(renderObj.GetInner(), nullptr) << c.szTo;
        // A kept object still has the 0.25 set above, while a new one starts with another value.
        // The exact comparison is sound because 0.25 has an exact float form.
        EXPECT_EQ(renderObj.GetInner()->GetOpacity() != 0.25f, c.bReplaced) << c.pEntity->m_name.c_str() << " " << c.szTo;
        EXPECT_EQ(TOK::RenderObjBoxChanges() != nBoxChanges, c.bReplaced) << "a box kept for rays is asked again";
        EXPECT_EQ(renderObj.GetInner()->GetTypeId(), c.uInnerType);
        EXPECT_EQ(renderObj.GetNumTris(), c.nTris);
        EXPECT_EQ(renderObj.HasAnimation(), c.uInnerType == kSkinMeshRenderObjId);
    }
}

TEST_F(GameRenderObjTest, AStateWithoutLevelsKeepsLevelZeroAndShowsNoMesh)
{
    // "walk" exists but lists no mesh level, unlike a state that the entity lacks altogether.
    TOK::Entity& entity = NewEntity("Odd", {{"idle", {{"tri.smsh"}}}, {"walk", {}}});
    TOK::GameObject& object = NewObject(entity);
    GameRenderObj& renderObj = Draw(object);
    object.m_nState = int16_t(State("walk"));
    renderObj.Update();
    // The level must stay a valid number even with nothing to pick from, and the mesh of "idle"
    // must not linger.
    EXPECT_EQ(renderObj.GetLod(), 0);
    EXPECT_EQ(renderObj.GetInner(), nullptr);
    EXPECT_EQ(renderObj.GetNumVertices(), 0);
}

TEST_F(GameRenderObjTest, TheAnimationRunsAtTheStatesSpeedTimesTheObjectsReversedWhenAsked)
{
    TOK::Entity& entity = NewEntity("Man", {{"walk", {{"man.skmsh"}}, "walk.skanm"}});
    entity.m_pStates[0].m_nAnimSpeedModifier = 80;
    struct Case {
        int32_t iObjectPercent;
        bool bReverse;
        int32_t iSpeed;
    };
    // The two percentages multiply: 80 from the state and 50 from the object give 80 * 50 / 100 =
    // 40. Reversing only flips the sign, so 80 becomes -80.
    for (const Case& c : {Case{100, false, 80}, Case{50, false, 40}, Case{100, true, -80}}) {
        TOK::GameObject& object = NewObject(entity);
        object.SetAnimSpeedModifier(c.iObjectPercent);
        if (c.bReverse) object.m_gofFlags |= TOK::gofReverseAnim;
        GameRenderObj& renderObj = Draw(object);
        renderObj.AdvanceTime(40);
        // The speed is read from the animated type, so the cast doubles as a check that this state
        // made an animated object.
        auto* pInner = dynamic_cast<AnimatedMeshRenderObj*>(renderObj.GetInner());
        ASSERT_NE(pInner, nullptr);
        EXPECT_EQ(pInner->GetAnimSpeed(), c.iSpeed) << c.iObjectPercent << (c.bReverse ? " reversed" : "");
    }
}

TEST_F(GameRenderObjTest, ColoursFollowOnlyTheBitsTheyComeFrom)
{
    TOK::GameObject& object = NewObject(House());
    // Each byte is a percentage: the middle one, 0x32, is 50 and gives 0.5, while 0x64 is 100 and
    // gives 1.
    object.SetColorModifier(0x643264);
    // Here the bytes are fractions of 255, with 0x33 at index 0 and 0x99 at index 2.
    object.SetColor(0xFF336699);
    GameRenderObj& renderObj = Draw(object);
    EXPECT_FLOAT_EQ(renderObj.GetColorModifier()[1], 0.5f);
    EXPECT_FLOAT_EQ(renderObj.GetColor()[0], float(0x33) / 255.0f);
    EXPECT_FLOAT_EQ(renderObj.GetColorMask()[0], 1.0f) << "refreshed at the first update";
    object.SetOpacity(10);  // the high byte of the modifier
    renderObj.Update();
    // Opacity shares a word with the colour modifier, so writing it changes the word but must
    // leave the three colour channels as they were.
    EXPECT_FLOAT_EQ(renderObj.GetColorModifier()[1], 0.5f);
    EXPECT_FLOAT_EQ(renderObj.GetColorMask()[2], float(0x99) / 255.0f);
    object.SetColorModifier(0x64C864);
    renderObj.Update();
    // 0xC8 is 200 percent: the modifier may brighten and is not cut off at 1.
    EXPECT_FLOAT_EQ(renderObj.GetColorModifier()[1], 2.0f);
}

TEST_F(GameRenderObjTest, TheShadowQueryRefusesForTheStateTheObjectOrTheMaterial)
{
    struct Case {
        uint32_t uStateFlags;
        uint32_t uObjectFlags;
        bool bMaterialCasts;
        bool bNoShadow;
    };
    // The first row lets everything cast. Each later row changes one of the three sources, which
    // shows that any one of them is enough to refuse.
    const Case kCases[] = {
        {0, 0, true, false},
        {1, 0, true, true},
        {0, TOK::gofNoShadowCast, true, true},
        {0, 0, false, true},
    };
    for (const Case& c : kCases) {
        // The state flags belong to the entity, so each row needs an entity of its own. The loop
        // variable is a reference into the array, which makes the pointer difference the row's
        // index.
        const std::string strName = "Caster" + std::to_string(&c - kCases);
        TOK::Entity& entity = NewEntity(strName.c_str(), {{"idle", {{"tri.smsh"}}, "", c.uStateFlags}});
        TOK::GameObject& object = NewObject(entity);
        object.m_gofFlags |= c.uObjectFlags;
        GameRenderObj& renderObj = Draw(object);
        ASSERT_GT(renderObj.GetOpCount(), 0u);
        Material* pMaterial = const_cast<Material*>(renderObj.GetOp(0)->GetMaterial());
        ASSERT_NE(pMaterial, nullptr);
        // The flag is written either way, so a row does not depend on what an earlier one left on
        // a material they may share.
        pMaterial->m_uFlags = c.bMaterialCasts ? pMaterial->m_uFlags | Material::kCastShadow
                                               : pMaterial->m_uFlags & ~Material::kCastShadow;
        EXPECT_EQ(renderObj.IsNoShadowCast(), c.bNoShadow) << c.uStateFlags << " " << c.uObjectFlags;
    }
    TOK::GameObject& loose = NewObject(House());
    // The entity is taken away before Draw. With no entity the answer is a refusal, whereas an
    // object whose state merely has no data is not refused.
    loose.m_pClassInstance->GetStaticClassInfo()->entity = nullptr;
    EXPECT_TRUE(Draw(loose).IsNoShadowCast()) << "without entity";
}

TEST_F(GameRenderObjTest, LevelsSwitchOneStepAFrameWithToleranceAndCaps)
{
    // Each level gives its mesh, its number and the distance in metres from which it applies: 0,
    // 40 and 80.
    TOK::Entity& entity = NewEntity("Tree", {{"idle", {{"tri.smsh", 0, 0}, {"quad.smsh", 1, 40}, {"tri.smsh", 2, 80}}}});
    struct Case {
        int32_t iCapMin, iCapMax;
        std::vector<std::pair<int32_t, int32_t>> walk;  // metres away, then the LOD after the update
    };
    // The tolerance of 5 m counts on the way out only: 44 m keeps level 0 and 46 m gives level 1,
    // but coming back 41 m keeps level 1 and 39 m gives level 0. A jump to 200 m needs two updates
    // to reach level 2.
    const Case kCases[] = {
        {0, 2, {{44, 0}, {46, 1}, {41, 1}, {39, 0}, {200, 1}, {200, 2}}},
        {0, 0, {{200, 0}}},
        {0, 1, {{200, 1}, {200, 1}}},
        // Below the lowest cap the level moves up whatever the distance.
        {1, 2, {{0, 1}, {0, 1}}},
    };
    g_varUseObjectLOD.Set(1);
    g_varLODToleranceObjects.Set(5);
    for (const Case& c : kCases) {
        g_varObjectLODCapMin.Set(c.iCapMin);
        g_varObjectLODCapMax.Set(c.iCapMax);
        TOK::GameObject& object = NewObject(entity, {0, 1000, 0});
        GameRenderObj& renderObj = Draw(object);
        for (const auto& [iMetres, iLod] : c.walk) {
            // Positions are in centimetres, hence the factor 100. No moved flag is set: the level
            // follows the position itself, while the drawn placement would wait for the flag.
            object.m_ptPos = {0, iMetres * 100, 0};
            renderObj.Update();
            EXPECT_EQ(renderObj.GetLod(), iLod) << c.iCapMin << "-" << c.iCapMax << " at " << iMetres << " m";
        }
    }
}

TEST_F(GameRenderObjTest, AnObjectStartsInItsDistanceLevelAndFallsBackWithoutObjectLod)
{
    TOK::Entity& entity = NewEntity("Tree", {{"idle", {{"tri.smsh", 0, 0}, {"quad.smsh", 1, 40}}}});
    TOK::GameObject& object = NewObject(entity, {0, 5000, 0});
    // The construction's own update switches levels too.
    g_varUseObjectLOD.Set(1);
    // The cap may lie beyond the levels that the state has. At 50 m, past the 40 m limit, the
    // object starts in level 1, the last one.
    g_varObjectLODCapMax.Set(3);
    GameRenderObj& renderObj = Draw(object);
    EXPECT_EQ(renderObj.GetLod(), 1);
    EXPECT_EQ(renderObj.GetNumTris(), 2);
    // With object LOD off the distance no longer matters: the next update returns to level 0
    // although the object is still 50 m away.
    g_varUseObjectLOD.Set(0);
    renderObj.Update();
    EXPECT_EQ(renderObj.GetLod(), 0);
    EXPECT_EQ(renderObj.GetNumTris(), 1);
}

TEST_F(GameRenderObjTest, TheMaterialIsTheOneOfTheObjectsIdOrTheFirst)
{
    // The file has to exist before the state's data is loaded below, as the second material entry
    // refers to it.
    MakeFile("red.mtl.xml", "<Material></Material>");
    TOK::Entity& entity =
        NewEntity("Wall", {{"idle", {{"tri.smsh", 0, 0, {{"plain", "box.mtl.xml"}, {"red", "red.mtl.xml"}}}}}});
    const StateRenderData* pData = GetStateRenderData(entity, State("idle"));
    ASSERT_NE(pData, nullptr);
    const auto& materials = pData->m_pLevels[0].m_materials;
    ASSERT_EQ(materials.size(), 2u);
    // "blue" names no entry and falls back to the first, the same result as asking for "plain".
    for (const auto& [szId, iEntry] : {std::pair{"red", 1}, std::pair{"plain", 0}, std::pair{"blue", 0}}) {
        TOK::GameObject& object = NewObject(entity);
        object.SetMaterialId(BAS::StringKey(szId));
        GameRenderObj& renderObj = Draw(object);
        // Pointers are compared: the operation must use the entry's material itself, not an equal
        // copy.
        EXPECT_EQ(renderObj.GetOp(0)->GetMaterial(), materials[size_t(iEntry)].m_pMaterial.Get()) << szId;
    }
}

TEST_F(GameRenderObjTest, TheTexturePropertyGivesTheObjectItsOwnMaterial)
{
    TOK::Entity& entity = NewEntity("Sign", {{"idle", {{"tri.smsh"}}}});
    // Set by hand here, in place of the class scan that marks such entities.
    entity.m_bCDTObject = true;
    const StateRenderData* pData = GetStateRenderData(entity, State("idle"));
    ASSERT_NE(pData, nullptr);
    Material& shared = *pData->m_pLevels[0].m_materials[0].m_pMaterial;
    shared.m_textures[kMapDiffuse] = g_pTextureManager->FindOrAddTexture("signs/wood.dds", TextureKind::Standalone);
    struct Case {
        const char* szTexture;
        const char* szName;  // null: the shared material
    };
    // A leading plus makes the rest a suffix for the shared material's own texture name, placed
    // before the extension: "signs/wood.dds" with "+_old" becomes "signs/wood_old.dds".
    const Case kCases[] = {
        {"", nullptr},
        {"signs/stone.dds", "signs/stone.dds"},
        {"+_old", "signs/wood_old.dds"},
    };
    for (const Case& c : kCases) {
        TOK::GameObject& object =
            NewObject(entity, {0, 1000, 0}, {{"x_offset", 250}, {"y_offset", 500}, {"scale", 2000}},
                      {{"texture", c.szTexture}});
        GameRenderObj& renderObj = Draw(object);
        const Material* pMaterial = renderObj.GetOp(0)->GetMaterial();
        const IRenderOp& op = *renderObj.GetOp(0);
        const ShaderParamBinding* pEnd = op.GetBindings() + op.GetBindingCount();
        EXPECT_NE(std::find_if(op.GetBindings(), pEnd,
                               [&](const ShaderParamBinding& b) {
                                   // The address is compared, not the values, so the shader reads
                                   // the render object's own array and sees what is stored there.
                                   return std::strcmp(b.name.c_str(), "tcDiff") == 0 &&
                                          b.pValue == renderObj.GetTexCoordDiff();
                               }),
                  pEnd)
            << "the offsets are bound";
        if (!c.szName) {
            EXPECT_EQ(pMaterial, &shared);
            // The scale property is 2000 in this row too, yet the factor stays 1: offsets and
            // scale apply only together with a material of the object's own.
            EXPECT_EQ(renderObj.GetTexCoordDiff()[3], 1.0f);
            continue;
        }
        ASSERT_NE(pMaterial, &shared);
        EXPECT_STREQ(g_pTextureManager->GetTextureName(pMaterial->m_textures[kMapDiffuse]), c.szName);
        // The properties are in thousandths: 250 gives 0.25, 500 gives 0.5 and the scale of 2000
        // gives 2.
        EXPECT_FLOAT_EQ(renderObj.GetTexCoordDiff()[0], 0.25f);
        EXPECT_FLOAT_EQ(renderObj.GetTexCoordDiff()[1], 0.5f);
        EXPECT_FLOAT_EQ(renderObj.GetTexCoordDiff()[3], 2.0f);
    }
    // With no dot in the name there is no place to insert the suffix, and the result is a fixed
    // marker name. The shared material is changed before the new object is drawn, since that is
    // when the name is built.
    shared.m_textures[kMapDiffuse] = g_pTextureManager->FindOrAddTexture("signs/nodot", TextureKind::Standalone);
    TOK::GameObject& object = NewObject(entity, {0, 1000, 0}, {}, {{"texture", "+_old"}});
    EXPECT_STREQ(g_pTextureManager->GetTextureName(Draw(object).GetOp(0)->GetMaterial()->m_textures[kMapDiffuse]),
                 "INVALID TEXTURE HERE");
}

TEST_F(GameRenderObjTest, AFreeObjectIsPlacedAtItsPositionHeadingMirrorAndScale)
{
    TOK::Entity& entity = House();
    struct Case {
        int32_t iMinutes;
        bool bMirrored;
        uint16_t uScale;
        D3DXVECTOR3 right;
    };
    // Angles are in minutes of arc, so 90 * 60 is a quarter turn, which takes the right axis from
    // x to y. Mirroring negates that axis. Scale leaves it at length one, because it is kept apart
    // in S.
    const Case kCases[] = {
        {0, false, 100, {1, 0, 0}},
        {90 * 60, false, 100, {0, 1, 0}},
        {0, true, 100, {-1, 0, 0}},
        {0, false, 200, {1, 0, 0}},
    };
    for (const Case& c : kCases) {
        TOK::GameObject& object = NewObject(entity, {300, 1000, 50});
        object.m_Orientation.m_angle = c.iMinutes;
        object.m_Orientation.m_axisZ = 4096;
        if (c.bMirrored) object.m_gofFlags |= TOK::gofMirrored;
        object.m_nScale = c.uScale;
        GameRenderObj& renderObj = Draw(object);
        renderObj.Update();
        const Transform& t = renderObj.GetInner()->GetTransform();
        // Centimetres become metres: 300, 1000 and 50 give 3, 10 and 0.5.
        EXPECT_FLOAT_EQ(t.P.x, 3.0f);
        EXPECT_FLOAT_EQ(t.P.y, 10.0f);
        EXPECT_FLOAT_EQ(t.P.z, 0.5f);
        EXPECT_NEAR(t.R0.x, c.right.x, 1e-5f) << c.iMinutes << (c.bMirrored ? " mirrored" : "");
        EXPECT_NEAR(t.R0.y, c.right.y, 1e-5f);
        EXPECT_FLOAT_EQ(t.S, float(c.uScale) / 100.0f);
        const D3DXMATRIX& world = renderObj.GetWorldMatrix();
        EXPECT_FLOAT_EQ(world.m[3][0], 3.0f) << "the world matrix follows";
        EXPECT_FLOAT_EQ(renderObj.GetWorldSphere().y, 10.0f) << "and the world sphere";
        // The unscaled sphere of this mesh has radius 2, so a scale of 200 percent gives 4.
        EXPECT_FLOAT_EQ(renderObj.GetWorldSphere().radius, 2.0f * t.S);
        BAS::Point pt;
        // Spot -1 stands for the object itself and returns its position unchanged, in the game's
        // integer centimetres.
        renderObj.GetSpotPos(-1, pt, -1);
        EXPECT_EQ(pt, BAS::Point(300, 1000, 50));
    }
}

TEST_F(GameRenderObjTest, AnObjectAtRestIsPlacedAgainOnlyWhenItMovesTurnsOrIsScaled)
{
    TOK::GameObject& object = NewObject(House(), {300, 1000, 50});
    object.m_Orientation.m_axisZ = 4096;
    GameRenderObj& renderObj = Draw(object);
    renderObj.Update();
    // This reference points into the inner object, so it holds only while that is not replaced.
    // The state stays the same throughout, which keeps it valid.
    const Transform& t = renderObj.GetInner()->GetTransform();
    // Changed without its flag, the object is drawn where it was.
    object.m_ptPos = {500, 1000, 50};
    object.m_Orientation.m_angle = 90 * 60;
    renderObj.Update();
    EXPECT_FLOAT_EQ(t.P.x, 3.0f);
    EXPECT_NEAR(t.R0.y, 0.0f, 1e-5f);
    object.m_gofFlags |= TOK::gofPosChanged;
    renderObj.Update();
    EXPECT_FLOAT_EQ(t.P.x, 5.0f);
    EXPECT_FLOAT_EQ(renderObj.GetWorldMatrix().m[3][0], 5.0f);
    // The update clears the flag, so every further move has to set it again.
    EXPECT_FALSE(object.m_gofFlags & TOK::gofPosChanged) << "the move is taken";
    // The angle was changed together with the position but its own flag is still unset, so the old
    // heading remains.
    EXPECT_NEAR(t.R0.y, 0.0f, 1e-5f) << "a move is no turn";
    object.m_gofFlags |= TOK::gofOrientChanged;
    renderObj.Update();
    EXPECT_NEAR(t.R0.y, 1.0f, 1e-5f);
    // Scale has no flag: the update notices the new value by itself. 300 percent makes the radius
    // 2 * 3 = 6 and leaves the centre in place.
    object.m_nScale = 300;
    renderObj.Update();
    EXPECT_FLOAT_EQ(t.S, 3.0f);
    EXPECT_FLOAT_EQ(renderObj.GetWorldSphere().radius, 6.0f);
    EXPECT_FLOAT_EQ(renderObj.GetWorldSphere().x, 5.0f);
}

TEST_F(GameRenderObjTest, ADecalStateMakesATerrainDecalSortedByItsClass)
{
    TOK::Entity& entity = NewEntity("Path", {{"idle", {{"tri.smsh"}}}});
    entity.m_pStates[0].m_bTerrainDecal = true;
    // Static because the hook is a plain function pointer: a lambda that captured a local could
    // not be converted to one.
    static uint32_t s_uSortValue = 0;
    g_objectRenderHooks.pfnMakeTerrainDecal = [](TOK::GameObject&, uint32_t uSortValue) -> std::unique_ptr<IRenderObj> {
        s_uSortValue = uSortValue;
        return std::make_unique<CountedRenderObj>(nullptr, kTerrainDecalRenderObjId);
    };
    TOK::GameObject& object = NewObject(entity, {0, 1000, 0}, {{"sort_key", 3}});
    GameRenderObj& renderObj = Draw(object);
    // Cleared right after Draw and before the first ASSERT, which could leave the test early with
    // the hook still set for later ones.
    g_objectRenderHooks.pfnMakeTerrainDecal = nullptr;
    ASSERT_NE(renderObj.GetInner(), nullptr);
    EXPECT_EQ(renderObj.GetInner()->GetTypeId(), kTerrainDecalRenderObjId);
    const uint32_t uId = object.GetHandle().m_value;
    // The class's sort_key fills the high 16 bits and the handle, folded to 16 bits, the low ones.
    // For example, a handle of 0x00020005 gives 5 + 2 = 7 and a sort value of 0x00030007. Decals
    // thus sort by class first and are then spread by object.
    EXPECT_EQ(s_uSortValue, 3u << 16 | ((uId + (uId >> 16)) & 0xFFFF));
    EXPECT_FLOAT_EQ(renderObj.GetLocalSphere()[3], 1.0f) << "a decal's sphere is its own";
}

TEST_F(GameRenderObjTest, TheWorldMatrixOfAFreeObjectTurnsByWholeDegreesAboutItsStoredAxis)
{
    TOK::GameObject& object = NewObject(House(), {300, 1000, 50});
    object.m_Orientation.m_axisX = 0;
    object.m_Orientation.m_axisY = 0;
    object.m_Orientation.m_axisZ = 4096;
    object.m_Orientation.m_angle = 90 * 60 + 59;  // the odd minutes are dropped
    D3DXMATRIX m;
    // Computed straight from the game object, without a render object. 5459 minutes hold 90 whole
    // degrees, so the result is an exact quarter turn.
    GetGameObjectWorldMatrix(object, m);
    EXPECT_NEAR(m.m[0][0], 0.0f, 1e-6f);
    // Row 0 is the image of the x axis, now along y. Row 3 holds the translation in metres.
    EXPECT_NEAR(m.m[0][1], 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m.m[3][0], 3.0f);
    EXPECT_FLOAT_EQ(m.m[3][1], 10.0f);
    EXPECT_FLOAT_EQ(m.m[3][2], 0.5f);
}

TEST_F(GameRenderObjTest, AnAttachedObjectSitsOnItsParentsSpotOrWaitsForItsBone)
{
    TOK::Entity& parentEntity = NewEntity("Tower", {{"idle", {{"man.skmsh"}}, "walk.skanm"}});
    parentEntity.m_nSpots = 3;
    parentEntity.m_pSpots = std::make_unique<TOK::EntitySpot[]>(3);
    parentEntity.m_pSpots[0].m_name = BAS::StringKey("Top");
    parentEntity.m_pSpots[0].m_matrix[14] = 5.0f;  // 5 m up
    parentEntity.m_pSpots[1].m_name = BAS::StringKey("Hand");
    parentEntity.m_pSpots[1].m_bone = BAS::StringKey("finger");
    parentEntity.m_pSpots[2].m_name = BAS::StringKey("Back");
    parentEntity.m_pSpots[2].m_bone = BAS::StringKey("root");  // bone names are lower case
    parentEntity.m_pSpots[2].m_matrix[12] = 2.0f;  // 2 m along x from the bone
    TOK::Entity& flagEntity = House();
    // The construction's update is the first: a missing bone is given up
    // there, and the object sits on the spot from the next update on.
    struct Case {
        int16_t iSpot;
        bool bBoneFlag;  // after the update
        size_t uWarnings;
    };
    // Spot 0 names no bone, spot 1 names one that the skeleton lacks, and spot 2 one that it has.
    // Only the last stays attached to a bone, and only the missing one logs a warning.
    for (const Case& c : {Case{0, false, 0}, Case{1, false, 1}, Case{2, true, 0}}) {
        TOK::GameObject& parent = NewObject(parentEntity, {0, 1000, 0});
        GameRenderObj& parentObj = Draw(parent);
        parentObj.Update();
        // This must come before the flag is updated, because a bone's position can be used only
        // once the parent has been posed.
        parentObj.PrepareRender();  // poses the bones
        // The record is stored in the fixture's list because the class instance below refers to it
        // and must not outlive it.
        auto& info = *m_infos.emplace_back(std::make_unique<TOK::StaticClassInfo>());
        info.entity = &flagEntity;
        auto* pFlag = new TOK::GameObject(new FakeClassInstance(info, {}, {}), false);
        pFlag->m_nState = int16_t(State("idle"));
        parent.Attach(*pFlag, c.iSpot);
        m_log.Take("");
        GameRenderObj& flagObj = Draw(*pFlag);
        flagObj.Update();
        EXPECT_EQ(pFlag->IsBoneAttached(), c.bBoneFlag) << c.iSpot;
        const Transform& t = flagObj.GetInner()->GetTransform();
        // The parent stands at 1000 cm, so y is 10 m in all three cases, including the one whose
        // bone was given up.
        EXPECT_FLOAT_EQ(t.P.y, 10.0f) << c.iSpot;
        if (c.bBoneFlag) { EXPECT_FLOAT_EQ(t.P.x, 2.0f) << "the spot's offset from the bone"; }
        const std::vector<std::string> lines = m_log.Take("can't find bone");
        // The flag has been updated twice by now, yet a missing bone is reported once: after
        // giving up, the object no longer looks for it.
        EXPECT_EQ(lines.size(), c.uWarnings) << (lines.empty() ? "" : lines[0]);
    }
}

} // namespace
