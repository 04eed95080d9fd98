#pragma once
// Key bindings: while a game runs, a key event becomes binding names such
// as "+F5", "ctrl-s" or "-shift-SPACE", and the first function the script
// table "keybindings" holds under one of them runs. A binding that ran
// consumes the event; otherwise it goes on to the later input targets.
#include <string>

#include "BAS/Core/crTerminal.h"

struct lua_State;

namespace TOK {

class CKeybindings : public BAS::Terminal::Target {
public:
    int32_t OnKey(const BAS::Terminal::KeyEvent* pEvent) override;

    bool IsActive() const { return m_bActive; }
    void SetActive(bool bActive) { m_bActive = bActive; }

private:
    bool m_bActive = false;
};

// The names of the event's key, then its character, each after the prefix.
bool TryKeyBinding(const std::string& strPrefix, const BAS::Terminal::KeyEvent& event);
// True when keybindings[name] is a function and ran without error.
bool CallKeyBinding(const std::string& strName);

// The one instance, appended to the input targets when created.
void CreateKeybindings();
void DestroyKeybindings();
CKeybindings* GetKeybindings();
// Nothing, or false, while there is none.
void SetKeybindingsActive(bool bActive);
bool AreKeybindingsActiveFlag();

// AreKeybindingsActive and KeybindingsActivate in the script table "game".
void RegisterKeybindingFunctions(lua_State* L);

} // namespace TOK
