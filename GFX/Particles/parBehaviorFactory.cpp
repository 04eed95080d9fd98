/*
 * Turns a behaviour's keyword into a new object of the matching class. A constant table pairs
 * keywords with creator functions, and registration copies it into one map shared by the whole
 * program. Creation looks only in that map, so RegisterBehaviorFactories or single registrations
 * must come first, and after a clear each keyword throws until it is registered again.
 */
#include "GFX/Particles/parBehaviorFactory.h"

#include "GFX/Particles/parBinBehaviors.h"
#include "GFX/Particles/parColorize.h"
#include "GFX/Particles/parEmitter.h"
#include "GFX/Particles/parFade.h"
#include "GFX/Particles/parForces.h"
#include "GFX/Particles/parHeightDisplacers.h"
#include "GFX/Particles/parOrientation.h"
#include "GFX/Particles/parRandomSpeeds.h"
#include "GFX/Particles/parShapeDisplacers.h"
#include "GFX/Particles/parSizeAndSpin.h"
#include "GFX/Particles/parTerrainGradient.h"
#include "GFX/Particles/parTextureFrames.h"
#include "GFX/Particles/parTornado.h"
#include "GFX/Particles/parWind.h"

namespace GFX::Particles {

namespace {

// Gives each class a plain function of the same signature, whose address can stand in the constant
// table.
template <typename T>
std::unique_ptr<Behavior> Create()
{
    return std::make_unique<T>();
}

constexpr BehaviorKeyword kKeywords[] = {
    {"displacer-circle", Create<DisplacerCircle>},
    {"displacer-circle-regular", Create<DisplacerCircleRegular>},
    {"displacer-sphere", Create<DisplacerSphere>},
    {"displacer-line", Create<DisplacerLine>},
    {"emanate", Create<Emanate>},
    {"displacer-terrain-birth", Create<DisplacerTerrainBirth>},
    {"displacer-water-birth", Create<DisplacerWaterBirth>},
    {"displacer-surface-birth", Create<DisplacerSurfaceBirth>},
    {"displacer-terrain", Create<DisplacerTerrain>},
    {"displacer-water", Create<DisplacerWater>},
    {"displacer-surface", Create<DisplacerSurface>},
    {"terrain-gradient-velocity", Create<TerrainGradient>},
    {"emitter", Create<PlainEmitter>},
    {"rename", Create<Rename>},
    {"gravity", Create<Gravity>},
    {"random-speed", Create<RandomSpeed>},
    {"gravity-well", Create<GravityWell>},
    {"friction", Create<Friction>},
    {"tornado", Create<Tornado>},
    {"random-speed-spray", Create<RandomSpeedSpray>},
    {"wind", Create<Wind>},
    {"face-movement", Create<FaceMovement>},
    {"face-point", Create<FacePoint>},
    {"face-terrain", Create<FaceTerrain>},
    {"face-direction", Create<FaceDirection>},
    {"face-along-const-dir", Create<FaceAlongConstDir>},
    {"face-along-movement", Create<FaceAlongMovement>},
    {"resize", Create<Resize>},
    {"colorize", Create<Colorize>},
    {"fade-in-out", Create<FadeInOut>},
    {"rotate", Create<Rotate>},
    {"texture-pick-frame", Create<TexturePickFrame>},
    {"texture-animation", Create<TextureAnimate>},
    {"colorize-hsb", Create<ColorizeHsb>},
};
// Adding or removing a row fails to compile until this count is changed too, which catches a row
// lost by accident.
static_assert(std::size(kKeywords) == 34);

} // namespace

// The span refers to the constant table, so it stays valid and is unaffected by what the map
// holds.
std::span<const BehaviorKeyword> GetBehaviorKeywords()
{
    return kKeywords;
}

BehaviorFactoryMap& GetBehaviorFactoryMap()
{
    // Built on the first call, so it exists even for a registration made during static
    // initialisation. Access to the map takes no lock here.
    static BehaviorFactoryMap s_map;
    return s_map;
}

void RegisterBehaviorFactory(const std::string& strKeyword, BehaviorCreateFunction pfnCreate)
{
    // A keyword registered twice keeps the later function, so repeating the whole registration
    // does no harm.
    GetBehaviorFactoryMap()[strKeyword] = pfnCreate;
}

void RegisterBehaviorFactories()
{
    for (const BehaviorKeyword& row : kKeywords)
        RegisterBehaviorFactory(row.szKeyword, row.pfnCreate);
}

void ClearBehaviorFactories()
{
    GetBehaviorFactoryMap().clear();
}

std::unique_ptr<Behavior> CreateBehaviorFromKeyword(const std::string& strKeyword)
{
    const BehaviorFactoryMap& map = GetBehaviorFactoryMap();
    // Uses find because indexing would add an empty entry for an unknown keyword.
    const auto it = map.find(strKeyword);
    if (it == map.end())
        BAS_THROW(ExInvalidBehavior);
    // Each call makes a fresh object, which the caller owns.
    return it->second();
}

} // namespace GFX::Particles
