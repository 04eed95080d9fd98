// The shadow map's Prepare over a hilly 513 x 513 realm against as many
// direct nearest-vertex terrain rays spread over the same fan of view
// columns (at most 1.2 times as long), and the nearest-light lookup of 200
// lights at 10,000 points against the same weights put in order by
// std::partial_sort (at most 1.3 times).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "GFX/Scene/gfxPointLights.h"
#include "GFX/Scene/gfxRenderView.h"
#include "GFX/Scene/gfxShadowmap.h"
#include "bench/benchInTurns.h"
#include "tests/GFX/TrailObjects.h"

namespace {

// Hills of up to 40 m a kilometre across.
std::unique_ptr<TOK::Terrain> HillyTerrain()
{
    auto pTerrain = std::make_unique<TOK::Terrain>();
    pTerrain->Resize(513, 513);
    for (int32_t y = 0; y < 513; ++y)
        for (int32_t x = 0; x < 513; ++x) {
            // The waves keep h between 2000 - 1000 - 700 = 300 and 3700, so the cast to uint16_t
            // can neither wrap nor meet a negative value. Larger amplitudes would have to stay
            // within 0 to 65535.
            const double h = 2000.0 + 1000.0 * std::sin(x * 0.05) * std::cos(y * 0.04) + 700.0 * std::sin(y * 0.11);
            pTerrain->m_pHeight[size_t(y * 513 + x)] = uint16_t(h);
        }
    // The visible grid gets the same heights, so the ground is the same whichever of the two grids
    // is read.
    pTerrain->m_pVisibleHeight = pTerrain->m_pHeight;
    return pTerrain;
}

// Over the middle of the realm, looking along y and 35 degrees down.
void AimOverTheMiddle(GFX::RenderView& view)
{
    // 0.61 radians is about 35 degrees. The three rows below stay perpendicular and of unit length
    // because s * c - c * s = 0 and s * s + c * c = 1; FanDirections relies on that when it adds
    // them up, with R2 as the forward axis.
    const float c = std::cos(0.61f), s = std::sin(0.61f);
    GFX::Transform& t = view.camera.transform;
    t.R0 = {1, 0, 0};
    t.R1 = {0, s, c};
    t.R2 = {0, c, -s};
    t.P = {512, 400, 80};
    view.camera.fFovX = 1.3f;
    view.camera.fFovY = 1.0f;
    view.camera.UpdateMatrices();
    view.pContext->SetVector(GFX::kVecSunDirWorld, {0.5f, 0.3f, -0.81f, 0});
}

// nRays directions spread evenly up the five columns of the view.
std::vector<BAS::Vector3f> FanDirections(const GFX::CameraParams& camera, int32_t nRays)
{
    const GFX::Transform& t = camera.transform;
    const float tx = std::tan(camera.fFovX / 2), ty = std::tan(camera.fFovY / 2);
    std::vector<BAS::Vector3f> directions;
    for (int32_t k = 0; k < nRays; ++k) {
        // k % 5 picks the column at -1, -0.5, 0, 0.5 or 1 of the half width, and k / 5 the step up
        // it. With 100 rays the steps run from -1 to 19 / 21 * 2 - 1, about 0.81. The + 1 keeps
        // the divisor above zero for fewer than five rays.
        const float column = float(k % 5) * 0.5f - 1.0f, up = float(k / 5) / float(nRays / 5 + 1) * 2.0f - 1.0f;
        // The directions are not normalised: the part along R2 is 1, so those towards the corners
        // are longer than the middle one.
        directions.push_back({t.R2.x + column * tx * t.R0.x + up * ty * t.R1.x,
                              t.R2.y + column * tx * t.R0.y + up * ty * t.R1.y,
                              t.R2.z + column * tx * t.R0.z + up * ty * t.R1.z});
    }
    return directions;
}

void PrepareAgainstDirectRays(benchmark::State& state)
{
    const std::unique_ptr<TOK::Terrain> pTerrain = HillyTerrain();
    GFX::RenderView view;
    AimOverTheMiddle(view);
    GFX::Shadowmap shadowmap;
    // This untimed call has to come first, because RayTests() is read after it to decide how many
    // direct rays the plain side casts.
    shadowmap.Prepare(view, pTerrain.get());
    const std::vector<BAS::Vector3f> directions = FanDirections(view.camera, shadowmap.RayTests());
    // The camera position of AimOverTheMiddle in hundredths of a metre: 512, 400 and 80 m times
    // 100. The two must be changed together, or the rays leave from another point than the view.
    const BAS::Vector3f origin{51200, 40000, 8000};
    TurnClock::duration ours{}, plain{};
    for (auto _ : state) {
        const TurnClock::time_point start = TurnClock::now();
        shadowmap.Prepare(view, pTerrain.get());
        benchmark::DoNotOptimize(shadowmap.Points().data());
        const TurnClock::time_point prepared = TurnClock::now();
        for (const BAS::Vector3f& d : directions) {
            BAS::Vector3f hit;
            benchmark::DoNotOptimize(TOK::Terrain::IntersectRay(*pTerrain, origin, d, hit));
            // The hit point is kept alive as well as the return value, so the compiler can't drop
            // the work of computing it.
            benchmark::DoNotOptimize(hit);
        }
        ours += prepared - start;
        plain += TurnClock::now() - prepared;
    }
    state.counters["rays"] = double(directions.size());
    ReportTurns(state, ours, plain);
}

// In hundredths of a metre, like the query points; PlainNearest turns it into 3 m.
constexpr int32_t kRadius = 300;

// The lookup's weights and std::partial_sort, with nothing else.
[[gnu::noinline]] void PlainNearest(const std::vector<GFX::PointLight>& lights, const BAS::Point& p,
                                    std::vector<std::pair<float, uint32_t>>& pairs, std::vector<int32_t>& ids)
{
    const float px = float(p.x) * 0.01f, py = float(p.y) * 0.01f, pz = float(p.z) * 0.01f, R = kRadius * 0.01f;
    pairs.clear();
    for (uint32_t i = 0; i < lights.size(); ++i) {
        const GFX::PointLight& r = lights[i];
        const float dx = px - r.positionMetres[0], dy = py - r.positionMetres[1], dz = pz - r.positionMetres[2];
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        // The weight is 0 beyond the outer radius plus R and the full brightness within the inner
        // radius. With radii 4 and 10, R = 3 and d = 8 it is (10 + 3 - 8) / 6, about 0.83 of the
        // brightness.
        const float w = d > r.fOuterRadius + R ? 0.0f
                        : d <= r.fInnerRadius   ? r.fBrightness
                                                : (r.fOuterRadius + R - d) * r.fBrightness * r.fInverseWidth;
        // Lights of weight 0 are listed too, so there are as many pairs as lights. The sort below
        // needs at least three of them, as it orders up to begin() + 3.
        pairs.emplace_back(w, i);
    }
    std::partial_sort(pairs.begin(), pairs.begin() + 3, pairs.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    ids.clear();
    // The pairs are in falling order, so the first weight of 0.01 or less ends the list and fewer
    // than three ids may come out.
    for (size_t k = 0; k < 3 && pairs[k].first > 0.01f; ++k) ids.push_back(int32_t(pairs[k].second));
}

void CollectNearestAgainstPartialSort(benchmark::State& state)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> metres(0.0f, 200.0f), radius(2.0f, 15.0f), brightness(0.05f, 1.0f);
    // Declared before the table, so the owners outlive the lights that point to them. Each sits in
    // its own allocation, and its address holds while the vector grows.
    std::vector<std::unique_ptr<TestOwner>> owners;
    GFX::PointLightTable table;
    for (int i = 0; i < 200; ++i) {
        GFX::PointLight light;
        light.pOwner = owners.emplace_back(std::make_unique<TestOwner>()).get();
        light.positionMetres = {metres(random), metres(random), 1.0f};
        light.fInnerRadius = radius(random);
        // The outer radius is at least 2 m more than the inner one, so the division below never
        // meets a zero width.
        light.fOuterRadius = light.fInnerRadius + radius(random);
        light.fInverseWidth = 1.0f / (light.fOuterRadius - light.fInnerRadius);
        light.fBrightness = brightness(random);
        table.Add(light);
    }
    std::vector<BAS::Point> points;
    for (int i = 0; i < 10000; ++i)
        points.emplace_back(int32_t(metres(random) * 100), int32_t(metres(random) * 100), 100);
    std::vector<std::pair<float, uint32_t>> pairs;
    std::vector<int32_t> ids;
    TurnClock::duration ours{}, plain{};
    for (auto _ : state) {
        const TurnClock::time_point start = TurnClock::now();
        for (const BAS::Point& p : points) {
            table.CollectNearest(p, 3, kRadius, ids);
            benchmark::DoNotOptimize(ids.data());
        }
        const TurnClock::time_point collected = TurnClock::now();
        for (const BAS::Point& p : points) {
            // The plain side works on the table's own records, so both sides weigh the same
            // lights.
            PlainNearest(table.Records(), p, pairs, ids);
            benchmark::DoNotOptimize(ids.data());
        }
        ours += collected - start;
        plain += TurnClock::now() - collected;
    }
    ReportTurns(state, ours, plain);
}

} // namespace

BENCHMARK(PrepareAgainstDirectRays)->Unit(benchmark::kMicrosecond);
BENCHMARK(CollectNearestAgainstPartialSort)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
