// An entity file from the fuzzer's bytes loaded as start-up loads entities,
// from a pack in memory mounted as the global file system, with a minimal
// error entity beside it. ShutdownEntityManager and ShutdownGlobalFS undo it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geEntityScan.h"

// Named "Fuzz" once loaded.
inline void LoadFuzzEntityFile(const uint8_t* pFile, size_t nSize)
{
    using namespace BAS;
    const auto write = [](const RCPtr<IFileSystem>& pFS, const std::string& strPath, const void* pData, size_t n) {
        pFS->CreateDir(strPath.substr(0, strPath.rfind('/')).c_str());
        RCPtr<IBlock> p = pFS->Open(strPath.c_str(), 0x0E);
        p->SetSize(static_cast<uint32_t>(n));
        p->Write(0, pData, static_cast<uint32_t>(n));
    };
    RCPtr<IFileSystem> pPack = CreatePackFS(CreateBlockPool(CreateMemBlock(4096), 8));
    RCPtr<IDispatchFS> pTable = CreateDispatchFS();
    pTable->Mount(pPack, "");
    SetGlobalFS(pTable);
    write(pPack, "Test/Fuzz.ent.xml", pFile, nSize);
    const std::string strError = "<entity><state id='idle'/></entity>";
    write(pPack, TOK::kErrorEntityPath, strError.data(), strError.size());
    TOK::EntityFileTable files;
    TOK::ScanEntityFolders(files);
    IProgressiveLoad* pLoad = TOK::InitEntityManager(std::move(files));
    pLoad->Begin();
    while (!pLoad->IsDone()) pLoad->Step();
    pLoad->End();
}
