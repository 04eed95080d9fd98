#pragma once
// The game's state machine: nothing loaded (0), initialised (1), a world set
// (2), a realm loaded (3), a realm running (4). Every change of world, realm
// or saved game goes through it; each operation checks the state it needs
// first and throws UnexpectedException, changing nothing, when it differs.
#include <cstdint>
#include <memory>
#include <string>

#include "BAS/Core/crException.h"
#include "BAS/Core/crStringKey.h"

struct RealmInfo;
struct SaveGameInfo;

namespace TOK {

class GameState {
public:
    enum State : uint32_t { eCreated = 0, eInitialised = 1, eWorldSet = 2, eRealmLoaded = 3, eRunning = 4 };

    class Exception : public BAS::Exception {};
    class UnexpectedException : public Exception {};
    class InitException : public Exception {};
    class DoneException : public Exception {};
    class LoadException : public Exception {};
    // A save refused before anything ended: the running game plays on.
    class RefusedException : public LoadException {};
    class SaveException : public Exception {};

    GameState();
    virtual ~GameState();
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    virtual void Init();
    virtual void Done();
    // The folder ends in '/'; its realms.xml becomes the current realm list.
    virtual void SetWorld(const std::string& strFolder);
    virtual void UnloadWorld();
    virtual void StartRealm(BAS::StringKey name);
    virtual void StartRealmByName(const char* szName);
    virtual void LoadRealmFromSave(const std::string& strPath);
    virtual void StartDefaultRealm();
    virtual void StopRealm();
    virtual void Begin();
    virtual void End();
    // Reads the whole save apart from the running game first; a save that
    // fails any of it throws RefusedException with the game as it was.
    // Then ends what runs and starts the saved game.
    virtual void Load(const std::string& strPath);
    // Down to initialised from whatever state it is in (after
    // ChangeWorld("") no world is set).
    void EndAll();
    // Without a realm there is nothing to save: SaveException. A failed
    // save leaves the file at the path as it was.
    virtual void Save(const std::string& strPath);
    virtual void FillSaveInfo(SaveGameInfo& info);
    virtual bool CheckVersion(const SaveGameInfo& info);

    const std::string& GetWorld() const { return m_pBlock->strWorld; }
    uint32_t GetState() const { return m_pBlock->uState; }
    const RealmInfo* GetRealmInfo() const { return m_pBlock->pRealm; }

private:
    struct Block {
        uint32_t uState = eCreated;
        std::string strWorld;
        const RealmInfo* pRealm = nullptr;
    };

    void Require(uint32_t uState) const;
    void StartRealmInfo(const RealmInfo* pInfo);
    // The loaded realm of a folder of the world becomes the current one.
    void TakeLoadedRealm();

    std::unique_ptr<Block> m_pBlock;
};

} // namespace TOK

extern TOK::GameState* g_pGameState;
