#pragma once
// The disk file system: engine paths checked against the Windows name rules
// and handed to the host's files (the stand-in for the Win32 file API in
// Platform/Files). Paths are not placed under a root: a relative path is
// relative to the process's current folder. Every host error becomes a file
// system exception through one table.
#include <cstdint>
#include <string>
#include <string_view>

#include "BAS/Files/fs.h"
#include "BAS/Files/fsException.h"

namespace BAS {

class CWinFS : public IFileSystem, public CRefCounted {
public:
    class Exception : public FS::Exception {};
    // A path that breaks a Windows name rule, as the caller gave it.
    class InvalidFileName : public Exception {
    public:
        explicit InvalidFileName(std::string_view path) : m_strPath(path) {}
        const std::string& GetPath() const { return m_strPath; }

    private:
        std::string m_strPath;
    };
    class InvalidChar : public InvalidFileName {
    public:
        InvalidChar(std::string_view path, char cChar) : InvalidFileName(path), m_cChar(cChar) {}
        char GetChar() const { return m_cChar; }

    private:
        char m_cChar;
    };
    class EndsWithDot : public InvalidFileName {
        using InvalidFileName::InvalidFileName;
    };
    // A blank at either end of a name.
    class BeginsWithSpace : public InvalidFileName {
        using InvalidFileName::InvalidFileName;
    };
    // CON, PRN, AUX or NUL followed by '.'.
    class ReservedWinName : public InvalidFileName {
        using InvalidFileName::InvalidFileName;
    };

    RCPtr<IBlock> Open(const char* szPath, uint32_t uMode) override;
    RCPtr<FS::IEnum> FindFirst(const char* szPath) override;
    bool Exists(const char* szPath) override;
    uint32_t GetFileSize(const char* szPath) override;
    void Delete(const char* szPath) override;
    void Rename(const char* szOldPath, const char* szNewPath) override;
    uint32_t GetAttributes(const char* szPath) override;
    void SetAttributes(const char* szPath, uint32_t uSet, uint32_t uClear) override;
    void CreateDir(const char* szPath) override;
    RCPtr<IBlock> GetProperty(const char* szPath, const StringKey& key) override;
    void Flush() override {}
    RCPtr<IFileSystem> GetWrappedFS() override { return nullptr; }

    virtual uint64_t GetFileSize64(const char* szPath);
    // Unlike Rename, replaces an existing file, atomically on the host.
    static void ReplaceFile(const char* szOldPath, const char* szNewPath);

    // The host path of an engine path, or a name-rule exception. Drive,
    // "game:", "/", "./" and "../" prefixes are kept and not checked; '\'
    // separates names like '/'.
    static std::string ToWinPath(const char* szPath);
    // Throws the file-system exception for a host error code (errno); only 0
    // returns.
    static void ThrowError(int iError);
    static void ThrowLastError();
};

RCPtr<IFileSystem> CreateWinFS();

// A path from the host back to engine form: '\' becomes '/', except a
// leading pair.
std::string OSPathToFSPath(const char* szOSPath);

} // namespace BAS
