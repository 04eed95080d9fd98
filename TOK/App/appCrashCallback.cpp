#include "TOK/App/appCrashCallback.h"

#include "TOK/World/geHandle.h"

namespace TOK {

// The handle table exists once the game object is set up.
void AppCrashCallback()
{
    if (g_pHandleManager)
        g_pHandleManager->LogStats();
}

} // namespace TOK
