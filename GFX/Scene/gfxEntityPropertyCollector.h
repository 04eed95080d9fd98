#pragma once
// The class scan: marks every entity that a script class descending from
// "CDTObject" uses, so its objects choose their materials another way. A
// mark is never cleared; it runs once a process, before the first state is
// built, so an entity loaded after it stays unmarked.
#include "TOK/Script/luaClassManager.h"

namespace GFX {

class CEntityPropertyCollector final : public TOK::IClassEnum {
public:
    // A class without a static record or without an entity changes nothing.
    void OnClass(BAS::StringKey cls) override;
};

// Every class of the global class manager through the collector, the first
// time only; nothing without a class manager.
void ScanEntityClassesOnce();
// For tests: the next call scans again.
void ResetEntityClassScan();

} // namespace GFX
