#pragma once
// The engine-side render object of a game object, made by the renderer,
// and the two renderer services that destroying an object needs. Until a
// renderer installs its hooks there are no render objects.
#include <atomic>
#include <cstdint>

#include "BAS/Core/crPoint.h"

namespace TOK {

class GameObject;

class IRenderObj {
public:
    virtual int32_t GetCurrentLOD() = 0;
    // Advances the animation to t (-1: not at all), then the spot's drawn
    // world position.
    virtual void GetSpotPos(int32_t iSpot, BAS::Point& pt, int32_t t) = 0;
    // In the object's own coordinates; false without a box.
    virtual bool GetBoundingBox(BAS::Point& ptMin, BAS::Point& ptMax) = 0;
    virtual int32_t GetNumVertices() = 0;
    virtual int32_t GetNumTris() = 0;
    // World bounding sphere in metres; false while it has none.
    virtual bool GetWorldBSphere(float (&afCentre)[3], float& fRadius)
    {
        (void)afCentre;
        (void)fRadius;
        return false;
    }
    virtual ~IRenderObj() = default;
};

// Counts the changes of any render object's box: a render object put on a
// game object, its mesh replaced, its geometry rebuilt. A box kept from an
// earlier answer of the same render object holds while the count stands.
// Atomic: the frame changes boxes, the simulation thread's rays read the count.
inline std::atomic<uint64_t> g_nRenderObjBoxChanges{0};
inline void NoteRenderObjBoxChange() { g_nRenderObjBoxChanges.fetch_add(1, std::memory_order_relaxed); }
inline uint64_t RenderObjBoxChanges() { return g_nRenderObjBoxChanges.load(std::memory_order_relaxed); }

struct RendererHooks {
    // Keeps drawing the object's render object at its last place, its
    // animation stopped or running, and takes it from the object.
    void (*pfnKeep)(GameObject& object, bool bStopAnimation);
    // Drops every reference the renderer holds to the object.
    void (*pfnForget)(GameObject& object);
    // Destroys the object's render object once the frame is presented, so
    // the next one follows its entity as it is then.
    void (*pfnQueueRenderObjDestroy)(GameObject& object);
    // The counts of the mesh the object shows, its render object built
    // first when it has none.
    int32_t (*pfnGetObjectVertexCount)(GameObject& object);
    int32_t (*pfnGetObjectTriangleCount)(GameObject& object);
};

// Null while there is no renderer.
extern const RendererHooks* g_pRendererHooks;

} // namespace TOK
