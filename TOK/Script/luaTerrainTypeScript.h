#pragma once
// The terrain type list read from the main script state: the evaluators of
// the type loader over LuaEval* and the value enumerator.
#include "TOK/World/geTerrainTypesLoad.h"

namespace TOK {

class LuaTerrainTypeScript : public ITerrainTypeScript {
public:
    int32_t EvalInt(int32_t iDefault, const std::string& strExpression) override;
    float EvalFloat(float fDefault, const std::string& strExpression) override;
    std::string EvalString(const std::string& strDefault, const std::string& strExpression) override;
    std::vector<std::string> ValueKeys(const char* szTable) override;
};

// LoadTerrainTextures from the main script state's "TerrainTextures" and
// "TransitionTerrains".
void LoadTerrainTextures();

} // namespace TOK
