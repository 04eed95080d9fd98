#pragma once
// The loaded realm as the game session owns it: a persistent object that
// knows its folder, its two object maps and its terrain. The realm loader
// implements it; the session deletes it when its mission ends.
#include <string>

#include "BAS/psPersistStream.h"

namespace TOK {

class IMap;
class Terrain;

class IRealm : public BAS::IPersistent {
public:
    virtual const std::string& GetFolder() const = 0;
    virtual IMap* GetMap(bool bSmallObjects) const = 0;
    virtual Terrain* GetTerrain() const = 0;
};

} // namespace TOK
