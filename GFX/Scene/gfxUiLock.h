#pragma once
// The one lock over all interface state: the command list, the images and
// the atlas, the text cache, the packers and the font faces they use. It is
// recursive, and the game lock is always taken before it. It lives with the
// scene because the scene's text billboards hold it around their faces too.
#include "BAS/Core/crCriticalSection.h"

namespace GFX::UIL {

BAS::CriticalSection& GetLock();

} // namespace GFX::UIL
