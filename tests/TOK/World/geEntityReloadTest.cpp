// The developer reload against a recording render engine: which paths
// release which states' render data, the collection before each release,
// and the textures and UI images.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "tests/TOK/ConsoleCapture.h"
#include "tests/TOK/RecordingRenderEngine.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geEntityReload.h"

namespace {

using TOK::Entity;
using TOK::EntityState;

// Holds four entities in the global tables and installs the recording engine as the render engine.
// Tests make script calls and compare the engine's recorded lines, so both the order and the
// number of releases count.
class EntityReloadTest : public ConsoleCaptureOn<LuaStateFixture> {
protected:
    void SetUp() override
    {
        ConsoleCaptureOn<LuaStateFixture>::SetUp();
        // The entity tables are global and outlive a test, so they are shut down both before
        // filling and again in TearDown.
        TOK::ShutdownEntityManager();
        // Has to come before AddEntity, which sizes each state map by it. With 3 states, the
        // largest usable index is 2, which House takes.
        TOK::g_entityTables.m_nStates = 3;
        TOK::RegisterReloadScriptFunctions(L);
        g_pRenderEngine = &m_engine;

        Entity& house = AddEntity("House", {0, 2});
        // Slot 0 of the entity's own states, which is global state 0 here. House's second own
        // state, global 2, names no files, so the file reloads below release state 0 alone.
        EntityState& idle = house.m_pStates[0];
        idle.m_animFile = "Anims/house.anim";
        idle.m_nMeshes = 2;
        idle.m_pMeshes = std::make_unique<TOK::EntityStateMesh[]>(2);
        idle.m_pMeshes[0].m_file = "Meshes/house.mesh";
        // Between the two meshes wood.mat fills three slots, yet its reload is expected to release
        // twice: once for each mesh using it, not for each slot. Stone.mat has a capital to show
        // that case is ignored.
        idle.m_pMeshes[0].m_materials = {{BAS::StringKey("a"), "Mat/wood.mat"}, {BAS::StringKey("b"), "Mat/Stone.mat"}};
        idle.m_pMeshes[1].m_file = "Meshes/house_lod.mesh";
        idle.m_pMeshes[1].m_materials = {{BAS::StringKey("a"), "Mat/wood.mat"}, {BAS::StringKey("b"), "Mat/wood.mat"}};
        // HouseBig and housetest begin with "house" in different case and Tree does not, which
        // shows that an entity file name selects by prefix, ignoring case.
        AddEntity("HouseBig", {0});
        AddEntity("housetest", {1});
        AddEntity("Tree", {0});
    }

    void TearDown() override
    {
        // Cleared before the tables go, so that nothing run during shutdown reaches the recorder,
        // and before the member it points to is destroyed.
        g_pRenderEngine = nullptr;
        TOK::ShutdownEntityManager();
        ConsoleCaptureOn<LuaStateFixture>::TearDown();
    }

    // Own states at the global indices, in load order.
    Entity& AddEntity(const char* szName, std::initializer_list<int32_t> states)
    {
        auto pEntity = std::make_unique<Entity>();
        // The reference stays valid after pEntity is moved into the table, because the move hands
        // over the pointer and leaves the entity where it is.
        Entity& entity = *pEntity;
        entity.m_name = szName;
        entity.m_nStates = static_cast<int32_t>(states.size());
        entity.m_pStates = std::make_unique<EntityState[]>(states.size());
        entity.m_nStateMapSize = TOK::g_entityTables.m_nStates;
        // make_unique zeroes the array, and 0 marks a state the entity does not have.
        entity.m_pStateMap = std::make_unique<int32_t[]>(size_t(entity.m_nStateMapSize));
        int32_t v = 0;
        // Entries are one-based positions among the entity's own states. For {0, 2} of three
        // states the map becomes 1, 0, 2.
        for (int32_t iState : states) entity.m_pStateMap[size_t(iState)] = ++v;
        TOK::g_entityTables.m_entities[entity.m_name] = std::move(pEntity);
        TOK::g_entityTables.m_entityNames.push_back(entity.m_name);
        return entity;
    }

    // The engine's lines for one call, which must answer no results.
    std::vector<std::string> Call(const std::string& strCall)
    {
        m_engine.m_calls.clear();
        // select('#', ...) counts what the call returns, which tells no results apart from a
        // single nil.
        Run("results = select('#', " + strCall + ")");
        EXPECT_EQ(Global("results"), "0") << strCall;
        return m_engine.m_calls;
    }

    // Each release comes after a collection of its own.
    static std::vector<std::string> Released(std::initializer_list<const char*> releases)
    {
        std::vector<std::string> calls;
        for (const char* sz : releases) {
            // Two releases therefore give four lines. A single collection shared by both would not
            // compare equal.
            calls.push_back("CollectAll");
            calls.push_back(sz);
        }
        return calls;
    }

