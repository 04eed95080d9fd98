#pragma once
// The running game session as game objects see it: its clocks and the maps
// of its current realm. The application's session implements it; while
// there is none objects have no map and are born at time 0.
#include <cstdint>

namespace TOK {

class IMap;
class Terrain;

class GameSession {
public:
    virtual ~GameSession() = default;
    virtual int32_t GetGameTime() const = 0;
    virtual int32_t GetAnimTime() const = 0;
    // The current realm's main or small-object map; null without a realm.
    virtual IMap* GetRealmMap(bool bSmallObjects) const = 0;
    // The current realm's terrain grids; null without a realm.
    virtual Terrain* GetRealmTerrain() const { return nullptr; }
};

extern GameSession* g_pGameSession;

} // namespace TOK
