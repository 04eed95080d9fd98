// Arbitrary bytes as a [Listener] section (up to the first 0 byte) and then
// a script of camera moves, placements, sound calls, pauses, ended channels
// and destroyed objects, each followed by a world sound update. Whatever the
// bytes, every channel the back-end is handed must be one of its own, and
// every position, target and rolloff factor finite.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BAS/Core/crRandom.h"
#include "BAS/Data/dtIni.h"
#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "BAS/Sound/snd.h"
#include "tests/BAS/Sound/RecordingSoundLib.h"
#include "tests/fuzz/FuzzBytes.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/appGameSound.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geTerrain.h"

using namespace TOK;

namespace {

// Must equal max_channels in the sound.xml written below, whose types share it out as 2 + 3 + 1.
constexpr int32_t kChannels = 6;

// Aborts rather than asserts, so a failed check still ends the run when NDEBUG is defined.
void Check(bool b)
{
    if (!b) std::abort();
}

bool Finite(const BAS::Vector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Sits where a real back-end would and tests arguments before the recording sees them. The comma
// operator keeps that order: a bad channel aborts before it is recorded. Positions, listener and
// rolloff are checked but not passed on to the base.
class CheckingSoundLib : public RecordingSoundLib {
public:
    using RecordingSoundLib::RecordingSoundLib;
    int32_t Play(int32_t ch, const char* szFile, int32_t iOffset, uint32_t uFlags, int32_t lo, int32_t hi) override
    {
        InRange(ch);
        return RecordingSoundLib::Play(ch, szFile, iOffset, uFlags, lo, hi);
    }
    void Stop(int32_t ch) override { InRange(ch), RecordingSoundLib::Stop(ch); }
    void SetVolume(int32_t ch, int32_t iPercent) override { InRange(ch), RecordingSoundLib::SetVolume(ch, iPercent); }
    void SetLoop(int32_t ch, int32_t lo, int32_t hi) override { InRange(ch), RecordingSoundLib::SetLoop(ch, lo, hi); }
    void SetPosition(int32_t ch, const BAS::Vector3f& v) override
    {
        InRange(ch);
        Check(Finite(v));
    }
    void SetListener(const BAS::Vector3f& position, const BAS::Vector3f& target) override
    {
        Check(Finite(position) && Finite(target));
    }
    void SetRolloffFactor(float f) override { Check(std::isfinite(f)); }

private:
    static void InRange(int32_t ch) { Check(ch >= 0 && ch < kChannels); }
};

// Holds borrowed pointers only; the entry point sets them and keeps map and terrain alive while
// the session is in use. The small map is reported as absent.
class FuzzSession : public GameSession {
public:
    IMap* GetRealmMap(bool bSmall) const override { return bSmall ? nullptr : m_pMap; }
    Terrain* GetRealmTerrain() const override { return m_pTerrain; }
    int32_t GetGameTime() const override { return m_tGame; }
    IMap* m_pMap = nullptr;
    Terrain* m_pTerrain = nullptr;
    int32_t m_tGame = 0;
};

// The sound description in a folder of its own, made once.
void MakeSoundFolder()
{
    // mkdtemp replaces the X's in place, so the path has to be a writable string. The chdir makes
    // the relative paths below, and the file system mounted on "", resolve inside that folder.
    std::string strFolder = (std::filesystem::temp_directory_path() / "vl_fuzz_listener_XXXXXX").string();
    Check(::mkdtemp(strFolder.data()) && ::chdir(strFolder.c_str()) == 0);
    std::filesystem::create_directories("Sounds");
    std::filesystem::create_directories("Data");
    // Each temporary stream closes at the end of its statement, so the files are complete on disk
    // before the file system is mounted.
    std::ofstream("Data/sound.xml") << R"(<sound><sound-conf max_channels="6" enable="1" rolloff_factor="1"/>
        <type id="Music" channels="2" volume="80" enable="1"/><type id="Objects" channels="3" volume="50" enable="1"/>
        <type id="RawSounds" channels="1" volume="40" enable="1"/><sounds path="Sounds"/></sound>)";
    std::ofstream("Sounds/hum.xml") << R"(<sound type="Objects" looping="1"><sample file="hum.wav" frequency="1"/></sound>)";
    std::ofstream("Sounds/click.xml") << R"(<sound type="Objects" offset="100"><sample file="c.wav" frequency="1"/></sound>)";
    std::ofstream("Sounds/music.xml") << R"(<sound type="Music"><sample file="m.wav" frequency="1"/></sound>)";
    BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
    pTable->Mount(BAS::CreateWinFS(), "");
    BAS::SetGlobalFS(pTable);
}

// Bytes 0 to 252 give eighths from -4.0 to 27.5, with 32 giving 0. The top three give values that
// break arithmetic: 1e30 is finite, but its square overflows a float to infinity.
float Coordinate(FuzzBytes& in)
{
    switch (const uint32_t b = in.Next(); b) {
    case 255: return NAN;
    case 254: return INFINITY;
    case 253: return 1e30f;
    default: return static_cast<float>(b) * 0.125f - 4.0f;
    }
}

// Three keys have a description in Sounds; the other three have none, to reach the paths for
// missing ones. Picks use % 6, so that number has to follow the length of this list.
const char* const kKeys[] = {"hum", "click", "silence", "raw.wav", "music", "unknown"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static const bool s_bFolder = (MakeSoundFolder(), true);
    (void)s_bFolder;
    // The first 0 byte ends the ini text and belongs to neither part. With "a=1", a 0 and two more
    // bytes, the section gets "a=1" and the script 6 - 3 - 1 = 2 bytes. Without a 0, everything is
    // ini text and the script is empty.
    const uint8_t* pEnd = std::find(pData, pData + nSize, uint8_t{0});
    std::string strIni = "[Listener]\n" + std::string(pData, pEnd);
    FuzzBytes in{pEnd == pData + nSize ? pEnd : pEnd + 1, pEnd == pData + nSize ? 0 : size_t(pData + nSize - pEnd - 1)};

    HandleManager::Create(256, 64);
    BAS::CreateAsyncRandomGenerator(1);
    Terrain terrain;
    terrain.Resize(5, 5);
    std::unique_ptr<CMap> pMap(CMap::Create(BAS::Point(800, 800), 4));
    FuzzSession session;
    session.m_pMap = pMap.get();
    session.m_pTerrain = &terrain;
    session.SetSpeed(1000);
    g_pGameSession = &session;
    Recording rec;
    BAS::CreateSoundSystem(std::make_unique<CheckingSoundLib>(rec), nullptr);
    Check(BAS::GetSoundSystem()->GetChannelCount() == kChannels);

    BAS::RCPtr<BAS::IIni> pIni = BAS::CreateIni();
    pIni->Read(BAS::CreateStaticMemBlock(strIni.data(), static_cast<uint32_t>(strIni.size())));
    // Starts as three identity rows, then 4, 4, 0 and 1. Case 0 below overwrites entries of this
    // same variable and makes no call on the listener.
    ListenerCamera camera{1, 0, 0, 0, 1, 0, 0, 0, 1, 4, 4, 0, 1};
    std::unique_ptr<Listener> pListener = CreateGameListener(*pIni, camera);
    std::vector<std::unique_ptr<GameObject>> objects;
    uint32_t uNow = 1;
    // The cap bounds the time of one run however long the script is.
    for (int iStep = 0; iStep < 200 && in.n; ++iStep) {
        switch (in.Next() % 7) {
        case 0:
            for (size_t i : {size_t(0), size_t(1), size_t(9), size_t(10), size_t(11)}) camera[i] = Coordinate(in);
            break;
        case 1: {
            auto pObject = std::make_unique<GameObject>(new CLuaClassInstance(BAS::StringKey("FuzzObject"), -1), false);
            // One byte serves three uses: enumeration flags, object flags, and its top bit, which
            // asks for attachment to an earlier object.
            const uint32_t uFlags = in.Next();
            pObject->SetEnumFlags(uFlags & (efVisible | efESO));
            pObject->m_gofFlags |= uFlags & (gofSoundless | gofNoLoopAnim);
            // The largest coordinate is 255 * 3 = 765, inside the 800 by 800 map.
            pObject->PlaceAt({int32_t(in.Next() * 3), int32_t(in.Next() * 3)});
            // Offsets run from -2000 to 3100, so negative ones occur; byte 100 gives 0. The loop
            // points below are drawn independently, so the low one may exceed the high one.
            pObject->SetSoundStateAt(BAS::StringKey(kKeys[in.Next() % 6]), int32_t(in.Next()) * 20 - 2000, true);
            if (in.Next() & 1) pObject->SetSoundLoopPoints(int32_t(in.Next()) * 10 - 100, int32_t(in.Next()) * 10 - 100);
            if (!objects.empty() && (uFlags & 0x80)) {
                GameObject& parent = *objects[in.Next() % objects.size()];
                if (!parent.GetParent()) {
                    // Both extensions must exist before m_pEx is used, and both links are set so
                    // that parent and child agree.
                    parent.EnsureExtension();
                    pObject->EnsureExtension();
                    parent.m_pEx->m_attaches.push_back(pObject.get());
                    pObject->m_pEx->m_pParent = &parent;
                    // The child leaves the unique_ptr and never enters the objects list, so later
                    // steps cannot pick it directly. The break skips the push_back, which would
                    // otherwise store a null pointer that a later pick dereferences.
                    pObject.release();
                    break;
                }
            }
            objects.push_back(std::move(pObject));
            break;
        }
        case 2: {
            const BAS::StringKey id(kKeys[in.Next() % 6]);
            switch (in.Next() % 4) {
            case 0: pListener->AddAttachedSound(id, Coordinate(in), Coordinate(in), int32_t(in.Next()) * 10); break;
            case 1: pListener->StopAttachedSound(id); break;
            case 2: pListener->PlayAttachedSound(id); break;
            default: pListener->PlayAttachedSound(id, "file.wav"); break;
            }
            break;
        }
        case 3: session.SetPaused(!session.IsPaused()); break;
        // Plays the part of a channel that ended by itself, with no Stop call; erasing one that is
        // not busy changes nothing.
        case 4: rec.busy.erase(int32_t(in.Next() % kChannels)); break;
        case 5:
            // The object may go while its sound still plays, and the update below must cope with
            // that. The emptiness test also prevents a modulo by zero.
            if (!objects.empty()) objects.erase(objects.begin() + ptrdiff_t(in.Next() % objects.size()));
            break;
        // Game time jumps by up to 255 * 50 = 12750, separately from the real time advanced after
        // every step.
        default: session.m_tGame += int32_t(in.Next()) * 50; break;
        }
        // A zero byte leaves the clock where it was, so two updates can run at the same real time.
        session.SetRealTime(uNow += in.Next() * 4);
        pListener->Update();
        for (const int32_t ch : pListener->GetLoopingChannels()) Check(ch >= 0 && ch < kChannels);
    }
    // Teardown order matters: sounds stop while objects and listener still exist, and the listener
    // goes before the sound system. The map outlives the objects placed on it.
    pListener->StopAllObjectSounds();
    objects.clear();
    pListener.reset();
    BAS::DestroySoundSystem();
    pMap.reset();
    // The session is a local, so the global pointer is cleared before it goes out of scope.
    g_pGameSession = nullptr;
    BAS::DestroyAsyncRandomGenerator();
    HandleManager::FreeTables();
    return 0;
}
