/*
 * Keeps the process-wide sound system and turns sound names into playing channels. Load parses the
 * description with the system itself as the XML reader, so OnElementBegin fills the type table and
 * ReadSoundFolder the sound table. A play call looks up the sound, then its type, scans that
 * type's run of channels for a free one and hands a single sample file to the back-end. Play calls
 * and queries take the re-entrant lock before they touch the tables. The description has to be
 * read before the back-end is initialised, because the channel count comes from it.
 */
#include "BAS/Sound/snd.h"

#include <algorithm>
#include <chrono>
#include <strings.h>
#include <utility>

#include "BAS/Core/crDebug.h"
#include "BAS/Data/dtXMLException.h"
#include "BAS/Files/fsFolderEnum.h"
#include "BAS/Files/fsGlobal.h"

namespace BAS {

namespace {

const StringKey g_skSoundConf("sound-conf");
const StringKey g_skEnable("enable");
const StringKey g_skMaxChannels("max_channels");
const StringKey g_skRolloffFactor("rolloff_factor");
const StringKey g_skType("type");
const StringKey g_skId("id");
const StringKey g_skChannels("channels");
const StringKey g_skVolume("volume");
const StringKey g_skReplace("replace");
const StringKey g_skPositional("positional");
const StringKey g_skStereo("stereo");
const StringKey g_skSounds("sounds");
const StringKey g_skPath("path");

// Owned here: CreateSoundSystem sets it once the new system is ready, and DestroySoundSystem
// deletes what it points to.
CSoundSystem* g_pSoundSystem = nullptr;

// The sum is formed in 64 bits and then clamped, so INT32_MAX + 5 stays INT32_MAX where a plain
// int32_t addition would be undefined.
int32_t SaturatingAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

// The size test is strict, so a file called just ".xml" is refused and the sound name cut from the
// file is never empty. Case is ignored: "Step.XML" passes.
bool IsDescriptionFile(const std::string& strName)
{
    return strName.size() > 4 && strcasecmp(strName.c_str() + strName.size() - 4, ".xml") == 0;
}

// Passing a null pointer to a %s conversion is undefined, so the parser's error text goes through
// here before it is logged.
const char* OrEmpty(const char* sz) { return sz ? sz : ""; }

} // namespace

const StringKey& SoundKeySilence()
{
    static const StringKey s_key("silence");
    return s_key;
}

const StringKey& SoundKeyRawSounds()
{
    static const StringKey s_key("RawSounds");
    return s_key;
}

// Load runs before m_pLib is set, so nothing in Load may touch the back-end. Handing over the
// channel count and rolloff is left to CreateSoundSystem and ReloadSounds.
CSoundSystem::CSoundSystem(std::unique_ptr<ISoundLib> pLib) : m_pRandom(CreateRandomGenerator())
{
    m_pRandom->Seed(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    Load();
    m_pLib = std::move(pLib);
}

CSoundSystem::~CSoundSystem() = default;

void CSoundSystem::Load()
{
    // Reset before the file is opened: a reload that fails leaves empty tables and defaults, not
    // the old description.
    m_bEnabled = true;
    m_iChannelCount = -1;
    m_fRolloffFactor = 1.0f;
    m_iChannelCounter = 0;
    m_sounds.clear();
    m_types.clear();

    // Opened outside the try block, so a failure to open reaches the caller. Errors raised while
    // parsing are only logged, and whatever was read up to that point stays in use.
    RCPtr<IBlock> pBlock = FSOpen(m_strFile.c_str(), FS::omRead | FS::omShareRead);
    RCPtr<IXmlParser> pParser = CreateXmlParser();
    try {
        pParser->Parse(pBlock, this);
    } catch (const XML::ExXmlException&) {
        BAS_LOG_ERROR(g_catDebug, "Error parsing %s: (%d : %d) : %s\n", m_strFile.c_str(), pParser->GetErrorLine(),
                      pParser->GetErrorColumn(), OrEmpty(pParser->GetErrorString()));
    } catch (const BAS::Exception& e) {
        BAS_LOG_ERROR(g_catDebug, "Unspecified error while parsing %s file: %s, line: %d", m_strFile.c_str(),
                      e.GetFile(), e.GetLine());
    }
}

void CSoundSystem::OnElementBegin(IXmlElement* pElement)
{
    const StringKey key = pElement->GetKey();
    if (key == g_skSoundConf) {
        m_iChannelCount = pElement->GetAttrInt(g_skMaxChannels);
        if (m_iChannelCount > kMaxSoundChannels) {
            BAS_LOG_ERROR(g_catDebug, "%s: max_channels %d is more than the %d channels sound can open; none used",
                          m_strFile.c_str(), m_iChannelCount, kMaxSoundChannels);
            m_iChannelCount = -1;
        }
        m_bEnabled = pElement->GetAttrInt(g_skEnable) != 0;
        m_fRolloffFactor = pElement->GetAttrFloat(g_skRolloffFactor);
        // Channels are dealt out from 0 again here, so this element has to come before the types
        // it governs.
        m_iChannelCounter = 0;
    } else if (key == g_skType) {
        const char* szId = pElement->GetAttr(g_skId);
        if (!szId)
            return;
        SoundType type;
        type.key = StringKey(szId);
        // The first type with an id wins. A repeat returns before the counter moves, so it uses up
        // no channels.
        if (m_types.contains(type.key))
            return;
        // Types get consecutive runs in file order: counts of 4 and 8 give first channels 0 and 4,
        // and the next type starts at 12. A type cut to 0 channels leaves the start of the next
        // one unchanged.
        type.iFirstChannel = m_iChannelCounter;
        type.iChannelCount = pElement->GetAttrInt(g_skChannels);
        if (type.iChannelCount > kMaxSoundChannels) {
            BAS_LOG_ERROR(g_catDebug, "%s: type %s asks for %d channels, more than sound can open; it gets none",
                          m_strFile.c_str(), szId, type.iChannelCount);
            type.iChannelCount = 0;
        }
        m_iChannelCounter = SaturatingAdd(m_iChannelCounter, type.iChannelCount);
        type.iDefaultVolume = type.iVolume = std::clamp(pElement->GetAttrInt(g_skVolume), 0, 100);
        type.bEnable = pElement->GetAttrInt(g_skEnable) != 0;
        type.bReplace = pElement->GetAttrInt(g_skReplace) != 0;
        type.bPositional = pElement->GetAttrInt(g_skPositional) != 0;
        type.bStereo = pElement->GetAttrInt(g_skStereo) != 0;
        m_types.emplace(type.key, type);
    } else if (key == g_skSounds) {
        if (const char* szPath = pElement->GetAttr(g_skPath))
            ReadSoundFolder(szPath);
    }
}

// Opening a description and walking the folder are not guarded here: such
// a failure ends the whole description and is reported by Load.
void CSoundSystem::ReadSoundFolder(const char* szFolder)
{
    // References are collected and resolved after the walk, since the sound a file refers to may
    // be listed later than the file itself.
    std::map<StringKey, StringKey> aliases;
    for (RCPtr<FS::IEnum> pEnum = CreateFolderEnum(szFolder); pEnum->IsValid(); pEnum->Next()) {
        const std::string strName = pEnum->GetName();
        if ((pEnum->GetAttributes() & FS::faFolder) || !IsDescriptionFile(strName))
            continue;
        const StringKey name(strName.substr(0, strName.size() - 4).c_str());
        const std::string strPath = pEnum->GetPath();
        CSoundXmlReader reader;
        RCPtr<IBlock> pBlock = FSOpen(strPath.c_str(), FS::omRead | FS::omShareRead);
        RCPtr<IXmlParser> pParser = CreateXmlParser();
        try {
            pParser->Parse(pBlock, &reader);
        } catch (const XML::ExXmlException&) {
            BAS_LOG_ERROR(g_catDebug, "Error parsing sound entity xml file: %s (%d : %d) - %s", strPath.c_str(),
                          pParser->GetErrorLine(), pParser->GetErrorColumn(), OrEmpty(pParser->GetErrorString()));
        } catch (const BAS::Exception& e) {
            BAS_LOG_ERROR(g_catDebug, "Error processing sound entity xml file: %s - file: %s line: %d",
                          strPath.c_str(), e.GetFile(), e.GetLine());
        }
        // Reached after a logged parse error too, so the name is then entered with whatever the
        // reader had gathered.
        if (!reader.GetReference().IsEmpty())
            aliases[name] = reader.GetReference();
        else
            m_sounds[name] = reader.GetSound();
    }
    // m_sounds also holds sounds from folders read earlier, so a reference can reach those. Both
    // names then share one CSound. A reference that matches nothing is dropped without a message.
    for (const auto& [name, reference] : aliases) {
        const auto it = m_sounds.find(reference);
        if (it != m_sounds.end())
            m_sounds[name] = RCPtr<CSound>(it->second);
    }
}

// Takes no lock, so callers hold m_mutex, and go on holding it while they use the pointer: a
// reload clears the map that keeps the sound alive.
CSound* CSoundSystem::FindSound(StringKey name)
{
    if (name == SoundKeySilence())
        return nullptr;
    const auto it = m_sounds.find(name);
    return it == m_sounds.end() ? nullptr : it->second.Get();
}

int32_t CSoundSystem::PlaySound(StringKey name, int32_t iOffsetMs, int32_t& iChannel, int32_t iLoopStartMs,
                                int32_t iLoopEndMs)
{
    std::lock_guard lock(m_mutex);
    iChannel = -1;
    // Silence counts as started even when sound is disabled, and the channel stays -1.
    if (name == SoundKeySilence())
        return sprStarted;
    CSound* pSound = FindSound(name);
    if (!pSound)
        return sprNotFound;
    return PlayOnChannel(pSound, nullptr, pSound->GetType(), iOffsetMs, pSound->IsLooping(), iChannel, iLoopStartMs,
                         iLoopEndMs);
}

// The looping flag is off for bare samples, yet loop points other than -1 and -1 still make
// FMODSound open the stream as a loop.
int32_t CSoundSystem::PlaySample(const char* szFile, StringKey type, int32_t iOffsetMs, int32_t iLoopStartMs,
                                 int32_t iLoopEndMs, int32_t& iChannel)
{
    return PlayOnChannel(nullptr, szFile, type, iOffsetMs, false, iChannel, iLoopStartMs, iLoopEndMs);
}

int32_t CSoundSystem::PlayOnChannel(CSound* pSound, const char* szFile, StringKey type, int32_t iOffsetMs,
                                    bool bLooping, int32_t& iChannel, int32_t iLoopStartMs, int32_t iLoopEndMs)
{
    // PlaySound arrives here already holding this mutex, which is why it has to be recursive.
    std::lock_guard lock(m_mutex);
    iChannel = -1;
    if (!m_bEnabled)
        return sprDisabled;
    const auto it = m_types.find(type);
    if (it == m_types.end())
        return sprNotFound;
    const SoundType& record = it->second;
    if (!record.bEnable)
        return sprDisabled;

    int32_t iFree = -1;
    // The end is computed in 64 bits because the first channel can already be saturated at
    // INT32_MAX.
    const int64_t iEnd = int64_t{record.iFirstChannel} + record.iChannelCount;
    // Takes the lowest free channel: with first channel 4 and a count of 3 it asks about 4, 5 and
    // 6. In FMODSound the question also closes a stream that has ended.
    for (int64_t c = record.iFirstChannel; c < iEnd && iFree < 0; ++c)
        if (!m_pLib->IsPlaying(static_cast<int32_t>(c)))
            iFree = static_cast<int32_t>(c);
    if (iFree < 0) {
        if (!record.bReplace)
            return sprBusy;
        // With every channel busy, a replacing type gives up its first one, so repeated
        // replacements keep landing on the same channel.
        iFree = record.iFirstChannel;
    }

    // A given file takes precedence over the sound's own samples. The draw comes after the channel
    // search, so a busy result does not advance the generator.
    const char* szChosen = szFile ? szFile : (pSound ? pSound->PickSample(*m_pRandom) : nullptr);
    if (!szChosen)
        return sprStarted;
    const uint32_t uFlags = (record.bPositional ? spfPositional : 0) | (record.bStereo ? spfStereo : 0) |
                            (bLooping ? spfLooping : 0);
    const int32_t iResult = m_pLib->Play(iFree, szChosen, iOffsetMs, uFlags, iLoopStartMs, iLoopEndMs);
    // FMODSound starts streams paused until Update, so this volume is in place before anything is
    // heard.
    m_pLib->SetVolume(iFree, record.iVolume);
    if (iResult == sprStarted)
        iChannel = iFree;
    return iResult;
}

bool CSoundSystem::IsSoundLooping(StringKey name)
{
    std::lock_guard lock(m_mutex);
    const CSound* pSound = FindSound(name);
    return pSound && pSound->IsLooping();
}

int32_t CSoundSystem::GetSoundDelay(StringKey name)
{
    std::lock_guard lock(m_mutex);
    const CSound* pSound = FindSound(name);
    return pSound ? pSound->GetDelay() : 0;
}

int32_t CSoundSystem::GetSoundOffset(StringKey name)
{
    std::lock_guard lock(m_mutex);
    const CSound* pSound = FindSound(name);
    return pSound ? pSound->GetOffset() : 0;
}

// Silence is valid here although FindSound returns null for it, so a valid name need not have a
// CSound behind it.
bool CSoundSystem::IsSoundValid(StringKey name)
{
    std::lock_guard lock(m_mutex);
    return name == SoundKeySilence() || m_sounds.contains(name);
}

StringKey CSoundSystem::GetSoundType(StringKey name)
{
    CSoundSystem* pSystem = g_pSoundSystem;
    if (!pSystem)
        return StringKey();
    std::lock_guard lock(pSystem->m_mutex);
    const CSound* pSound = pSystem->FindSound(name);
    return pSound ? pSound->GetType() : StringKey::Null();
}

void CSoundSystem::Update(uint32_t /*uTimeMs*/)
{
    std::lock_guard lock(m_mutex);
    m_pLib->Update();
}

float CSoundSystem::GetRolloff()
{
    std::lock_guard lock(m_mutex);
    return m_fRolloffFactor;
}

// The new factor lasts until ReloadSounds, which puts back the one from the description.
void CSoundSystem::SetRolloff(float fFactor)
{
    std::lock_guard lock(m_mutex);
    m_fRolloffFactor = fFactor;
    m_pLib->SetRolloffFactor(fFactor);
}

bool CSoundSystem::GetTypeRecord(StringKey type, SoundType& record)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_types.find(type);
    if (it == m_types.end())
        return false;
    record = it->second;
    return true;
}

// Out-of-range values are clamped, so 130 becomes 100. PlayOnChannel reads the volume when a sound
// starts, so channels already playing keep theirs.
bool CSoundSystem::SetTypeVolume(StringKey type, int32_t iVolume)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_types.find(type);
    if (it == m_types.end())
        return false;
    it->second.iVolume = std::clamp(iVolume, 0, 100);
    return true;
}

