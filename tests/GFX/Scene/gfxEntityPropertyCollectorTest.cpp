// The class scan marks the entities of classes descending from "CDTObject",
// once a process, through the global class manager and the static records.
#include "GFX/Scene/gfxEntityPropertyCollector.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/World/geEntity.h"

namespace {

// Classes answered from lists: their order and which descend from "CDTObject".
class ListedClasses : public TOK::CLuaClassManager {
public:
    std::vector<std::string> m_order;
    std::set<std::string> m_cdtObjects;
    int m_nScans = 0;

    bool IsDescendantOf(BAS::StringKey cls, BAS::StringKey base) override
    {
        return std::string(base.c_str()) == "CDTObject" && m_cdtObjects.count(cls.c_str()) != 0;
    }
    void EnumClasses(TOK::IClassEnum& enumerator) override
    {
        ++m_nScans;
        for (const std::string& cls : m_order) enumerator.OnClass(BAS::StringKey(cls.c_str()));
    }
};

class EntityClassScan : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pPrevious = TOK::g_pClassManager;
        TOK::g_pClassManager = &m_classes;
        GFX::ResetEntityClassScan();
    }
    void TearDown() override
    {
        for (const auto& [name, info] : m_records) TOK::StaticClassTable.erase(BAS::StringKey(name.c_str()));
        TOK::g_pClassManager = m_pPrevious;
        GFX::ResetEntityClassScan();
    }

    // A class with a static record using the entity (or none), optionally a "CDTObject".
    void AddClass(const std::string& strClass, TOK::Entity* pEntity, bool bCDTObject)
    {
        m_classes.m_order.push_back(strClass);
        if (bCDTObject) m_classes.m_cdtObjects.insert(strClass);
        auto& pInfo = m_records[strClass];
        pInfo = std::make_unique<TOK::StaticClassInfo>();
        pInfo->entity = pEntity;
        TOK::StaticClassTable[BAS::StringKey(strClass.c_str())] = pInfo.get();
    }

    ListedClasses m_classes;
    TOK::IClassManager* m_pPrevious = nullptr;
    std::map<std::string, std::unique_ptr<TOK::StaticClassInfo>> m_records;
};

TEST_F(EntityClassScan, MarksEntitiesOfCDTObjectsOnceAndNeverClears)
{
    TOK::Entity chest, crate, rock;
    AddClass("Chest", &chest, true);
    // Two classes share the crate; one of them descending is enough, in either order.
    AddClass("CrateDescends", &crate, true);
    AddClass("CratePlain", &crate, false);
    AddClass("Rock", &rock, false);
    AddClass("NoEntity", nullptr, true);
    m_classes.m_order.push_back("NoRecord");
    m_classes.m_cdtObjects.insert("NoRecord");

    GFX::ScanEntityClassesOnce();
    EXPECT_TRUE(chest.m_bCDTObject);
    EXPECT_TRUE(crate.m_bCDTObject);
    EXPECT_FALSE(rock.m_bCDTObject);

    // Later entities and classes wait for the next process.
    TOK::Entity late;
    AddClass("Late", &late, true);
    GFX::ScanEntityClassesOnce();
    EXPECT_EQ(m_classes.m_nScans, 1);
    EXPECT_FALSE(late.m_bCDTObject);

    GFX::ResetEntityClassScan();
    m_classes.m_cdtObjects.erase("Chest");
    GFX::ScanEntityClassesOnce();
    EXPECT_TRUE(late.m_bCDTObject);
    EXPECT_TRUE(chest.m_bCDTObject) << "a mark stays";
}

TEST_F(EntityClassScan, WithoutAClassManagerNothingIsScannedOrMarked)
{
    TOK::Entity chest;
    AddClass("Chest", &chest, true);
    TOK::g_pClassManager = nullptr;
    GFX::ScanEntityClassesOnce();
    EXPECT_FALSE(chest.m_bCDTObject);
    EXPECT_EQ(m_classes.m_nScans, 0);
}

} // namespace
