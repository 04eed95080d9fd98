#pragma once
// The game's application: the engine's start-up and shutdown, and the
// game's own script tables registered before the engine's libraries so
// that "Data/TOK/Global/autorun.lua" sees them too.
#include "TOK/App/appGameApp.h"

namespace TOK {
class IResourceLog;
}

class CVellora2App : public TOK::CGameApp {
public:
    CVellora2App() = default;
    // The resource log goes before the engine's shutdown.
    ~CVellora2App() override;

    bool Init(const char* szAppName) override;
    void RegisterLua() override;
    void RegisterGameEnumFlags(lua_State* L) override;
    TOK::GameState* CreateGameState() override;
    void Persist(BAS::IPersistStream& stream) override;
    std::unique_ptr<BAS::IPersistent> NewSavedData() override;
    void ExchangeSavedData(std::unique_ptr<BAS::IPersistent>& pData) override;

private:
    TOK::IResourceLog* m_pResourceLog = nullptr;
};

// The program's main: one instance at a time, start-up, run, shutdown.
int GameMain();
