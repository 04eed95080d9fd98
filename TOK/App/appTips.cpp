/*
 * Hands out tips to scripts and remembers the place in the sequence between runs. InitTips fills
 * the reader and restores the progress from the options, PickNextTip moves it on in memory only,
 * and DoneTips writes it back and frees the reader; picks not followed by DoneTips are forgotten
 * at exit. The reader's pointer also tells whether the tips are open, so a second InitTips or an
 * unmatched DoneTips does nothing.
 */
#include "TOK/App/appTips.h"

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crRandom.h"
#include "BAS/Core/crStringKey.h"
#include "BAS/Data/dtXMLException.h"
#include "BAS/Files/fs.h"
#include "BAS/Files/fsException.h"
#include "BAS/Files/fsGlobal.h"
#include "Platform/Clock/TickCount.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appOptionsFile.h"
#include "lauxlib.h"
#include "lua.h"

namespace TOK {
namespace {

constexpr const char* kTipsFile = "Data/tips.xml";
constexpr const char* kTips = "Tips";

const BAS::StringKey g_skText("text");
const BAS::StringKey g_skTip("tip");
const BAS::StringKey g_skLink("link");
const BAS::StringKey g_skDeveloper("developer");

std::unique_ptr<CTipReader> g_pTipReader;
bool s_bAllShown = false;
// Index among the tips the reader kept, not among all in the file; -1 means none was shown yet.
int32_t s_iLastTip = -1;

// Its own generator: the game session's belongs to the simulation and the
// process-wide one is drawn from on other threads.
BAS::IRandomGenerator& TipRandom()
{
    static const std::unique_ptr<BAS::IRandomGenerator> s_pRandom = [] {
        std::unique_ptr<BAS::IRandomGenerator> pRandom = BAS::CreateRandomGenerator();
        pRandom->Seed(Platform::GetTickCount());
        return pRandom;
    }();
    return *s_pRandom;
}

int LuaInitTips(lua_State*)
{
    InitTips();
    return 0;
}

int LuaDoneTips(lua_State*)
{
    DoneTips();
    return 0;
}

int LuaGetNextTip(lua_State* L)
{
    // The script gets two strings, text then link; both are empty, not nil, when there are no
    // tips.
    const TipRecord tip = PickNextTip();
    lua_pushlstring(L, tip.strText.data(), tip.strText.size());
    lua_pushlstring(L, tip.strLink.data(), tip.strLink.size());
    return 2;
}

constexpr luaL_Reg kTipsFunctions[] = {
    {"InitTips", LuaInitTips},
    {"DoneTips", LuaDoneTips},
    {"GetNextTip", LuaGetNextTip},
    {nullptr, nullptr},
};

} // namespace

void CTipReader::OnElementEnd(BAS::IXmlElement* pElement)
{
    if (pElement->GetKey() != g_skText)
        return;
    TipRecord tip{pElement->GetText(), {}};
    bool bDeveloper = false;
    BAS::IXmlElement* pParent = pElement->GetParent();
    if (pParent && pParent->GetKey() == g_skTip) {
        const char* szLink = pParent->GetAttr(g_skLink);
        tip.strLink = szLink ? szLink : "";
        bDeveloper = pParent->GetAttrInt(g_skDeveloper) != 0;
    }
    // Works both ways: a developer run drops the ordinary tips too. A text outside a "tip" counts
    // as ordinary. The filter runs during parsing, so g_bDeveloper must be set before InitTips.
    if (bDeveloper == g_bDeveloper)
        m_tips.push_back(std::move(tip));
}

void ReadTips(CTipReader& reader, const BAS::RCPtr<BAS::IBlock>& pFile)
{
    BAS::RCPtr<BAS::IXmlParser> pParser = BAS::CreateXmlParser();
    try {
        pParser->Parse(pFile, &reader);
    } catch (const BAS::XML::ExXmlException&) {
        const char* szError = pParser->GetErrorString();
        BAS_LOG(BAS::g_catDebug, "Tips xml parsing error %s, line %d, char %d", szError ? szError : "",
                pParser->GetErrorLine(), pParser->GetErrorColumn());
    }
}

void InitTips()
{
    if (g_pTipReader)
        return;
    g_pTipReader = std::make_unique<CTipReader>();
    try {
        // If the file cannot be opened the reader stays empty but present, so PickNextTip returns
        // empty texts and DoneTips still saves the progress.
        ReadTips(*g_pTipReader, BAS::FSOpen(kTipsFile, BAS::FS::omRead));
    } catch (const BAS::FS::Exception&) {
    }
    BAS::RCPtr<BAS::IIni> pIni = LoadOptionsIni();
    s_bAllShown = pIni->GetInt(kTips, "AllShown") != 0;
    // A first run has no last tip; the store's 0 would skip the first one.
    s_iLastTip = pIni->HasKey(kTips, "LastTip") ? pIni->GetInt(kTips, "LastTip") : -1;
}

void DoneTips()
{
    if (!g_pTipReader)
        return;
    BAS::RCPtr<BAS::IIni> pIni = LoadOptionsIni();
    pIni->SetInt(kTips, "AllShown", s_bAllShown ? 1 : 0);
    pIni->SetInt(kTips, "LastTip", s_iLastTip);
    SaveOptionsIni(*pIni);
    g_pTipReader.reset();
}

TipRecord PickNextTip()
{
    const int32_t iCount = g_pTipReader ? static_cast<int32_t>(g_pTipReader->GetTips().size()) : 0;
    if (iCount == 0)
        return {};
    // The value comes from a file and may be anything; -5 would otherwise be raised to -4 below
    // and used as an index.
    if (s_iLastTip < -1)
        s_iLastTip = -1;
    if (!s_bAllShown) {
        // With 3 tips and 0 shown last this returns tip 1; with 2 shown last it falls through, and
        // the same call already picks at random.
        if (s_iLastTip < iCount - 1)
            return g_pTipReader->GetTips()[++s_iLastTip];
        s_bAllShown = true;
    }
    // Never the tip shown last; a stored one past the end was none of these.
    const int32_t iPrevious = s_iLastTip;
    int32_t iPick = TipRandom().Range(0, iCount);
    // With 5 tips, drawing 4 again moves on to 0. A single tip has to repeat, as (0 + 1) % 1 is 0.
    if (iPick == iPrevious)
        iPick = (iPick + 1) % iCount;
    s_iLastTip = iPick;
    return g_pTipReader->GetTips()[s_iLastTip];
}

void RegisterTipsLib(lua_State* L)
{
    luaI_openlib(L, "tips", kTipsFunctions, 0);
    // luaI_openlib leaves the library table on the stack; popping it returns the stack to the
    // caller as it was.
    lua_pop(L, 1);
}

} // namespace TOK
