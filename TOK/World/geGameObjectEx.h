#pragma once
// The extension part of a game object: what only some objects need. Every
// object starts on one shared default part and gets its own only when it
// writes a value that differs from the default; nothing ever writes into
// the shared default a value other than the one it holds.
#include <cstdint>
#include <memory>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "BAS/Core/crStringKey.h"

namespace BAS {
class IPersistStream;
}

namespace TOK {

class Entity;
class GameObject;
class IPath;

struct Orientation {
    int16_t m_axisX = 0;
    int16_t m_axisY = 0;
    int16_t m_axisZ = 4096;
    // Minutes of arc, 21600 a turn.
    int16_t m_angle = 0;
    bool operator==(const Orientation&) const = default;
    void Persist(BAS::IPersistStream& stream);
};

inline const BAS::Point kInvalidPos{-1, -1, -1};

struct ObjectSoundState {
    void Persist(BAS::IPersistStream& stream);

    BAS::StringKey m_sound;
    int32_t m_tStart = 0;
    int32_t m_tLoopStart = -1;
    int32_t m_tLoopEnd = -1;
};

// The bridge profile under an object: its ends and two break points, and
// the segment the last progress query fell on.
struct BridgeProfile {
    std::vector<BAS::Point> m_points;
    int32_t m_nSegment = 0;
};

struct GameObjectEx {
    // Born times from the game session's clocks, 0 without a session.
    GameObjectEx();
    ~GameObjectEx();
    GameObjectEx(const GameObjectEx&) = delete;
    GameObjectEx& operator=(const GameObjectEx&) = delete;

    // No interpolation record: no previous position, zero blends.
    void ResetInterpolation();
    bool HasPrevPlacement() const { return m_ptPrevPos != kInvalidPos; }
    // The saved body; reading binds the owner's shape-shifter entity.
    void Persist(BAS::IPersistStream& stream, GameObject& owner);

    // What the renderer reads of every visible object each frame comes first,
    // and together what the sound collection reads of every object near.
    std::vector<GameObject*> m_attaches;
    std::unique_ptr<ObjectSoundState> m_pSoundState;
    Entity* m_pShapeshifterEntity = nullptr;
    GameObject* m_pParent = nullptr;
    BAS::StringKey m_idMaterial;
    BAS::Point m_ptPrevPos = kInvalidPos;
    uint32_t m_color = 0xFFFFFFFF;
    int16_t m_idxAttachSpot = -1;
    uint8_t m_siModulation = 100;
    uint8_t m_animSpeedModifier = 100;
    int8_t m_VisualClass = 0;
    int8_t m_nPlayer = 0;
    Orientation m_PrevOrientation;
    Orientation m_cachedAttachOrient;
    std::unique_ptr<IPath> m_pPath;
    int32_t m_tStateTime = 0;
    int32_t m_tBlendTime = 0;
    int32_t m_tBorn = 0;
    int32_t m_tBornAnim = 0;
    int32_t m_timePos = 0;
    int32_t m_timeAngle = 0;
    int32_t m_timeAxis = 0;
    int32_t m_timePosDelta = 0;
    int32_t m_timeAngleDelta = 0;
    int32_t m_timeAxisDelta = 0;
    int32_t m_cacheOrientationTime = -1;
    BAS::StringKey m_idParFile;
    std::unique_ptr<BridgeProfile> m_pBridgePoints;
};

// The part every object starts on, and the untouched copy that checks it.
GameObjectEx& GetDefaultExtension();
const GameObjectEx& GetPristineExtension();

// Logs "\t<member> member is different" for each member that differs from
// the shared default; true when any does.
bool ReportObjectMembers(const GameObjectEx& ex);

} // namespace TOK
