#pragma once
// File-system failures. The classes add no data: the class is the meaning and
// the throw site is where it happened. Catch FS::ExNotFound for anything
// missing, FS::Exception for any file-system failure.
#include "BAS/Core/crException.h"

namespace BAS::FS {

class Exception : public BAS::Exception {};
class ExNotFound : public Exception {};
class ExFileNotFound : public ExNotFound {};
// A folder of the path is missing, or no file system serves the path.
class ExPathNotFound : public ExNotFound {};
class ExVolumeNotFound : public ExPathNotFound {};
// Not allowed on this path or this file system.
class ExAccessDenied : public Exception {};
class ExSharingViolation : public Exception {};
class ExDiskFull : public Exception {};
// Write-protected medium, or a block not opened for writing.
class ExWriteProtect : public Exception {};
class ExNotReady : public Exception {};
class ExNoMoreFiles : public Exception {};
class ExTooManyOpenFiles : public Exception {};
class ExNoUnicodeTranslation : public Exception {};

} // namespace BAS::FS
