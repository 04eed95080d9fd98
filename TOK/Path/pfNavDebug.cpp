/*
 * Keeps one debug state for the process, made on first use, and finds a mode by its text key.
 */
#include "TOK/Path/pfNavDebug.h"

namespace TOK {

namespace {

// The order must follow NavDebugMode, since FindNavDebugMode casts the position to the mode:
// "Path" at 7 is NavDebugMode::Path.
constexpr std::array<std::string_view, size_t(NavDebugMode::Count)> kModeKeys = {
    "Enabled",  "Passable",          "Impassable", "Walkable",
    "CameraRay", "Neighbours",       "Normals",    "Path",
    "ImpassableVolumes", "WingsTest", "SubstractionAutotests", "3DPolygonIntersectionTest",
    "Collide3DVis",
};

} // namespace

NavDebugState& NavDebug()
{
    // Never destroyed: its sender must not outlive the sender list at exit.
    static NavDebugState* s_pState = new NavDebugState;
    return *s_pState;
}

// Assigns in place, so references to the state stay valid while the old sender is destroyed.
void ResetNavDebug() { NavDebug() = NavDebugState{}; }

bool FindNavDebugMode(std::string_view key, NavDebugMode& mode)
{
    for (size_t i = 0; i < kModeKeys.size(); ++i) {
        if (kModeKeys[i] != key) continue;
        mode = NavDebugMode(i);
        return true;
    }
    return false;
}

} // namespace TOK
