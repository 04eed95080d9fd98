#pragma once
// A test folder as start-up mounts it for the options: the disk with
// transparent decompression over it, and an "AppData" folder.
#include <filesystem>

#include "BAS/Files/fsBlockDecompress.h"
#include "tests/BAS/DiskFolderFS.h"

class OptionsFolder : public DiskFolderFS {
protected:
    void SetUp() override
    {
        DiskFolderFS::SetUp();
        BAS::RCPtr<BAS::IBlockDecompressFS> pDecompress = BAS::CreateBlockDecompressFS(BAS::GetGlobalFS());
        BAS::RegisterPageCodecs(*pDecompress);
        BAS::SetGlobalFS(pDecompress);
        std::filesystem::create_directories("AppData");
    }
};
