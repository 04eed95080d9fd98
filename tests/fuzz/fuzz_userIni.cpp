// Bytes as a profile's user.ini, plain or compressed: whatever it holds
// reads without a fault; written again, it reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "TOK/App/appUserProfiles.h"
#include "tests/TOK/SaveWorld.h"

namespace {

bool Prepare()
{
    return PrepareSaveFolder() && std::filesystem::create_directories("user/Users/1");
}

bool Same(const TOK::UserProfile& a, const TOK::UserProfile& b)
{
    return a.strUid == b.strUid && a.strName == b.strName && a.strCountry == b.strCountry && a.seeds == b.seeds &&
           a.data1 == b.data1 && a.data2 == b.data2 && a.data3 == b.data3;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    static const bool s_bReady = Prepare();
    if (!s_bReady) return 0;
    if (FILE* pFile = std::fopen("user/Users/1/user.ini", "wb")) {
        std::fwrite(pData, 1, uSize, pFile);
        std::fclose(pFile);
    }
    TOK::UserProfile profile;
    TOK::NewUserProfile(profile);
    TOK::ReadUserProfile(profile, "AppData/Users/1");
    try {
        TOK::WriteUserProfile(profile, "AppData/Users/1");
    } catch (const BAS::Exception&) {
        // A text the ini format cannot hold is refused as it is written.
        return 0;
    }
    TOK::UserProfile again;
    TOK::NewUserProfile(again);
    TOK::ReadUserProfile(again, "AppData/Users/1");
    if (!Same(profile, again)) __builtin_trap();
    return 0;
}
