#pragma once
// What a grid finder needs of the realm it serves: its terrain and its
// pathfinding settings. The realm implements it beside its persistence, and
// finders save the realm as the persistent object it is.
namespace TOK {

class Terrain;
struct PathfindSettings;

class IPathfindRealm {
public:
    virtual Terrain* GetTerrain() = 0;
    virtual PathfindSettings* GetPathfindSettings() = 0;

protected:
    ~IPathfindRealm() = default;
};

} // namespace TOK
