/*
 * Takes an object's surfaces out of the terrain and stamps them again later. The two functions
 * mirror each other: lifting clears the surfaces and then sets the flags, and setting down drops
 * the flags before it applies the surfaces, which they would otherwise hold back.
 */
#include "TOK/Editor/edObjectLift.h"

#include <cstdint>

#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/World/geGameObject.h"

namespace EDIT {

namespace {

constexpr uint32_t kLiftFlags = TOK::efNoSurfaces | TOK::efNoGeometricSurf;
constexpr uint32_t kAllSurfaces = ~0u;

uint32_t ClassLiftFlags(TOK::GameObject& object)
{
    TOK::IClassInstance* pInstance = object.GetClassInstance();
    const TOK::StaticClassInfo* pInfo = pInstance ? pInstance->GetStaticClassInfo() : nullptr;
    // An enumflags of -1 counts as not set; cast to unsigned it would seem to contain both lift
    // flags.
    return pInfo && pInfo->enumflags != -1 ? static_cast<uint32_t>(pInfo->enumflags) & kLiftFlags : 0u;
}

} // namespace

void LiftObjectSurfaces(TOK::GameObject& object)
{
    object.ClearSurfaces(kAllSurfaces);
    object.SetHierarchyEnumFlags(kLiftFlags);
}

void SetDownObjectSurfaces(TOK::GameObject& object)
{
    object.ClearHierarchyEnumFlags(kLiftFlags & ~ClassLiftFlags(object));
    object.ApplySurfaces(kAllSurfaces);
}

} // namespace EDIT
