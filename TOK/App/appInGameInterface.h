#pragma once
// The switch that shows and hides the in-game user interface through the
// scripts' UI.ShowInGameInterface and UI.IsShownInGameInterface.
#include <cstdint>

namespace TOK {

class InGameInterface {
public:
    virtual ~InGameInterface() = default;
    virtual void Show(bool bShow);
    virtual bool IsShown();
    // Called by the game state after hiding the interface at the end of a game.
    virtual void OnEnd() {}
    virtual void OnEvent(int32_t) {}
};

} // namespace TOK

// May be null.
extern TOK::InGameInterface* g_pInGameInterface;
