#pragma once
// Per-function statistics of profiled script calls, written as HTML when the
// script state closes.
#include <cstdint>
#include <string>

// The statistics of one function key, times in seconds.
struct ScriptProfileEntry {
    float m_fMinLocal = 1e17f;
    float m_fMinTotal = 1e17f;
    float m_fMaxLocal = -1.0f;
    float m_fMaxTotal = -1.0f;
    float m_fSumLocal = 0.0f;
    float m_fSumTotal = 0.0f;
    uint32_t m_uCalls = 0;
};

// Creates the process-wide recorder unless one exists.
void CreateScriptProfileRecorder();
// One finished call as the profiler library measured it, times in seconds.
void RecordScriptProfileCall(const char* szFunction, const char* szChunk, int iLineDefined,
                             float fLocalTime, float fTotalTime);
// Writes "AppData/profile.html"; nothing when no call was recorded.
void WriteScriptProfileReport();
void DestroyScriptProfileRecorder();
// The entry of a function key ("name - chunk(line)", or "name - chunk" for
// C functions), null when none was recorded.
const ScriptProfileEntry* FindScriptProfileEntry(const std::string& strKey);
