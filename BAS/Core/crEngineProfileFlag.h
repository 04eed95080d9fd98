#pragma once
// Whether the engine's own function profiler wrote its report into
// "AppData/profile.html" during this run; the script profile report is then
// appended to that file instead of replacing it.

namespace BAS {

bool WasEngineProfileReportWritten();
void SetEngineProfileReportWritten(bool bWritten);

} // namespace BAS
