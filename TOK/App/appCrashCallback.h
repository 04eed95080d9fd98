#pragma once
// What the game adds to a crash report: the handle table's statistics line.
// The main thread's guarded calls and the simulation thread's guard take
// the same callback, so a crash on either thread writes it.
namespace TOK {

void AppCrashCallback();

} // namespace TOK
