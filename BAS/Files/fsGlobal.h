#pragma once
// The one global file system through which the program reaches every file,
// and the global file-system lock. Every entry point except FSGetProperty and
// GetOSPath holds the lock for the whole call; the lock is re-entrant, so a
// block destroyed inside a call may call back into a file system.
#include <cstdint>
#include <string>

#include "BAS/Files/fs.h"

namespace BAS {

// Installs the file system and creates the lock. Called by start-up before
// other threads use files.
void SetGlobalFS(const RCPtr<IFileSystem>& pFS);
// Deletes the lock, then drops the file system; later releases of blocks and
// enumerators count without a lock.
void ShutdownGlobalFS();
// The installed file system (null when none), for walking GetWrappedFS.
RCPtr<IFileSystem> GetGlobalFS();

// These need an installed file system, except FSExists.
RCPtr<IBlock> FSOpen(const char* szPath, uint32_t uMode);
RCPtr<FS::IEnum> FSFindFirst(const char* szPath);
// False without a file system and for a null or empty path.
bool FSExists(const char* szPath);
void FSDelete(const char* szPath);
void FSRename(const char* szOldPath, const char* szNewPath);
uint32_t FSGetAttributes(const char* szPath);
void FSCreateDir(const char* szPath);
void FSFlush();

// Without the lock; null without a file system.
RCPtr<IBlock> FSGetProperty(const char* szPath, const StringKey& key);
// The host path of an engine path. Without a file system the path itself;
// false, leaving the text alone, when the chain knows no host path for it.
bool GetOSPath(const char* szPath, std::string& strOSPath);

} // namespace BAS
