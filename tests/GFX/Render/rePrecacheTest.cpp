// Precaching: quanta run at once outside the loading screen and wait in the
// precache cache while it is active; the cache's step builds every
// entity's states; the precache list's step takes shaders, then entities,
// then textures, one a step, and logs the entities in "Debug".
#include "GFX/Render/rePrecache.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsPool.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"
#include "tests/TOK/LogCapture.h"

using namespace GFX;

namespace {

// Notes its run in the shared log and answers as told.
class NotingQuant final : public IPrecacheQuant {
public:
    NotingQuant(std::vector<std::string>& log, std::string strName, bool bResult)
        : m_log(log), m_strName(std::move(strName)), m_bResult(bResult)
    {
    }
    ~NotingQuant() override { m_log.push_back("deleted " + m_strName); }
    bool Run() override
    {
        m_log.push_back("ran " + m_strName);
        return m_bResult;
    }

private:
    std::vector<std::string>& m_log;
    std::string m_strName;
    bool m_bResult;
};

std::vector<std::string> s_log;

// The scene renderer's builder: notes the state and submits one quantum for it.
void NoteAndSubmit(TOK::Entity& entity, int32_t iState)
{
    const std::string strState = std::string(entity.m_name.c_str()) + "/" + std::to_string(iState);
    s_log.push_back("build " + strState);
    SubmitPrecacheQuant(std::make_unique<NotingQuant>(s_log, strState, true));
}

class Precache : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_log.clear();
        GetPrecacheCache().Reset();
        SetStateRenderDataBuilder(NoteAndSubmit);
        BAS::SetGlobalFS(BAS::CreatePackFS(BAS::CreateBlockPool(BAS::CreateMemBlock(0x10000), 8)));
        TOK::InitEntityManager({});
        TOK::g_entityTables.m_nIdleState = 0;
        AddEntity("House");
        AddEntity("Oak");
    }
    void TearDown() override
    {
        TOK::ShutdownEntityManager();
        BAS::ShutdownGlobalFS();
        SetStateRenderDataBuilder(nullptr);
        GetPrecacheCache().Reset();
    }

    // An entity of the one idle state, without a state map.
    static void AddEntity(const char* szName)
    {
        auto pEntity = std::make_unique<TOK::Entity>();
        pEntity->m_name = BAS::StringKey(szName);
        TOK::g_entityTables.m_entityNames.push_back(pEntity->m_name);
        TOK::g_entityTables.m_entities[pEntity->m_name] = std::move(pEntity);
    }

    static void WriteList(const std::string& strText)
    {
        BAS::FSCreateDir("data");
        BAS::RCPtr<BAS::IBlock> pFile =
            BAS::FSOpen("data/precache.ini", BAS::FS::omWrite | BAS::FS::omCreate | BAS::FS::omTruncate);
        pFile->SetSize(static_cast<uint32_t>(strText.size()));
        pFile->Write(0, strText.data(), static_cast<uint32_t>(strText.size()));
    }

    LogCapture m_capture;
};

TEST_F(Precache, OutsideTheCacheAQuantumRunsAtOnceAndAnswersItsResult)
{
    for (bool bResult : {true, false}) {
        s_log.clear();
        EXPECT_EQ(SubmitPrecacheQuant(std::make_unique<NotingQuant>(s_log, "q", bResult)), bResult);
        EXPECT_EQ(s_log, (std::vector<std::string>{"ran q", "deleted q"}));
    }
}

TEST_F(Precache, TheActiveCacheBuildsEveryStateThenRunsOneQuantumAStep)
{
    PrecacheCache& cache = GetPrecacheCache();
    cache.Begin();
    EXPECT_TRUE(cache.IsActive());
    EXPECT_EQ(s_log, (std::vector<std::string>{"build House/0", "build Oak/0"})) << "built, nothing ran";
    EXPECT_TRUE(SubmitPrecacheQuant(std::make_unique<NotingQuant>(s_log, "failing", false)))
        << "a waiting quantum answers true";
    ASSERT_EQ(cache.GetCount(), 3u);

    s_log.clear();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(cache.IsDone());
        cache.Step();
    }
    EXPECT_TRUE(cache.IsDone());
    EXPECT_EQ(s_log, (std::vector<std::string>{"ran House/0", "deleted House/0", "ran Oak/0", "deleted Oak/0",
                                               "ran failing", "deleted failing"}));
    cache.Step();  // an empty cache steps over nothing
    cache.End();
    EXPECT_FALSE(cache.IsActive());
    s_log.clear();
    SubmitPrecacheQuant(std::make_unique<NotingQuant>(s_log, "later", true));
    EXPECT_EQ(s_log, (std::vector<std::string>{"ran later", "deleted later"})) << "after End quanta run at once";
}

TEST_F(Precache, TheListTakesShadersThenEntitiesThenTexturesOneAStep)
{
    WriteList("[Textures]\nt1=a.dds\nt2=b.dds\nt3=c.dds\n[Entity]\nx=Oak\ny=Nobody\n"
              "[Shaders]\ns1=shaders/Static.fx\ns2=shaders/Static.fx|DIFFUSEMAP\n");
    const std::unique_ptr<ProgressivePrecache> pList = LoadPrecacheList();
    pList->Begin();
    std::vector<size_t> buildsAfterStep;
    while (!pList->IsDone()) {
        pList->Step();
        buildsAfterStep.push_back(s_log.size());
        ASSERT_LE(buildsAfterStep.size(), 10u);
    }
    pList->End();
    // Two shader steps build nothing, Oak builds its one state (running the
    // quantum at once), the unknown name builds nothing, then three textures.
    EXPECT_EQ(buildsAfterStep, (std::vector<size_t>{0, 0, 3, 3, 3, 3, 3}));
    EXPECT_EQ(s_log, (std::vector<std::string>{"build Oak/0", "ran Oak/0", "deleted Oak/0"}));
    const std::vector<std::string> lines = m_capture.Take("ecach");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Precaching entity Oak..."), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Unable to precache entity Nobody!"), std::string::npos) << lines[1];
}

TEST_F(Precache, AListWithoutSectionsOrWithoutFileIsDoneAtOnceAndADamagedOneIsToldOf)
{
    m_capture.Take("");
    EXPECT_TRUE(LoadPrecacheList()->IsDone());
    EXPECT_TRUE(m_capture.Take("precache.ini").empty()) << "no list is no fault";
    for (const char* szText : {"; nothing to precache\n", "\x7f\x01garbage[[", "[Shader]\ns=Static.fx\n"}) {
        WriteList(szText);
        EXPECT_TRUE(LoadPrecacheList()->IsDone()) << szText;
        EXPECT_EQ(m_capture.Take("data/precache.ini names nothing").size(), 1u) << szText;
    }
}

} // namespace
