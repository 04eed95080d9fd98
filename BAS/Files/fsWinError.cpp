// The one table from host errors to file-system exceptions. An error that
// Windows would have let pass (a file or folder that already exists) is
// thrown too: the callers that accept it test for it before they get here,
// and every other caller would otherwise go on as if it had succeeded.
#include <cerrno>

#include "BAS/Files/fsWin.h"

namespace BAS {

void CWinFS::ThrowError(int iError)
{
    switch (iError) {
    case 0: return;
    case ENOENT: BAS_THROW(FS::ExFileNotFound);
    case ENOTDIR:
    case ELOOP: BAS_THROW(FS::ExPathNotFound);
    case ENODEV:
    case ENXIO: BAS_THROW(FS::ExVolumeNotFound);
    case EACCES:
    case EPERM:
    case EISDIR: BAS_THROW(FS::ExAccessDenied);
    case EBUSY:
    case ETXTBSY: BAS_THROW(FS::ExSharingViolation);
    case ENOSPC:
    case EDQUOT: BAS_THROW(FS::ExDiskFull);
    case EROFS: BAS_THROW(FS::ExWriteProtect);
    case ENOMEDIUM: BAS_THROW(FS::ExNotReady);
    case EMFILE:
    case ENFILE: BAS_THROW(FS::ExTooManyOpenFiles);
    case EILSEQ: BAS_THROW(FS::ExNoUnicodeTranslation);
    default: BAS_THROW(FS::Exception);
    }
}

void CWinFS::ThrowLastError()
{
    ThrowError(errno);
}

} // namespace BAS
