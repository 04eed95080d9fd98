#pragma once
// A temporary working folder with the engine file system over it (read at
// the root, written under "write"), made and removed with the object, so a
// benchmark leaves nothing behind however often it is repeated.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"

class BenchWorkFolder {
public:
    BenchWorkFolder() : m_previous(std::filesystem::current_path())
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "vl_bench_XXXXXX").string();
        if (!::mkdtemp(strTemplate.data())) std::abort();
        m_root = strTemplate;
        std::filesystem::current_path(m_root);
        BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
        pTable->Mount(BAS::CreateWinFS(), "");
        pTable->Mount(BAS::CreateWinFS(), "write");
        BAS::SetGlobalFS(pTable);
    }
    ~BenchWorkFolder()
    {
        BAS::ShutdownGlobalFS();
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_root);
    }
    BenchWorkFolder(const BenchWorkFolder&) = delete;
    BenchWorkFolder& operator=(const BenchWorkFolder&) = delete;

private:
    std::filesystem::path m_previous, m_root;
};
