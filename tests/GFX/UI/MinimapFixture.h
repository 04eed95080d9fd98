/*
 * Runs the minimap against a map and terrain owned by the test, and keeps what it draws so tests
 * can check it. StartMinimap comes first; AddClass must precede AddObject for the same class name.
 * Objects then reach the minimap through the map's CollectBox, and changed areas through
 * TakeMinimapDirtyBox. An observer on the device turns each draw into a MinimapDraw record, and
 * TearDown detaches it together with the global minimap state.
 */
#pragma once
// The minimap on the recording device (or GL) over a terrain of 128 x 128
// tiles (25600 world units a side), a map that files the test's objects and
// hands out the dirty boxes the test queues, and classes the test enters
// with their minimap sizes. Every draw is kept with its state.
#include <algorithm>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GFX/Scene/gfxRenderView.h"
#include "GFX/UI/gfxMinimap.h"
#include "GFX/UI/uilCommandList.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geTerrain.h"
#include "tests/GFX/SceneDeviceFixture.h"
#include "tests/GFX/TrailObjects.h"
#include "tests/TOK/StillMap.h"

class MinimapMap final : public StillMap {
public:
    void CollectBox(const BAS::Box& box, TOK::MapObjectList& out, uint32_t uRequired, uint32_t uAny) override
    {
        // The box and both masks are kept for the test to inspect. The masks play no part in the
        // filtering, so an object is returned on position alone.
        m_queries.push_back(box);
        m_uRequired = uRequired;
        m_uAny = uAny;
        std::copy_if(m_objects.begin(), m_objects.end(), std::back_inserter(out), [&box](TOK::GameObject* p) {
            const BAS::Point& pt = p->m_ptPos;
            // Half-open test: with a box from 0 to 200, an object at x = 0 is in and one at x =
            // 200 is out, so adjoining boxes never both return it.
            return pt.x >= box.min.x && pt.x < box.max.x && pt.y >= box.min.y && pt.y < box.max.y;
        });
    }
    bool TakeMinimapDirtyBox(BAS::Box& out) override
    {
        // Boxes leave in the order queued, one per call; on an empty queue the output box is left
        // untouched.
        if (m_dirty.empty()) return false;
        out = m_dirty.front();
        m_dirty.pop_front();
        return true;
    }

    // Borrowed pointers; the fixture's own m_objects holds the objects.
    std::vector<TOK::GameObject*> m_objects;
    std::deque<BAS::Box> m_dirty;
    std::vector<BAS::Box> m_queries;
    uint32_t m_uRequired = 0, m_uAny = 0;
};

// A draw with the state it was made in.
struct MinimapDraw {
    D3DPRIMITIVETYPE type;
    uint32_t uElements;
    D3DVIEWPORT9 viewport;
    RECT scissor;
    uint32_t uScissorTest;
    const void* pTarget;
    std::vector<float> vertices;
};

class MinimapFixture : public SceneDeviceFixture {
protected:
    // 128 tiles of 200 units each; the terrain is resized to 129 because 128 tiles have 129 grid
    // points along a side.
    static constexpr int32_t kMapSide = 25600;

    void StartMinimap(const std::string& strBackend)
    {
        StartScene(strBackend);
        if (!m_pRenderDevice || IsSkipped() || HasFatalFailure()) return;
        m_terrain.Resize(129, 129);
        GFX::Minimap::Init();
        GFX::Minimap::SetMap(&m_map, &m_terrain);
        m_pD3D->Config().drawObserver = [this](const Platform::D3D9::DrawState& state,
                                               const Platform::D3D9::DrawCall& call) {
            MinimapDraw draw{call.type, call.uElements, state.states.viewport, state.states.scissor,
                             state.states.renderStates[D3DRS_SCISSORTESTENABLE], state.pRenderTarget, {}};
            if (call.pUserVertices) {
                const auto* p = static_cast<const float*>(call.pUserVertices);
                // Copied because the vertex memory belongs to the caller of the draw. The count is
                // in floats: 6 elements with a 20-byte stride give 30.
                draw.vertices.assign(p, p + size_t(call.uElements) * call.uUserStride / 4);
            }
            m_draws.push_back(std::move(draw));
        };
    }

    void TearDown() override
    {
        // The observer captures this fixture, so it goes first; the map is detached before its
        // objects are destroyed.
        if (m_pD3D) m_pD3D->Config().drawObserver = nullptr;
        GFX::Minimap::SetMainViewSource(nullptr);
        GFX::Minimap::SetMapTextures(-1, nullptr);
        GFX::Minimap::SetMap(nullptr, nullptr);
        GFX::Minimap::Done();
        GFX::UIL::ClearMinimapInvalidated();
        m_objects.clear();
        // The class table holds bare pointers into m_infos, so the entries must go before the
        // infos do.
        for (const auto& [strName, pInfo] : m_infos) TOK::StaticClassTable.erase(BAS::StringKey(strName.c_str()));
        SceneDeviceFixture::TearDown();
    }

    TOK::StaticClassInfo& AddClass(const std::string& strName, int32_t iMinimapSize)
    {
        auto& pInfo = m_infos[strName];
        // Adding a name again frees its earlier info, so do it only before objects of that class
        // exist.
        pInfo = std::make_unique<TOK::StaticClassInfo>();
        pInfo->minimap_size = iMinimapSize;
        TOK::StaticClassTable[BAS::StringKey(strName.c_str())] = pInfo.get();
        return *pInfo;
    }

    // bColour false leaves minimap_color unset.
    TOK::GameObject& AddObject(const std::string& strClass, BAS::Point pt, uint32_t uColour, bool bColour = true)
    {
        std::map<std::string, int32_t> ints;
        if (bColour) ints["minimap_color"] = static_cast<int32_t>(uColour);
        // A class name not given to AddClass makes at() throw. The colour is stored as a signed
        // integer: 0xFF00FF00 becomes -16711936 with the same bits.
        auto* pMembers = new FakeClassInstance(*m_infos.at(strClass), ints, {});
        pMembers->m_class = BAS::StringKey(strClass.c_str());
        TOK::GameObject& object = *m_objects.emplace_back(std::make_unique<TOK::GameObject>(pMembers, false));
        object.m_ptPos = pt;
        m_map.m_objects.push_back(&object);
        return object;
    }

    // Takes the first whole-realm update every start begins with.
    void TakeFirstUpdate()
    {
        BAS::Box box;
        ASSERT_TRUE(GFX::Minimap::NeedsUpdate(box));
    }

    TOK::Terrain m_terrain;
    MinimapMap m_map;
    std::map<std::string, std::unique_ptr<TOK::StaticClassInfo>> m_infos;
    std::vector<std::unique_ptr<TOK::GameObject>> m_objects;
    std::vector<MinimapDraw> m_draws;
};
