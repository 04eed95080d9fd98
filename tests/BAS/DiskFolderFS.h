#pragma once
// A test folder that is also the global file system: the disk mounted under
// the empty name.
#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "tests/BAS/TempFolder.h"

class DiskFolderFS : public TempFolder {
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
        pTable->Mount(BAS::CreateWinFS(), "");
        BAS::SetGlobalFS(pTable);
    }

    void TearDown() override
    {
        BAS::ShutdownGlobalFS();
        TempFolder::TearDown();
    }
};
