#pragma once
// A file system in memory as the global one, its files the fuzzer's bytes;
// the engine's logs stay quiet.
#include <cstddef>
#include <cstdint>

#include "BAS/Core/crDebug.h"
#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsPool.h"

inline void MountMemoryFiles()
{
    static const bool s_bQuiet = [] {
        BAS::SetDebuggerOutput(false);
        BAS::g_catDebug.m_bEnabled = false;
        return true;
    }();
    (void)s_bQuiet;
    BAS::SetGlobalFS(BAS::CreatePackFS(BAS::CreateBlockPool(BAS::CreateMemBlock(0x10000), 8)));
}

inline void PutMemoryFile(const char* szName, const uint8_t* pData, size_t uSize)
{
    BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(szName, BAS::FS::omWrite | BAS::FS::omCreate | BAS::FS::omTruncate);
    pFile->SetSize(static_cast<uint32_t>(uSize));
    pFile->Write(0, pData, static_cast<uint32_t>(uSize));
}
