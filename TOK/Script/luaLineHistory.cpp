#include "TOK/Script/luaLineHistory.h"

#include <array>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "BAS/Core/crException.h"
#include "BAS/Files/fs.h"
#include "BAS/Files/fsGlobal.h"

// A ring of the last lines that ran. Each record keeps its own copy of the
// chunk name: the collector frees the name of a chunk compiled for a single
// evaluation, possibly long before the history is printed.
namespace {

constexpr int kHistorySize = 100;
// The readable texts and the kept names end at the size of a 2 KB buffer.
constexpr size_t kTextMax = 2047;

struct LineRecord {
    std::string m_strSource;
    int m_iLine = 0;
    // Built on the first print that reaches the record, then reused.
    std::string m_strText;
};

struct LuaLineHistory {
    std::array<LineRecord, kHistorySize> m_records;
    int m_iNext = 0;
    int m_iCount = 0;
};

LuaLineHistory g_history;

// The lines of the file read last, for the records of one print.
struct SourceFileCache {
    bool m_bTried = false;
    std::string m_strFile;
    bool m_bRead = false;
    std::vector<char> m_bytes;
    std::vector<const char*> m_lines;
};

std::string CutText(std::string strText)
{
    if (strText.size() > kTextMax)
        strText.resize(kTextMax);
    return strText;
}

std::string FormatFileLine(const std::string& strFile, int iLine, const char* szText)
{
    std::string strText = strFile;
    strText += " (";
    strText += std::to_string(iLine);
    strText += "): ";
    strText += szText;
    return CutText(std::move(strText));
}

// Reads the whole file through the engine file system into a heap block
// (scripts may run on a thread with a small stack) and splits it at every
// line feed; a carriage return stays at the end of its line, and the empty
// rest after a final line feed is no line.
void ReadSourceFile(const std::string& strFile, SourceFileCache& cache)
{
    cache.m_bTried = true;
    cache.m_strFile = strFile;
    cache.m_bytes.clear();
    cache.m_lines.clear();
    cache.m_bRead = false;
    if (!BAS::GetGlobalFS())
        return;
    try {
        BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(strFile.c_str(), BAS::FS::omRead | BAS::FS::omShareRead);
        uint32_t uSize = pFile->GetSize();
        cache.m_bytes.resize(size_t(uSize) + 1);
        pFile->Read(0, cache.m_bytes.data(), uSize);
        cache.m_bytes[uSize] = '\0';
    } catch (const BAS::Exception&) {
        return;
    } catch (const std::bad_alloc&) {
        return;
    }
    char* pStart = cache.m_bytes.data();
    char* pEnd = pStart + cache.m_bytes.size() - 1;
    while (pStart < pEnd) {
        char* pFeed = static_cast<char*>(std::memchr(pStart, '\n', size_t(pEnd - pStart)));
        cache.m_lines.push_back(pStart);
        if (!pFeed)
            break;
        *pFeed = '\0';
        pStart = pFeed + 1;
    }
    cache.m_bRead = true;
}

std::string BuildLineText(const LineRecord& record, SourceFileCache& cache)
{
    if (record.m_strSource.empty() || record.m_strSource[0] != '@')
        return CutText("[Inline source] " + record.m_strSource);
    std::string strFile = record.m_strSource.substr(1);
    if (!cache.m_bTried || strFile != cache.m_strFile)
        ReadSourceFile(strFile, cache);
    if (!cache.m_bRead)
        return FormatFileLine(strFile, record.m_iLine, "[File read error]");
    size_t uIndex = size_t(record.m_iLine) - 1;
    if (record.m_iLine < 1 || uIndex >= cache.m_lines.size())
        return FormatFileLine(strFile, record.m_iLine, "[Line number outside of file range]");
    return FormatFileLine(strFile, record.m_iLine, cache.m_lines[uIndex]);
}

} // namespace

void RecordLuaLine(const char* szSource, int iLine)
{
    LineRecord& record = g_history.m_records[size_t(g_history.m_iNext)];
    record.m_strSource.assign(szSource ? szSource : "", szSource ? strnlen(szSource, kTextMax) : 0);
    record.m_iLine = iLine;
    record.m_strText.clear();
    if (g_history.m_iCount < kHistorySize)
        ++g_history.m_iCount;
    g_history.m_iNext = (g_history.m_iNext + 1) % kHistorySize;
}

void ClearLuaLineHistory()
{
    for (LineRecord& record : g_history.m_records)
        record = LineRecord();
    g_history.m_iNext = 0;
    g_history.m_iCount = 0;
}

void LuaSourceLineLookup(int iCount, BAS::ScriptLineCallback pfnCallback)
{
    if (g_history.m_iCount == 0)
        return;
    if (iCount < 1)
        iCount = 1;
    if (iCount > g_history.m_iCount)
        iCount = g_history.m_iCount;
    SourceFileCache cache;
    for (int i = g_history.m_iNext - iCount; i < g_history.m_iNext; ++i) {
        LineRecord& record = g_history.m_records[size_t((i + kHistorySize) % kHistorySize)];
        if (record.m_strText.empty())
            record.m_strText = BuildLineText(record, cache);
        pfnCallback(record.m_strText.c_str());
    }
}
