#pragma once
// The global file system in memory, for benchmarks that load files they
// write first; started and stopped where the benchmark's order needs it.
#include <cstdint>
#include <vector>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsPool.h"

inline void StartMemoryFiles(uint32_t uBytes)
{
    BAS::SetGlobalFS(BAS::CreatePackFS(BAS::CreateBlockPool(BAS::CreateMemBlock(uBytes), 8)));
}

inline void StopMemoryFiles() { BAS::ShutdownGlobalFS(); }

inline void WriteMemoryFile(const char* szPath, const std::vector<uint8_t>& bytes)
{
    BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(szPath, BAS::FS::omWrite | BAS::FS::omCreate | BAS::FS::omTruncate);
    pFile->SetSize(uint32_t(bytes.size()));
    pFile->Write(0, bytes.data(), uint32_t(bytes.size()));
}
