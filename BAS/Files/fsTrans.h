#pragma once
// A second name for a folder of another file system: every path is the
// target followed directly by the path given (no separator is inserted, so a
// folder target ends with '/').
#include <string_view>

#include "BAS/Files/fs.h"

namespace BAS {

class ITransFS : public IFileSystem {};

RCPtr<ITransFS> CreateTransFS(std::string_view target, RCPtr<IFileSystem> pInner);

} // namespace BAS
