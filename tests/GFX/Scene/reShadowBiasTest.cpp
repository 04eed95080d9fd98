// The shadow-bias sets from the script table: their order, the entities'
// sets by class, the values and cull modes read, the projection's exchange,
// and the built-in sets where the table cannot serve.
#include "GFX/Scene/reShadowBias.h"

#include <map>
#include <memory>

#include "GFX/Device/reRenderContext.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/World/geEntity.h"
#include "tests/TOK/LogCapture.h"
#include "tests/TOK/LuaStateFixture.h"

namespace {

using GFX::ShadowBias;

// Joins a Lua state with a class manager and hand-made static classes, so that Init can match
// script classes to entities.
class ShadowBiasTable : public LuaStateFixture {
protected:
    void SetUp() override
    {
        LuaStateFixture::SetUp();
        TOK::SetClassManager(&m_classes);
    }

    // The static class table is global and holds infos made with new in AddClass, so they are
    // deleted and erased here, found by the keys of m_entities. The entities stay owned by that
    // map. The class manager is a member of the fixture and must be unhooked before it dies.
    void TearDown() override
    {
        for (auto& [key, entity] : m_entities) {
            delete TOK::StaticClassTable[key];
            TOK::StaticClassTable.erase(key);
        }
        TOK::SetClassManager(nullptr);
        LuaStateFixture::TearDown();
    }

    // A script class whose entity refers to the set by name ("" for none).
    TOK::Entity& AddClass(const char* szClass, const char* szSet)
    {
        const BAS::StringKey key(szClass);
        auto* pInfo = new TOK::StaticClassInfo;
        m_entities[key] = std::make_unique<TOK::Entity>();
        // No set has index 77, so an entity that reads 0 afterwards shows that Init wrote the
        // fallback and did not just leave the field alone.
        m_entities[key]->m_iShadowBias = 77;
        pInfo->entity = m_entities[key].get();
        pInfo->ShadowBias = szSet;
        TOK::StaticClassTable[key] = pInfo;
        // "game or" keeps the classes added by earlier calls. The name is pasted after a dot, so
        // it must be a plain Lua identifier.
        Run(std::string("game = game or {g_Classes = {}} game.g_Classes.") + szClass + " = {}");
        return *m_entities[key];
    }

    std::vector<std::string> Names(ShadowBias& table)
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < table.Count(); ++i) names.push_back(table.Get(int32_t(i))->name);
        return names;
    }

    TOK::CLuaClassManager m_classes;
    std::map<BAS::StringKey, std::unique_ptr<TOK::Entity>> m_entities;
    LogCapture m_log;
};

// Default must land at index 0 and terrain at 1. Their names match without regard to case but keep
// the script's spelling. The cases hold at most one further set, because Lua does not define the
// order in which a table's keys are walked.
TEST_F(ShadowBiasTable, DefaultAndTerrainComeFirstWhateverTheOrder)
{
    struct Case {
        const char* szTable;
        std::vector<std::string> names;
    };
    for (const Case& c : {
             Case{"ShadowBias = {default = {}, rock = {}, terrain = {}}", {"default", "terrain", "rock"}},
             Case{"ShadowBias = {rock = {}, TERRAIN = {}, Default = {}}", {"Default", "TERRAIN", "rock"}},
             Case{"ShadowBias = {terrain = {}, default = {}}", {"default", "terrain"}},
         }) {
        Run(c.szTable);
        ShadowBias table;
        table.Init();
        EXPECT_EQ(Names(table), c.names) << c.szTable;
    }
}

TEST_F(ShadowBiasTable, AnUnusableTableGivesTheBuiltInSets)
{
    // Both default and terrain are required: the last two tables lack one of them. In the fourth,
    // ssdb = 2 must not leak through, as the whole table is dropped and index 0 keeps 0.
    for (const char* szTable : {"ShadowBias = nil", "ShadowBias = {}", "ShadowBias = 5",
                                "ShadowBias = {default = {ssdb = 2}, rock = {}}", "ShadowBias = {terrain = {}}"}) {
        Run(szTable);
        ShadowBias table;
        table.Init();
        table.Read(); // keeps the built-in values: there is no table to read
        ASSERT_EQ(Names(table), (std::vector<std::string>{"Default", "Terrain"})) << szTable;
        EXPECT_EQ(table.Get(0)->cull, GFX::kShadowCullCounterClockwise);
        EXPECT_EQ(table.Get(0)->ssdb, 0.0f);
        EXPECT_EQ(table.Get(1)->ssdb, 0.75f);
        EXPECT_EQ(table.Get(1)->ssrb, 0.01f);
        EXPECT_EQ(table.Get(1)->sssb, 0.0f);
        EXPECT_EQ(table.Get(1)->cull, GFX::kShadowCullClockwise);
    }
    // The count covers the whole loop of five tables; the test does not tie the messages to
    // particular ones.
    EXPECT_EQ(m_log.Take("ShadowBias::Init() failed to initialize - using default settings! See reShadowBias for more "
                         "info!")
                  .size(),
              3u);
}

