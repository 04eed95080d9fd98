// The engine's part in the realm's terrain pack: the files belong to the
// loaded map's render data, so between maps there is nothing to load or save.
#include "GFX/Engine/reEngine.h"
#include "GFX/Terrain/trMapRenderData.h"
#include "GFX/Terrain/trSplatFiles.h"
#include "GFX/Terrain/trVertexCaches.h"

namespace GFX {

namespace {

using MapFileCall = void (*)(const std::string& strFolder, MapRenderData& data);

// The call on the map of the moment it runs.
std::function<void()> OnCurrentMap(Engine& engine, const std::string& strFolder, MapFileCall pfnCall)
{
    return [&engine, strFolder, pfnCall] {
        if (MapRenderData* pData = engine.GetMapRenderData()) pfnCall(strFolder, *pData);
    };
}

} // namespace

void Engine::RunOnDeviceThread(std::function<void()> fnCall)
{
    if (IsDeviceThread()) fnCall();
    else m_deviceCalls.Queue(std::move(fnCall));
}

void Engine::LoadTerrainVertexCaches(const std::string& strFolder)
{
    RunOnDeviceThread(OnCurrentMap(*this, strFolder, [](const std::string& strPack, MapRenderData& data) {
        GFX::LoadTerrainVertexCaches(strPack, *data.pTerrain);
    }));
}

void Engine::SaveTerrainVertexCaches(const std::string& strFolder)
{
    RunOnDeviceThread(OnCurrentMap(*this, strFolder, [](const std::string& strPack, MapRenderData&) {
        GFX::SaveTerrainVertexCaches(strPack);
    }));
}

void Engine::LoadSplatTextures(const std::string& strFolder)
{
    RunOnDeviceThread(OnCurrentMap(*this, strFolder, [](const std::string& strPack, MapRenderData& data) {
        GFX::LoadSplatTextures(strPack, *data.pTerrain);
    }));
}

void Engine::SaveSplatTextures(const std::string& strFolder)
{
    RunOnDeviceThread(OnCurrentMap(*this, strFolder, [](const std::string& strPack, MapRenderData&) {
        GFX::SaveSplatTextures(strPack);
    }));
}

} // namespace GFX
