#pragma once
// The one listener: it follows the camera, plays its attached sounds (music,
// battle music, wind: no position, louder near their height above the
// ground) and keeps the sound system's channels busy with the sounds of the
// objects around it. It takes no lock of its own: every call runs under the
// game lock.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "BAS/Core/crMath.h"
#include "BAS/Core/crPoint.h"
#include "BAS/Core/crStatsSender.h"
#include "BAS/Core/crStringKey.h"
#include "TOK/World/geMapSlot.h"

namespace TOK {

class Entity;
class GameObject;

struct AttachedSound {
    BAS::StringKey id;
    // Played once, in place of the id's sound, at the next start.
    std::string file;
    float height = 0;   // m above the ground where it is loudest
    float maxDist = 0;  // m from there where it falls silent; 0 or less: everywhere
    int32_t pause = 0;  // ms between an end and the next start
    int32_t channel = -1;
    // Real time: the earliest start, or while stopping the end of the fade.
    int32_t time = 0;
    bool stopping = false;
};

// What an object sound was started with on a channel.
struct SoundChannelSlot {
    bool active = false;
    GameObject* object = nullptr;  // null once the object is destroyed
    BAS::StringKey sound;
    int32_t start = 0;
    int32_t loopStart = -1;
    int32_t loopEnd = -1;
};

// The 13 floats of the game's camera: side, up and view axes as rows, the
// eye in metres, a scale.
using ListenerCamera = std::array<float, 13>;

class Listener {
public:
    // Counters of the sounds playing and failing per type; the report text
    // is empty.
    class SoundStats : public BAS::StatsSender {
    public:
        static constexpr int32_t kOrder = 1001;
        SoundStats() : BAS::StatsSender(kOrder) {}
        std::string& GetText(std::string& strText, float, uint32_t) override;
        // Type names separated by ", ".
        void SetTypes(const std::string& strList);

        uint32_t m_uUpdates = 0;
        std::vector<BAS::StringKey> m_types;
        std::map<BAS::StringKey, int32_t> m_playing;
        std::map<BAS::StringKey, int32_t> m_failed;
    };

    // Object to elapsed ms and the sound its record held, in the order
    // collected; an object added again keeps its first entry. An open-addressing table reused between
    // updates, so a steady world allocates nothing.
    class NearMap {
    public:
        struct Near {
            GameObject* pObject;
            // Nothing between the collection and the starts writes the
            // record of an entry that is not erased: the starts read it here,
            // without going to the object.
            BAS::StringKey sound;
            int32_t iElapsed;
            uint32_t uOrder;
            bool bErased;
            // Its slot, so that clearing empties only the slots in use.
            uint32_t uSlot;
        };
        void Clear();
        void Add(GameObject* pObject, int32_t iElapsed, BAS::StringKey sound);
        void Erase(GameObject* pObject);
        bool Contains(GameObject* pObject) const;
        // Ascending elapsed, ties in the order collected; erased entries are
        // left for the caller to skip.
        const std::vector<Near>& SortedByElapsed();

    private:
        // The object beside its entry, so that a probe reads the table alone.
        struct Slot {
            GameObject* pObject = nullptr;
            int32_t iEntry = -1;
        };
        // The slot holding the object, or the empty one where it would go.
        size_t SlotOf(GameObject* pObject) const;
        // The index of the object's entry, or -1.
        int32_t EntryOf(GameObject* pObject) const;
        void Grow();

        std::vector<Near> m_entries;
        std::vector<Slot> m_slots;
        // 64 less the bits of the table's size; set with the table.
        uint32_t m_uHashShift = 64;
        std::vector<Near> m_sorted;
    };

    // Reads the camera at every update. Takes the channel count of the
    // current sound system and becomes the listener that destroyed objects
    // are reported to.
    explicit Listener(const ListenerCamera& camera);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // Radius r1 at height h1 and r2 at h2; equal heights give 50 m everywhere.
    void SetRadiusLine(float h1, float r1, float h2, float r2);
    void SetCameraDistance(float fMetres) { m_cameraDistance = fMetres; }

