#pragma once
// A map on which objects are never placed or filed: every placement call is
// ignored and every object reads enum flags 0. Tests derive it for the
// queries they answer.
#include "tests/TOK/ObjectOnlyMap.h"

class StillMap : public ObjectOnlyMap {
public:
    void Persist(BAS::IPersistStream&) override {}
    uint32_t GetPersistId() override { return 0; }
    void Move(TOK::GameObject&, const BAS::Point&) override {}
    void Detach(TOK::GameObject&) override {}
    void ForgetDetached(TOK::GameObject&) override {}
    void SetEnumFlags(TOK::GameObject&, uint32_t) override {}
    uint32_t GetEnumFlags(TOK::GameObject&) override { return 0; }
    void AssignEnumFlags(TOK::GameObject&, uint32_t) override {}
    void DestroyDeferred(TOK::GameObject&) override {}
    BAS::Point GetDeferredPos(TOK::GameObject&) override { return {}; }
    void AddAlwaysRenderable(TOK::GameObject&) override {}
};
