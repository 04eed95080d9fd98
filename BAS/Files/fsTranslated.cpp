/*
 * Gives a folder of the mount table a second name in that same table and, if the folder has a host
 * path, files the new name under that path; a later mount of the same host folder overwrites the
 * earlier entry.
 */
#include "BAS/Files/fsTranslated.h"

#include "BAS/Files/fsTrans.h"

namespace BAS {

std::map<std::string, std::string>& TranslatedFolders()
{
    static std::map<std::string, std::string> s_folders;
    return s_folders;
}

void MountTranslated(const RCPtr<IDispatchFS>& pTable, const char* szMountPoint, const char* szTarget)
{
    if (!pTable->Exists(szTarget))
        pTable->CreateDir(szTarget);
    pTable->Mount(CreateTransFS(szTarget, pTable), szMountPoint);
    RCPtr<IBlock> pOSPath = pTable->GetProperty(szTarget, FS::KeyOSPath());
    if (!pOSPath)
        return;
    std::string strOSPath(pOSPath->GetSize(), '\0');
    pOSPath->Read(0, strOSPath.data(), static_cast<uint32_t>(strOSPath.size()));
    TranslatedFolders()[strOSPath] = szMountPoint;
}

} // namespace BAS
