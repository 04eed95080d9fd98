#pragma once
// The statistics file system: wraps another file system and records how the
// program uses files. It counts opens, existence tests and enumerations,
// times and counts every read of the blocks it opened, and keeps a log of
// opens and reads. Developer tools read its report, its log and the list of
// files read, in the order a game loads them.
#include <string>

#include "BAS/Files/fs.h"

namespace BAS {

class IStatFS : public IFileSystem {
public:
    virtual std::string GetReport() = 0;
    virtual std::string GetLog() = 0;
    // The paths read, each once, in the order of their first read; pack
    // files are left out.
    virtual std::string GetReadFiles() = 0;
    // Empties the log and the counts and starts the log's clock again.
    virtual void Reset() = 0;
};

// Starts as after Reset.
RCPtr<IStatFS> CreateStatFS(RCPtr<IFileSystem> pInner);

// The first statistics file system in the global chain, walking the wrapped
// file systems from the global one; null when there is none.
RCPtr<IStatFS> FindGlobalStatFS();

} // namespace BAS
