#include "GFX/Particles/parBehaviorFactory.h"

#include "GFX/Particles/parEmitter.h"

namespace GFX::Particles {

namespace {

template <typename T>
std::unique_ptr<Behavior> Create()
{
    return std::make_unique<T>();
}

constexpr BehaviorKeyword kKeywords[] = {
    {"displacer-circle", nullptr},
    {"displacer-circle-regular", nullptr},
    {"displacer-sphere", nullptr},
    {"displacer-line", nullptr},
    {"emanate", nullptr},
    {"displacer-terrain-birth", nullptr},
    {"displacer-water-birth", nullptr},
    {"displacer-surface-birth", nullptr},
    {"displacer-terrain", nullptr},
    {"displacer-water", nullptr},
    {"displacer-surface", nullptr},
    {"terrain-gradient-velocity", nullptr},
    {"emitter", Create<PlainEmitter>},
    {"rename", nullptr},
    {"gravity", nullptr},
    {"random-speed", nullptr},
    {"gravity-well", nullptr},
    {"friction", nullptr},
    {"tornado", nullptr},
    {"random-speed-spray", nullptr},
    {"wind", nullptr},
    {"face-movement", nullptr},
    {"face-point", nullptr},
    {"face-terrain", nullptr},
    {"face-direction", nullptr},
    {"face-along-const-dir", nullptr},
    {"face-along-movement", nullptr},
    {"resize", nullptr},
    {"colorize", nullptr},
    {"fade-in-out", nullptr},
    {"rotate", nullptr},
    {"texture-pick-frame", nullptr},
    {"texture-animation", nullptr},
    {"colorize-hsb", nullptr},
};
static_assert(std::size(kKeywords) == 34);

} // namespace

std::span<const BehaviorKeyword> GetBehaviorKeywords()
{
    return kKeywords;
}

BehaviorFactoryMap& GetBehaviorFactoryMap()
{
    static BehaviorFactoryMap s_map;
    return s_map;
}

void RegisterBehaviorFactory(const std::string& strKeyword, BehaviorCreateFunction pfnCreate)
{
    GetBehaviorFactoryMap()[strKeyword] = pfnCreate;
}

void RegisterBehaviorFactories()
{
    for (const BehaviorKeyword& row : kKeywords)
        if (row.pfnCreate)
            RegisterBehaviorFactory(row.szKeyword, row.pfnCreate);
}

void ClearBehaviorFactories()
{
    GetBehaviorFactoryMap().clear();
}

std::unique_ptr<Behavior> CreateBehaviorFromKeyword(const std::string& strKeyword)
{
    const BehaviorFactoryMap& map = GetBehaviorFactoryMap();
    const auto it = map.find(strKeyword);
    if (it == map.end())
        BAS_THROW(ExInvalidBehavior);
    return it->second();
}

} // namespace GFX::Particles
