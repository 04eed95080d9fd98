#include "TOK/App/appSavedGame.h"

#include <new>

#include "BAS/Core/crException.h"
#include "BAS/Files/psPersistStream.h"
#include "TOK/App/appGameApp.h"
#include "TOK/App/appScriptState.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geRealm.h"
#include "TOK/Script/luaState.h"

namespace {

// While the saved game's objects are destroyed: their class instances hold
// the numbers of script objects, which in the running game belong to its
// own objects.
class ScriptsOutOfReach {
public:
    ScriptsOutOfReach() : m_pState(g_LuaState) { g_LuaState = nullptr; }
    ~ScriptsOutOfReach() { g_LuaState = m_pState; }
    ScriptsOutOfReach(const ScriptsOutOfReach&) = delete;
    ScriptsOutOfReach& operator=(const ScriptsOutOfReach&) = delete;

private:
    lua_State* m_pState;
};

} // namespace

// While it lives, the session, the handle table and the application's data
// are the saved game's, whatever leaves its scope.
class SavedGame::InPlace {
public:
    explicit InPlace(SavedGame& saved) : m_saved(saved) { m_saved.Exchange(); }
    ~InPlace() { m_saved.Exchange(); }
    InPlace(const InPlace&) = delete;
    InPlace& operator=(const InPlace&) = delete;

private:
    SavedGame& m_saved;
};

SavedGame::SavedGame()
    : m_session(TOK::g_pGameSession ? TOK::g_pGameSession->NewSavedParts() : TOK::GameSession::SavedParts{}),
      m_pTable(TOK::HandleManager::CreateLikeGlobal()), m_pAppData(g_pApp ? g_pApp->NewSavedData() : nullptr),
      m_bScriptRead(false)
{
}

SavedGame::~SavedGame()
{
    DestroyRealm();
    if (m_bScriptRead && g_LuaState) DropScriptState(g_LuaState);
}

void SavedGame::Exchange()
{
    TOK::g_pGameSession->ExchangeSaved(m_session);
    TOK::HandleManager::ExchangeGlobal(m_pTable);
    if (g_pApp) g_pApp->ExchangeSavedData(m_pAppData);
}

// Its objects free their slots in its own table and find its own realm
// current, as they did while they were read.
void SavedGame::DestroyRealm()
{
    if (!m_session.pRealm || !TOK::g_pGameSession) return;
    InPlace inPlace(*this);
    ScriptsOutOfReach outOfReach;
    TOK::g_pGameSession->DiscardRealm();
}

const char* SavedGame::Read(const BAS::RCPtr<BAS::IBlock>& pState)
{
    if (!TOK::g_pGameSession || !g_LuaState) return "realm";
    const char* szDamaged = "realm";
    {
        InPlace inPlace(*this);
        BAS::RCPtr<BAS::IPersistStream> pStream;
        try {
            pStream = BAS::CreatePersistStream(0, pState);
            TOK::g_pGameSession->Persist(*pStream);
            szDamaged = "script";
            m_bScriptRead = ReadScriptState(g_LuaState, *pStream);
            if (m_bScriptRead) szDamaged = nullptr;
        } catch (const BAS::Exception&) {
        } catch (const std::bad_alloc&) {
        }
        // The stream destroys what a failed read made.
        ScriptsOutOfReach outOfReach;
        pStream = nullptr;
    }
    if (szDamaged) DestroyRealm();
    return szDamaged;
}

std::string SavedGame::GetRealmFolder() const
{
    return m_session.pRealm ? m_session.pRealm->m_strFolder : std::string();
}

bool SavedGame::TakeUp()
{
    Exchange();
    m_bScriptRead = false;
    return TakeScriptState(g_LuaState);
}
