#pragma once
// Behaviours are made from their keyword. The keyword table lists all 34
// keywords in registration order. The table is entered into BehaviorFactoryMap when the manager is made and the map is
// emptied when it goes.
#include <map>
#include <memory>
#include <span>
#include <string>

#include "GFX/Particles/parBehavior.h"

namespace GFX::Particles {

using BehaviorCreateFunction = std::unique_ptr<Behavior> (*)();

struct BehaviorKeyword {
    const char* szKeyword;
    BehaviorCreateFunction pfnCreate;
};

std::span<const BehaviorKeyword> GetBehaviorKeywords();

using BehaviorFactoryMap = std::map<std::string, BehaviorCreateFunction>;
BehaviorFactoryMap& GetBehaviorFactoryMap();

// A later registration of the same keyword replaces the earlier one.
void RegisterBehaviorFactory(const std::string& strKeyword, BehaviorCreateFunction pfnCreate);
// Every row of the keyword table.
void RegisterBehaviorFactories();
void ClearBehaviorFactories();
// Throws ExInvalidBehavior for a keyword that is not registered.
std::unique_ptr<Behavior> CreateBehaviorFromKeyword(const std::string& strKeyword);

} // namespace GFX::Particles
