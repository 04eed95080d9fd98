#pragma once
// Filling the terrain type list from the script tables "TerrainTextures" and
// "TransitionTerrains". The script binding supplies the evaluators; the
// expressions and the order of reading are the list's own.
#include <cstdint>
#include <string>
#include <vector>

namespace TOK {

class ITerrainTypeScript {
public:
    virtual ~ITerrainTypeScript() = default;
    // Each runs the expression and converts its value, or answers the default
    // when it fails or does not convert.
    virtual int32_t EvalInt(int32_t iDefault, const std::string& strExpression) = 0;
    virtual float EvalFloat(float fDefault, const std::string& strExpression) = 0;
    virtual std::string EvalString(const std::string& strDefault, const std::string& strExpression) = 0;
    // The keys, as text, of the entries of the global table whose value is a
    // number or a text, in the table's traversal order; none when it is missing.
    virtual std::vector<std::string> ValueKeys(const char* szTable) = 0;
};

void LoadTerrainTextures(ITerrainTypeScript& script);

} // namespace TOK
