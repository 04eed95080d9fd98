#pragma once
// Shift, either one, as the keyboard holds it now: it keeps a dropped
// object from snapping.
namespace EDIT {

bool IsShiftHeld();

} // namespace EDIT
