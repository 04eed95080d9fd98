#pragma once
// The free test of destination locking: a circle is free when it holds no
// lock and no resting object, objects pending destruction and up to two
// ignored ones aside. Locks find each other through their enum flag.
#include <cstdint>

#include "BAS/Core/crPoint.h"
#include "TOK/World/geMapEnum.h"
#include "TOK/World/geObjectFlags.h"

namespace TOK {

class GameObject;
class IMap;
struct PathfindSettings;

class DLEnumer : public IMapEnum {
public:
    DLEnumer(GameObject* pIgnore1 = nullptr, GameObject* pIgnore2 = nullptr)
        : m_pIgnore1(pIgnore1), m_pIgnore2(pIgnore2)
    {
    }
    int OnObject(GameObject& object) override;
    uint32_t GetAnyFlags() override { return efDestlock | efResting; }

    bool m_bFree = true;

private:
    GameObject* m_pIgnore1;
    GameObject* m_pIgnore2;
};

// True without a map.
bool IsDestlockFree(IMap* pMap, const BAS::Point& pt, int32_t iRadius);
// On the current realm's main map, with the object's radius, the object and
// its own lock aside; false without an object or a current realm.
bool CanObjectDestlockAt(GameObject* pObject, const BAS::Point& pt);

// The settings of the session's current realm; null without one.
PathfindSettings* CurrentPathfindSettings();

} // namespace TOK
