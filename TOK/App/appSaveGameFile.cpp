/*
 * Writes and reads the state and camera parts of a save through memory blocks and persist streams.
 * Reading is kept apart from applying: ReadSaveGameParts and ReadCamera only fill records, and
 * ApplyCamera later hands a camera to the game. Failures caught on the way become a log line and a
 * false result, so callers test a bool and need not catch engine exceptions.
 */
#include "TOK/App/appSaveGameFile.h"

#include <cmath>
#include <memory>
#include <new>
#include <string>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Core/crDebug.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/psPersistStream.h"
#include "TOK/App/appCameraController.h"
#include "TOK/App/appConsoleQueue.h"
#include "TOK/App/appGame.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/appScriptState.h"
#include "TOK/World/geHandle.h"
#include "TOK/Script/luaState.h"

namespace {

constexpr uint32_t kOpenMode = 0x33;
constexpr uint32_t kCreateMode = 0x3F;
constexpr uint32_t kMemoryStep = 65536;
constexpr const char* kStateMember = "savegame.rlm";

// Damage shows as any engine exception (the stream's, the pool's, a
// codec's, the file system's) or as a size no memory can hold.
template <typename Body>
bool Guarded(const char* szWhat, const char* szPath, Body body)
{
    // A false from the body goes straight back to the caller; only the caught exceptions reach the
    // log line below. Other exception types pass through.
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
    // The block needs its full size before GetData is asked for the place to read into.
    pMemory->SetSize(uSize);
    if (uSize != 0) pFile->Read(0, pMemory->GetData(), uSize);
    return pMemory;
}

// A camera of infinities or NaN draws an all-white picture; only the eye's
// x may be NaN, the mark of a camera that no controller has placed yet.
bool IsSavedCamera(const CameraFloats& camera)
{
    constexpr size_t kEyeX = 9;
    for (size_t i = 0; i < camera.size(); ++i) {
        // An infinity is refused at the eye's x too; only NaN passes there.
        if (!std::isfinite(camera[i]) && !(i == kEyeX && std::isnan(camera[i]))) return false;
    }
    return true;
}

} // namespace

bool SaveGameToFile()
{
    return Guarded("Saving", kSaveStatePath, [] {
        if (!TOK::g_pGameSession || !g_LuaState) return false;
        BAS::RCPtr<BAS::CMemBlock> pMemory(new BAS::CMemBlock(kMemoryStep));
        {
            // The inner scope releases the stream before the block is copied. The file is opened
            // only after session and script state are both in memory, so a failure in either
            // leaves an earlier file as it was.
            BAS::RCPtr<BAS::IPersistStream> pStream = BAS::CreatePersistStream(1, pMemory);
            TOK::g_pGameSession->Persist(*pStream);
            if (!SaveScriptState(g_LuaState, *pStream)) return false;
        }
        CopyToFile(pMemory, kSaveStatePath);
        return true;
    });
}

// Defaulted here, where the controller's header is included, because destroying the owned
// controller needs its complete type.
SavedCamera::SavedCamera() = default;
SavedCamera::~SavedCamera() = default;
SavedCamera::SavedCamera(SavedCamera&&) noexcept = default;
SavedCamera& SavedCamera::operator=(SavedCamera&&) noexcept = default;

bool LoadGameFromFile(const char* szPath)
{
    BAS::RCPtr<BAS::IBlock> pState;
    if (!Guarded("Reading", szPath, [&] {
            pState = ReadToMemory(szPath);
            return true;
        }))
        return false;
    SavedGame saved;
    // Read returns the name of the damaged part, or null when all is well, so a non-null result
    // means failure.
    if (saved.Read(pState)) {
        BAS_LOG_ERROR(BAS::g_catDebug, "Loading %s failed", szPath);
        return false;
    }
    // The running realm is given up only now that the whole save has been read; the failures above
    // leave it in place.
    TOK::g_pGameSession->DiscardRealm();
    return saved.TakeUp();
}

