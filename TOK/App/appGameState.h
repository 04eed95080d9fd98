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
struct SaveGameParts;

namespace BAS {
class IBlock;
template <class T>
class RCPtr;
} // namespace BAS

namespace TOK {

class GameState {
public:
    enum State : uint32_t { eCreated = 0, eInitialised = 1, eWorldSet = 2, eRealmLoaded = 3, eRunning = 4 };

    class Exception : public BAS::Exception {};
    class UnexpectedException : public Exception {};
    class InitException : public Exception {};
    class DoneException : public Exception {};
    class LoadException : public Exception {};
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
    virtual void Load(const std::string& strPath);
    // Load with the parts a check read before the running game ended, so
    // the state is decompressed once and the camera cannot fail any more.
    void LoadChecked(const std::string& strPath, SaveGameParts& parts);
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
    void LoadParts(const std::string& strPath, SaveGameParts* pChecked);
    void LoadRealmFromBlock(const BAS::RCPtr<BAS::IBlock>& pState, const std::string& strPath);
    // The loaded realm of a folder of the world becomes the current one.
    void TakeLoadedRealm();

    std::unique_ptr<Block> m_pBlock;
};

} // namespace TOK

extern TOK::GameState* g_pGameState;
