#include "GFX/Scene/gfxUiLock.h"

namespace GFX::UIL {

BAS::CriticalSection& GetLock()
{
    // Made at first use, before any interface state, and gone at exit.
    static BAS::CriticalSection s_lock;
    return s_lock;
}

} // namespace GFX::UIL
