#pragma once
// Pack files on disk for tests of what start-up mounts.
#include <string>
#include <utility>
#include <vector>

#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsWin.h"

using PackFiles = std::vector<std::pair<std::string, std::string>>;

// A pack at the host path (relative to the current folder or absolute),
// holding the files; missing folders on the way are made.
inline void MakePack(const std::string& strPack, const PackFiles& files)
{
    BAS::RCPtr<BAS::IFileSystem> pDisk = BAS::CreateWinFS();
    if (size_t uSlash = strPack.rfind('/'); uSlash != std::string::npos && uSlash > 0)
        pDisk->CreateDir(strPack.substr(0, uSlash).c_str());
    BAS::RCPtr<BAS::IFileSystem> pPack =
        BAS::CreatePackFS(BAS::CreateBlockPool(pDisk->Open(strPack.c_str(), 0x0F), 8));
    for (const auto& [strPath, strContent] : files) {
        if (size_t uSlash = strPath.rfind('/'); uSlash != std::string::npos)
            pPack->CreateDir(strPath.substr(0, uSlash).c_str());
        BAS::RCPtr<BAS::IBlock> pFile = pPack->Open(strPath.c_str(), 0x0E);
        pFile->SetSize(static_cast<uint32_t>(strContent.size()));
        pFile->Write(0, strContent.data(), static_cast<uint32_t>(strContent.size()));
    }
    pPack->Flush();
}
