/*
 * Loads particle descriptions a little at a time. Begin sets the tick rate and replaces the
 * manager; the first Step lists and sorts the paths, and each later one takes a single path. Begin
 * must come first, and Step must not run again once IsDone is true, because it indexes m_paths
 * unchecked.
 */
#include "GFX/Particles/parProgressiveLoad.h"

#include <algorithm>

#include "BAS/Core/crDebug.h"
#include "BAS/Files/fsFolderEnum.h"
#include "GFX/Particles/parEngineVars.h"
#include "GFX/Particles/parManager.h"
#include "GFX/Particles/parTickConstants.h"
#include "Platform/Clock/TickCount.h"

namespace GFX::Particles {

void ParticleProgressiveLoad::Begin()
{
    // The rate has to stand before a description is read, since ReadTicks stores ticks.
    const int32_t iTicksPerSecond = g_varParticlesFPS.Get();
    if (!SetTickConstants(iTicksPerSecond, g_varPartShutdownTime.Get()))
        BAS_LOG_ERROR(BAS::g_catDebug, "gfx.ParticlesFPS %d is outside %d..%d; %d ticks per second are used",
                      iTicksPerSecond, kMinTicksPerSecond, kMaxTicksPerSecond, GetTicksPerSecond());
    DestroyParticleManager();
    new ManagerImpl(Platform::GetTickCount());
}

void ParticleProgressiveLoad::Step()
{
    if (!m_bScanned) {
        m_bScanned = true;
        try {
            m_paths = BAS::EnumFilesRecursive(m_strFolder.c_str(), "*.par.xml");
        } catch (const BAS::Exception&) {
            // No folder: no particle systems.
            m_paths.clear();
        }
        std::sort(m_paths.begin(), m_paths.end());
        m_uNext = 0;
        // An empty list is done at once, so no later step indexes it.
        m_bDone = m_paths.empty();
        return;
    }
    if (g_pParticleManager)
        g_pParticleManager->LoadParticleDescription(m_paths[m_uNext]);
    ++m_uNext;
    m_bDone = m_uNext >= m_paths.size();
}

} // namespace GFX::Particles
