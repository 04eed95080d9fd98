#pragma once
// The synchronous generator: the one the running game session holds and
// saves with the game, so every machine draws the same numbers. Null while
// no session runs.
namespace BAS {
class IRandomGenerator;
}

namespace TOK {

BAS::IRandomGenerator* GetSyncRandomGenerator();
// The session sets its generator when it starts and null when it ends.
void SetSyncRandomGenerator(BAS::IRandomGenerator* pGenerator);

} // namespace TOK
