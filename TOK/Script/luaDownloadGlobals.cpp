#include "TOK/Script/luaDownloadGlobals.h"

#include <memory>
#include <optional>
#include <string>

#include "BAS/Core/crDownloader.h"
#include "BAS/Core/crException.h"
#include "BAS/Core/crHttpPost.h"
#include "BAS/Files/fsGlobal.h"
#include "TOK/App/appConsoleQueue.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValuePushers.h"
#include "TOK/Script/luaValueReaders.h"

namespace {

constexpr uint32_t kWriteMode = 0xE;

BAS::RCPtr<BAS::IDownloader>& DownloadJob()
{
    static BAS::RCPtr<BAS::IDownloader> s_pJob;
    return s_pJob;
}

// The bug-report sender; this program makes none, so it stays empty.
std::unique_ptr<BAS::CHttpPost>& BugReportJob()
{
    static std::unique_ptr<BAS::CHttpPost> s_pJob;
    return s_pJob;
}

bool IsWebAddress(const char* szAddress)
{
    const std::string strAddress = szAddress;
    return strAddress.rfind("http://", 0) == 0 || strAddress.rfind("https://", 0) == 0;
}

bool WriteDownload(BAS::IDownloader& downloader, const char* szFile)
{
    uint32_t uSize = 0;
    const uint8_t* pData = downloader.GetData(uSize);
    if (!pData)
        return false;
    try {
        BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(szFile, kWriteMode);
        pFile->SetSize(uSize);
        pFile->Write(0, pData, uSize);
        pFile->Flush();
        return true;
    } catch (const BAS::Exception&) {
        return false;
    }
}

// The texts of a report, each absent when its argument is no string.
std::optional<std::string> OptionalText(lua_State* L, int i)
{
    const char* szText = nullptr;
    if (!ReadLuaString(L, i, szText).empty() || !szText)
        return std::nullopt;
    return std::string(szText);
}

} // namespace

int LuaDownloadBegin(lua_State* L)
{
    BAS::RCPtr<BAS::IDownloader>& pJob = DownloadJob();
    if (pJob) {
        ReportError("Only one download can be executed at the same time! Stop or wait for the finish previous one.");
        return 0;
    }
    const char* szAddress = nullptr;
    int iSize = 0;
    if (!ReadLuaArgumentsOrReport(L, szAddress, iSize) || iSize < 1)
        return 0;
    if (!IsWebAddress(szAddress))
        return PushLuaBool(L, false);
    try {
        BAS::RCPtr<BAS::IDownloader> pDownloader =
            BAS::CreateDownloader(szAddress, static_cast<uint32_t>(iSize), "CG_LUA_Download");
        pDownloader->Start();
        pJob = pDownloader;
    } catch (const BAS::Exception&) {
        return PushLuaBool(L, false);
    }
    return PushLuaBool(L, true);
}

int LuaDownloadStatus(lua_State* L)
{
    BAS::RCPtr<BAS::IDownloader>& pJob = DownloadJob();
    if (!pJob)
        return 0;
    PushLuaBool(L, pJob->IsRunning());
    return 1 + PushLuaBool(L, pJob->HasFailed());
}

int LuaDownloadEnd(lua_State* L)
{
    BAS::RCPtr<BAS::IDownloader>& pJob = DownloadJob();
    if (!pJob)
        return 0;
    bool bWritten = false;
    if (lua_gettop(L) > 0) {
        const char* szFile = nullptr;
        if (!ReadLuaArgumentsOrReport(L, szFile))
            return 0;
        bWritten = !pJob->IsRunning() && !pJob->HasFailed() && WriteDownload(*pJob, szFile);
    }
    pJob->Stop();
    pJob = nullptr;
    return PushLuaBool(L, bWritten);
}

int LuaReportBugBegin(lua_State* L)
{
    if (BugReportJob()) {
        ReportError("Only one bug can be reported at the same time! Close the reporting of the previous bug.");
        return 0;
    }
    std::optional<std::string> texts[5];
    if (lua_gettop(L) == 4) {
        const char* sz[4] = {};
        if (!ReadLuaArgumentsOrReport(L, sz[0], sz[1], sz[2], sz[3]))
            return 0;
        for (int i = 0; i < 4; ++i)
            texts[i] = sz[i];
    } else if (lua_gettop(L) == 5) {
        for (int i = 0; i < 5; ++i)
            texts[i] = OptionalText(L, i + 1);
    }
    for (int i = 0; i < 4; ++i)
        if (!texts[i])
            return 0;
    // No sender is made from the texts in this program: nothing is sent, and
    // the caller learns so.
    return PushLuaBool(L, BugReportJob() != nullptr);
}

int LuaReportBugStatus(lua_State* L)
{
    const std::unique_ptr<BAS::CHttpPost>& pJob = BugReportJob();
    PushLuaBool(L, pJob && pJob->IsRunning());
    return 1 + PushLuaBool(L, pJob && pJob->HasFailed());
}

int LuaReportBugEnd(lua_State*)
{
    BugReportJob().reset();
    return 0;
}

void ResetDownloadJob()
{
    DownloadJob() = nullptr;
}