// Entities store an index, not a name. "ROCK" finds rock at index 2, after default and terrain,
// while an empty or unknown name falls back to 0.
TEST_F(ShadowBiasTable, EntitiesTakeTheSetTheirClassNames)
{
    TOK::Entity& house = AddClass("House", "ROCK");
    TOK::Entity& tree = AddClass("Tree", "");
    TOK::Entity& ghost = AddClass("Ghost", "Glass");
    TOK::Entity& ghost2 = AddClass("Ghost2", "Glass");
    // The classes are registered before this point because Init is what writes the index into
    // their entities.
    Run("ShadowBias = {default = {}, rock = {}, terrain = {}}");
    ShadowBias table;
    table.Init();
    EXPECT_EQ(house.m_iShadowBias, 2);
    EXPECT_EQ(tree.m_iShadowBias, 0);
    EXPECT_EQ(ghost.m_iShadowBias, 0);
    EXPECT_EQ(ghost2.m_iShadowBias, 0);
    const auto lines = m_log.Take("refered to not specified shadow bias 'Glass'!");
    // One message per class, even though both name the same set. The text searched for below has
    // no closing quote, so it fits Ghost and Ghost2 and leaves their order open.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("ShadowBias::Init() - class 'Ghost"), std::string::npos);
}

// Init builds the list of sets and Read then fills in their values. The faces words are matched
// without regard to case: back gives clockwise culling and front counter-clockwise.
TEST_F(ShadowBiasTable, ReadTakesValuesAndFaces)
{
    // The script numbers are integers: fractions are written as text.
    Run("ShadowBias = {default = {ssdb = '0.5', faces = 'Back'}, terrain = {sssb = '1.5', faces = 'front'},"
        " rock = {ssrb = '0.25', tsdb = 2, tssb = 3, tsrb = 4}, glass = {faces = 'none'}, wood = {faces = 'all'}}");
    ShadowBias table;
    table.Init();
    table.Read();
    EXPECT_EQ(table.Get(0)->ssdb, 0.5f);
    EXPECT_EQ(table.Get(0)->cull, GFX::kShadowCullClockwise);
    EXPECT_EQ(table.Get(1)->sssb, 1.5f);
    EXPECT_EQ(table.Get(1)->cull, GFX::kShadowCullCounterClockwise);
    // Rock, glass and wood may come in any order from index 2 on, so rock is recognised by its
    // name.
    for (size_t i = 2; i < table.Count(); ++i) {
        const GFX::ShadowBiasRecord& r = *table.Get(int32_t(i));
        EXPECT_EQ(r.cull, GFX::kShadowCullNone) << r.name; // missing, unknown and "all"
        if (r.name != "rock") continue;
        EXPECT_EQ(r.ssrb, 0.25f);
        EXPECT_EQ(r.tsdb, 2.0f);
        EXPECT_EQ(r.tssb, 3.0f);
        EXPECT_EQ(r.tsrb, 4.0f);
        // A value the script leaves out reads as 0.
        EXPECT_EQ(r.ssdb, 0.0f);
    }
    // An index outside the list, here -1 and 5, gives the default set instead of null.
    EXPECT_EQ(table.Get(-1), table.Get(0));
    EXPECT_EQ(table.Get(int32_t(table.Count())), table.Get(0));
}

TEST_F(ShadowBiasTable, ASetsNameIndexesTheTableAndRunsNothing)
{
    // Pasted into a piece of script, this name would close the index and run "Ran = 1". Used as a
    // plain key it just finds its ssdb of 3, and Ran stays nil.
    Run("ShadowBias = {default = {}, terrain = {}, ['x\"].ssdb; Ran = 1; --\\n'] = {ssdb = 3}}");
    ShadowBias table;
    table.Init();
    table.Read();
    ASSERT_EQ(table.Count(), 3u);
    EXPECT_EQ(table.Get(2)->ssdb, 3.0f);
    EXPECT_EQ(Global("Ran"), "nil");
}

TEST_F(ShadowBiasTable, AMirroringProjectionExchangesFrontAndBack)
{
    Run("ShadowBias = {default = {faces = 'back'}, terrain = {faces = 'back'}, rock = {faces = 'front'},"
        " wood = {faces = 'all'}}");
    ShadowBias table;
    table.Init();
    table.Read();
    GFX::RenderContext context;
    D3DXMATRIX mirror;
    D3DXMatrixIdentity(&mirror);
    // A negative x scale reverses the winding of projected triangles, which the context reports as
    // cull mode 3.
    mirror.m[0][0] = -1;
    context.SetMatrix(GFX::kMatLightProjection, mirror);
    ASSERT_EQ(context.GetShadowCullMode(), 3u);
    std::map<std::string, int32_t> culls;
    // Results are keyed by name because the order of rock and wood is not fixed. The map is shared
    // between calls, but the second call overwrites the same four names.
    auto cullsAfter = [&](GFX::RenderContext& c) {
        table.ApplyProjection(c);
        for (size_t i = 0; i < table.Count(); ++i) culls[table.Get(int32_t(i))->name] = table.Get(int32_t(i))->cull;
        return culls;
    };
    // Default goes from 2 to 3 and rock from 3 to 2. Terrain keeps 2 although it also says back,
    // and wood keeps 1 as it culls nothing.
    EXPECT_EQ(cullsAfter(context), (std::map<std::string, int32_t>{{"default", 3}, {"terrain", 2}, {"rock", 2},
                                                                   {"wood", 1}}));
    // The same table is applied again without the mirror: default must return from 3 to 2, so the
    // result may not depend on what the previous call left behind.
    GFX::RenderContext plain;
    EXPECT_EQ(cullsAfter(plain), (std::map<std::string, int32_t>{{"default", 2}, {"terrain", 2}, {"rock", 3},
                                                                 {"wood", 1}}));
}

} // namespace
