#pragma once
// Layers read as one file system: a path is served by the most recently
// added layer that has it. Read-mostly: creating, deleting and renaming are
// refused.
#include "BAS/Files/fs.h"

namespace BAS {

class IMultiFS : public IFileSystem {
public:
    // The new layer is searched before every earlier one.
    virtual void Add(RCPtr<IFileSystem> pFS) = 0;
    // Removes the first layer that is this object; none throws
    // FS::ExPathNotFound.
    virtual void Remove(RCPtr<IFileSystem> pFS) = 0;
};

RCPtr<IMultiFS> CreateMultiFS();

} // namespace BAS
