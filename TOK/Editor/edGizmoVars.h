#pragma once
// The sizes and colours of the gizmo handles, engine variables "const.NAME"
// that scripts may change at any time: read them at each build and draw.
// Colours are ARGB words stored in the integer variables.
#include "TOK/Script/luaVar.h"

namespace EDIT::GizmoVars {

extern TOK::LuaFloat AxisCylinderRadius;
extern TOK::LuaFloat AxisCylinderHeight;
extern TOK::LuaInt AxisCylinderSlices;
extern TOK::LuaFloat AxisConusRadius;
extern TOK::LuaFloat AxisConusHeight;
extern TOK::LuaInt AxisConusSlices;
extern TOK::LuaFloat PlaneLineRadius;
extern TOK::LuaFloat PlaneLineHeight;
extern TOK::LuaInt PlaneLineSlices;
extern TOK::LuaInt XAxisColor;
extern TOK::LuaInt YAxisColor;
extern TOK::LuaInt ZAxisColor;
extern TOK::LuaInt XAxisColorSelected;
extern TOK::LuaInt YAxisColorSelected;
extern TOK::LuaInt ZAxisColorSelected;
extern TOK::LuaInt PlaneColor;
extern TOK::LuaInt WorldDirections;
extern TOK::LuaInt AxisSlices;
extern TOK::LuaFloat AxisRadius;
extern TOK::LuaFloat AxisLength;
extern TOK::LuaInt TorusRings;
extern TOK::LuaInt TorusSlices;
extern TOK::LuaFloat TorusRadius1;
extern TOK::LuaFloat TorusRadius2;
extern TOK::LuaFloat TangentLength;
extern TOK::LuaInt TangentColor;
extern TOK::LuaInt TangentSlices;
extern TOK::LuaFloat TangentRadius;
extern TOK::LuaFloat TangentConusHeight;
extern TOK::LuaFloat TangentConusRadius;
extern TOK::LuaInt SphereRings;
extern TOK::LuaInt SphereSlices;
extern TOK::LuaInt SphereColor;
extern TOK::LuaFloat BigTorusRadius;
extern TOK::LuaFloat BigTorusRadius2;
extern TOK::LuaInt BigTorusRings;
extern TOK::LuaInt BigTorusSlices;
extern TOK::LuaInt BigTorusColor;
extern TOK::LuaInt BigTorusColorSelected;
extern TOK::LuaInt MaxScale;
extern TOK::LuaFloat MaxSingleScale;
extern TOK::LuaFloat PyramidSize;
extern TOK::LuaFloat PyramidSideRadius;
extern TOK::LuaInt PyramidSideSlices;
extern TOK::LuaInt PyramidColor;
extern TOK::LuaInt SelectedSideColor;

} // namespace EDIT::GizmoVars
