#include "TOK/App/appGameLock.h"

// constinit: usable from any static initialiser, whatever the order.
constinit BAS::CriticalSection GameLock;
