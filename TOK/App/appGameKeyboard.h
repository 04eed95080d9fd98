#pragma once
// The game's first input target: Alt+F4 quits, every other event passes on.
#include "BAS/Core/crTerminal.h"

namespace TOK {

class GameKeyboard : public BAS::Terminal::Target {
public:
    int32_t OnKey(const BAS::Terminal::KeyEvent* pEvent) override;
};

} // namespace TOK
