#pragma once
// A fresh temporary folder that is the current folder and, with the disk
// mounted under the empty name, the global file system while the object
// lives; for fixtures whose base is another test class.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"

class ScopedDiskFolderFS {
public:
    ScopedDiskFolderFS() : m_previous(std::filesystem::current_path())
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "vl_fs_XXXXXX").string();
        if (::mkdtemp(strTemplate.data())) m_root = strTemplate;
        std::filesystem::current_path(m_root);
        BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
        pTable->Mount(BAS::CreateWinFS(), "");
        BAS::SetGlobalFS(pTable);
    }
    ~ScopedDiskFolderFS()
    {
        BAS::ShutdownGlobalFS();
        std::filesystem::current_path(m_previous);
        std::error_code error;
        std::filesystem::remove_all(m_root, error);
    }
    ScopedDiskFolderFS(const ScopedDiskFolderFS&) = delete;
    ScopedDiskFolderFS& operator=(const ScopedDiskFolderFS&) = delete;

    // Empty when no folder could be made.
    const std::filesystem::path& Root() const { return m_root; }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_root;
};
