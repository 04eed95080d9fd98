#pragma once
// A fresh temporary folder made the current folder and, as start-up chains
// it, with transparent decompression over it, the global file system of
// one test; both are put back afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "BAS/Files/fsBlockDecompress.h"
#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"

class TempFolderFS {
public:
    TempFolderFS()
    {
        m_previous = std::filesystem::current_path();
        std::string strTemplate = (std::filesystem::temp_directory_path() / "vl_fs_XXXXXX").string();
        if (!::mkdtemp(strTemplate.data()))
            ADD_FAILURE() << "no temporary folder";
        m_root = strTemplate;
        std::filesystem::current_path(m_root);
        BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
        pTable->Mount(BAS::CreateWinFS(), "");
        BAS::RCPtr<BAS::IBlockDecompressFS> pDecompress = BAS::CreateBlockDecompressFS(pTable);
        BAS::RegisterPageCodecs(*pDecompress);
        BAS::SetGlobalFS(pDecompress);
    }
    ~TempFolderFS()
    {
        BAS::ShutdownGlobalFS();
        std::filesystem::current_path(m_previous);
        std::error_code error;
        std::filesystem::remove_all(m_root, error);
    }
    TempFolderFS(const TempFolderFS&) = delete;
    TempFolderFS& operator=(const TempFolderFS&) = delete;

    const std::filesystem::path& Root() const { return m_root; }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_root;
};
