#pragma once
// What all particle drawing shares: the budget, one dynamic vertex buffer
// cut into per-operation ranges, one static index buffer of quads, the
// depth-sort array, two vertex declarations and eight shader variants. It
// also keeps the frame list (objects submitted this frame, with their
// queues), the list of live particle render objects, and the statistics.
// One renderer exists while the render engine does; it installs the
// render-group test, the frame's particle step and the game objects'
// particle hooks, and takes them away again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BAS/Core/crStatsSender.h"
#include "BAS/Core/crRefCount.h"
#include "GFX/Device/reIndexBuffer.h"
#include "GFX/Particles/parVertexFormat.h"
#include "Platform/D3D9/D3D9.h"

namespace GFX {

namespace Particles {
class Behavior;
}

class IDynVbStack;
class ParRenderObj;
class RenderQueue;
class Shader;
struct RenderView;

inline constexpr int32_t kParticleStatsOrder = 900;

class ParRenderer final : public BAS::StatsSender {
public:
    ParRenderer();
    ~ParRenderer() override;
    ParRenderer(const ParRenderer&) = delete;
    ParRenderer& operator=(const ParRenderer&) = delete;

    std::string& GetText(std::string& strText, float fSeconds, uint32_t uFrames) override;

    // (Re)creates the buffers for the current gfx.MaxParticles.
    void CreateParticleBuffers();
    // The frame's step, the caller holding the particle lock.
    void FrameStep(const RenderView& mainView);

    int32_t GetBudget() const { return m_iBudget; }
    IDynVbStack* GetVertexStack() const { return m_pVertices.get(); }
    IndexBuffer* GetIndexBuffer() { return &m_indices; }
    ParticleSortEntry* GetSortArray() { return m_sortArray.data(); }
    IDirect3DVertexDeclaration9* GetVertexDecl(uint8_t uPass) const { return m_apDecls[uPass & 1]; }
    // Pass, then "NORMALMAP", then "VIEWDEPENDENTOPACITY".
    Shader* GetShader(uint8_t uPass, bool bNormalMap, bool bViewDependentOpacity) const;

    void AddToFrame(ParRenderObj& object, RenderQueue* pQueue) { m_frameList.push_back({&object, pQueue}); }
    void AddObject(ParRenderObj& object);
    void RemoveObject(ParRenderObj& object);
    size_t GetObjectCount() const { return m_objects.size(); }
    size_t GetFrameListSize() const { return m_frameList.size(); }
    void CountDrawn(int32_t iParticles)
    {
        ++m_iSystemsDrawn;
        m_iParticlesDrawn += iParticles;
    }

private:
    struct FrameEntry {
        ParRenderObj* pObject;
        RenderQueue* pQueue;
    };

    // To what 16-bit indices reach, logged once when it had to be.
    int32_t ClampBudget(int32_t iRequested);
    void ReleaseBuffers();
    void CreateVertexDecls();
    void LoadShaders();

    int32_t m_iBudget = 0;
    bool m_bBudgetLogged = false;
    std::unique_ptr<IDynVbStack> m_pVertices;
    IndexBuffer m_indices;
    std::vector<ParticleSortEntry> m_sortArray;
    IDirect3DVertexDeclaration9* m_apDecls[2] = {};
    BAS::RCPtr<Shader> m_apShaders[8];
    std::vector<FrameEntry> m_frameList;
    std::vector<ParRenderObj*> m_distinct;
    std::vector<ParRenderObj*> m_objects;
    int64_t m_iSystemsDrawn = 0;
    int64_t m_iParticlesDrawn = 0;
    int64_t m_iFrames = 0;
};

// Null while no renderer exists.
extern ParRenderer* g_pParRenderer;

// Creates the renderer and installs its hooks; nothing when one exists.
void CreateParticleRenderer();
// Takes the hooks away and destroys the renderer.
void DestroyParticleRenderer();

// The frame's particle step; takes the particle lock.
void ParticlesFrameStep(RenderView& mainView);
void CreateParticleBuffers();
// Whether two emitters can be drawn by one operation.
bool ParticleGroupTest(const Particles::Behavior& a, const Particles::Behavior& b);

// A description's texture identity: the manager's id, or -1 without one.
int32_t ParticleTextureId(const std::string& strName);

} // namespace GFX
