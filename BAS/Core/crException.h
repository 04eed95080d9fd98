#pragma once
// Engine exceptions carry the source file and line of the statement that
// threw them. A throw site stores both in the throw-site record just before
// it builds the exception, whose constructor copies them; BAS_THROW does the
// two steps. The record is per thread, so two threads throwing at once each
// keep their own site.
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>

#include "BAS/Core/crSourceFile.h"

namespace BAS {

void SetThrowSite(const char* szFile, int32_t iLine) noexcept;
const char* GetThrowSiteFile() noexcept;
int32_t GetThrowSiteLine() noexcept;

class Exception {
public:
    // File and line come from the throw-site record.
    Exception() noexcept;
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;
    virtual ~Exception() = default;

    const char* GetFile() const noexcept { return m_szFile; }
    int32_t GetLine() const noexcept { return m_iLine; }

private:
    const char* m_szFile;
    int32_t m_iLine;
};

// A fatal error with its text.
class ExCritical : public Exception {
public:
    explicit ExCritical(std::string_view message) : m_strMessage(message) {}

    const std::string& GetMessage() const noexcept { return m_strMessage; }

private:
    std::string m_strMessage;
};

// The type's name as written in the source ("BAS::FS::ExNotFound").
std::string TypeName(const std::type_info& type);

// What a log says of a caught exception: its class, its throw site and, for
// a fatal error, its text ("BAS::ExCritical thrown at BAS/Core/crDebug(394): ...").
std::string DescribeException(const Exception& error);

} // namespace BAS

// BAS_THROW(ExType, constructor arguments...): records this site, then throws.
#define BAS_THROW(ExType, ...)                                 \
    do {                                                       \
        ::BAS::SetThrowSite(BAS_SOURCE_FILE, __LINE__);        \
        throw ExType(__VA_ARGS__);                             \
    } while (0)

// Re-throws the caught exception; it keeps the site it was built with.
#define BAS_RETHROW()                                          \
    do {                                                       \
        ::BAS::SetThrowSite(BAS_SOURCE_FILE, __LINE__);        \
        throw;                                                 \
    } while (0)
