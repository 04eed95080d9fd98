#pragma once
// A save's state part read apart from the running game: the session's part
// into a clock, a generator, a handle table, application data and a realm
// of its own, the script table into a copy beside the running one. Nothing
// of it reaches the running game before TakeUp; destroyed untaken, it frees
// what it read and leaves the running game as it was.
#include <memory>
#include <string>

#include "BAS/Core/crRefCount.h"
#include "TOK/App/appGameSession.h"

namespace BAS {
class IBlock;
class IPersistent;
} // namespace BAS

namespace TOK {
class HandleManager;
}

class SavedGame {
public:
    SavedGame();
    ~SavedGame();
    SavedGame(const SavedGame&) = delete;
    SavedGame& operator=(const SavedGame&) = delete;

    // Null when the state was read whole; else the part that could not be
    // read or is damaged, "realm" or "script", after the error is logged.
    // Needs a session and a script state.
    const char* Read(const BAS::RCPtr<BAS::IBlock>& pState);
    // The folder of the realm read; empty before a read.
    std::string GetRealmFolder() const;
    // Once the session holds no realm: the saved session, handle table and
    // application data replace the running ones, then the saved script copy
    // the running script state. False when the scripts refuse the copy.
    bool TakeUp();

private:
    class InPlace;

    // The session, the handle table and the application's data change
    // places with the saved ones.
    void Exchange();
    void DestroyRealm();

    TOK::GameSession::SavedParts m_session;
    std::unique_ptr<TOK::HandleManager> m_pTable;
    std::unique_ptr<BAS::IPersistent> m_pAppData;
    bool m_bScriptRead;
};
