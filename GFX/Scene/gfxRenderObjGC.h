#pragma once
// Render objects are never deleted the moment their game object stops
// needing them: a frame in flight may still draw them. The collector keeps
// the render objects of live game objects and the ones already detached
// from theirs, and reclaims a few of each list in every pre-render: those
// not drawn for a while (a live object makes a new one when it is seen
// again) and finished particle systems. CollectAll empties both at once for
// map changes, entity reloads and shutdown.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BAS/Core/crStatsSender.h"

namespace TOK {
class GameObject;
}

namespace GFX {

class IRenderObj;

// Frames a render object may stay undrawn before it is reclaimed.
inline constexpr uint32_t kRenderObjKeepFrames = 200;

class RenderObjGC final : public BAS::StatsSender {
public:
    // Whether a particle render object's system has finished; installed by
    // the particle renderer, null while there is none.
    using ParticlesFinishedTest = bool (*)(IRenderObj& renderObj);
    // Takes a render object out of the terrain's per-patch object lists;
    // installed by the terrain, null while there is none.
    using TerrainRemoval = void (*)(IRenderObj& renderObj);

    RenderObjGC();
    ~RenderObjGC() override;
    RenderObjGC(const RenderObjGC&) = delete;
    RenderObjGC& operator=(const RenderObjGC&) = delete;

    // The render object the game object holds, or is about to hold while
    // it is being built; nothing when it is in a list already.
    void Track(TOK::GameObject& object, IRenderObj& renderObj);
    // Nothing when it is in no list.
    void Untrack(IRenderObj& renderObj);
    // The collector owns the detached object from now on; one in the live
    // list leaves it, one in the detached list stays there once.
    void Add(std::unique_ptr<IRenderObj> pRenderObj);
    // The live entry of the render object the game object holds.
    void Untrack(TOK::GameObject& object);

    // One sweep step at the device frame.
    void Collect(uint32_t uFrame);
    void CollectAll();

    size_t GetLiveCount() const { return m_live.size(); }
    size_t GetDetachedCount() const { return m_detached.size(); }
    bool IsTracked(const IRenderObj& renderObj) const;

    static void SetParticlesFinishedTest(ParticlesFinishedTest pfnTest);
    static void SetTerrainRemoval(TerrainRemoval pfnRemove);

    std::string& GetText(std::string& strText, float, uint32_t) override { return strText; }

private:
    struct LiveEntry {
        TOK::GameObject* pObject;
        IRenderObj* pRenderObj;
    };

    void RemoveLive(uint32_t uSlot);
    std::unique_ptr<IRenderObj> RemoveDetached(uint32_t uSlot);
    // Deletes it and clears the object's pointer when the object still holds it.
    static void DestroyLive(const LiveEntry& entry);
    static void DestroyDetached(std::unique_ptr<IRenderObj> pRenderObj);
    void SweepLive(uint32_t uFrame);
    void SweepDetached(uint32_t uFrame);

    std::vector<LiveEntry> m_live;
    std::vector<std::unique_ptr<IRenderObj>> m_detached;
    uint32_t m_uLiveCursor = 0;
    uint32_t m_uDetachedCursor = 0;
};

} // namespace GFX