    RecordingRenderEngine m_engine;
};

struct ReloadCase {
    const char* szCall;
    std::vector<std::string> calls;
};

TEST_F(EntityReloadTest, PathsAndTheReleasesTheyMake)
{
    // The button is known both as an image and as texture 8. The expected line is InvalidateImages
    // alone, so a match among the images keeps the texture from being unloaded.
    m_engine.m_images = {"ui/button.tga"};
    m_engine.m_textureIds = {{"Textures/rock.dds", 7}, {"UI/Button.tga", 8}};
    const std::vector<std::string> none;
    // The "appdata/" prefix must match in case, while the rest of the path need not. An entity
    // path also needs ".ent.xml.reload" with its leading dot. When nothing stands before that dot,
    // the empty name is a prefix of every entity, Tree included.
    const ReloadCase cases[] = {
        {"ReloadEntity('appdata/Buildings/House.ent.xml.reload', '')",
         Released({"Reload House 0 meshes materials", "Reload House 2 meshes materials",
                   "Reload HouseBig 0 meshes materials", "Reload housetest 1 meshes materials"})},
        {"ReloadEntity('appdata/HOUSEBIG.ent.xml.reload', '')", Released({"Reload HouseBig 0 meshes materials"})},
        {"ReloadEntity('appdata/x/.ent.xml.reload', '')",
         Released({"Reload House 0 meshes materials", "Reload House 2 meshes materials",
                   "Reload HouseBig 0 meshes materials", "Reload housetest 1 meshes materials",
                   "Reload Tree 0 meshes materials"})},
        {"ReloadEntity('AppData/Buildings/House.ent.xml.reload', '')", none},
        {"ReloadEntity('appdata/Buildings/House.ent.xml', '')", none},
        {"ReloadEntity('appdata/ent.xml.reload', '')", none},
        {"ReloadEntity('appdata/Buildings/Barn.ent.xml.reload', '')", none},
        {"ReloadEntityComponent('appdata/meshes/HOUSE.mesh', '')", Released({"Reload House 0 meshes"})},
        {"ReloadEntityComponent('appdata/Mat/WOOD.mat', '')",
         Released({"Reload House 0 materials", "Reload House 0 materials"})},
        {"ReloadEntityComponent('appdata/Mat/stone.mat', '')", Released({"Reload House 0 materials"})},
        {"ReloadEntityComponent('appdata/Anims/house.anim', '')", Released({"Reload House 0 meshes materials"})},
        {"ReloadEntityComponent('Meshes/house.mesh', '')", none},
        {"ReloadEntityComponent('appdata/Meshes/barn.mesh', '')", none},
        {"ReloadTexture('appdata/UI/Button.tga', '')", {"InvalidateImages"}},
        {"ReloadTexture('appdata/Textures/rock.dds', '')", {"UnloadTexture 7"}},
        {"ReloadTexture('appdata/Textures/none.dds', '')", none},
        {"ReloadTexture('appdata/', '')", none},
        {"ReloadTexture('Textures/rock.dds', '')", none},
    };
    for (const ReloadCase& c : cases) EXPECT_EQ(Call(c.szCall), c.calls) << c.szCall;
    // Paths that match nothing are passed over silently, so the empty cases must leave no console
    // line either.
    EXPECT_TRUE(TakeLines().empty()) << "nothing is reported";
}

TEST_F(EntityReloadTest, BadArgumentsAreReportedAndReloadNothing)
{
    // Each text is only a part of the report, looked for in its first line.
    const std::pair<const char*, const char*> cases[] = {
        {"ReloadEntity('appdata/House.ent.xml.reload')", "2 expected, got 1"},
        {"ReloadTexture(1, 'appdata/x.dds')", "arg 1 - 'string' expected, got 'number'."},
        {"ReloadEntityComponent('appdata/Mat/wood.mat', {})", "arg 2 - 'string' expected, got 'table'."},
    };
    for (const auto& [szCall, szReport] : cases) {
        EXPECT_TRUE(Call(szCall).empty()) << szCall;
        const std::vector<std::string> lines = TakeLines();
        // Stops the test here, since the next line reads lines[0].
        ASSERT_FALSE(lines.empty()) << szCall;
        EXPECT_NE(lines[0].find(szReport), std::string::npos) << lines[0];
    }
}

TEST_F(EntityReloadTest, WithoutARenderEngineNothingHappens)
{
    // The recorder itself still exists, so it can show that no call reached it by some other way.
    g_pRenderEngine = nullptr;
    Run("ReloadEntity('appdata/House.ent.xml.reload', '')");
    EXPECT_TRUE(m_engine.m_calls.empty());
}

} // namespace
