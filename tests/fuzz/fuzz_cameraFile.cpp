// Bytes as camera.bin: LoadCamera either refuses them or makes a controller
// active that updates and saves again without harm.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "BAS/Core/crTerminal.h"
#include "GFX/Scene/gfxCameraScriptFunctions.h"
#include "TOK/App/appCameraController.h"
#include "TOK/App/appGame.h"
#include "TOK/App/appSaveGameFile.h"
#include "tests/BAS/FakeWindowSystem.h"
#include "tests/TOK/SaveWorld.h"

namespace {

bool Prepare()
{
    // The cameras register their classes from the renderer's library; naming
    // their script functions links them in.
    static void (*const s_pfnCameras)(lua_State*) = GFX::RegisterCameraScriptFunctions;
    (void)s_pfnCameras;
    static FakeWindowSystem s_system;
    return PrepareSaveFolder() && BAS::RenderWindow::Init("Cameras", 0, 800, 600, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    static const bool s_bReady = Prepare();
    if (!s_bReady) return 0;
    if (FILE* pFile = std::fopen("user/camera.bin", "wb")) {
        std::fwrite(pData, 1, uSize, pFile);
        std::fclose(pFile);
    }
    BAS::Terminal::SetActive(true);
    TOK::Game game;
    if (LoadCamera("AppData/camera.bin", game.m_cameraState, &game) && game.m_pCameraController) {
        game.m_pCameraController->Update(0.016f);
        game.m_pCameraController->Update(1.0f);
        if (!SaveCamera("AppData/again.bin", game.m_cameraState, game.m_pCameraController.get())) __builtin_trap();
    }
    return 0;
}
