// The remaps live in an ordered map so that the one in force stays valid
// while others are stored.
#include "TOK/World/geSurfacesTerrainRemap.h"

namespace TOK {

namespace {

struct SurfacesTerrainRemaps {
    std::map<std::string, SurfacesTerrainRemap> named;
    const SurfacesTerrainRemap* pInForce = nullptr;
};

SurfacesTerrainRemaps& Remaps()
{
    static SurfacesTerrainRemaps s_remaps;
    return s_remaps;
}

} // namespace

void StoreSurfacesTerrainRemap(const std::string& strName, const SurfacesTerrainRemap& remap)
{
    Remaps().named[strName] = remap;
}

void SelectSurfacesTerrainRemap(const std::string& strName)
{
    SurfacesTerrainRemaps& remaps = Remaps();
    auto it = remaps.named.find(strName);
    remaps.pInForce = it == remaps.named.end() ? nullptr : &it->second;
}

uint8_t RemapSurfaceTerrainType(int8_t iType)
{
    const SurfacesTerrainRemap* pRemap = Remaps().pInForce;
    if (pRemap) {
        auto it = pRemap->find(static_cast<int32_t>(iType));
        if (it != pRemap->end())
            return it->second;
    }
    return static_cast<uint8_t>(iType);
}

void ResetSurfacesTerrainRemaps()
{
    Remaps() = SurfacesTerrainRemaps{};
}

} // namespace TOK
