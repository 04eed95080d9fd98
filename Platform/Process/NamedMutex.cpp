#include "Platform/Process/NamedMutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace Platform {

std::string NamedMutex::LockFolder()
{
    const char* szRuntime = std::getenv("XDG_RUNTIME_DIR");
    if (szRuntime && *szRuntime)
        return szRuntime;
    std::error_code error;
    std::string strFolder = (std::filesystem::temp_directory_path(error) / ("vellora2-" + std::to_string(::getuid())))
                                .string();
    // Private to the user, so nobody else can hold our name.
    ::mkdir(strFolder.c_str(), 0700);
    return strFolder;
}

NamedMutex::NamedMutex(const std::string& strName)
{
    std::string strPath = LockFolder() + "/" + strName;
    int iFile = ::open(strPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (iFile < 0)
        return;
    if (::flock(iFile, LOCK_EX | LOCK_NB) != 0) {
        ::close(iFile);
        return;
    }
    m_iFile = iFile;
}

void NamedMutex::Close()
{
    if (m_iFile < 0)
        return;
    ::close(m_iFile);
    m_iFile = -1;
}

} // namespace Platform