void CSoundSystem::SeedSampleChoice(uint32_t uSeed)
{
    std::lock_guard lock(m_mutex);
    m_pRandom->Seed(uSeed);
}

int32_t CSoundSystem::GetChannelCount()
{
    std::lock_guard lock(m_mutex);
    return m_iChannelCount;
}

void CreateSoundSystem(std::unique_ptr<ISoundLib> pLib, void* const* ppWindow)
{
    // The old system goes first: FMODSound's destructor shuts down the platform output that the
    // new back-end is about to start in Init.
    DestroySoundSystem();
    auto* pSystem = new CSoundSystem(std::move(pLib));
    pSystem->m_pLib->Init(pSystem->m_iChannelCount, ppWindow);
    pSystem->m_pLib->SetRolloffFactor(pSystem->m_fRolloffFactor);
    g_pSoundSystem = pSystem;
}

// The pointer is cleared before the destructor runs, and deleting null does nothing, so calling
// this without a system is harmless.
void DestroySoundSystem() { delete std::exchange(g_pSoundSystem, nullptr); }

CSoundSystem* GetSoundSystem() { return g_pSoundSystem; }

void ReloadSounds()
{
    CSoundSystem* pSystem = g_pSoundSystem;
    if (!pSystem)
        return;
    std::lock_guard lock(pSystem->m_mutex);
    // Has to run before Load, which overwrites m_iChannelCount. The lock is held throughout, so no
    // other thread can start a sound between the stops and the new tables.
    for (int32_t c = 0; c < pSystem->m_iChannelCount; ++c)
        pSystem->m_pLib->Stop(c);
    pSystem->Load();
    pSystem->m_pLib->SetRolloffFactor(pSystem->m_fRolloffFactor);
}

std::vector<StringKey> GetSoundTypeNames()
{
    std::vector<StringKey> names;
    CSoundSystem* pSystem = g_pSoundSystem;
    if (!pSystem)
        return names;
    std::lock_guard lock(pSystem->m_mutex);
    // The order is that of the map's keys, not that of the description.
    for (const auto& entry : pSystem->m_types)
        names.push_back(entry.first);
    return names;
}

} // namespace BAS
