#pragma once
// The bases of the mesh and animation caches: references dropped by
// nulling the pointer; mesh caches count an object's own references, so an
// entry goes with its last outside holder, while an animation cache keeps
// the template's count unless it says otherwise.
#include "GFX/Render/reMesh.h"
#include "GFX/Util/crResCache.h"

namespace GFX {

class MeshCache : public ResCache<IMesh> {
public:
    void ReleaseObject(BAS::RCPtr<IMesh>& p) override { p = nullptr; }
    uint32_t GetRefCount(const BAS::RCPtr<IMesh>& p) override { return static_cast<uint32_t>(p->GetRefCount()); }
};

class RenderAnimCache : public ResCache<IRenderAnim> {
public:
    void ReleaseObject(BAS::RCPtr<IRenderAnim>& p) override { p = nullptr; }
};

// The animation caches of files, which do count.
class CountingAnimCache : public RenderAnimCache {
public:
    uint32_t GetRefCount(const BAS::RCPtr<IRenderAnim>& p) override { return static_cast<uint32_t>(p->GetRefCount()); }
};

} // namespace GFX