// Returns false in each case, so callers can return it directly or put it behind an || in a
// condition.
bool RefuseSaveGamePart(const char* szSave, const char* szPart, const char* szMember)
{
    const std::string strLine =
        std::string("Loading of file failed: ") + szSave + ": the " + szPart + " part (" + szMember + ") is damaged";
    BAS_LOG_ERROR(BAS::g_catDebug, "%s", strLine.c_str());
    ReportError(strLine.c_str());
    return false;
}

bool ReadSaveGameParts(const char* szSave, SaveGameParts& parts)
{
    BAS::RCPtr<BAS::IBlock> pState;
    // The bytes come from the fixed path inside the mounted save, so the save must be mounted
    // first; szSave only names it in the messages.
    if (!Guarded("Reading", kSaveStatePath, [&] {
            pState = ReadToMemory(kSaveStatePath);
            return true;
        }))
        return RefuseSaveGamePart(szSave, "state", kStateMember);
    if (const char* szDamaged = parts.game.Read(pState)) return RefuseSaveGamePart(szSave, szDamaged, kStateMember);
    if (!ReadCamera(kSaveCameraPath, parts.camera)) return RefuseSaveGamePart(szSave, "camera", "camera.bin");
    return true;
}

bool SaveCamera(const char* szPath, const CameraFloats& camera, TOK::ICameraController* pController)
{
    return Guarded("Saving", szPath, [&] {
        BAS::RCPtr<BAS::CMemBlock> pMemory(new BAS::CMemBlock(256));
        {
            BAS::RCPtr<BAS::IPersistStream> pStream = BAS::CreatePersistStream(1, pMemory);
            // The floats come first and the controller after them, the order ReadCamera expects. A
            // null controller stays null through the cast.
            for (float f : camera) pStream->Persist(f);
            pStream->PersistObject(dynamic_cast<BAS::IPersistent*>(pController));
        }
        CopyToFile(pMemory, szPath);
        return true;
    });
}

bool ReadCamera(const char* szPath, SavedCamera& camera)
{
    return Guarded("Loading", szPath, [&] {
        BAS::RCPtr<BAS::IPersistStream> pStream = BAS::CreatePersistStream(0, ReadToMemory(szPath));
        // Filled apart from the caller's camera, which changes only once everything has been read
        // and checked.
        SavedCamera read;
        for (float& f : read.floats) pStream->Persist(f);
        // Throwing, where a plain false would do for the result, brings the failure to the log
        // line in Guarded.
        if (!IsSavedCamera(read.floats)) BAS_THROW(BAS::Persist::Exception);
        BAS::IPersistent* pObject = pStream->PersistObject(nullptr);
        // Anything but a controller is damage; the stream destroys it.
        auto* pController = dynamic_cast<TOK::ICameraController*>(pObject);
        if (pObject && !pController) BAS_THROW(BAS::Persist::Exception);
        if (pController) {
            // The stream must let go of the object before the record owns it, or both would
            // destroy it.
            pStream->TakeObject(pObject);
            read.pController.reset(pController);
        }
        camera = std::move(read);
        return true;
    });
}

void ApplyCamera(SavedCamera& camera, CameraFloats& state, TOK::Game* pGame)
{
    // The floats are restored first, so that a controller set below finds the saved state.
    state = camera.floats;
    if (!pGame) {
        // With no game to take it, the saved controller is destroyed; otherwise release() passes
        // it on to the game.
        camera.pController.reset();
        return;
    }
    // Without a saved controller the active one takes up the restored state.
    if (camera.pController)
        pGame->SetCameraController(camera.pController.release());
    else if (pGame->m_pCameraController)
        pGame->SetCameraController(pGame->m_pCameraController.get());
}

bool LoadCamera(const char* szPath, CameraFloats& camera, TOK::Game* pGame)
{
    SavedCamera read;
    // A camera that cannot be read changes neither the caller's floats nor the game's controller.
    if (!ReadCamera(szPath, read)) return false;
    ApplyCamera(read, camera, pGame);
    return true;
}
