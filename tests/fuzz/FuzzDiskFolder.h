// A fresh temporary folder as the working folder, mounted as the global file
// system, for targets that read their input from files the game opens by name.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"

inline bool EnterFuzzFolder(const char* szName)
{
    std::string strFolder = (std::filesystem::temp_directory_path() / (std::string(szName) + "_XXXXXX")).string();
    if (!::mkdtemp(strFolder.data()) || ::chdir(strFolder.c_str()) != 0) return false;
    BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
    pTable->Mount(BAS::CreateWinFS(), "");
    BAS::SetGlobalFS(pTable);
    return true;
}

// The bytes as the whole of the file, its folders made first.
inline void WriteFuzzFile(const std::string& strPath, const uint8_t* pData, size_t uSize)
{
    std::filesystem::create_directories(std::filesystem::path(strPath).parent_path());
    if (FILE* pFile = std::fopen(strPath.c_str(), "wb")) {
        std::fwrite(pData, 1, uSize, pFile);
        std::fclose(pFile);
    }
}
