/*
 * Answers the terrain type loader's questions by evaluating expressions and listing table values
 * in Lua.
 */
#include "TOK/Script/luaTerrainTypeScript.h"

#include "TOK/Script/luaEval.h"
#include "TOK/Script/luaTableEnum.h"

namespace TOK {

int32_t LuaTerrainTypeScript::EvalInt(int32_t iDefault, const std::string& strExpression)
{
    // The expression is passed as an argument, not as the format, so a percent sign in it stays
    // plain text.
    return LuaEvalInt(iDefault, "%s", strExpression.c_str());
}

float LuaTerrainTypeScript::EvalFloat(float fDefault, const std::string& strExpression)
{
    return LuaEvalFloat(fDefault, "%s", strExpression.c_str());
}

std::string LuaTerrainTypeScript::EvalString(const std::string& strDefault, const std::string& strExpression)
{
    return LuaEvalString(strDefault, "%s", strExpression.c_str());
}

std::vector<std::string> LuaTerrainTypeScript::ValueKeys(const char* szTable)
{
    std::vector<std::string> keys;
    try {
        // The key is fetched without naming the enumerator, so it must be read before Next. An
        // exception ends the list with the keys gathered so far.
        for (BAS::RCPtr<CValueEnum> pEnum = NewLuaValueEnum("%s", szTable); pEnum->IsValid(); pEnum->Next())
            keys.push_back(GetLuaEnumKey());
    } catch (const CLuaTableReaderException&) {
    }
    return keys;
}

void LoadTerrainTextures()
{
    LuaTerrainTypeScript script;
    LoadTerrainTextures(script);
}

} // namespace TOK
