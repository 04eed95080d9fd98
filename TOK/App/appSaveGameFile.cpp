#include "TOK/App/appSaveGameFile.h"

#include <memory>
#include <new>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Core/crDebug.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/psPersistStream.h"
#include "TOK/App/appCameraController.h"
#include "TOK/App/appGame.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/appScriptState.h"
#include "TOK/World/geHandle.h"
#include "TOK/Script/luaState.h"

namespace {

constexpr uint32_t kOpenMode = 0x33;
constexpr uint32_t kCreateMode = 0x3F;
constexpr uint32_t kMemoryStep = 65536;

// Damage shows as any engine exception (the stream's, the pool's, a
// codec's, the file system's) or as a size no memory can hold.
template <typename Body>
bool Guarded(const char* szWhat, const char* szPath, Body body)
{
    try {
        return body();
    } catch (const BAS::Exception&) {
    } catch (const std::bad_alloc&) {
    }
    BAS_LOG_ERROR(BAS::g_catDebug, "%s %s failed", szWhat, szPath);
    return false;
}

// Straight between the memory and the file: a save state runs to megabytes,
// and a copy through a bounce buffer would move every byte twice.
void CopyToFile(const BAS::RCPtr<BAS::CMemBlock>& pMemory, const char* szPath)
{
    BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(szPath, kCreateMode);
    const uint32_t uSize = pMemory->GetSize();
    pFile->SetSize(uSize);
    if (uSize != 0) pFile->Write(0, pMemory->GetData(), uSize);
    pFile->Flush();
}

BAS::RCPtr<BAS::IBlock> ReadToMemory(const char* szPath)
{
    BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(szPath, kOpenMode);
    BAS::RCPtr<BAS::CMemBlock> pMemory(new BAS::CMemBlock(kMemoryStep));
    const uint32_t uSize = pFile->GetSize();
    pMemory->SetSize(uSize);
    if (uSize != 0) pFile->Read(0, pMemory->GetData(), uSize);
    return pMemory;
}

} // namespace

bool SaveGameToFile()
{
    return Guarded("Saving", kSaveStatePath, [] {
        if (!TOK::g_pGameSession || !g_LuaState) return false;
        BAS::RCPtr<BAS::CMemBlock> pMemory(new BAS::CMemBlock(kMemoryStep));
        {
            BAS::RCPtr<BAS::IPersistStream> pStream = BAS::CreatePersistStream(1, pMemory);
            TOK::g_pGameSession->Persist(*pStream);
            if (!SaveScriptState(g_LuaState, *pStream)) return false;
        }
        CopyToFile(pMemory, kSaveStatePath);
        return true;
    });
}

bool LoadGameFromFile(const char* szPath)
{
    const TOK::Realm* pBefore = TOK::g_pGameSession ? TOK::g_pGameSession->GetRealm() : nullptr;
    const bool bLoaded = Guarded("Loading", szPath, [szPath] {
        if (!TOK::g_pGameSession || !g_LuaState) return false;
        if (TOK::g_pHandleManager) {
            TOK::g_pHandleManager->LogStats();
            TOK::g_pHandleManager->Reset();
        }
        TOK::g_pGameSession->ResetAnimTime();
        TOK::g_pGameSession->ResetLocalTime();
        TOK::g_pGameSession->ResetGameTime();
        BAS::RCPtr<BAS::IPersistStream> pStream = BAS::CreatePersistStream(0, ReadToMemory(szPath));
        TOK::g_pGameSession->Persist(*pStream);
        return LoadScriptState(g_LuaState, *pStream);
    });
    // A load that fails after its realm was read leaves none behind.
    if (!bLoaded && TOK::g_pGameSession && TOK::g_pGameSession->GetRealm() != pBefore)
        TOK::g_pGameSession->DiscardRealm();
    return bLoaded;
}

bool SaveCamera(const char* szPath, const CameraFloats& camera, TOK::ICameraController* pController)
{
    return Guarded("Saving", szPath, [&] {
        BAS::RCPtr<BAS::CMemBlock> pMemory(new BAS::CMemBlock(256));
        {
            BAS::RCPtr<BAS::IPersistStream> pStream = BAS::CreatePersistStream(1, pMemory);
            for (float f : camera) pStream->Persist(f);
            pStream->PersistObject(dynamic_cast<BAS::IPersistent*>(pController));
        }
        CopyToFile(pMemory, szPath);
        return true;
    });
}

bool LoadCamera(const char* szPath, CameraFloats& camera, TOK::Game* pGame)
{
    std::unique_ptr<TOK::ICameraController> pRead;
    const bool bRead = Guarded("Loading", szPath, [&] {
        BAS::RCPtr<BAS::IPersistStream> pStream = BAS::CreatePersistStream(0, ReadToMemory(szPath));
        CameraFloats read{};
        for (float& f : read) pStream->Persist(f);
        BAS::IPersistent* pObject = pStream->PersistObject(nullptr);
        // Anything but a controller is damage; the stream destroys it.
        auto* pController = dynamic_cast<TOK::ICameraController*>(pObject);
        if (pObject && !pController) BAS_THROW(BAS::Persist::Exception);
        if (pController) {
            pStream->TakeObject(pObject);
            pRead.reset(pController);
        }
        camera = read;
        return true;
    });
    if (!bRead || !pGame)
        return bRead;
    // Without a saved controller the active one takes up the restored state.
    if (pRead)
        pGame->SetCameraController(pRead.release());
    else if (pGame->m_pCameraController)
        pGame->SetCameraController(pGame->m_pCameraController.get());
    return true;
}

