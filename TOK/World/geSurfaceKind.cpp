/*
 * Ties surface kind slots to their entity-file names through one table, read by index in one
 * direction and searched in order in the other.
 */
#include "TOK/World/geSurfaceKind.h"

#include <array>

#include "BAS/Core/crString.h"

namespace TOK {

namespace {

const std::array<BAS::StringKey, kSurfaceKindCount>& KindNames()
{
    // Filled once, on the first call, and shared from then on. Slots not assigned here, 8 and 11
    // to 19, keep the default key.
    static const std::array<BAS::StringKey, kSurfaceKindCount> s_names = [] {
        std::array<BAS::StringKey, kSurfaceKindCount> names{};
        names[skTerrain] = "terrain";
        names[skBridgeArc] = "bridge_arc";
        names[skBridgeColumn] = "bridge_column";
        names[skCollision] = "collision";
        names[skClearRoad] = "clear_road";
        names[skHeight] = "height";
        names[skGate] = "gate";
        names[skService] = "service";
        names[skBlockPass] = "blockpass";
        names[skWalk] = "walk";
        return names;
    }();
    return s_names;
}

} // namespace

BAS::StringKey SurfaceKindName(int32_t iIndex)
{
    if (iIndex < 0 || iIndex >= kSurfaceKindCount) return {};
    return KindNames()[static_cast<size_t>(iIndex)];
}

// Ignoring case, "Bridge_Arc" gives 1. When no slot matches, iIndex keeps the caller's value, so
// the result must be checked before it is used.
bool FindSurfaceKind(const char* szName, int32_t& iIndex)
{
    const auto& names = KindNames();
    for (int32_t i = 0; i < kSurfaceKindCount; ++i) {
        if (BAS::StrICmp(names[static_cast<size_t>(i)].c_str(), szName) == 0) {
            iIndex = i;
            return true;
        }
    }
    return false;
}

} // namespace TOK
