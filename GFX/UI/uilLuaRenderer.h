#pragma once
// The renderer that runs a global script function ("RenderUIL" by default)
// to queue the interface's commands. It lives with the layer because the
// engine core cannot reach the renderer.
#include <string>

#include "GFX/UI/uilLayers.h"

struct lua_State;

namespace TOK {

class CUilLuaRenderer : public GFX::IUILRenderer {
public:
    CUilLuaRenderer(lua_State* L, std::string strFunction) : m_L(L), m_strFunction(std::move(strFunction)) {}
    // Under the game lock, calls the function protected; an error goes to
    // the console and the other renderers still run.
    void Render() override;

private:
    lua_State* m_L;
    std::string m_strFunction;
};

} // namespace TOK
