#include "TOK/Script/luaProfileReport.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BAS/Core/crEngineProfileFlag.h"
#include "BAS/Core/crString.h"
#include "BAS/Files/fs.h"
#include "BAS/Files/fsBlockStream.h"
#include "BAS/Files/fsGlobal.h"

// Per-function sums of profiled calls. Every percentage of the report is
// taken of the sum of all local times, so in the total-time table a caller
// can pass 100 %.
namespace {

constexpr const char* kReportPath = "AppData/profile.html";

struct ScriptProfileRecorder {
    std::map<std::string, ScriptProfileEntry> m_entries;
};

std::unique_ptr<ScriptProfileRecorder> g_pRecorder;

using ProfileRow = std::pair<std::string, ScriptProfileEntry>;

enum class TimeMode { Local, Total };

constexpr const char* kHead =
    "\t<head>\n\t\t<style type=\"text/css\">\n\t\t\tbody { font-family: Tahoma; font-size: 9pt; "
    "background-color: white; } table { font-family: Tahoma; font-size: 9pt; text-align=\"center\"; "
    "border: 1px solid; border-collapse: collapse; border-color: #333; } td { border: 1px solid;  "
    "border-color: #333;} th{ font-size: 11 pt; background-color: #EEEEEE; border-color: #333; }"
    "th.alleft { text-align=\"left\"; }</style>\n\t</head>\n";

constexpr const char* kNavigation =
    "<a href = \"#C\" >C functions  </a> <br/> <a href = \"#lua_local\" >lua script:local time  </a> "
    "<br/> <a href = \"#lua_total\" >lua script:total time</a><br/>";

constexpr const char* kTableEnd = "\t\t<pr/>\n\t</table>\n<br/><hr/><br/>\n";

std::string TableHead(const char* szTitle)
{
    std::string strHead = "\t<table width=\"100%\" border=\"1\" cellpadding=\"2\">\n"
                          "\t\t<tr>\n"
                          "\t\t\t<th style=\"width:35%\" class=\"alleft\" rowspan=\"2\">Script Function Name\n\t\t\t</th>\n"
                          "<th style=\"width:10%\" rowspan=\"2\">Percent\n\t\t\t</th>\n"
                          "<th style=\"width:10%\" rowspan=\"2\">Function calls\n\t\t\t</th>\n"
                          "<th colspan=\"4\">";
    strHead += szTitle;
    strHead += "\n\t\t\t</th>\n"
               "\t\t<tr>\n"
               "\t\t\t<th style=\"width:15%\">Max\n\t\t\t</th>\n"
               "\t\t\t<th style=\"width:15%\">Avg\n\t\t\t</th>\n"
               "\t\t\t<th style=\"width:15%\">Total\n\t\t\t</th>\n"
               "\t\t</tr>\n";
    return strHead;
}

// The largest unit in which the value is at least 1, in single precision.
std::string TimeText(float fSeconds)
{
    if (fSeconds >= 1.0f)
        return BAS::FormatString("%.3fs", double(fSeconds));
    float fMs = fSeconds * 1000.0f;
    if (fMs >= 1.0f)
        return BAS::FormatString("%.3fms", double(fMs));
    float fUs = fMs * 1000.0f;
    if (fUs >= 1.0f)
        return BAS::FormatString("%.0fus", double(fUs));
    return BAS::FormatString("%.0fns", double(fUs * 1000.0f));
}

std::string TimeCell(float fSeconds)
{
    return "\t\t\t<td align = \"right\">\n\t\t\t" + TimeText(fSeconds) + "\n\t\t\t</td>\n";
}

// C functions are keyed by the chunk name "=[C]" and one more character.
std::string RowName(const std::string& strKey)
{
    std::string strName = strKey;
    size_t uPos = strName.find("=[C]");
    if (uPos != std::string::npos)
        strName.replace(uPos, std::min<size_t>(5, strName.size() - uPos), "C/C++ export");
    return strName;
}

std::string Row(const ProfileRow& row, TimeMode mode, float fAllLocal)
{
    const ScriptProfileEntry& entry = row.second;
    float fSum = mode == TimeMode::Local ? entry.m_fSumLocal : entry.m_fSumTotal;
    float fMax = mode == TimeMode::Local ? entry.m_fMaxLocal : entry.m_fMaxTotal;
    std::string strRow = "\t\t<tr>\n";
    strRow += "\t\t\t<td align = \"left\">\n" + RowName(row.first) + "\n\t\t\t</td>\n";
    strRow += "\t\t\t<td align =\"right\">\n";
    strRow += BAS::FormatString("\t\t\t%.2f%%\n", double(fSum / fAllLocal * 100.0f));
    strRow += "\t\t\t</td>\n";
    strRow += "\t\t\t<td align = \"right\">\n" + BAS::FormatString("%d", int(entry.m_uCalls)) + "\t\t\t</td>\n";
    strRow += TimeCell(fMax);
    strRow += TimeCell(fSum / float(entry.m_uCalls));
    strRow += TimeCell(fSum);
    strRow += "\t\t</tr>\n";
    return strRow;
}

// Largest sum first; equal sums keep the order of their keys.
void SortRows(std::vector<ProfileRow>& rows, TimeMode mode)
{
    std::stable_sort(rows.begin(), rows.end(), [mode](const ProfileRow& a, const ProfileRow& b) {
        if (mode == TimeMode::Local)
            return a.second.m_fSumLocal > b.second.m_fSumLocal;
        return a.second.m_fSumTotal > b.second.m_fSumTotal;
    });
}

std::string Table(std::vector<ProfileRow>& rows, TimeMode mode, float fAllLocal)
{
    SortRows(rows, mode);
    std::string strTable = kNavigation;
    strTable += mode == TimeMode::Local ? "<a name = \"lua_local\"></a><br/>" : "<a name = \"lua_total\"></a><br/>";
    strTable += TableHead(mode == TimeMode::Local ? "Local time" : "Total time");
    for (const ProfileRow& row : rows)
        strTable += Row(row, mode, fAllLocal);
    strTable += kTableEnd;
    return strTable;
}

void UpdateMin(float& fMin, float fValue)
{
    if (fValue < fMin)
        fMin = fValue;
}

void UpdateMax(float& fMax, float fValue)
{
    if (fValue > fMax)
        fMax = fValue;
}

} // namespace

