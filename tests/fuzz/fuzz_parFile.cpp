// Any bytes as a particle description file: the reader keeps what it could
// read and reports the rest, and an instance made from the result ticks,
// placed and turned, over a small sloping terrain with water, without
// reading or writing outside its particles, behaviours and grids, and every
// particle shows a frame inside its emitter's grid. After every tick the
// particle renderer builds the live particles' quads into its one vertex
// buffer: every operation writes inside its own range of it, and draws no
// more quads than the range holds.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BAS/Core/crCriticalSection.h"
#include "BAS/Core/crDebug.h"
#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "GFX/Device/reDynVBStack.h"
#include "GFX/Particles/parClock.h"
#include "GFX/Particles/parEmitterRenderDesc.h"
#include "GFX/Particles/parEngineVars.h"
#include "GFX/Particles/parIRenderObj.h"
#include "GFX/Particles/parLocks.h"
#include "GFX/Particles/parManager.h"
#include "GFX/Particles/parParRenderObj.h"
#include "GFX/Particles/parRenderer.h"
#include "GFX/Particles/parTerrain.h"
#include "GFX/Scene/gfxRenderView.h"
#include "TOK/World/geTerrain.h"
#include "tests/fuzz/FuzzRenderDevice.h"

namespace {

// Small enough that big systems are cut to it and the buffer runs out.
constexpr int32_t kBudget = 256;
constexpr uint8_t kUntouched = 0xA5;

int32_t s_iNow = 0;
int32_t FakeTime(bool)
{
    return s_iNow;
}

// A folder of its own as the disk, one manager, device and renderer for the whole run.
bool Setup()
{
    char szFolder[] = "/tmp/vl_fuzz_par_XXXXXX";
    if (!::mkdtemp(szFolder) || ::chdir(szFolder) != 0)
        std::abort();
    BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
    pTable->Mount(BAS::CreateWinFS(), "");
    BAS::SetGlobalFS(pTable);
    BAS::g_catDebug.m_bEnabled = false;
    GFX::Particles::SetParticleTimeSource(FakeTime);
    new GFX::Particles::ManagerImpl(1);
    static TOK::Terrain s_terrain;
    s_terrain.Resize(9, 9);
    for (size_t i = 0; i < s_terrain.m_pHeight.size(); ++i) {
        s_terrain.m_pHeight[i] = static_cast<uint16_t>(100 * (i % 9) + 37 * (i / 9));
        s_terrain.m_pWater[i] = static_cast<uint16_t>(i % 3 == 0 ? 900 : 0);
    }
    GFX::Particles::AttachParticleTerrain(&s_terrain);
    static FuzzRenderDevice s_device;
    GFX::Particles::g_varMaxParticles.Set(kBudget);
    GFX::Particles::g_varRenderParticles.Set(1);
    GFX::CreateParticleRenderer();
    if (!GFX::g_pParRenderer->GetVertexStack())
        std::abort();
    return true;
}

void CheckFrames(GFX::Particles::IRenderObj& system)
{
    for (const GFX::Particles::Particle& p : system.GetParticles()) {
        if (p.m_nEmitter < 0 || p.m_nEmitter >= system.GetBehaviorCount())
            continue;
        const GFX::Particles::EmitterRenderDesc* pDesc = system.GetBehavior(p.m_nEmitter)->GetRenderDesc();
        if (pDesc && (p.m_nFrameX < 0 || p.m_nFrameX >= pDesc->m_iFramesX || p.m_nFrameY < 0 ||
                      p.m_nFrameY >= pDesc->m_iFramesY))
            std::abort();
    }
}

uint8_t* LockWholeBuffer()
{
    const auto* pStack = static_cast<const GFX::DynVBStack*>(GFX::g_pParRenderer->GetVertexStack());
    void* pBytes = nullptr;
    if (FAILED(pStack->Buffer().m_pBuffer->Lock(0, 0, &pBytes, 0)))
        std::abort();
    return static_cast<uint8_t*>(pBytes);
}

void UnlockWholeBuffer()
{
    static_cast<const GFX::DynVBStack*>(GFX::g_pParRenderer->GetVertexStack())->Buffer().m_pBuffer->Unlock();
}

using ByteRange = std::pair<uint64_t, uint64_t>;

const std::vector<uint8_t>& Mark()
{
    static const std::vector<uint8_t> s_mark(GFX::g_pParRenderer->GetVertexStack()->GetTotalBytes(), kUntouched);
    return s_mark;
}

void MarkBuffer()
{
    std::memcpy(LockWholeBuffer(), Mark().data(), Mark().size());
    UnlockWholeBuffer();
}

// The operation's bytes, which must lie in the buffer and hold four vertices a particle.
ByteRange RangeOf(const GFX::ParRenderObj::ParRenderOp& op)
{
    const uint64_t uBegin = op.m_vertices.m_uOffset;
    const uint64_t uEnd = uBegin + uint64_t(op.m_vertices.m_uCount) * op.m_vertices.m_uStride;
    if (uEnd > Mark().size() || op.m_iParticleCount < 0 || 4 * uint64_t(op.m_iParticleCount) > op.m_vertices.m_uCount)
        std::abort();
    return {uBegin, uEnd};
}

// Aborts unless the mark is intact outside the ranges, which must not overlap.
void ExpectMarkOutside(std::vector<ByteRange> ranges)
{
    std::sort(ranges.begin(), ranges.end());
    ranges.emplace_back(Mark().size(), Mark().size());
    const uint8_t* pBytes = LockWholeBuffer();
    uint64_t uGap = 0;
    for (const auto& [uBegin, uEnd] : ranges) {
        if (uBegin < uGap || std::memcmp(pBytes + uGap, Mark().data(), uBegin - uGap) != 0)
            std::abort();
        uGap = uEnd;
    }
    UnlockWholeBuffer();
}

// The frame step builds the object, its operations in consecutive ranges;
// then each operation is built again alone at the top of the buffer, so that
// a write past its end cannot hide in the next one's range.
void BuildInsideRanges(GFX::ParRenderObj& object, GFX::RenderView& view)
{
    MarkBuffer();
    object.Submit(nullptr);
    GFX::ParticlesFrameStep(view);
    std::vector<ByteRange> ranges;
    for (int32_t i = 0; i < object.GetOperationCount(); ++i)
        if (object.GetOperation(i).m_vertices.HasRange())
            ranges.push_back(RangeOf(object.GetOperation(i)));
    ExpectMarkOutside(ranges);

    const size_t uParticles = object.GetSystem().GetParticles().size();
    const bool bSorted = object.IsSorting() && uParticles <= size_t(GFX::g_pParRenderer->GetBudget());
    BAS::ScopedLock lock(&GFX::Particles::g_ParticleLock);
    for (int32_t i = 0; i < object.GetOperationCount(); ++i) {
        GFX::ParRenderObj::ParRenderOp& op = object.GetOperation(i);
        object.ReleaseVertexRanges();
        MarkBuffer();
        GFX::GenerateOperationVertices(op, object.GetWorldMatrix(), bSorted ? GFX::g_pParRenderer->GetSortArray() : nullptr,
                                       bSorted ? int32_t(uParticles) : 0);
        ExpectMarkOutside(op.m_vertices.HasRange() ? std::vector<ByteRange>{RangeOf(op)} : std::vector<ByteRange>{});
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    static const bool s_bReady = Setup();
    (void)s_bReady;
    if (uSize > (1 << 16))
        return 0;
    std::ofstream("fuzz.par.xml", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(uSize));
    GFX::Particles::ManagerImpl& manager = *GFX::Particles::g_pParticleManager;
    manager.LoadParticleDescription("fuzz.par.xml");
    std::unique_ptr<GFX::ParRenderObj> pObject;
    {
        BAS::ScopedLock lock(&GFX::Particles::g_ParticleLock);
        pObject = std::make_unique<GFX::ParRenderObj>(BAS::StringKey("fuzz"), 0);
    }
    GFX::Particles::IRenderObj& system = pObject->GetSystem();
    // Turned a quarter about z, doubled, placed over the middle of the map,
    // seen from above at a slant so that depth sorting has work.
    D3DXMATRIX world;
    D3DXMatrixRotationZ(&world, 1.5707964f);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            world.m[r][c] *= 2;
    world.m[3][0] = 8;
    world.m[3][1] = 8;
    GFX::RenderView view;
    const D3DXVECTOR3 eye{0, -10, 20}, at{8, 8, 0}, up{0, 0, 1};
    D3DXMatrixLookAtLH(&view.camera.view, &eye, &at, &up);
    for (int32_t i = 0; i < 40; ++i) {
        if (i % 10 == 0)
            system.SetTransform(world, view.camera.view);
        s_iNow = i * 125;
        system.Simulate(i, s_iNow);
        CheckFrames(system);
        BuildInsideRanges(*pObject, view);
    }
    system.KeepFraction(1, 3);
    system.Shutdown(true);
    s_iNow = 5000;
    system.Simulate(40, s_iNow);
    BuildInsideRanges(*pObject, view);
    pObject.reset();
    manager.DeleteReleased();
    return 0;
}
