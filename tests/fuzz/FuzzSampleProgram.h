// The sample game started once in a save folder of its own holding a copy of
// the sample's data, for targets that feed the running game; it ends at exit.
#pragma once

#include <cstdlib>
#include <filesystem>

#include "tests/TOK/SampleProgram.h"
#include "tests/TOK/SaveWorld.h"

// Null when the folder or the game could not be made. pfnBefore runs just
// before the game starts.
inline SampleProgram* StartFuzzSampleProgram(void (*pfnBefore)() = nullptr)
{
    static SampleProgram* s_pProgram = nullptr;
    if (!PrepareSaveFolder()) return nullptr;
    std::error_code error;
    std::filesystem::copy(VL_SAMPLE_DATA, ".", std::filesystem::copy_options::recursive, error);
    if (error) return nullptr;
    if (pfnBefore) pfnBefore();
    s_pProgram = new SampleProgram;
    // Registered once the game's tables exist, so it runs before they go.
    std::atexit([] { delete s_pProgram; });
    return s_pProgram->IsStarted() ? s_pProgram : nullptr;
}
