/*
 * Loads and stores the options file for the rest of the program. LoadOptionsIni builds a fresh
 * store on each call, so callers change their own copy, and a change lasts only if they pass that
 * store to one of the two writers. Each writer replaces the whole file, so a caller should load
 * first, change what it needs and then write.
 */
#include "TOK/App/appOptionsFile.h"

#include "BAS/Core/crDebug.h"
#include "BAS/Files/blkLZSS.h"
#include "BAS/Files/fs.h"
#include "BAS/Files/fsException.h"
#include "BAS/Files/fsGlobal.h"
#include "TOK/App/appGlobals.h"

namespace TOK {
namespace {

constexpr uint32_t kPlainWriteMode = BAS::FS::omWrite | BAS::FS::omCreate | BAS::FS::omTruncate;
constexpr uint32_t kRewriteMode = BAS::FS::omRead | kPlainWriteMode;
constexpr uint32_t kPageSize = 0x8000;
constexpr uint8_t kLZSSParameter = 0xC4;

} // namespace

BAS::RCPtr<BAS::IIni> LoadOptionsIni(bool* pbFound)
{
    BAS::RCPtr<BAS::IIni> pIni = BAS::CreateIni();
    bool bFound = false;
    try {
        bFound = BAS::FSExists(kOptionsFile) && pIni->Load(kOptionsFile);
    } catch (const BAS::Exception&) {
        // A load that threw may have filled part of the store, so a new empty one takes its place.
        // bFound is still false then, as the assignment was never reached.
        pIni = BAS::CreateIni();
    }
    if (pbFound)
        *pbFound = bFound;
    return pIni;
}

void WriteOptionsIniPlain(BAS::IIni& ini)
{
    // If the file cannot be opened and the result is null, nothing is written and the caller is
    // not told.
    if (BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(kOptionsFile, kPlainWriteMode))
        ini.Write(pFile);
}

void SaveOptionsIni(BAS::IIni& ini)
{
    BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(kOptionsFile, kRewriteMode);
    if (!pFile)
        return;
    if (g_bDeveloper) {
        ini.Write(pFile);
        return;
    }
    BAS::RCPtr<BAS::IBlock> pPacked = BAS::CreateLZSSBlock(pFile, kPageSize, kLZSSParameter);
    ini.Write(pPacked);
    // Pushes data still held in the packing block through to the file before both blocks are
    // released.
    pPacked->Flush();
}

void SetOptionsValue(BAS::IIni& ini, const char* szSection, const char* szKey, const char* szValue)
{
    try {
        ini.Set(szSection, szKey, szValue);
    } catch (const BAS::ExIniNotRepresentable&) {
        // Only this key is skipped, so a caller storing a whole preset carries on with the rest.
        BAS_LOG(BAS::g_catDebug, "Option not stored, the ini text cannot hold it: [%s] %s", szSection, szKey);
    }
}

} // namespace TOK
