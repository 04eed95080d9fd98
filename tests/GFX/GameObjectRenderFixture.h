/*
 * Starts an engine on a small window and turns short recipes into entities, objects and render
 * objects that a test can draw. SetUp starts the engine, then registers the state names and writes
 * the mesh files that the recipes refer to. A test passes StateRecipes to NewEntity, the entity to
 * NewObject and the object to Draw, in that order, since each step uses what the one before made.
 * The fixture holds the class infos and objects and the global entity tables hold the entities, so
 * TearDown takes them apart from the objects down to the adapter.
 */
#pragma once
// Game objects drawn by a started engine on the recording device: a camera
// at the origin looking along +y, one frame presented, small mesh files in
// the test folder and entities entered by hand with the states "idle",
// "walk", "work" and "_pose".
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GFX/Engine/reEngine.h"
#include "GFX/Render/gfxStateRenderData.h"
#include "GFX/Scene/gfxGameRenderObj.h"
#include "Platform/D3D9/D3D9Device.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geGameObject.h"
#include "tests/BAS/DiskFolderFS.h"
#include "tests/GFX/MeshFixture.h"
#include "tests/GFX/TrailObjects.h"
#include "tests/Platform/D3D9/DeviceFixture.h"
#include "tests/TOK/LogCapture.h"

// One mesh of a state with its level of detail. The defaults make a single level at distance 0
// with the plain material that WriteMeshes writes.
struct LevelRecipe {
    const char* szMesh;
    int32_t iLod = 0;
    int32_t iDistance = 0;
    std::vector<std::pair<const char*, const char*>> materials = {{"", "box.mtl.xml"}};
};

// The position in the list given to NewEntity matters: it decides the number the state map stores
// for this state.
struct StateRecipe {
    const char* szName;
    std::vector<LevelRecipe> levels;
    const char* szAnim = "";
    uint32_t uFlags = 0;
    int32_t iRadius = 200;
};

class GameObjectRenderTest : public DiskFolderFS {
protected:
    void SetUp() override
    {
        DiskFolderFS::SetUp();
        m_pD3D = MakeAdapter();
        // Without an adapter SetUp ends here and TearDown still runs, so TearDown has to cope with
        // a null adapter and no engine.
        DEVICE_TEST_REQUIRE(m_pD3D, "no adapter for this back end");
        Platform::D3D9::SetDirect3DCreator([this] {
            m_pD3D->AddRef();
            return m_pD3D;
        });
        TOK::RenderSettings settings;
        settings.iWidth = 64;
        settings.iHeight = 32;
        settings.strCaption = "objects";
        m_pEngine = std::make_unique<GFX::Engine>();
        ASSERT_TRUE(m_pEngine->Init(settings));
        if (m_bStartGame) {
            m_pEngine->InitScene();
            // The camera is set before the frame is rendered, so that frame already has a view.
            Look({0, 1, 0});
            m_pEngine->RenderFrameWithoutRealm();
        }
        RegisterStates();
        WriteMeshes();
    }

    void TearDown() override
    {
        // Objects go first: they own their render objects and were built over class infos that
        // point to entities. The entities, the infos and the engine follow, and the adapter is
        // released last because the engine runs on it.
        m_objects.clear();
        TOK::ShutdownEntityManager();
        m_infos.clear();
        m_pEngine.reset();
        Platform::D3D9::SetDirect3DCreator({});
        if (m_pD3D) m_pD3D->Release();
        DiskFolderFS::TearDown();
    }

    // Empty tables with the four states, named as after loading.
    static void RegisterStates()
    {
        // Clears what an earlier test left in the global tables, so the state indices start
        // afresh.
        TOK::ShutdownEntityManager();
        for (const char* szState : {"idle", "walk", "work", "_pose"}) {
            TOK::RegisterStateName(BAS::StringKey(szState));
            TOK::g_entityTables.m_stateNames.emplace_back(szState);
        }
    }

    // From the origin along the direction (x, y level).
    void Look(const D3DXVECTOR3& forward)
    {
        // Four vectors in a row: right, up, forward and position, then a closing 1. Forward (0, 1,
        // 0) gives right (1, 0, 0) and up (0, 0, 1). Up is fixed, so forward must be level, and of
        // unit length because right takes its length from it.
        m_pEngine->UpdateCamera({forward.y, -forward.x, 0, 0, 0, 1, forward.x, forward.y, forward.z, 0, 0, 0, 1});
    }

    static void WriteFile(const std::string& strPath, const std::vector<uint8_t>& bytes)
    {
        // The string is built from a range, so zero bytes inside the mesh data do not cut it
        // short.
        MakeFile(strPath, std::string(bytes.begin(), bytes.end()));
    }

    // The adapter the engine starts on; null skips the test.
    virtual Platform::D3D9::CDirect3D9* MakeAdapter()
    {
        // The fixture owns the reference returned here and releases it in TearDown; an override
        // must hand one over too.
        return Platform::D3D9::CreateRecordingDirect3D(Platform::D3D9::DefaultAdapterConfig());
    }

