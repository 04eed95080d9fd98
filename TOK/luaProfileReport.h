#pragma once
// Per-function statistics of profiled script calls, written as HTML when the
// script state closes.

// Creates the process-wide recorder unless one exists.
void CreateScriptProfileRecorder();
// One finished call as the profiler library measured it, times in seconds.
void RecordScriptProfileCall(const char* szFunction, const char* szChunk, int iLineDefined,
                             float fLocalTime, float fTotalTime);
// Writes "AppData/profile.html"; nothing when no call was recorded.
void WriteScriptProfileReport();
void DestroyScriptProfileRecorder();
