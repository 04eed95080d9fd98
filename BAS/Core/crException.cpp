/*
 * Keeps the latest throw site of each thread, lets the exception constructor copy it, and turns a
 * caught exception into log text.
 */
#include "BAS/Core/crException.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace BAS {

namespace {

struct ThrowSite {
    const char* szFile = "";
    int32_t iLine = 0;
};

thread_local ThrowSite t_throwSite;

} // namespace

void SetThrowSite(const char* szFile, int32_t iLine) noexcept
{
    // Only the pointer is stored, so the file name must outlive every exception built from it.
    t_throwSite.szFile = szFile;
    t_throwSite.iLine = iLine;
}

const char* GetThrowSiteFile() noexcept
{
    return t_throwSite.szFile;
}

int32_t GetThrowSiteLine() noexcept
{
    return t_throwSite.iLine;
}

Exception::Exception() noexcept : m_szFile(t_throwSite.szFile), m_iLine(t_throwSite.iLine) {}

std::string TypeName(const std::type_info& type)
{
    int iStatus = 0;
    // The demangler allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> pName(abi::__cxa_demangle(type.name(), nullptr, nullptr, &iStatus),
                                                 std::free);
    // If demangling fails, the raw type name is returned.
    return iStatus == 0 && pName ? pName.get() : type.name();
}

std::string DescribeException(const Exception& error)
{
    // typeid on a polymorphic reference yields the derived class, not Exception.
    std::string strText = TypeName(typeid(error)) + " thrown at " + (error.GetFile() ? error.GetFile() : "?") + "(" +
                          std::to_string(error.GetLine()) + ")";
    if (const auto* pCritical = dynamic_cast<const ExCritical*>(&error))
        strText += ": " + pCritical->GetMessage();
    return strText;
}

} // namespace BAS
