// Arbitrary bytes as construction geometry: two point lists through the
// polygon and hull tests, or a handful of buildings placed anywhere, turned
// and scaled anyhow, through the footprint test, the composite query and
// edge snapping. Nothing may overflow, read out of bounds or hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Src/appEdgeSnap.h"
#include "Src/appShapeCache.h"
#include "Src/appShapeIntersect.h"
#include "tests/Src/HandMadeBuildings.h"

using BAS::Point;
using TOK::GameObject;

namespace {

constexpr int kObjects = 8;

class Reader {
public:
    Reader(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}
    template <typename T>
    T Next()
    {
        T v{};
        const size_t k = m_n < sizeof(T) ? m_n : sizeof(T);
        std::memcpy(&v, m_p, k);
        m_p += k;
        m_n -= k;
        return v;
    }
    bool Empty() const { return m_n == 0; }

private:
    const uint8_t* m_p;
    size_t m_n;
};

// Houses (a blocking square in a service yard) and yards alone, which have
// soft polygons only.
struct World {
    World()
    {
        buildings.AddEntity("FuzzHouse", 280, 240, 360, 420);
        buildings.AddEntity("FuzzYard", 0, 0, 360, 420);
        for (int i = 0; i < kObjects; ++i)
            objects.push_back(&buildings.Add(i % 3 == 2 ? "FuzzYard" : "FuzzHouse", Point(0, 0, 0), 0));
    }
    HandMadeBuildings buildings{64};
    std::vector<GameObject*> objects;
};

World& GetWorld()
{
    static World s_world;
    return s_world;
}

Polygon2D ReadPoints(Reader& in)
{
    Polygon2D points(in.Next<uint8_t>() % 12);
    for (Point& p : points) {
        p.x = in.Next<int32_t>();
        p.y = in.Next<int32_t>();
        p.z = in.Next<uint8_t>() % 2 ? in.Next<int32_t>() : Point::kNoZ;
    }
    return points;
}

void FuzzPlacements(Reader& in)
{
    World& world = GetWorld();
    for (GameObject* p : world.objects) {
        p->m_ptPos.x = in.Next<int32_t>();
        p->m_ptPos.y = in.Next<int32_t>();
        p->m_ptPos.z = in.Next<int32_t>() & 0xFFFF;
        p->m_Orientation.m_angle = in.Next<int16_t>();
        p->m_Orientation.m_axisX = in.Next<int16_t>();
        p->m_Orientation.m_axisY = in.Next<int16_t>();
        p->m_Orientation.m_axisZ = in.Next<int16_t>();
        p->m_nScale = in.Next<uint16_t>();
    }
    const uint8_t uSplit = in.Next<uint8_t>();
    std::vector<GameObject*> group, others;
    for (int i = 0; i < kObjects; ++i) (uSplit >> i & 1 ? group : others).push_back(world.objects[static_cast<size_t>(i)]);
    const int32_t iGrow = in.Next<int32_t>();
    const int32_t iDistance = in.Next<int32_t>();
    const int32_t iGap = in.Next<int32_t>();
    const SurfaceShape first = GetPlacedShape(GetShapePlacement(*world.objects[0]));
    for (GameObject* p : world.objects) {
        // Skipping a member by its reach must never drop an overlap.
        const ShapePlacement placement = GetShapePlacement(*p);
        if (!MayOverlap(placement, first.bounds.box) && GetPlacedShape(placement).bounds.box.Overlap(first.bounds.box))
            std::abort();
    }
    ShapesIntersect(first, GetPlacedShape(GetShapePlacement(*world.objects[1])), true);
    FindIntersections(*world.objects[0], world.objects, false);
    FindCompositeIntersections(group, others, iGrow);
    FindCompositeSurfaceIntersections(group, others, iGrow);
    FindSnapPositions(group, others, iDistance, iGap);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in(data, size);
    if (in.Next<uint8_t>() % 2 == 0) {
        const Polygon2D a = ReadPoints(in), b = ReadPoints(in);
        PolygonsIntersect(a, b);
        HullsIntersect(a, b);
    } else {
        FuzzPlacements(in);
    }
    return 0;
}
