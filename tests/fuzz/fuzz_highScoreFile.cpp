// Bytes as a local high-score file: it reads as what it holds, and that list
// saved and read again is the same list, best first.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "TOK/App/appHighScore.h"
#include "tests/TOK/SaveWorld.h"

namespace {

bool Prepare()
{
    return PrepareSaveFolder() && std::filesystem::create_directories("user/Users");
}

bool Same(const std::vector<TOK::HighScore::HighScoreEntry>& a, const std::vector<TOK::HighScore::HighScoreEntry>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].uScore != b[i].uScore || a[i].strName != b[i].strName || a[i].strComment != b[i].strComment)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    static const bool s_bReady = Prepare();
    if (!s_bReady) return 0;
    if (FILE* pFile = std::fopen("user/Users/highscore1.dat", "wb")) {
        std::fwrite(pData, 1, uSize, pFile);
        std::fclose(pFile);
    }
    std::vector<TOK::HighScore::HighScoreEntry> entries = TOK::HighScore::LoadLocal(1);
    if (!TOK::HighScore::SaveLocal(1, entries)) __builtin_trap();
    if (!Same(TOK::HighScore::LoadLocal(1), entries)) __builtin_trap();
    return 0;
}
