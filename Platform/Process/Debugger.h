#pragma once
// Stands in for the debugger query: a process is being debugged when a
// tracer is attached to it.
namespace Platform {

// The TracerPid of /proc/self/status is not 0.
bool IsDebuggerPresent();

} // namespace Platform
