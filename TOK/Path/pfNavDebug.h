#pragma once
// The process-wide state of the navigation debug view: thirteen named mode
// flags, the debug vertex list, the path query parameters and the
// statistics sender the view keeps while it is enabled. Never saved; the
// chosen mesh lives with the navigation globals.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "TOK/Path/pfGeometricStats.h"
#include "TOK/Path/pfNavPoint.h"

namespace TOK {

enum class NavDebugMode : int32_t {
    Enabled,
    Passable,
    Impassable,
    Walkable,
    CameraRay,
    Neighbours,
    Normals,
    Path,
    ImpassableVolumes,
    WingsTest,
    SubstractionAutotests,
    PolygonIntersection3D,
    Collide3DVis,
    Count
};

struct NavDebugParams {
    NavPoint start;
    NavPoint move;
    // The query iteration to highlight; negative for none.
    int32_t iStep = -1;
    // The nearby polygon to highlight; negative for none.
    int32_t iPolygon = 0;
    // 0 the sliding query, any other the sweeping one.
    int32_t iVariant = 0;
    // A start within 3 units of it is replaced by it.
    NavPoint snap;
};

struct NavDebugState {
    std::array<bool, size_t(NavDebugMode::Count)> modes{};
    std::vector<NavPoint> verts;
    NavDebugParams params;
    std::unique_ptr<GeometricPFStatsSender> pSender;

    bool IsOn(NavDebugMode mode) const { return modes[size_t(mode)]; }
};

NavDebugState& NavDebug();
// Back to the state of a new process (for tests).
void ResetNavDebug();

// The mode of the exact-case key; false for a key outside the table.
bool FindNavDebugMode(std::string_view key, NavDebugMode& mode);

} // namespace TOK
