#pragma once
// A working folder with the file-system stack mounted and "AppData" at its
// "user/" folder, for the save-game tests; a mounted save is let go after
// each test.
#include <string>

#include "BAS/Files/fsFileUtil.h"
#include "tests/TOK/StartupFolder.h"
#include "TOK/App/appSaveGamePack.h"

class SaveFolder : public StartupFolder {
protected:
    void SetUp() override
    {
        StartupFolder::SetUp();
        MountPacks({});
        ASSERT_TRUE(MountPath("write/user/", "AppData"));
    }

    void TearDown() override
    {
        UnmountSaveGamePack();
        StartupFolder::TearDown();
    }

    // Creates a save holding the files and commits it.
    static bool WriteSave(const char* szPath, const PackFiles& files)
    {
        if (!OpenSaveGamePack(szPath, true)) return false;
        for (const auto& [strPath, strContent] : files) {
            const std::string strFull = std::string(kSaveMount) + "/" + strPath;
            if (size_t uSlash = strFull.rfind('/'); uSlash > std::string(kSaveMount).size())
                BAS::FSCreateDir(strFull.substr(0, uSlash).c_str());
            BAS::WriteStringToFile(strFull.c_str(), strContent);
        }
        return CommitSaveGamePack();
    }
};
