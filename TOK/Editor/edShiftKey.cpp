/*
 * Asks the terminal for the generic Shift code first, then the left and right ones, stopping at
 * the first held.
 */
#include "TOK/Editor/edShiftKey.h"

#include <cstdint>

#include "BAS/Core/crTerminal.h"

namespace EDIT {

bool IsShiftHeld()
{
    constexpr int32_t kVkShift = 0x10, kVkLeftShift = 0xA0, kVkRightShift = 0xA1;
    return BAS::Terminal::IsKeyDown(kVkShift) || BAS::Terminal::IsKeyDown(kVkLeftShift) ||
           BAS::Terminal::IsKeyDown(kVkRightShift);
}

} // namespace EDIT
