/*
 * Gives scripts their score functions on top of one process-wide state: the parsed online list,
 * the downloader that brings it and the sender of a submission. Network work is started by one
 * call and polled by another: after StartGetting, GetOnline returns nothing until the page is in,
 * then parses it and serves the kept list. StartSending and GetSendingStatus pair up the same way.
 * The local functions bypass that state and go to the map's file on each call. Arguments that
 * cannot be read end a function without results.
 */
#include "TOK/App/appHighScoreLib.h"

#include <memory>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crDownloader.h"
#include "BAS/Core/crHttpPost.h"
#include "BAS/Core/crReg.h"
#include "BAS/Core/crException.h"
#include "Platform/Shell/OpenAddress.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appHighScore.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValuePushers.h"
#include "TOK/Script/luaVar.h"
#include "lauxlib.h"

namespace {

using namespace TOK::HighScore;

constexpr uint32_t kListPageBytes = 128000;
// Six hours in the 100-nanosecond ticks of a file time: 6 * 3600 * 10000000 = 216000000000. The
// first factor is widened because the product does not fit 32 bits.
constexpr int64_t kRefetchUnits = int64_t(6) * 3600 * 10000000;

// The values index kStatusTexts, so both must keep the same order.
enum SendingStatus { kNotSending, kSending, kSent, kSendError };
constexpr const char* kStatusTexts[] = {"not sending", "sending", "sent", "error"};

struct HighScoreState {
    std::vector<HighScoreEntry> online;
    BAS::RCPtr<BAS::IDownloader> pDownloader;
    // Means something only while pDownloader is set; a newly created downloader starts without
    // looking at it.
    BAS::DateTime lastStart;
    // Destroying a sender stops its thread and waits for it.
    std::unique_ptr<BAS::CHttpPost> pSender;
    SendingStatus status = kNotSending;
    BAS::DateTime (*pfnNow)() = BAS::GetLocalDateTime;
};

HighScoreState& State()
{
    // Built at first use, so the clock can be replaced before any script function has run.
    static HighScoreState s_state;
    return s_state;
}

// The [HighScore] address, or empty (logged) when it is missing or not one
// we may use.
std::string ServerAddress(const char* szKey)
{
    // No configuration and no such key both become an empty address, which IsAllowedServerAddress
    // refuses, so one log line covers every case.
    const char* szValue = g_Config ? g_Config->Get("HighScore", szKey) : nullptr;
    const std::string strAddress = szValue ? szValue : "";
    if (IsAllowedServerAddress(strAddress))
        return strAddress;
    BAS_LOG(BAS::g_catDebug, "High scores: no usable [HighScore] %s (https only)", szKey);
    return std::string();
}

int PushList(lua_State* L, const std::vector<HighScoreEntry>& list)
{
    lua_createtable(L, int(list.size()), 0);
    int i = 0;
    for (const HighScoreEntry& entry : list) {
        lua_createtable(L, 0, 3);
        // The score is kept unsigned but handed over signed: a stored 4294967295 reaches the
        // script as -1.
        lua_pushinteger(L, lua_Integer(int32_t(entry.uScore)));
        lua_setfield(L, -2, "score");
        lua_pushlstring(L, entry.strName.data(), entry.strName.size());
        lua_setfield(L, -2, "name");
        lua_pushlstring(L, entry.strComment.data(), entry.strComment.size());
        lua_setfield(L, -2, "comment");
        lua_rawseti(L, -2, ++i);
    }
    return 1;
}

// The maps the online list has slots for: the keys of game.history_nodes_descr.
size_t CountMapSlots(lua_State* L)
{
    size_t uSlots = 0;
    lua_getglobal(L, "game");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "history_nodes_descr");
        if (lua_istable(L, -1)) {
            lua_pushnil(L);
            while (lua_next(L, -2)) {
                // Takes off the value only; lua_next needs the key left on the stack to find the
                // next pair.
                lua_pop(L, 1);
                ++uSlots;
            }
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return uSlots;
}

int StartSending(lua_State* L)
{
    const char *szPlayer = nullptr, *szSession = nullptr, *szName = nullptr, *szCountry = nullptr,
               *szComment = nullptr;
    int iScore = 0, iMap = 0;
    if (!ReadLuaArgumentsOrReport(L, szPlayer, szSession, szName, szCountry, szComment, iScore, iMap))
        return 0;
    HighScoreState& state = State();
    // The previous sender goes first: its thread has ended before the shared request body is
    // replaced further down.
    state.pSender.reset();
    state.status = kSending;
    // A variable that is absent or not an integer gives null here, and the installation id is then
    // sent as "0".
    const TOK::LuaInt* pInstallation = dynamic_cast<TOK::LuaInt*>(TOK::FindVar("userconfig.VideoModeExOptions"));
    // Filled by position in the order of the struct, where the comment stands before the country;
    // the script passes them the other way round.
    const HighScoreSubmission submission{std::to_string(pInstallation ? pInstallation->Get() : 0),
                                         szPlayer, szSession, szName, szComment, szCountry, iScore, iMap};
    const std::string strServer = ServerAddress("SubmitServer");
    if (strServer.empty()) {
        state.status = kSendError;
        return 0;
    }
    BAS::HttpPostRequestBody() = BuildSubmissionBody(submission);
    state.pSender = std::make_unique<BAS::CHttpPost>(strServer);
    state.pSender->Start();
    return 0;
}

int StopSending(lua_State*)
{
    HighScoreState& state = State();
    state.pSender.reset();
    state.status = kNotSending;
    return 0;
}

int GetSendingStatus(lua_State* L)
{
    HighScoreState& state = State();
    SendingStatus status = state.status;
    // Failure is asked first, since a sender that failed may have stopped running too. Without a
    // sender the stored status answers, such as the error StartSending leaves when there is no
    // usable address.
    if (state.pSender && state.pSender->HasFailed())
        status = kSendError;
    else if (state.pSender && !state.pSender->IsRunning())
        status = state.status = kNotSending;
    return PushLuaString(L, kStatusTexts[status]);
}

bool SixHoursSince(const BAS::DateTime& then, const BAS::DateTime& now)
{
    int64_t iThen = 0, iNow = 0;
    BAS::DateTimeToFileTime(then, iThen);
    BAS::DateTimeToFileTime(now, iNow);
    // Exactly six hours is enough. A clock set back gives a negative difference, which counts as
    // too early.
    return iNow - iThen >= kRefetchUnits;
}

int StartGetting(lua_State* L)
{
    bool bForce = false;
    // The argument is optional: called with none, the function does not force a fetch.
    if (lua_gettop(L) == 1 && !ReadLuaArgumentsOrReport(L, bForce))
        return 0;
    HighScoreState& state = State();
    const BAS::DateTime now = state.pfnNow();
    // Dropping the downloader takes the branch that makes a new one, so neither a running download
    // nor the six hours hold a forced fetch back.
    if (bForce)
        state.pDownloader = nullptr;
    if (state.pDownloader) {
        // Started at 10:00, a call at 15:59 changes nothing and one at 16:00 fetches again. A
        // download that failed waits out the six hours as well, unless forced.
        if (state.pDownloader->IsRunning() || !SixHoursSince(state.lastStart, now))
            return 0;
    } else {
        const std::string strPage = ServerAddress("ListPage");
        if (strPage.empty())
            return 0;
        state.pDownloader = BAS::CreateDownloader(strPage.c_str(), kListPageBytes, "vellora2");
    }
    // Emptied before the start, because GetOnline serves a filled list first and would go on
    // showing the old one.
    state.online.clear();
    state.pDownloader->Start();
    state.lastStart = now;
    return 0;
}

int StopGetting(lua_State*)
{
    State().pDownloader = nullptr;
    return 0;
}

int GetOnline(lua_State* L)
{
    HighScoreState& state = State();
    if (!state.online.empty())
        return PushList(L, state.online);
    if (!state.pDownloader || state.pDownloader->IsRunning() || state.pDownloader->HasFailed())
        return 0;
    uint32_t uSize = 0;
    const uint8_t* pData = state.pDownloader->GetData(uSize);
    if (!pData || uSize == 0)
        return 0;
    try {
        state.online = ParseOnlinePage(pData, uSize, CountMapSlots(L));
    } catch (const BAS::Exception&) {
        state.online.clear();
        // Without a downloader the next StartGetting fetches at once; keeping it would hold the
        // damaged page for six hours.
        state.pDownloader = nullptr;
        return 0;
    }
    // With no slots the list stays empty and is not kept, so the page is parsed again on the next
    // call, when the script table may exist.
    return state.online.empty() ? 0 : PushList(L, state.online);
}

int VisitOnline(lua_State* L)
{
    const char* szPlayer = nullptr;
    int iMap = 0;
    if (!ReadLuaArgumentsOrReport(L, szPlayer, iMap))
        return 0;
    const std::string strPage = ServerAddress("ViewPage");
    if (strPage.empty())
        return 0;
    // The texts are encoded so that they stay inside their fields: an '&' in the player id becomes
    // %26 and starts no new one.
    const std::string strAddress = strPage + "?player=" + PercentEncode(szPlayer) + "&map=" + std::to_string(iMap) +
                                   "&lang=" + PercentEncode(BAS::GetRegistryLanguage());
    if (!Platform::Shell::OpenAddress(strAddress))
        BAS_LOG_ERROR(BAS::g_catDebug, "Could not open %s", strAddress.c_str());
    return 0;
}

int RegisterLocal(lua_State* L)
{
    const char *szName = nullptr, *szComment = nullptr;
    int iScore = 0, iMap = 0;
    if (!ReadLuaArgumentsOrReport(L, szName, szComment, iScore, iMap))
        return 0;
    std::vector<HighScoreEntry> entries = LoadLocal(iMap);
    // Put last, whatever its score; SaveLocal does the sorting and logs a failed write.
    entries.push_back({static_cast<uint32_t>(iScore), szName, szComment});
    SaveLocal(iMap, entries);
    return 0;
}

int GetLocal(lua_State* L)
{
    int iMap = 0;
    if (!ReadLuaArgumentsOrReport(L, iMap))
        return 0;
    // A map without a file gives an empty table, whereas GetOnline returns no value when it has
    // nothing.
    return PushList(L, LoadLocal(iMap));
}

const luaL_Reg kHighScoreFunctions[] = {
    {"StartSending", StartSending},   {"StopSending", StopSending}, {"GetSendingStatus", GetSendingStatus},
    {"StartGetting", StartGetting},   {"StopGetting", StopGetting}, {"GetOnline", GetOnline},
    {"VisitOnline", VisitOnline},     {"RegisterLocal", RegisterLocal}, {"GetLocal", GetLocal},
    {nullptr, nullptr},
};

} // namespace

void OpenHighScoreLib(lua_State* L)
{
    luaI_openlib(L, "HighScore", kHighScoreFunctions, 0);
    // luaI_openlib leaves the library table on the stack.
    lua_pop(L, 1);
}

void SetHighScoreClock(BAS::DateTime (*pfnNow)())
{
    State().pfnNow = pfnNow ? pfnNow : BAS::GetLocalDateTime;
}

void ResetHighScoreState()
{
    // The replaced clock is kept; SetHighScoreClock with null is what restores it.
    HighScoreState& state = State();
    state.online.clear();
    state.pDownloader = nullptr;
    state.pSender.reset();
    state.status = kNotSending;
}
