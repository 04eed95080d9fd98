/*
 * Defines the handle variables with their script names and the defaults that hold until a script
 * sets others. Lengths are in metres, as the shape builders work in them, and the slice and ring
 * counts decide how many points those builders produce. Nothing here makes the objects ready
 * before the globals of other files, so another global's initialiser should not read them.
 */
#include "TOK/Editor/edGizmoVars.h"

namespace EDIT::GizmoVars {

namespace {

// The colour words are ARGB bit patterns in a signed variable.
constexpr int32_t Colour(uint32_t uArgb) { return static_cast<int32_t>(uArgb); }

} // namespace

TOK::LuaFloat AxisCylinderRadius("const.AxisCylinderRadius", nullptr, 0.1f);
TOK::LuaFloat AxisCylinderHeight("const.AxisCylinderHeight", nullptr, 4.0f);
// GizmoBuildCylinder turns 10 slices into a strip of 22 points.
TOK::LuaInt AxisCylinderSlices("const.AxisCylinderSlices", nullptr, 10);
TOK::LuaFloat AxisConusRadius("const.AxisConusRadius", nullptr, 0.45f);
TOK::LuaFloat AxisConusHeight("const.AxisConusHeight", nullptr, 1.0f);
TOK::LuaInt AxisConusSlices("const.AxisConusSlices", nullptr, 10);
TOK::LuaFloat PlaneLineRadius("const.PlaneLineRadius", nullptr, 0.05f);
// The move gizmo's scaled axes are its unit axes times this, so it also sets the length of what
// GizmoGetMoveAxisX and its like return: at 1.0 the world X axis reads as 100 in x.
TOK::LuaFloat PlaneLineHeight("const.PlaneLineHeight", nullptr, 1.0f);
TOK::LuaInt PlaneLineSlices("const.PlaneLineSlices", nullptr, 10);
// The word is above the largest int32_t, so it is stored as -4194304; cast back to uint32_t it
// gives the same bits.
TOK::LuaInt XAxisColor("const.XAxisColor", nullptr, Colour(0xFFC00000u));
TOK::LuaInt YAxisColor("const.YAxisColor", nullptr, Colour(0xFF00C000u));
TOK::LuaInt ZAxisColor("const.ZAxisColor", nullptr, Colour(0xFF0000BFu));
TOK::LuaInt XAxisColorSelected("const.XAxisColorSelected", nullptr, Colour(0xFFFF0000u));
TOK::LuaInt YAxisColorSelected("const.YAxisColorSelected", nullptr, Colour(0xFF00FF00u));
TOK::LuaInt ZAxisColorSelected("const.ZAxisColorSelected", nullptr, Colour(0xFF0000FFu));
// Alpha 0xC8 is 200 of 255, about 78 percent, where the axis colours have the full 255.
TOK::LuaInt PlaneColor("const.PlaneColor", nullptr, Colour(0xC8FFFF00u));
TOK::LuaInt WorldDirections("const.WorldDirections", nullptr, 8);
TOK::LuaInt AxisSlices("const.AxisSlices", nullptr, 10);
TOK::LuaFloat AxisRadius("const.AxisRadius", nullptr, 0.1f);
TOK::LuaFloat AxisLength("const.AxisLength", nullptr, 2.0f);
TOK::LuaInt TorusRings("const.TorusRings", nullptr, 10);
TOK::LuaInt TorusSlices("const.TorusSlices", nullptr, 10);
TOK::LuaFloat TorusRadius1("const.TorusRadius1", nullptr, 5.0f);
TOK::LuaFloat TorusRadius2("const.TorusRadius2", nullptr, 0.3f);
TOK::LuaFloat TangentLength("const.TangentLength", nullptr, 2.0f);
TOK::LuaInt TangentColor("const.TangentColor", nullptr, Colour(0xFFFFFF00u));
TOK::LuaInt TangentSlices("const.TangentSlices", nullptr, 3);
TOK::LuaFloat TangentRadius("const.TangentRadius", nullptr, 0.1f);
TOK::LuaFloat TangentConusHeight("const.TangentConusHeight", nullptr, 0.5f);
TOK::LuaFloat TangentConusRadius("const.TangentConusRadius", nullptr, 0.225f);
// In GizmoBuildSphere 30 bands of 20 slices come to 30 strips of 42 points, 1260 in all, so
// raising either count makes each build dearer.
TOK::LuaInt SphereRings("const.SphereRings", nullptr, 30);
TOK::LuaInt SphereSlices("const.SphereSlices", nullptr, 20);
TOK::LuaInt SphereColor("const.SphereColor", nullptr, Colour(0x00C0C0C0u));
TOK::LuaFloat BigTorusRadius("const.BigTorusRadius", nullptr, 3.0f);
TOK::LuaFloat BigTorusRadius2("const.BigTorusRadius2", nullptr, 0.3f);
TOK::LuaInt BigTorusRings("const.BigTorusRings", nullptr, 15);
TOK::LuaInt BigTorusSlices("const.BigTorusSlices", nullptr, 15);
TOK::LuaInt BigTorusColor("const.BigTorusColor", nullptr, Colour(0xFFC0C000u));
TOK::LuaInt BigTorusColorSelected("const.BigTorusColorSelected", nullptr, Colour(0xFFFFFF00u));
TOK::LuaInt MaxScale("const.MaxScale", nullptr, 200);
TOK::LuaFloat MaxSingleScale("const.MaxSingleScale", nullptr, 3.0f);
TOK::LuaFloat PyramidSize("const.PyramidSize", nullptr, 1.5f);
TOK::LuaFloat PyramidSideRadius("const.PyramidSideRadius", nullptr, 0.1f);
TOK::LuaInt PyramidSideSlices("const.PyramidSideSlices", nullptr, 10);
TOK::LuaInt PyramidColor("const.PyramidColor", nullptr, Colour(0xFF00C0C0u));
TOK::LuaInt SelectedSideColor("const.SelectedSideColor", nullptr, Colour(0xC8FFFF00u));

} // namespace EDIT::GizmoVars