void CreateScriptProfileRecorder()
{
    if (!g_pRecorder)
        g_pRecorder = std::make_unique<ScriptProfileRecorder>();
}

void RecordScriptProfileCall(const char* szFunction, const char* szChunk, int iLineDefined,
                             float fLocalTime, float fTotalTime)
{
    CreateScriptProfileRecorder();
    std::string strKey = iLineDefined == -1 ? BAS::FormatString("%s - %s", szFunction, szChunk)
                                            : BAS::FormatString("%s - %s(%d)", szFunction, szChunk, iLineDefined);
    ScriptProfileEntry& entry = g_pRecorder->m_entries[strKey];
    ++entry.m_uCalls;
    entry.m_fSumLocal += fLocalTime;
    entry.m_fSumTotal += fTotalTime;
    UpdateMin(entry.m_fMinLocal, fLocalTime);
    UpdateMin(entry.m_fMinTotal, fTotalTime);
    UpdateMax(entry.m_fMaxLocal, fLocalTime);
    UpdateMax(entry.m_fMaxTotal, fTotalTime);
}

void WriteScriptProfileReport()
{
    if (!g_pRecorder || g_pRecorder->m_entries.empty())
        return;
    float fAllLocal = 0.0f;
    for (const auto& [strKey, entry] : g_pRecorder->m_entries)
        fAllLocal += entry.m_fSumLocal;
    std::vector<ProfileRow> rows(g_pRecorder->m_entries.begin(), g_pRecorder->m_entries.end());

    std::string strReport;
    BAS::RCPtr<BAS::IWriteStream> pStream;
    if (BAS::WasEngineProfileReportWritten() && BAS::FSExists(kReportPath)) {
        pStream = BAS::CreateAppendBlockStream(BAS::FSOpen(kReportPath, BAS::FS::omWrite | BAS::FS::omShareWrite));
        strReport = "<br/>";
    } else {
        pStream = BAS::CreateWriteBlockStream(BAS::FSOpen(
            kReportPath, BAS::FS::omWrite | BAS::FS::omCreate | BAS::FS::omTruncate | BAS::FS::omShareWrite));
        strReport = kHead;
    }
    strReport += Table(rows, TimeMode::Local, fAllLocal);
    strReport += Table(rows, TimeMode::Total, fAllLocal);
    pStream->Write(strReport.data(), static_cast<uint32_t>(strReport.size()));
}

const ScriptProfileEntry* FindScriptProfileEntry(const std::string& strKey)
{
    if (!g_pRecorder)
        return nullptr;
    auto it = g_pRecorder->m_entries.find(strKey);
    return it == g_pRecorder->m_entries.end() ? nullptr : &it->second;
}

void DestroyScriptProfileRecorder()
{
    g_pRecorder.reset();
}
