/*
 * Sets up sound from the configuration. StartGameSound brings up the sound system, while
 * CreateGameListener fills a new listener from its section and returns it to the caller, who owns
 * it. Numbers that are not finite become 0 and missing ids become null keys, so a poor
 * configuration still yields a listener.
 */
#include "TOK/App/appGameSound.h"

#include <cmath>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crException.h"
#include "BAS/Sound/snd.h"
#include "BAS/Sound/sndFMOD.h"

namespace TOK {

namespace {

constexpr int32_t kDefaultSoundPoolBytes = 0x400000;
constexpr const char* kListener = "Listener";

// Outside input: a value that is not finite would poison the radius for good.
float ReadFloat(BAS::IIni& config, const char* szKey)
{
    const float f = config.GetFloat(kListener, szKey);
    return std::isfinite(f) ? f : 0.0f;
}

BAS::StringKey ReadKey(BAS::IIni& config, const char* szKey)
{
    const char* szText = config.Get(kListener, szKey);
    return szText ? BAS::StringKey(szText) : BAS::StringKey::Null();
}

// The prefix selects one group of keys: "Wind" reads WindSoundID, WindHeight, WindMaxDist and
// WindPause.
void AddFromConfig(Listener& listener, BAS::IIni& config, const std::string& strPrefix)
{
    const BAS::StringKey id = ReadKey(config, (strPrefix + "SoundID").c_str());
    listener.AddAttachedSound(id, ReadFloat(config, (strPrefix + "Height").c_str()),
                              ReadFloat(config, (strPrefix + "MaxDist").c_str()),
                              config.GetInt(kListener, (strPrefix + "Pause").c_str()));
}

} // namespace

void StartGameSound(BAS::IIni& config)
{
    int32_t iPool = config.GetInt("Engine", "FmodMemory");
    // A negative size falls back to the default as well.
    if (iPool <= 0) iPool = kDefaultSoundPoolBytes;
    try {
        BAS::CreateSoundSystem(std::make_unique<BAS::FMODSound>(iPool), nullptr);
    } catch (const BAS::Exception&) {
        BAS::Log(BAS::g_catDebug, "The sound system did not start (no Data/sound.xml?): the game runs silent\n");
    }
}

std::unique_ptr<Listener> CreateGameListener(BAS::IIni& config, const ListenerCamera& camera)
{
    auto pListener = std::make_unique<Listener>(camera);
    pListener->SetCameraDistance(ReadFloat(config, "CameraDistance"));
    pListener->SetRadiusLine(ReadFloat(config, "Height1"), ReadFloat(config, "Radius1"), ReadFloat(config, "Height2"),
                             ReadFloat(config, "Radius2"));
    AddFromConfig(*pListener, config, "Music");
    // Stopped by the same id it was added under; the battle music below is treated alike, while
    // wind is left playing.
    pListener->StopAttachedSound(ReadKey(config, "MusicSoundID"));
    AddFromConfig(*pListener, config, "BattleMusic");
    pListener->StopAttachedSound(ReadKey(config, "BattleMusicSoundID"));
    AddFromConfig(*pListener, config, "Wind");
    // Without the key the listener keeps the type list it was built with.
    if (const char* szStats = config.Get(kListener, "Stats")) pListener->GetStats().SetTypes(szStats);
    return pListener;
}

} // namespace TOK
