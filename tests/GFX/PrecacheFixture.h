#pragma once
// Two entities of one idle state over an empty file system in memory, a
// state render data builder that notes each state it builds and submits a
// quantum for it, and quanta that note their runs and deletions in the same
// log.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsPool.h"
#include "GFX/Render/rePrecache.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"
#include "tests/TOK/LogCapture.h"

namespace PrecacheTest {

// Notes its run in the shared log and answers as told.
class NotingQuant final : public GFX::IPrecacheQuant {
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

inline std::vector<std::string> g_log;

// The scene renderer's builder: notes the state and submits one quantum for it.
inline void NoteAndSubmit(TOK::Entity& entity, int32_t iState)
{
    const std::string strState = std::string(entity.m_name.c_str()) + "/" + std::to_string(iState);
    g_log.push_back("build " + strState);
    GFX::SubmitPrecacheQuant(std::make_unique<NotingQuant>(g_log, strState, true));
}

} // namespace PrecacheTest

class Precache : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrecacheTest::g_log.clear();
        GFX::GetPrecacheCache().Reset();
        GFX::SetStateRenderDataBuilder(PrecacheTest::NoteAndSubmit);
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
        GFX::SetStateRenderDataBuilder(nullptr);
        GFX::GetPrecacheCache().Reset();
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
