#pragma once
// What a finder needs of the realm it serves: its terrain, its pathfinding
// settings, the map its walkers' locks stand in and whether it is going. The
// realm implements it beside its persistence, and finders save the realm as
// the persistent object it is.
namespace TOK {

class IMap;
class Terrain;
struct PathfindSettings;

class IPathfindRealm {
public:
    virtual Terrain* GetTerrain() = 0;
    virtual PathfindSettings* GetPathfindSettings() = 0;
    // A realm of terrain alone holds no objects, and so no locks.
    virtual IMap* GetMainMap() { return nullptr; }
    // While it is destroyed its maps destroy the objects they hold.
    virtual bool IsShuttingDown() { return false; }

protected:
    ~IPathfindRealm() = default;
};

} // namespace TOK
