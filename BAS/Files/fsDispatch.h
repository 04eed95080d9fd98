#pragma once
// The mount table: one name space over several file systems. A path goes to
// the mount whose name is the longest prefix of it (whole names, letters in
// any case); among equally long names the earliest mounted wins.
#include <string_view>

#include "BAS/Files/fs.h"
#include "BAS/Files/fsException.h"

namespace BAS {

class IDispatchFS : public IFileSystem {
public:
    class Exception : public FS::Exception {};
    // The two paths of a rename lie in different mounted file systems.
    class ExRenameCrossFSs : public Exception {};

    // Mounting a name twice keeps both records; the earlier keeps winning.
    virtual void Mount(RCPtr<IFileSystem> pFS, std::string_view name) = 0;
    // Removes the first record of that name (any letter case); none throws
    // FS::ExPathNotFound.
    virtual void Unmount(std::string_view name) = 0;
};

RCPtr<IDispatchFS> CreateDispatchFS();

} // namespace BAS
