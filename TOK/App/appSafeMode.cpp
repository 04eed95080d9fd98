/*
 * Looks for a marker file left by an earlier run, then writes one for this run, which
 * DeleteSafeModeMarker removes again. The test has to come before the writing, or each start would
 * find its own marker.
 */
#include "TOK/App/appSafeMode.h"

#include <strings.h>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crSystem.h"
#include "BAS/Files/fs.h"
#include "BAS/Files/fsGlobal.h"
#include "TOK/App/appGlobals.h"

namespace {

constexpr const char* kMarker = "cvdata._cl";
// Written and deleted past the packs; tested through the layers, which
// reach the same file.
constexpr const char* kWrittenMarker = "write/cvdata._cl";
constexpr uint32_t kMarkerSize = 1024;

bool HasSafeArgument()
{
    // The argument's case does not matter: "-SAFE" works as well.
    for (int i = 0; i < BAS::GetArgCount(); ++i) {
        if (::strcasecmp(BAS::GetArg(i), "-safe") == 0)
            return true;
    }
    return false;
}

} // namespace

void DetectSafeMode()
{
    // Either sign is enough; the flag is only ever set here, not cleared.
    if (BAS::FSExists(kMarker) || HasSafeArgument()) {
        g_bSafeMode = true;
        BAS_LOG(BAS::g_catDebug, "Starting in safe mode");
    }
    BAS::RCPtr<BAS::IBlock> pMarker =
        BAS::FSOpen(kWrittenMarker, BAS::FS::omWrite | BAS::FS::omCreate | BAS::FS::omTruncate);
    pMarker->SetSize(kMarkerSize);
}

void DeleteSafeModeMarker()
{
    if (BAS::FSExists(kWrittenMarker))
        BAS::FSDelete(kWrittenMarker);
}
