#pragma once
// Entity tests run over a pack in memory mounted as the global file system.
// Lines of the entity log category and error boxes are collected, and the
// entity tables are empty before and after each test.
#include <string>
#include <vector>

#include "BAS/blkMemBlock.h"
#include "BAS/crConsoleHook.h"
#include "BAS/crDebug.h"
#include "BAS/crSystem.h"
#include "BAS/fsDispatch.h"
#include "BAS/fsGlobal.h"
#include "BAS/fsPack.h"
#include "TOK/geEntityLog.h"
#include "TOK/geEntityManager.h"
#include "TOK/geTerrainTypes.h"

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
        TOK::g_catEntity.m_uFlags |= BAS::dcfConsole;
        BAS::TakeQueuedConsoleLines();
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
        TOK::g_catEntity.m_uFlags &= ~BAS::dcfConsole;
        BAS::TakeQueuedConsoleLines();
        BAS::SetDebuggerOutput(true);
        BAS::ShutdownGlobalFS();
    }

    void Write(const std::string& strPath, const std::string& text)
    {
        const size_t slash = strPath.rfind('/');
        if (slash != std::string::npos) m_pPack->CreateDir(strPath.substr(0, slash).c_str());
        BAS::RCPtr<BAS::IBlock> p = m_pPack->Open(strPath.c_str(), 0x0E);
        p->SetSize(uint32_t(text.size()));
        p->Write(0, text.data(), uint32_t(text.size()));
    }

    // The entity log lines since the last call, without their newlines.
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> lines;
        for (const BAS::QueuedConsoleLine& line : BAS::TakeQueuedConsoleLines()) {
            std::string text = line.strText;
            while (!text.empty() && text.back() == '\n') text.pop_back();
            lines.push_back(text);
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

    BAS::RCPtr<BAS::IFileSystem> m_pPack;
    static inline std::vector<std::string> s_boxes;
};
