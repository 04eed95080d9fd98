// A game session standing still at time 0 whose realm is one map, and classes
// that objects can be made of without class scripts.
#pragma once

#include "TOK/App/appGameSession.h"
#include "TOK/Script/luaStaticClassInfo.h"

inline void RegisterScriptlessClass(BAS::StringKey cls)
{
    TOK::StaticClassInfo* pClass = TOK::GetOrCreateStaticClassInfo(cls);
    pClass->no_luaobject = true;
    TOK::StaticClassTable[cls] = pClass;
}

class BenchSession : public TOK::GameSession {
public:
    int32_t GetGameTime() const override { return 0; }
    int32_t GetAnimTime() const override { return 0; }
    TOK::IMap* GetRealmMap(bool bSmall) const override { return bSmall ? nullptr : m_pMap; }
    TOK::IMap* m_pMap = nullptr;
};
