#pragma once
// Safe mode: the marker "cvdata._cl" in the working folder exists from
// start-up to a clean shutdown, so a run that did not end cleanly makes the
// next one start in safe mode, as "-safe" does.
void DetectSafeMode();
void DeleteSafeModeMarker();