    // A triangle, a quad, a skinned triangle with its bone "Root" and walk.
    static void WriteMeshes()
    {
        using namespace MeshGen;
        const StaticMeshFile tri{GFX::kStaticMeshMagic, 3, GFX::kStaticFormatNormal, {}, SampleTriangle(), {0, 1, 2}};
        WriteFile("tri.smsh", WriteStaticMesh(tri));
        std::vector<GFX::MeshSourceVertex> quad = SampleTriangle();
        quad.push_back(SampleVertex(2, 2, 0));
        // Two triangles share the edge 0-2, so six indices need just four vertices.
        const StaticMeshFile quadFile{GFX::kStaticMeshMagic, 3, GFX::kStaticFormatNormal, {}, quad, {0, 1, 2, 0, 2, 3}};
        WriteFile("quad.smsh", WriteStaticMesh(quadFile));
        constexpr std::array<float, 16> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        SkinMeshFile skin;
        skin.bones = {MakeBone("Root", -1, kIdentity)};
        skin.vertices = SampleTriangle();
        skin.indices = {0, 1, 2};
        WriteFile("man.skmsh", WriteSkinMesh(skin));
        SkinAnimFile walk;
        walk.uFrameCount = 2;
        walk.uBoneCount = 1;
        walk.iDuration = 500;
        walk.bones = {MakeBone("Root", -1, kIdentity)};
        // Each frame is a 3 x 4 matrix by rows. The second differs only in its fourth value, which
        // moves the bone by 1 along x.
        walk.frames = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, {1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0}};
        WriteFile("walk.skanm", WriteSkinAnim(walk));
        MakeFile("box.mtl.xml", "<Material></Material>");
    }

    // Negative for a name that is not registered, which NewEntity relies on.
    static int32_t State(const char* szName) { return TOK::GetStateIndexByName(szName); }

    // Own states only.
    TOK::Entity& NewEntity(const char* szName, const std::vector<StateRecipe>& states)
    {
        auto pEntity = std::make_unique<TOK::Entity>();
        TOK::Entity& entity = *pEntity;
        entity.m_name = BAS::StringKey(szName);
        entity.m_nStates = int32_t(states.size());
        entity.m_pStates = std::make_unique<TOK::EntityState[]>(states.size());
        // The map has a slot for each registered state, so states must be registered before an
        // entity is made. Slots start at 0, meaning no record of its own; others hold the record's
        // index plus 1. With recipes idle and walk, the slot of walk holds 2.
        entity.m_nStateMapSize = TOK::g_entityTables.m_nStates;
        entity.m_pStateMap = std::make_unique<int32_t[]>(size_t(entity.m_nStateMapSize));
        entity.m_pDefaultState = std::make_unique<TOK::EntityState>();
        for (size_t i = 0; i < states.size(); ++i) {
            TOK::EntityState& state = entity.m_pStates[i];
            Fill(state, states[i]);
            // A name of no registered state makes a record only inheritance reaches.
            if (const int32_t iState = State(states[i].szName); iState >= 0)
                entity.m_pStateMap[size_t(iState)] = int32_t(i + 1);
        }
        // The reference was taken before this move and stays good, as the entity itself does not
        // move. A second entity of the same name replaces the first and ends references to it.
        TOK::g_entityTables.m_entities[entity.m_name] = std::move(pEntity);
        return entity;
    }

    static void Fill(TOK::EntityState& state, const StateRecipe& recipe)
    {
        state.m_name = BAS::StringKey(recipe.szName);
        state.m_nMeshes = int32_t(recipe.levels.size());
        state.m_pMeshes = std::make_unique<TOK::EntityStateMesh[]>(recipe.levels.size());
        for (size_t i = 0; i < recipe.levels.size(); ++i) {
            TOK::EntityStateMesh& mesh = state.m_pMeshes[i];
            mesh.m_file = recipe.levels[i].szMesh;
            mesh.m_nLodIndex = recipe.levels[i].iLod;
            mesh.m_nLodDistance = recipe.levels[i].iDistance;
            for (const auto& [szId, szFile] : recipe.levels[i].materials)
                mesh.m_materials.push_back({BAS::StringKey(szId), szFile});
        }
        state.m_animFile = recipe.szAnim;
        state.m_flags = recipe.uFlags;
        state.m_nBSphereRadius = recipe.iRadius;
    }

    // At (x, y, z) world units in the entity's first state, with class members.
    TOK::GameObject& NewObject(TOK::Entity& entity, BAS::Point pt = {0, 1000, 0},
                               std::map<std::string, int32_t> ints = {},
                               std::map<std::string, std::string> strings = {})
    {
        // The vector holds pointers, so infos and objects keep their addresses as more are added.
        auto& info = *m_infos.emplace_back(std::make_unique<TOK::StaticClassInfo>());
        info.entity = &entity;
        auto& object = *m_objects.emplace_back(
            std::make_unique<TOK::GameObject>(new FakeClassInstance(info, std::move(ints), std::move(strings)), false));
        // The default position lies on the +y axis, straight ahead of the starting camera.
        object.m_ptPos = pt;
        object.m_nState = int16_t(entity.m_pStateMap ? FirstState(entity) : 0);
        return object;
    }

    static int32_t FirstState(const TOK::Entity& entity) { return entity.GetNextState(-1); }

    // A render object of the object's own, owned by the object.
    GFX::GameRenderObj& Draw(TOK::GameObject& object)
    {
        // The object's own time is the render object's starting time, so a test that needs another
        // time sets it before calling Draw.
        auto* pRenderObj = new GFX::GameRenderObj(object, object.GetTime());
        object.SetRenderObj(pRenderObj);
        return *pRenderObj;
    }

    GFX::Engine& Engine() { return *m_pEngine; }

    // False: no camera and no frame presented yet.
    bool m_bStartGame = true;
    Platform::D3D9::CDirect3D9* m_pD3D = nullptr;
    std::unique_ptr<GFX::Engine> m_pEngine;
    std::vector<std::unique_ptr<TOK::StaticClassInfo>> m_infos;
    std::vector<std::unique_ptr<TOK::GameObject>> m_objects;
    LogCapture m_log;
};
