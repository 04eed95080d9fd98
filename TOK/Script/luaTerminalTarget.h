#pragma once
// Window input to the scripts: an input target that calls the handler of
// the script table "terminal" for every key, mouse and system event that
// reaches it. A handler's number result decides: 0 (eConsumed) stops the
// event, anything else lets the next target see it. Errors, missing
// handlers and results that are no number are reported and continue.
#include "BAS/Core/crTerminal.h"

struct lua_State;

namespace TOK {

class CLuaTerminalTarget : public BAS::Terminal::Target {
public:
    int32_t OnKey(const BAS::Terminal::KeyEvent* pEvent) override;
    int32_t OnMouse(const BAS::Terminal::MouseEvent* pEvent) override;
    int32_t OnSystem(int32_t iEvent) override;
};

} // namespace TOK

// The constants and the input queries of "terminal"; start-up calls it once.
void RegisterTerminalLib(lua_State* L);
// Whether a script control holds the keyboard (terminal.desktop.keyboard_focus).
bool IsLuaKeyboardFocusSet();
