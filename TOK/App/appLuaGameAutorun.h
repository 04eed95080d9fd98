#pragma once
// The loading step that runs the engine's base script classes
// ("data/TOK/autorun.lua"). Classes that do not compile leave nothing to
// play: the step shows "Problem in classes!" and ends the process with 1.
#include "BAS/Core/crProgressiveLoad.h"

namespace TOK {

class LuaGameAutorun : public BAS::IProgressiveLoad {
public:
    void Begin() override { m_bDone = false; }
    void Step() override;
    bool IsDone() override { return m_bDone; }
    void End() override {}

private:
    bool m_bDone = false;
};

} // namespace TOK
