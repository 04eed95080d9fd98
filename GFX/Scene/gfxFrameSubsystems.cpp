/*
 * Builds the shared table on the first call, its entries empty.
 */
#include "GFX/Scene/gfxFrameSubsystems.h"

namespace GFX {

FrameSubsystems& GetFrameSubsystems()
{
    static FrameSubsystems s_subsystems;
    return s_subsystems;
}

} // namespace GFX
