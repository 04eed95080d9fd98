// Any light properties and clock times through the records, their
// animation and the lookups: nothing undefined, the colour of the moment
// finite, and a lookup never gives more ids than asked for or an id it
// does not know.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "GFX/Scene/gfxPointLights.h"
#include "tests/GFX/TrailObjects.h"
#include "tests/fuzz/FuzzBytes.h"

// Fills the flicker table once, then turns each input into up to sixteen animated lights in one
// table. The bytes left after the lights give the point, count and box for two lookups over that
// table. A failed check traps, which ends the run.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    GFX::BuildFlickerTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > 4096) return 0;
    FuzzBytes in{pData, uSize};
    // Declared before the table so that the owners are destroyed after it, since lights hold plain
    // pointers to them. The unique_ptr keeps an owner's address fixed while the vector grows.
    std::vector<std::unique_ptr<TestOwner>> owners;
    GFX::PointLightTable table;
    while (in.n >= 4 * 14 && owners.size() < 16) {
        GFX::PointLight light;
        light.pOwner = owners.emplace_back(std::make_unique<TestOwner>()).get();
        GFX::PointLightProperties p;
        p.iRadiusInner = in.Raw<int32_t>();
        p.iRadiusOuter = in.Raw<int32_t>();
        p.iColor0 = in.Raw<int32_t>();
        p.iColor1 = in.Raw<int32_t>();
        p.iIntensity0 = in.Raw<int32_t>();
        p.iIntensity1 = in.Raw<int32_t>();
        p.iTime0 = in.Raw<int32_t>();
        p.iTime1 = in.Raw<int32_t>();
        p.iBehavior = in.Raw<int32_t>() % 4;
        const BAS::Point pos(in.Raw<int32_t>(), in.Raw<int32_t>(), in.Raw<int32_t>());
        light.SetProperties(p, pos, (in.Raw<int32_t>() & 1) != 0);
        light.Animate(in.Raw<int32_t>(), in.Raw<int32_t>());
        for (const float c : light.current)
            if (!std::isfinite(c)) __builtin_trap();
        table.Add(light);
    }
    std::vector<int32_t> ids;
    const BAS::Point point(in.Raw<int32_t>(), in.Raw<int32_t>(), in.Raw<int32_t>());
    // The remainder keeps its sign, so the count runs from -7 to 7: -9 gives -1, and the check
    // below then allows no id.
    const int32_t nMax = in.Raw<int32_t>() % 8;
    table.CollectNearest(point, nMax, in.Raw<int32_t>(), ids);
    if (ids.size() > size_t(std::max(nMax, 0))) __builtin_trap();
    // One owner is made per light, so with three lights only ids 0 to 2 pass.
    for (const int32_t id : ids)
        if (id < 0 || size_t(id) >= owners.size()) __builtin_trap();
    // The corners come unordered, so the box may be inside out. ids still holds the first lookup's
    // result when passed in.
    table.CollectForBox({point, BAS::Point(in.Raw<int32_t>(), in.Raw<int32_t>(), in.Raw<int32_t>())}, 3, ids);
    if (ids.size() > 3) __builtin_trap();
    return 0;
}
