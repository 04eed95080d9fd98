#include "TOK/appGameSession.h"

namespace TOK {

GameSession* g_pGameSession = nullptr;

} // namespace TOK
