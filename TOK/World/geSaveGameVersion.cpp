/*
 * Forwards each version query to the installed reader, or answers with the newest version when
 * there is none.
 */
#include "TOK/World/geSaveGameVersion.h"

namespace TOK {

namespace {

SaveGameVersionReader s_pfnReader = nullptr;

} // namespace

void SetSaveGameVersionReader(SaveGameVersionReader pfnReader)
{
    s_pfnReader = pfnReader;
}

uint32_t GetSaveGameVersion()
{
    return s_pfnReader ? s_pfnReader() : kNewestSaveGameVersion;
}

} // namespace TOK
