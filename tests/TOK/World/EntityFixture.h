#pragma once
// Entity tests run over a pack in memory mounted as the global file system.
// Lines of the entity log category (through a log file in memory) and error
// boxes are collected, and the entity tables are empty before and after each
// test.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Core/crDebug.h"
#include "BAS/Core/crSystem.h"
#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsTrans.h"
#include "BAS/Files/fsWin.h"
#include "TOK/World/geEntityLog.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geEntityScan.h"
#include "TOK/World/geTerrainTypes.h"
#include "TOK/World/geTerrainTypesLoad.h"
#include "tests/TOK/World/ScriptTerrainTypes.h"

#include <gtest/gtest.h>

class EntityFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pPack = BAS::CreatePackFS(BAS::CreateBlockPool(BAS::CreateMemBlock(4096), 8));
        BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
        pTable->Mount(m_pPack, "");
        BAS::SetGlobalFS(pTable);
        BAS::SetDebuggerOutput(false);
        m_iLog = ::memfd_create("entity-log", 0);
        ASSERT_GE(m_iLog, 0);
        BAS::SetLogFile(m_iLog);
        s_boxes.clear();
        BAS::SetMessagePresenter(
            [](const char* szCaption, const char* szText) { s_boxes.push_back(std::string(szCaption) + ": " + szText); });
        TOK::ShutdownEntityManager();
    }

    void TearDown() override
    {
        TOK::ShutdownEntityManager();
        TOK::ResetTerrainTypes();
        BAS::SetMessagePresenter(nullptr);
        BAS::SetLogFile(-1);
        ::close(m_iLog);
        BAS::SetDebuggerOutput(true);
        BAS::ShutdownGlobalFS();
    }

    // Makes a folder of tests/data, or beside it, the global file system.
    static void MountTestData(const std::string& strFolder)
    {
        const char* szData = std::getenv("VL_TEST_DATA");
        BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
        pTable->Mount(BAS::CreateTransFS(std::string(szData ? szData : ".") + "/" + strFolder + "/", BAS::CreateWinFS()), "");
        BAS::ShutdownGlobalFS();
        BAS::SetGlobalFS(pTable);
    }

    void Write(const std::string& strPath, const std::string& text)
    {
        const size_t slash = strPath.rfind('/');
        if (slash != std::string::npos) m_pPack->CreateDir(strPath.substr(0, slash).c_str());
        BAS::RCPtr<BAS::IBlock> p = m_pPack->Open(strPath.c_str(), 0x0E);
        p->SetSize(uint32_t(text.size()));
        p->Write(0, text.data(), uint32_t(text.size()));
    }

    // The entity log lines since the last call, without their line ends.
    std::vector<std::string> TakeLog()
    {
        std::string text(static_cast<size_t>(::lseek(m_iLog, 0, SEEK_END)), '\0');
        EXPECT_EQ(::pread(m_iLog, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
        EXPECT_EQ(::ftruncate(m_iLog, 0), 0);
        ::lseek(m_iLog, 0, SEEK_SET);
        std::vector<std::string> lines;
        std::istringstream stream(text);
        for (std::string line; std::getline(stream, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.rfind("[TOK_Entity", 0) == 0) lines.push_back(line);
        }
        return lines;
    }

    std::vector<std::string> TakeBoxes() { return std::exchange(s_boxes, {}); }

    // Loads every written entity as start-up does, from the given table.
    void LoadAll(TOK::EntityFileTable files)
    {
        BAS::IProgressiveLoad* pLoad = TOK::InitEntityManager(std::move(files));
        pLoad->Begin();
        while (!pLoad->IsDone()) pLoad->Step();
        pLoad->End();
    }

    // Loads the sample's entities from data/, with the sample's three terrain types.
    void LoadSampleEntities()
    {
        {
            ScriptTerrainTypes script("TerrainTextures = { terrains = { [0] = { name = 'Grass' }, [1] = { name = 'Paving' }, "
                                      "[2] = { name = 'Soil' } } }");
            TOK::LoadTerrainTextures(script);
        }
        MountTestData("../../data");
        TOK::EntityFileTable files;
        TOK::ScanEntityFolders(files);
        LoadAll(std::move(files));
    }

    BAS::RCPtr<BAS::IFileSystem> m_pPack;
    int m_iLog = -1;
    static inline std::vector<std::string> s_boxes;
};
