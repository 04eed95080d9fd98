// Bytes as a world's realms.xml beside two realm folders, read through
// RealmsBrowser::Load: every listed realm has a name, a description and an
// existing folder ending in '/', and a successful load leaves the default
// index inside the list or at 0.
#include <cstdint>
#include <string>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Core/crDebug.h"
#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsPool.h"
#include "TOK/World/geRealmsBrowser.h"

namespace {

void Check(bool b)
{
    if (!b) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    static const bool s_bQuiet = (BAS::SetDebuggerOutput(false), g_catRealmsBrowser.m_bEnabled = false, true);
    (void)s_bQuiet;
    BAS::RCPtr<BAS::IFileSystem> pPack = BAS::CreatePackFS(BAS::CreateBlockPool(BAS::CreateMemBlock(4096), 8));
    pPack->CreateDir("W/North");
    pPack->CreateDir("W/South");
    BAS::RCPtr<BAS::IBlock> pFile = pPack->Open("W/realms.xml", 0x4E);
    pFile->SetSize(uint32_t(uSize));
    pFile->Write(0, pData, uint32_t(uSize));
    pFile = nullptr;
    BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
    pTable->Mount(pPack, "");
    BAS::SetGlobalFS(pTable);
    RealmList list;
    uint32_t uDefault = 12345;
    const bool bLoaded = RealmsBrowser::Load("W/realms.xml", list, uDefault);
    for (const RealmInfo& info : list) {
        Check(!info.m_name.IsEmpty() && !info.m_strDescription.empty());
        Check(info.m_strFolder.size() > 2 && info.m_strFolder.rfind("W/", 0) == 0 && info.m_strFolder.back() == '/');
    }
    if (bLoaded)
        Check(uDefault == 0 || uDefault < list.size());
    else
        Check(uDefault == 12345);
    BAS::ShutdownGlobalFS();
    return 0;
}
