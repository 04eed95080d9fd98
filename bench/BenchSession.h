// A game session standing still at time 0 whose realm is one map.
#pragma once

#include "TOK/App/appGameSession.h"

class BenchSession : public TOK::GameSession {
public:
    int32_t GetGameTime() const override { return 0; }
    int32_t GetAnimTime() const override { return 0; }
    TOK::IMap* GetRealmMap(bool bSmall) const override { return bSmall ? nullptr : m_pMap; }
    TOK::IMap* m_pMap = nullptr;
};