    void AddAttachedSound(BAS::StringKey id, float height, float maxDist, int32_t pause);
    // Fades out over five seconds.
    void StopAttachedSound(BAS::StringKey id);
    // Only a stopping sound starts again; a fading channel plays on untracked.
    void PlayAttachedSound(BAS::StringKey id);
    void PlayAttachedSound(BAS::StringKey id, const std::string& strFile);
    bool IsAttachedSoundPlaying(BAS::StringKey id) const;
    bool IsSoundAttached(BAS::StringKey id) const;

    // The world sound update, at most every 40 ms of the session's real time.
    void Update();
    // Every channel but the attached sounds' stops.
    void StopObjectSounds();
    void StopAllObjectSounds();
    // Its channels play on without it.
    void ForgetObject(GameObject& object);
    // Places and scales the particle marker at the listener, for a moment.
    void ShowMarker();
    // The object and its attachments, into the near map.
    void CollectSoundObject(GameObject* pObject, NearMap& near);

    uint32_t GetLastUpdate() const { return m_lastUpdate; }
    bool IsPaused() const { return m_bPaused; }
    const BAS::Vector3f& GetPosition() const { return m_position; }
    const BAS::Vector3f& GetTarget() const { return m_target; }
    float GetRadius() const { return m_radius; }
    float GetRadiusSlope() const { return m_radiusSlope; }
    float GetRadiusBase() const { return m_radiusBase; }
    const std::vector<SoundChannelSlot>& GetChannels() const { return m_channels; }
    const std::vector<AttachedSound>& GetAttached() const { return m_attached; }
    const std::vector<int32_t>& GetLoopingChannels() const { return m_loopingChannels; }
    SoundStats& GetStats() { return m_stats; }

private:
    AttachedSound* FindAttached(BAS::StringKey id);
    const AttachedSound* FindAttached(BAS::StringKey id) const;
    // The listener's point in world units.
    BAS::Point GroundPoint() const;
    void Place();
    // The radius at the height, with the rolloff scaled along.
    float UpdateRadius(float fHeight);
    void UpdateAttachedSounds(uint32_t uNow, float fHeight);
    // pMapFlags: the enum flags the object was collected with; null for
    // attachments, whose map is asked.
    void CollectSoundObject(GameObject& object, const uint32_t* pMapFlags, NearMap& near);
    void CollectAttachments(GameObject& object, NearMap& near);
    // The near map entry of an object whose sound record holds a sound
    // other than silence; false for silence.
    bool CollectSounding(GameObject& object, const uint32_t* pMapFlags, NearMap& near);
    // A silent object takes its entity's sound, and an ESO its "idSound".
    void GiveEntitySound(GameObject& object, const Entity& entity, const uint32_t* pMapFlags);
    // CollectSoundObject on every collected object, in order.
    void CollectNear();
    void StopLeftLoops();
    void UpdateChannels();
    void StartNearSounds();

    const ListenerCamera& m_camera;
    uint32_t m_lastUpdate = 0;
    bool m_bPaused = false;
    BAS::Vector3f m_position;
    BAS::Vector3f m_target;
    float m_radius = 50;
    float m_cameraDistance = 0;
    float m_radiusSlope = 0;
    float m_radiusBase = 50;
    std::vector<SoundChannelSlot> m_channels;
    std::vector<AttachedSound> m_attached;
    std::vector<int32_t> m_loopingChannels;
    SoundStats m_stats;
    std::vector<MapEntry> m_collected;
    std::vector<BAS::StringKey> m_failedTypes;
    NearMap m_near;
};

// An object of class "ParSystem" showing the particle file, with the sound
// of the same name when "Data/Sounds/<file>.xml" exists; null when none
// could be made.
GameObject* CreateParticleObject(BAS::StringKey parName);

} // namespace TOK
