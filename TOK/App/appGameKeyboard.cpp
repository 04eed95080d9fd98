/*
 * Posts a quit and consumes the event when F4 goes down while Alt is held; other key events are
 * left for later targets.
 */
#include "TOK/App/appGameKeyboard.h"

namespace TOK {
namespace {

constexpr uint32_t kKeyDown = 2;
constexpr int32_t kF4 = 115;
constexpr int32_t kAlt = 18;

} // namespace

int32_t GameKeyboard::OnKey(const BAS::Terminal::KeyEvent* pEvent)
{
    if (pEvent->m_uType == kKeyDown && pEvent->m_iKey == kF4 && BAS::Terminal::IsKeyDown(kAlt)) {
        BAS::Terminal::PostQuit();
        return BAS::Terminal::eConsumed;
    }
    return BAS::Terminal::eContinueProcessing;
}

} // namespace TOK
