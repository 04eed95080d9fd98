// The bundled base classes over the bundled entities, as start-up has them:
// entities loaded, the class script run, the snapshot taken, the handle
// table sized by config.ini.
#include <memory>

#include "BAS/Data/dtIni.h"
#include "tests/TOK/World/EntityFixture.h"
#include "TOK/App/appGlobals.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geObjectFlags.h"
#include "TOK/Script/luaBoxLib.h"
#include "TOK/Script/luaClassLib.h"
#include "TOK/Script/luaPointLib.h"
#include "TOK/Script/luaRunScript.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/Script/luaStaticClassManager.h"

namespace {

using namespace TOK;

class SampleClassesTest : public EntityFixture {
protected:
    void SetUp() override
    {
        EntityFixture::SetUp();
        // Entities come before the classes, because the class snapshot links each class to its
        // entity.
        LoadSampleEntities();

        g_Config = BAS::LoadIniFile("config.ini");
        ASSERT_TRUE(g_Config);
        // Changed in the loaded settings before the Lua state is opened, and not written back to
        // the file.
        g_Config->SetInt("Engine", "LuaMemory", 8);
        g_LuaState = OpenLua();
        OpenPointLib(g_LuaState);
        OpenBoxLib(g_LuaState);
        RegisterClassLib(g_LuaState);
        ASSERT_TRUE(LuaDoFile(g_LuaState, "Data/TOK/autorun.lua", nullptr, true));
        // Taken after the script has run, since the snapshot is built from the classes that the
        // script defines.
        SetClassManager(NewStaticClassManager());
        HandleManager::CreateFromConfig(*g_Config);
    }

    void TearDown() override
    {
        // The snapshot and handle tables go while Lua and the settings still exist, and the
        // settings are dropped after Lua is closed.
        ClearStaticClassTable();
        HandleManager::FreeTables();
        DoneLua();
        g_Config = nullptr;
        EntityFixture::TearDown();
    }
};

TEST_F(SampleClassesTest, ClassesFindTheirEntities)
{
    // This number comes from config.ini, so changing the setting there means changing it here.
    EXPECT_EQ(g_pHandleManager->GetAsyncHandles(), 32768);
    EXPECT_TRUE(IsKindOf("House", "Building"));
    EXPECT_TRUE(IsDescendantOf("Worker", "CObject"));
    EXPECT_TRUE(ClassExists("Realm"));
    for (const char* szClass : {"House", "Worker", "Oak"}) {
        SCOPED_TRACE(szClass);
        const StaticClassInfo* pInfo = LookupStaticClassInfo(szClass);
        ASSERT_NE(pInfo, nullptr);
        EXPECT_EQ(pInfo->entity, FindEntityByKey(szClass));
        // Needed beside the comparison above, which would also pass if both look-ups returned
        // null.
        EXPECT_NE(pInfo->entity, nullptr);
        // Freed at the end of each round, so no object outlives the handle tables released in
        // TearDown.
        std::unique_ptr<GameObject> p(CreateGameObject(szClass));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetEntity(), pInfo->entity);
        EXPECT_NE(p->m_nState, -1);
    }
    // Two flags combined: 0x100 and 0x8.
    EXPECT_EQ(LookupStaticClassInfo("House")->enumflags, 0x108);
    EXPECT_EQ(LookupStaticClassInfo("Oak")->fade_distance_max, 90);
    std::unique_ptr<GameObject> realm(CreateGameObject("Realm"));
    // A class may exist without an entity; creating its object still works and yields a null
    // entity.
    EXPECT_EQ(realm->GetEntity(), nullptr);
}

// A trail is drawn only for a trail object, and takes its columns from the
// spots of its parent's default state: the walker's trail needs both.
TEST_F(SampleClassesTest, TheWalkersTrailIsATrailOverTwoSpotsOfEveryState)
{
    std::unique_ptr<GameObject> trail(CreateGameObject("DustTrail"));
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->GetVisualClass(), 2) << "a trail object";
    const StaticClassInfo& info = *LookupStaticClassInfo("DustTrail");
    EXPECT_EQ(info.trail_length, 24);
    EXPECT_TRUE(info.enumflags & efVisible) << "drawn with its parent";

    std::unique_ptr<GameObject> walker(CreateGameObject("Walker"));
    ASSERT_NE(walker, nullptr);
    // State -1 asks for the default state, the one a trail takes its columns from.
    const SpotRange first = walker->GetSpotRange(-1, GetSpotTypeByName("Trail1"));
    const SpotRange second = walker->GetSpotRange(-1, GetSpotTypeByName("Trail2"));
    // The range is half-open, so begin below end means at least one spot was found.
    ASSERT_LT(first.m_nBegin, first.m_nEnd);
    ASSERT_LT(second.m_nBegin, second.m_nEnd);
    // Different starts rule out both names resolving to the same spot, which would leave the trail
    // without width.
    EXPECT_NE(first.m_nBegin, second.m_nBegin);
}

} // namespace
