#pragma once
// The game's sound at set-up: the sound system over the platform back-end,
// and the listener from [Listener] of the configuration.
#include <memory>

#include "BAS/Data/dtIni.h"
#include "TOK/World/geListener.h"

namespace TOK {

// [Engine] FmodMemory bytes for the back-end's pool (0 or missing: 4 MB). A
// system that cannot start is logged, and the game runs silent.
void StartGameSound(BAS::IIni& config);
// The radius line, the camera distance, music and battle music (stopped),
// wind (playing) and the statistics' type list; a missing id is the null key.
std::unique_ptr<Listener> CreateGameListener(BAS::IIni& config, const ListenerCamera& camera);

} // namespace TOK
