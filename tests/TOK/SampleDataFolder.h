// The bundled data/ folder as the current folder and the global file
// system, for as long as the object lives.
#pragma once

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"

class SampleDataFolder {
public:
    SampleDataFolder() : m_previous(std::filesystem::current_path())
    {
        const char* szTestData = std::getenv("VL_TEST_DATA");
        EXPECT_NE(szTestData, nullptr);
        std::filesystem::current_path(std::filesystem::path(szTestData ? szTestData : ".") / ".." / ".." / "data");
        BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
        pTable->Mount(BAS::CreateWinFS(), "");
        BAS::SetGlobalFS(pTable);
    }
    ~SampleDataFolder()
    {
        BAS::ShutdownGlobalFS();
        std::filesystem::current_path(m_previous);
    }
    SampleDataFolder(const SampleDataFolder&) = delete;
    SampleDataFolder& operator=(const SampleDataFolder&) = delete;

private:
    std::filesystem::path m_previous;
};
