/*
 * Maps an object's handle to its stored triangle lists, one per surface kind. The first store of a
 * kind stands and later ones are ignored until the object is dropped or the cache reset, so
 * lookups keep giving the triangles first put in. Lookup and store both copy, so callers hold no
 * reference into the map.
 */
#include "TOK/World/geSurfaceCache.h"

#include <array>
#include <unordered_map>

#include "TOK/World/geGameObject.h"

namespace TOK {

namespace {

// A kind is there once it has been stored, even with no triangle.
struct CachedKinds {
    std::array<std::vector<SurfaceTriangle>, kSurfaceKindCount> lists;
    // Bit 1 << kind, set by a store; it tells a kind stored with an empty list from one never
    // stored. Kind 5 sets 0x20.
    uint32_t uStored = 0;
};

std::unordered_map<uint32_t, CachedKinds> s_cache;

} // namespace

// The kind must be 0 to 19, since it serves as both shift and array index. On false the caller's
// list is left as it was.
bool FindCachedSurfaces(const GameObject& object, int32_t iKind, std::vector<SurfaceTriangle>& triangles)
{
    if (s_cache.empty() || object.m_handle.m_value == 0) return false;
    const auto it = s_cache.find(object.m_handle.m_value);
    if (it == s_cache.end() || !(it->second.uStored & (1u << iKind))) return false;
    triangles = it->second.lists[static_cast<size_t>(iKind)];
    return true;
}

void StoreCachedSurfaces(const GameObject& object, int32_t iKind, const std::vector<SurfaceTriangle>& triangles)
{
    if (object.m_handle.m_value == 0) return;
    CachedKinds& kinds = s_cache[object.m_handle.m_value];
    if (kinds.uStored & (1u << iKind)) return;
    kinds.uStored |= 1u << iKind;
    kinds.lists[static_cast<size_t>(iKind)] = triangles;
}

void DropCachedSurfaces(GameObject& object)
{
    if (!s_cache.empty()) s_cache.erase(object.m_handle.m_value);
}

void ResetSurfaceCache() { s_cache.clear(); }

} // namespace TOK
