#pragma once
// A piece of a realm held for stamping elsewhere: its relief (heights and
// visible heights, one per vertex), its terrain types (one per tile) and its
// objects, placed at an origin and turned and scaled by the gizmos. Filled
// from the realm by Capture (for storing) or from a prefab file.
#include <cstdint>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "BAS/Core/crStringKey.h"
#include "TOK/World/geObjList.h"

namespace TOK {
class Realm;
}

namespace EDIT {

// An object of a prefab file: position relative to the origin, z above the
// ground; angle in whole degrees, scale in percent.
struct PrefabObject {
    BAS::Point pos;
    BAS::Point axis;
    int32_t iAngle = 0;
    int32_t iScale = 100;
    BAS::StringKey cls;
};

class Prefab {
public:
    void Reset();
    void Clear();
    // The grids of the box's whole tiles and the objects inside it (grass
    // unpacked, groups completed) from the realm.
    void Capture(const BAS::Box& box, TOK::Realm& realm);

    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    int32_t m_iMidHeight = 0;
    std::vector<uint16_t> m_heights;
    std::vector<uint16_t> m_visibleHeights;
    int32_t m_iTypeWidth = 0;
    int32_t m_iTypeHeight = 0;
    std::vector<uint8_t> m_types;
    bool m_bEmpty = true;
    BAS::Point m_origin{0, 0};
    float m_fAngle = 0.0f;
    float m_fScale = 1.0f;
    bool m_bScaleObjects = false;
    std::vector<PrefabObject> m_objectRecords;
    TOK::ObjList m_objects;
};

} // namespace EDIT
