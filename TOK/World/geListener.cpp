/*
 * Works out which world objects the camera can hear and keeps the sound channels in step with
 * them, along with sounds tied to the listener itself. Update places the ear, derives a hearing
 * radius from its height over ground, gathers the sounding objects of that circle into m_near,
 * stops loops that were left behind, refreshes the busy channels and starts what still lacks one.
 * The phases talk through m_near and m_loopingChannels, so their order matters: UpdateChannels
 * strikes out objects already served before StartNearSounds reads the rest. m_channels is indexed
 * by channel number and holds bare object pointers, which a hook clears through ForgetObject.
 */
#include "TOK/World/geListener.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crRandom.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Sound/snd.h"
#include "TOK/App/appGameSession.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geObjectHooks.h"
#include "TOK/World/geTerrain.h"

namespace TOK {

namespace {

constexpr int32_t kMinUpdateMs = 40;
// In milliseconds. The 0.0002 in UpdateAttachedSounds is 1 / 5000, so the two have to change
// together.
constexpr int32_t kFadeMs = 5000;
// In metres, like the radii given to SetRadiusLine.
constexpr float kDefaultRadius = 50;
// Compared for every object heard; the key itself never changes.
const BAS::StringKey& kSilence = BAS::SoundKeySilence();

// The listener constructed last, not owned; the hook below is a plain function and reaches it
// through here.
Listener* s_pListener = nullptr;

void ForgetObjectSounds(GameObject& object)
{
    if (s_pListener) s_pListener->ForgetObject(object);
}

// NaN and infinities become 0, so that a bad camera value or radius does not spread into positions
// and the rolloff.
float Finite(float f) { return std::isfinite(f) ? f : 0.0f; }

BAS::Vector3f Finite(const BAS::Vector3f& v) { return {Finite(v.x), Finite(v.y), Finite(v.z)}; }

// Real time as a signed 32-bit count that may wrap: compare two times by the sign of their Sub32
// difference, not directly.
int32_t RealNow() { return g_pGameSession ? static_cast<int32_t>(g_pGameSession->GetRealTime()) : 0; }

// Sound positions are in metres.
BAS::Vector3f Metres(const BAS::Point& pt)
{
    return {static_cast<float>(pt.x) * 0.01f, static_cast<float>(pt.y) * 0.01f, static_cast<float>(pt.z) * 0.01f};
}

// Unknown keys play as files of the raw type.
BAS::StringKey PlayTypeOf(BAS::StringKey key)
{
    const BAS::StringKey type = BAS::CSoundSystem::GetSoundType(key);
    return type == BAS::StringKey::Null() || type.IsEmpty() ? BAS::SoundKeyRawSounds() : type;
}

// The collected objects lie scattered in memory and each is read through its
// own lines, its extension's, its sound state's and its class peer's. They
// are fetched in stages some objects ahead, so that the misses overlap; only
// the lines the collection reads, as the misses queue up.
constexpr size_t kFetchAhead = 8;

// Takes addresses inside the object without reading it, so it may run while the object itself is
// not yet cached.
void PrefetchObject(const GameObject& object)
{
    __builtin_prefetch(&object.m_pClassInstance);
    __builtin_prefetch(&object.m_gofFlags);
}

// Reads the object to find its parts, so it belongs one stage after PrefetchObject; run earlier,
// it would wait for the very miss it should hide.
void PrefetchParts(const GameObject& object)
{
    __builtin_prefetch(&object.GetEx().m_pSoundState);
    __builtin_prefetch(object.GetClassInstance());
}

// Collected objects bring the flags they are filed with in the main map.
// Small objects are filed in the small objects' map and attachments bring
// none: theirs are asked for.
bool IsESO(const GameObject& object, const uint32_t* pMapFlags)
{
    return pMapFlags && !object.IsSmallObject() ? (*pMapFlags & efESO) != 0 : object.IsESO();
}

int32_t TypeVolume(BAS::CSoundSystem& system, BAS::StringKey type)
{
    BAS::SoundType record;
    return system.GetTypeRecord(type, record) ? record.iVolume : 0;
}

} // namespace

std::string& Listener::SoundStats::GetText(std::string& strText, float, uint32_t)
{
    strText.clear();
    return strText;
}

// Splits at a comma followed by a space and drops empty names: "a, b" gives two types, "a,b" stays
// one.
void Listener::SoundStats::SetTypes(const std::string& strList)
{
    m_types.clear();
    size_t uFrom = 0;
    while (uFrom <= strList.size()) {
        const size_t uAt = strList.find(", ", uFrom);
        const std::string strName = strList.substr(uFrom, uAt == std::string::npos ? std::string::npos : uAt - uFrom);
        if (!strName.empty()) m_types.emplace_back(strName.c_str());
        if (uAt == std::string::npos) break;
        uFrom = uAt + 2;
    }
}

void Listener::NearMap::Clear()
{
    // Empties just the slots in use, found through uSlot, so the cost follows the entries and not
    // the table size. It has to come before the entries are cleared.
    for (const Near& near : m_entries) m_slots[near.uSlot] = Slot{};
    m_entries.clear();
}

// Linear probing: gives the object's slot, or the empty one where it would go. The table must not
// be empty, its size must be a power of two, and a free slot must exist to end the search; Add
// sees to this by keeping the table at most half full.
size_t Listener::NearMap::SlotOf(GameObject* pObject) const
{
    const size_t uMask = m_slots.size() - 1;
    // The product's top bits, which every bit of the address stirs.
    size_t i = (reinterpret_cast<uintptr_t>(pObject) >> 4) * 0x9E3779B97F4A7C15ull >> m_uHashShift;
    while (m_slots[i].iEntry != -1 && m_slots[i].pObject != pObject) i = (i + 1) & uMask;
    return i;
}

void Listener::NearMap::Grow()
{
    m_slots.assign(std::max<size_t>(64, m_slots.size() * 2), Slot{});
    // Leaves as many top bits as the index needs: 64 slots have 6 trailing zeros, the shift is 58
    // and the index runs from 0 to 63.
    m_uHashShift = 64 - static_cast<uint32_t>(std::countr_zero(m_slots.size()));
    for (size_t k = 0; k < m_entries.size(); ++k) {
        Near& near = m_entries[k];
        // Entries keep their place in m_entries but move to other slots, so uSlot is renewed here;
        // Clear relies on it.
        near.uSlot = static_cast<uint32_t>(SlotOf(near.pObject));
        m_slots[near.uSlot] = {near.pObject, static_cast<int32_t>(k)};
    }
}

void Listener::NearMap::Add(GameObject* pObject, int32_t iElapsed, BAS::StringKey sound)
{
    // Growing moves slots, so it comes before the look-up. With 64 slots, 32 entries fit; the 33rd
    // gives 66 > 64 and doubles the table.
    if ((m_entries.size() + 1) * 2 > m_slots.size()) Grow();
    const size_t uSlot = SlotOf(pObject);
    Slot& slot = m_slots[uSlot];
    // The first record of an object stands, even one marked erased: an erased object does not come
    // back before Clear.
    if (slot.iEntry != -1) return;
    const uint32_t uEntry = static_cast<uint32_t>(m_entries.size());
    slot = {pObject, static_cast<int32_t>(uEntry)};
    m_entries.push_back({pObject, sound, iElapsed, uEntry, false, static_cast<uint32_t>(uSlot)});
}

int32_t Listener::NearMap::EntryOf(GameObject* pObject) const
{
    // SlotOf cannot probe a table without slots, which is the state before the first Add. An empty
    // slot holds -1, so an absent object yields -1 too.
    return m_slots.empty() ? -1 : m_slots[SlotOf(pObject)].iEntry;
}

bool Listener::NearMap::Contains(GameObject* pObject) const
{
    const int32_t k = EntryOf(pObject);
    return k != -1 && !m_entries[static_cast<size_t>(k)].bErased;
}

void Listener::NearMap::Erase(GameObject* pObject)
{
    // Marks the entry and leaves it in place: removing it would break the probe chains and shift
    // the entry indices kept in the slots.
    if (const int32_t k = EntryOf(pObject); k != -1) m_entries[static_cast<size_t>(k)].bErased = true;
}

// Shortest elapsed time first, so the sounds that began most recently get the channels while some
// are free. The reference points into this map and holds until it is changed or sorted again.
const std::vector<Listener::NearMap::Near>& Listener::NearMap::SortedByElapsed()
{
    // Entries stand in the order collected: ascending elapsed needs no sort,
    // as with environment sounds, which all start from 0.
    const auto byElapsed = [](const Near& a, const Near& b) { return a.iElapsed < b.iElapsed; };
    // This path returns erased entries too, while the sorted copy leaves them out; the caller
    // therefore has to test bErased.
    if (std::is_sorted(m_entries.begin(), m_entries.end(), byElapsed)) return m_entries;
    m_sorted.clear();
    for (const Near& near : m_entries)
        if (!near.bErased) m_sorted.push_back(near);
    // std::sort does not keep the order of equals, so ties fall back to the order of collection.
    std::sort(m_sorted.begin(), m_sorted.end(), [](const Near& a, const Near& b) {
        return a.iElapsed != b.iElapsed ? a.iElapsed < b.iElapsed : a.uOrder < b.uOrder;
    });
    return m_sorted;
}

Listener::Listener(const ListenerCamera& camera) : m_camera(camera)
{
    // The slots are sized once, here. Without a sound system there are none, and the loops over
    // channels do nothing.
    if (BAS::CSoundSystem* pSystem = BAS::GetSoundSystem()) {
        const int32_t nChannels = std::max(pSystem->GetChannelCount(), 0);
        m_channels.resize(static_cast<size_t>(nChannels));
        m_loopingChannels.reserve(static_cast<size_t>(nChannels));
    }
    s_pListener = this;
    g_objectHooks.pfnForgetObjectSounds = &ForgetObjectSounds;
}

Listener::~Listener()
{
    // If a newer listener has taken over the hook, the old one's end must not unhook it.
    if (s_pListener != this) return;
    s_pListener = nullptr;
    g_objectHooks.pfnForgetObjectSounds = nullptr;
}

// Sets the radius as a straight line through (h1, r1) and (h2, r2), heights over ground. For (10,
// 30) and (30, 70) the slope is 2 and the base (30 * 30 - 70 * 10) / 20 = 10, so height 20 gives
// radius 50. Equal heights would divide by zero and give a constant radius instead.
void Listener::SetRadiusLine(float h1, float r1, float h2, float r2)
{
    if (h1 == h2) {
        m_radiusSlope = 0;
        m_radiusBase = kDefaultRadius;
        m_radius = kDefaultRadius;
        return;
    }
    m_radiusSlope = (r2 - r1) / (h2 - h1);
    m_radiusBase = (h2 * r1 - r2 * h1) / (h2 - h1);
    // UpdateRadius divides by the last radius, so a starting value is needed before the first
    // update.
    m_radius = r1;
}

// The pointer goes into m_attached, so it is void once AddAttachedSound grows the vector. With an
// id added twice, the first is found.
AttachedSound* Listener::FindAttached(BAS::StringKey id)
{
    const auto it = std::find_if(m_attached.begin(), m_attached.end(), [&](const AttachedSound& s) { return s.id == id; });
    return it == m_attached.end() ? nullptr : &*it;
}

const AttachedSound* Listener::FindAttached(BAS::StringKey id) const
{
    return const_cast<Listener*>(this)->FindAttached(id);
}

// Height and maxDist are in metres over ground, pause is the milliseconds between the end of one
// playing and the next start.
void Listener::AddAttachedSound(BAS::StringKey id, float height, float maxDist, int32_t pause)
{
    AttachedSound sound;
    sound.id = id;
    sound.height = height;
    sound.maxDist = maxDist;
    sound.pause = pause;
    m_attached.push_back(std::move(sound));
}

void Listener::StopAttachedSound(BAS::StringKey id)
{
    AttachedSound* pSound = FindAttached(id);
    if (!pSound || pSound->stopping) return;
    pSound->stopping = true;
    // While stopping, time holds the end of the fade: stopped at 12000, it is 17000. A second stop
    // returns above and does not prolong the fade.
    pSound->time = g_pGameSession ? BAS::Add32(RealNow(), kFadeMs) : 0;
}

void Listener::PlayAttachedSound(BAS::StringKey id)
{
    AttachedSound* pSound = FindAttached(id);
    if (!pSound || !pSound->stopping) return;
    pSound->stopping = false;
    // Once the sound is no longer stopping, time is the earliest moment to start, so the next
    // update may play it.
    pSound->time = RealNow();
    pSound->channel = -1;
}

// The file stands in for the id's own sound for one start: UpdateAttachedSounds clears it on use,
// and later repeats play the id again.
void Listener::PlayAttachedSound(BAS::StringKey id, const std::string& strFile)
{
    AttachedSound* pSound = FindAttached(id);
    if (!pSound || !pSound->stopping) return;
    PlayAttachedSound(id);
    pSound->file = strFile;
}

// Tells whether the sound is wanted, not whether it is audible: it stays true in the pause between
// two repeats.
bool Listener::IsAttachedSoundPlaying(BAS::StringKey id) const
{
    const AttachedSound* pSound = FindAttached(id);
    return pSound && !pSound->stopping;
}

bool Listener::IsSoundAttached(BAS::StringKey id) const { return FindAttached(id) != nullptr; }

BAS::Point Listener::GroundPoint() const
{
    // Metres to the map's hundredths. The 0.1 makes up for floats just below their decimal value:
    // 0.29f * 100 is 28.9999992, which would truncate to 28 instead of 29.
    return {BAS::TruncToInt32(m_position.x * 100.0 + 0.1), BAS::TruncToInt32(m_position.y * 100.0 + 0.1),
            BAS::TruncToInt32(m_position.z * 100.0 + 0.1)};
}

void Listener::Update()
{
    // Nothing to hear without a world; the clock is left alone too.
    if (!g_pGameSession) return;
    Terrain* pTerrain = g_pGameSession->GetRealmTerrain();
    IMap* pMap = g_pGameSession->GetRealmMap(false);
    if (!pTerrain || !pMap) return;
    const uint32_t uNow = g_pGameSession->GetRealTime();
    // The unsigned difference read as signed stays right when the clock wraps. A m_lastUpdate of 0
    // means no update has run yet.
    if (m_lastUpdate != 0 && static_cast<int32_t>(uNow - m_lastUpdate) < kMinUpdateMs) return;

    Place();
    const BAS::Point pt = GroundPoint();
    const float fHeight = m_position.z - static_cast<float>(GetSurfaceHeightAt(*pTerrain, pt)) * 0.01f;
    const float r = UpdateRadius(fHeight);
    // Before the pause test, so attached sounds go on playing, fading and repeating while the game
    // is paused.
    UpdateAttachedSounds(uNow, fHeight);

    if (g_pGameSession->IsPaused()) {
        // The object sounds are stopped once, on the first paused update. When the game resumes,
        // collection starts them again at their elapsed time.
        if (!m_bPaused) StopObjectSounds();
        m_bPaused = true;
        m_lastUpdate = uNow;
        ++m_stats.m_uUpdates;
        return;
    }
    m_bPaused = false;

    m_collected.clear();
    m_near.Clear();
    // With a radius of 0 or less nothing is collected, so StopLeftLoops below silences the loops
    // still running.
    if (r > 0) pMap->CollectCircleEntries(pt, BAS::TruncToInt32(r * 100.0), m_collected, 0, efVisible | efESO);
    CollectNear();
    // Uses the loop list of the previous update and empties it; UpdateChannels then fills it anew,
    // so the two must not change places.
    StopLeftLoops();
    UpdateChannels();
    StartNearSounds();
    m_lastUpdate = uNow;
    ++m_stats.m_uUpdates;
}

void Listener::Place()
{
    const auto at = [&](size_t i) { return Finite(m_camera[i]); };
    // A horizontal direction at right angles to the first two camera values, along which the ear
    // is shifted. Values 3 and 4 give (4, -3), normalised (0.8, -0.6); a camera distance of 10
    // moves the ear by 8 and -6. A zero length gives no shift instead of a division by zero.
    BAS::Vector3f h{at(1), -at(0), 0};
    const float fLength = std::sqrt(h.x * h.x + h.y * h.y);
    h = fLength > 0 ? BAS::Vector3f{h.x / fLength, h.y / fLength, 0} : BAS::Vector3f{};
    m_position = Finite(BAS::Vector3f{at(9) + h.x * m_cameraDistance, at(10) + h.y * m_cameraDistance, at(11)});
    m_target = Finite(BAS::Vector3f{m_position.x + at(6), m_position.y + at(7), m_position.z + at(8)});
    if (BAS::CSoundSystem* pSystem = BAS::GetSoundSystem()) pSystem->GetLib()->SetListener(m_position, m_target);
}

float Listener::UpdateRadius(float fHeight)
{
    const float r = Finite(m_radiusSlope * fHeight + m_radiusBase);
    // Scaling by the last radius: one of 0 or less would ruin the factor for good.
    BAS::CSoundSystem* pSystem = BAS::GetSoundSystem();
    if (pSystem && m_radius > 0) {
        // Keeps the rolloff in proportion to the radius: with rolloff 2, going from radius 50 to
        // 25 gives 1.
        const float fRolloff = pSystem->GetRolloff() / m_radius * r;
        if (std::isfinite(fRolloff)) pSystem->SetRolloff(fRolloff);
    }
    m_radius = r;
    return r;
}

// Runs each attached sound through its states: stopping with a fade, waiting for its time,
// starting, playing, and ended. A channel of -1 means it holds none.
void Listener::UpdateAttachedSounds(uint32_t uNow, float fHeight)
{
    BAS::CSoundSystem* pSystem = BAS::GetSoundSystem();
    const int32_t iNow = static_cast<int32_t>(uNow);
    for (AttachedSound& sound : m_attached) {
        const BAS::StringKey type = BAS::CSoundSystem::GetSoundType(sound.id);
        if (sound.stopping) {
            if (sound.channel == -1 || !pSystem) continue;
            auto lib = pSystem->GetLib();
            const int32_t iVolume = lib->IsPlaying(sound.channel) ? lib->GetVolume(sound.channel) : 0;
            if (iVolume > 0) {
                // The factor applies to the channel's present volume, not the original, so the
                // steps multiply and the fade runs faster than linear: 100 with 4000 ms left
                // becomes 80, and 80 with 3000 ms left becomes 48.
                const int32_t iLeft = std::clamp(BAS::Sub32(sound.time, iNow), 0, kFadeMs);
                lib->SetVolume(sound.channel, BAS::TruncToInt32(iVolume * static_cast<double>(iLeft) * 0.0002));
            } else {
                lib->Stop(sound.channel);
                // The entry stays in the list, still marked stopping, so that PlayAttachedSound
                // can bring it back.
                sound.channel = -1;
            }
            continue;
        }
        if (BAS::Sub32(sound.time, iNow) > 0 || !pSystem) continue;
        float fFactor = 1;
        // Full volume at the sound's own height, falling to 0 at maxDist above or below. Height 30
        // and maxDist 20 at 35 metres give 1 - 5 / 20 = 0.75, so a type volume of 80 becomes 60. A
        // maxDist of 0 or less means the same volume at any height.
        if (sound.maxDist > 0) fFactor = 1 - std::min(std::fabs(fHeight - sound.height), sound.maxDist) / sound.maxDist;
        const int32_t iVolume = BAS::TruncToInt32(static_cast<double>(TypeVolume(*pSystem, type)) * Finite(fFactor));
        if (sound.channel == -1) {
            int32_t iChannel = -1;
            int32_t iResult;
            if (!sound.file.empty()) {
                iResult = pSystem->PlaySample(sound.file.c_str(), type, 0, -1, -1, iChannel);
                // Cleared whatever the result, so a retry after a failed start plays the id's own
                // sound.
                sound.file.clear();
            } else {
                iResult = pSystem->PlaySound(sound.id, 0, iChannel);
            }
            if (iResult != BAS::sprStarted && iResult != BAS::sprOffsetPastEnd) {
                // Channel and time stay as they were, so the next update tries again.
                ++m_stats.m_failed[type];
                continue;
            }
            sound.channel = iChannel;
            if (iChannel != -1) pSystem->GetLib()->SetVolume(iChannel, iVolume);
            ++m_stats.m_playing[type];
        } else if (pSystem->GetLib()->IsPlaying(sound.channel)) {
            pSystem->GetLib()->SetVolume(sound.channel, iVolume);
            ++m_stats.m_playing[type];
        } else {
            // The sound has ended by itself: the next start is due after the pause.
            sound.time = BAS::Add32(iNow, sound.pause);
            sound.channel = -1;
        }
    }
}

void Listener::StopObjectSounds()
{
    BAS::CSoundSystem* pSystem = BAS::GetSoundSystem();
    for (size_t ch = 0; ch < m_channels.size(); ++ch) {
        const int32_t iChannel = static_cast<int32_t>(ch);
        // Channels held by attached sounds are left alone, as those play on through a pause.
        if (std::any_of(m_attached.begin(), m_attached.end(), [&](const AttachedSound& s) { return s.channel == iChannel; }))
            continue;
        if (pSystem) pSystem->GetLib()->Stop(iChannel);
        m_channels[ch].active = false;
        // A freed channel may go to an attached sound during the pause; left in the list, it would
        // be cut off by StopLeftLoops on resuming.
        const auto it = std::find(m_loopingChannels.begin(), m_loopingChannels.end(), iChannel);
        if (it != m_loopingChannels.end()) m_loopingChannels.erase(it);
    }
}

// Unlike StopObjectSounds, this also stops the channels of attached sounds.
void Listener::StopAllObjectSounds()
{
    BAS::CSoundSystem* pSystem = BAS::GetSoundSystem();
    for (size_t ch = 0; ch < m_channels.size(); ++ch) {
        if (pSystem) pSystem->GetLib()->Stop(static_cast<int32_t>(ch));
        m_channels[ch].active = false;
    }
    m_loopingChannels.clear();
}

// Clears the pointers but stops nothing: a loop ends at the next StopLeftLoops, since null is
// never in m_near, and other sounds play out.
void Listener::ForgetObject(GameObject& object)
{
    for (SoundChannelSlot& slot : m_channels)
        if (slot.object == &object) slot.object = nullptr;
}

void Listener::CollectSoundObject(GameObject* pObject, NearMap& near)
{
    // Attachments come without map flags, so IsESO asks the object itself.
    if (pObject) CollectSoundObject(*pObject, nullptr, near);
}

// Inlined into the collection loop: most objects carry no sound and leave
// at the first tests.
inline void Listener::CollectSoundObject(GameObject& object, const uint32_t* pMapFlags, NearMap& near)
{
    // This silences the object's attachments along with it.
    if (object.m_gofFlags & gofSoundless) return;
    // Most objects carry no sound: no need to work out its playback.
    if (!object.GetEx().m_pSoundState || !CollectSounding(object, pMapFlags, near)) {
        // The sound is only recorded on the object here; it is collected from the next update on.
        if (Entity* pEntity = object.GetEntity()) GiveEntitySound(object, *pEntity, pMapFlags);
    }
    // Taking a sound changes only the object's own record.
    if (!object.GetEx().m_attaches.empty()) CollectAttachments(object, near);
}

void Listener::CollectAttachments(GameObject& object, NearMap& near)
{
    // Goes back through CollectSoundObject, so attachments of attachments are reached as well.
    for (GameObject* pChild : object.GetEx().m_attaches) CollectSoundObject(pChild, near);
}

// False means the record holds silence and the entity may supply a sound. A sound not yet due
// returns true without being added, so that it is not replaced while it waits. The object must
// have a sound state.
bool Listener::CollectSounding(GameObject& object, const uint32_t* pMapFlags, NearMap& near)
{
    // The playback only moves the start along the animation: the key is the
    // record's, and an environment sound needs no more.
    const BAS::StringKey sound = object.GetEx().m_pSoundState->m_sound;
    if (sound == kSilence) return false;
    if (IsESO(object, pMapFlags)) {
        near.Add(&object, 0, sound);
        return true;
    }
    BAS::StringKey key;
    int32_t tStart = 0;
    object.GetSoundPlayback(key, tStart);
    BAS::CSoundSystem* pSystem = BAS::GetSoundSystem();
    const int64_t iOffset = pSystem ? pSystem->GetSoundOffset(key) : 0;
    // Object time runs at the game speed, with 1000 as normal, while samples play in real time. At
    // time 10000 with offset 1000, start 5000 and speed 2000, 4000 ms of game time are 2000 ms
    // into the sample.
    const int32_t iSpeed = g_pGameSession ? g_pGameSession->GetSpeed() : 1000;
    // 64 bits: the product passes 32 bits after some 35 minutes.
    const int64_t iElapsed = BAS::Div64((int64_t{object.GetTime()} - iOffset - tStart) * 1000, iSpeed);
    if (iElapsed >= 0) near.Add(&object, static_cast<int32_t>(std::min<int64_t>(iElapsed, INT32_MAX)), sound);
    return true;
}

void Listener::GiveEntitySound(GameObject& object, const Entity& entity, const uint32_t* pMapFlags)
{
    const BAS::StringKey name = entity.GetSoundName();
    const bool bESO = IsESO(object, pMapFlags);
    if (name.IsEmpty() && !bESO) return;
    const int32_t tNow = object.GetTime();
    if (!name.IsEmpty()) {
        BAS::CSoundSystem* pSystem = BAS::GetSoundSystem();
        const int32_t iDelay = pSystem ? pSystem->GetSoundDelay(name) : 0;
        // A random delay keeps entities with the same sound from playing in step. The start then
        // lies in the future, and CollectSounding holds the sound back until its elapsed time
        // reaches 0.
        const int32_t iRandom = iDelay > 0 && BAS::g_AsyncRandomGenerator ? BAS::g_AsyncRandomGenerator->Rand(iDelay) : 0;
        object.SetSoundStateAt(name, BAS::Add32(tNow, iRandom), true);
    }
    // Written second, so the class's idSound replaces the entity's sound for an environment
    // object, and starts without delay.
    if (bESO && object.GetClassInstance()) {
        if (const char* szSound = object.GetClassInstance()->GetStringMember(BAS::StringKey("idSound")))
            object.SetSoundStateAt(BAS::StringKey(szSound), tNow, true);
    }
}

// While object i is collected, the parts of object i + 8 and the own lines of i + 16 are fetched.
// Of 20 objects the first 4 go this way and the last 16 through the plain loop, which needs no
// bounds tests for look-ahead.
void Listener::CollectNear()
{
    const MapEntry* const pEntries = m_collected.data();
    const size_t n = m_collected.size();
    size_t i = 0;
    // The map holds no null objects.
    for (; i + 2 * kFetchAhead < n; ++i) {
        PrefetchObject(*pEntries[i + 2 * kFetchAhead].pObject);
        PrefetchParts(*pEntries[i + kFetchAhead].pObject);
        CollectSoundObject(*pEntries[i].pObject, &pEntries[i].uFlags, m_near);
    }
    for (; i < n; ++i) CollectSoundObject(*pEntries[i].pObject, &pEntries[i].uFlags, m_near);
}

// Stops loops whose object was not collected this time; a loop would otherwise never end. Sounds
// that do not loop may play out after their object is left behind.
void Listener::StopLeftLoops()
{
    BAS::CSoundSystem* pSystem = BAS::GetSoundSystem();
    for (const int32_t iChannel : m_loopingChannels) {
        SoundChannelSlot& slot = m_channels[static_cast<size_t>(iChannel)];
        if (m_near.Contains(slot.object)) continue;
        if (pSystem) pSystem->GetLib()->Stop(iChannel);
        slot.active = false;
    }
    m_loopingChannels.clear();
}

// Refreshes the channels in use and strikes from m_near the objects that need no new start. What
// remains there is for StartNearSounds.
void Listener::UpdateChannels()
{
    BAS::CSoundSystem* pSystem = BAS::GetSoundSystem();
    // The back-end's lock is taken once for the phase, not for every call:
    // the sound system's own look-ups here re-enter it.
    std::optional<BAS::CSoundSystem::LibAccess> lib;
    if (pSystem) lib.emplace(pSystem->GetLib());
    // Channels mostly play the same sounds: the last key's type, counter and
    // looping are kept.
    BAS::StringKey lastKey = kSilence;
    int32_t* pTypePlaying = nullptr;
    bool bLooping = false;
    for (size_t ch = 0; ch < m_channels.size(); ++ch) {
        SoundChannelSlot& slot = m_channels[ch];
        if (!slot.active || !slot.object) continue;
        GameObject& object = *slot.object;
        const int32_t iChannel = static_cast<int32_t>(ch);
        BAS::StringKey key;
        int32_t tStart = 0;
        object.GetSoundPlayback(key, tStart);
        // The object now wants another sound, or the same one from another start, than its channel
        // was given.
        const bool bChanged = key != slot.sound || tStart != slot.start;
        if (!lib || !(*lib)->IsPlaying(iChannel)) {
            // The sound ran to its end: the object is struck out so that it does not start again.
            // Environment sounds and changed sounds stay in m_near, and StartNearSounds plays them
            // in this same update.
            if (!bChanged && !object.IsESO()) {
                m_near.Erase(&object);
                object.ClearExplicitSound();
            }
            slot.active = false;
            continue;
        }
        // An object without a place on the map keeps the channel's last position and loop points.
        if (object.m_ptPos != kInvalidPos) {
            (*lib)->SetPosition(iChannel, Metres(object.GetVisualPosNow()));
            int32_t lo = -1, hi = -1;
            // The object's loop points belong to its current key, so they are not applied to a
            // channel still playing another sound.
            if (key == slot.sound && object.GetEx().m_pSoundState) object.GetSoundLoopPoints(lo, hi);
            if (lo != slot.loopStart || hi != slot.loopEnd) {
                (*lib)->SetLoop(iChannel, lo, hi);
                slot.loopStart = lo;
                slot.loopEnd = hi;
            }
        }
        if (!pTypePlaying || key != lastKey) {
            pTypePlaying = &m_stats.m_playing[PlayTypeOf(key)];
            bLooping = key != kSilence && pSystem->IsSoundLooping(key);
            lastKey = key;
        }
        ++*pTypePlaying;
        // Erasing comes before the test below, so an unchanged loop is listed for the next
        // StopLeftLoops, while a changed one still awaiting its new start is not.
        if (!bChanged) m_near.Erase(&object);
        if (bLooping && !m_near.Contains(&object)) m_loopingChannels.push_back(iChannel);
    }
}

void Listener::StartNearSounds()
{
    BAS::CSoundSystem* pSystem = BAS::GetSoundSystem();
    // A type failed is tried no more this update. Few types fail, and once
    // channels run out most of the near objects count a failure of the last
    // type: its counter is kept at hand.
    m_failedTypes.clear();
    int32_t* pTypeFailed = nullptr;
    // Neighbours mostly share their sounds: the last key's type is kept.
    BAS::StringKey lastKey = kSilence, type;
    for (const NearMap::Near& near : m_near.SortedByElapsed()) {
        if (near.bErased) continue;
        GameObject* pObject = near.pObject;
        const int32_t iElapsed = near.iElapsed;
        // The key as the playback has it, read first: a failed type needs no start.
        BAS::StringKey key = near.sound;
        if (key != lastKey) {
            type = PlayTypeOf(key);
            lastKey = key;
            // Looked up when the key changes; non-null means the type has failed in this update,
            // and the objects that follow are counted as failures without a try.
            pTypeFailed = std::find(m_failedTypes.begin(), m_failedTypes.end(), type) != m_failedTypes.end()
                              ? &m_stats.m_failed[type]
                              : nullptr;
        }
        if (pTypeFailed) {
            ++*pTypeFailed;
            continue;
        }
        int32_t tStart = 0;
        pObject->GetSoundPlayback(key, tStart);  // the same key, and the start along the animation
        int32_t lo = -1, hi = -1;
        pObject->GetSoundLoopPoints(lo, hi);
        int32_t iChannel = -1;
        // Without a sound system this result stands, and the object's explicit sound is cleared as
        // if it were over.
        int32_t iResult = BAS::sprOffsetPastEnd;
        if (pSystem && type == BAS::SoundKeyRawSounds())
            iResult = pSystem->PlaySample(key.c_str(), type, iElapsed, lo, hi, iChannel);
        else if (pSystem)
            iResult = pSystem->PlaySound(key, iElapsed, iChannel, lo, hi);
        switch (iResult) {
        case BAS::sprStarted:
            // The channel has no slot to follow it with, so it is not recorded.
            if (iChannel < 0 || static_cast<size_t>(iChannel) >= m_channels.size()) {
                pObject->ClearExplicitSound();
                break;
            }
            // Key and start are what UpdateChannels compares next time to see whether the object
            // has changed its sound.
            m_channels[static_cast<size_t>(iChannel)] = {true, pObject, key, tStart, lo, hi};
            pSystem->GetLib()->SetPosition(iChannel, Metres(pObject->GetVisualPosNow()));
            ++m_stats.m_playing[type];
            break;
        case BAS::sprOffsetPastEnd:
            pObject->ClearExplicitSound();
            break;
        case BAS::sprBusy:
        case BAS::sprDisabled:
            // No channel or a disabled type affects the type's other sounds too, so the type is
            // barred until the next update.
            m_failedTypes.push_back(type);
            pTypeFailed = &m_stats.m_failed[type];
            ++*pTypeFailed;
            break;
        case BAS::sprNotFound:
            // A missing sound concerns this key alone; other keys of the type are still tried.
            ++m_stats.m_failed[type];
            break;
        default:
            break;
        }
    }
}

void Listener::ShowMarker()
{
    GameObject* pMarker = CreateParticleObject(BAS::StringKey("particles/prestige"));
    if (!pMarker) return;
    pMarker->PlaceAt(GroundPoint());
    pMarker->SetScale(BAS::TruncToInt32(m_radius));
    delete pMarker;
}

// Makes a particle object and gives it the sound that goes with its file, if there is one. Returns
// null when the object cannot be made.
GameObject* CreateParticleObject(BAS::StringKey parName)
{
    GameObject* pObject = CreateGameObject(BAS::StringKey("ParSystem"));
    if (!pObject) return nullptr;
    pObject->SetParticleFile(parName);
    // Remembers the answer for each name, Null for no sound included, so the file test runs once
    // per name; a sound file added later goes unnoticed until a restart.
    static std::unordered_map<BAS::StringKey, BAS::StringKey> s_soundOfFile;
    auto it = s_soundOfFile.find(parName);
    if (it == s_soundOfFile.end()) {
        const std::string strName = parName.c_str();
        const size_t uSlash = strName.rfind('/');
        BAS::StringKey sound = BAS::StringKey::Null();
        // For "particles/prestige" the file Data/Sounds/particles/prestige.xml is looked for, and
        // the sound key is "prestige". A name without a slash gets no sound.
        if (uSlash != std::string::npos && BAS::FSExists(("Data/Sounds/" + strName + ".xml").c_str()))
            sound = BAS::StringKey(strName.substr(uSlash + 1).c_str());
        it = s_soundOfFile.emplace(parName, sound).first;
    }
    if (it->second != BAS::StringKey::Null()) pObject->SetSoundState(it->second, pObject->GetTime());
    return pObject;
}

} // namespace TOK
