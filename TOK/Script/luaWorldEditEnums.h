#pragma once
// Map enumerators behind the coarse world edits: the permanent objects that
// exactly duplicate another, the detaching of every object not owned by
// another, and the count of objects and their own extension parts by class.
#include <cstdint>
#include <map>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "BAS/Core/crStringKey.h"
#include "TOK/World/geEntityScan.h"
#include "TOK/World/geMapEnum.h"

namespace TOK {

// Records every permanent object; DestroyDuplicates then keeps one object
// of each set that agrees in position, class, scale, axis and whole-degree
// angle: the one of the lowest handle.
class CleanupDataCollectEnum : public IMapEnum {
public:
    struct Record {
        BAS::Point pos;
        BAS::StringKey cls;
        int32_t iScale;
        BAS::Point axis;
        int32_t iDegrees;
        uint32_t uHandle;
        GameObject* pObject;
    };

    int OnObject(GameObject& object) override;
    // Destroys the duplicates and answers how many went.
    int32_t DestroyDuplicates();

    std::vector<Record> m_records;
};

// Objects owned by another stay; the map deletes the detached ones at its
// next post-frame update.
class DelObjects : public IMapEnum {
public:
    int OnObject(GameObject& object) override;
};

// Classes by name, so the report reads the same in every run.
using ClassCounts = std::map<BAS::StringKey, int32_t, EntityNameLess>;

class ReportObjectMemoryEnum : public IMapEnum {
public:
    int OnObject(GameObject& object) override;

    int32_t m_nObjects = 0;
    int32_t m_nOwnExtensions = 0;
    ClassCounts m_objectsByClass;
    ClassCounts m_extensionsByClass;
};

} // namespace TOK
