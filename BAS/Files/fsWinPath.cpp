// The Windows name rules, applied to every path the disk file system gets, so
// data made here stays valid on Windows: no control or reserved characters,
// no final '.', no blank at either end of a name, no device names. The walk
// runs over the Windows form of the path; the host form is built from it.
#include <cstring>

#include "BAS/Files/fsWin.h"

namespace BAS {
namespace {

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The length of the prefix kept as it is; a separator ending it becomes '\'.
size_t KeptPrefix(std::string& strPath)
{
    auto withSeparator = [&](size_t uLength) {
        if (strPath.size() > uLength && IsSeparator(strPath[uLength])) {
            strPath[uLength] = '\\';
            return uLength + 1;
        }
        return uLength;
    };
    if (strPath.compare(0, 2, "\\\\") == 0)
        return 2;
    if (strPath.size() >= 2 && IsLetter(strPath[0]) && strPath[1] == ':')
        return withSeparator(2);
    if (strPath.size() >= 5 && Upper(strPath[0]) == 'G' && Upper(strPath[1]) == 'A' && Upper(strPath[2]) == 'M' &&
        Upper(strPath[3]) == 'E' && strPath[4] == ':')
        return withSeparator(5);
    if (strPath[0] == '/') {
        strPath[0] = '\\';
        return 1;
    }
    if (strPath.compare(0, 2, "./") == 0) {
        strPath[1] = '\\';
        return 2;
    }
    if (strPath.compare(0, 3, "../") == 0) {
        strPath[2] = '\\';
        return 3;
    }
    return 0;
}

char InvalidCharIn(std::string_view name)
{
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || std::strchr("\"*/:<>?\\|", c))
            return c;
    }
    return '\0';
}

bool IsReservedWinName(std::string_view name)
{
    if (name.size() < 4 || name[3] != '.')
        return false;
    std::string device{Upper(name[0]), Upper(name[1]), Upper(name[2])};
    return device == "CON" || device == "PRN" || device == "AUX" || device == "NUL";
}

void CheckName(const char* szPath, std::string_view name, bool bLast)
{
    if (char c = InvalidCharIn(name))
        BAS_THROW(CWinFS::InvalidChar, szPath, c);
    if (bLast && name.back() == '.')
        BAS_THROW(CWinFS::EndsWithDot, szPath);
    if (name.front() == ' ' || name.back() == ' ')
        BAS_THROW(CWinFS::BeginsWithSpace, szPath);
    if (IsReservedWinName(name))
        BAS_THROW(CWinFS::ReservedWinName, szPath);
}

} // namespace

std::string CWinFS::ToWinPath(const char* szPath)
{
    std::string strPath(szPath);
    if (strPath.empty())
        return strPath;
    size_t i = KeptPrefix(strPath);
    for (size_t j = i; j < strPath.size(); ++j) {
        if (strPath[j] == '/')
            strPath[j] = '\\';
    }
    std::string_view path(strPath);
    while (i < path.size()) {
        // A name's first character is taken even when it is a '\'.
        size_t uEnd = path.find('\\', i + 1);
        if (uEnd == std::string_view::npos)
            uEnd = path.size();
        CheckName(szPath, path.substr(i, uEnd - i), uEnd == path.size());
        i = uEnd;
        while (i < path.size() && path[i] == '\\')
            ++i;
    }
    // The host separates with '/'.
    for (char& c : strPath) {
        if (c == '\\')
            c = '/';
    }
    return strPath;
}

std::string OSPathToFSPath(const char* szOSPath)
{
    std::string strPath(szOSPath);
    size_t uStart = strPath.compare(0, 2, "\\\\") == 0 ? 2 : 0;
    for (size_t i = uStart; i < strPath.size(); ++i) {
        if (strPath[i] == '\\')
            strPath[i] = '/';
    }
    return strPath;
}

} // namespace BAS
