#pragma once
// Particle loading, one description file per step: the first step takes the
// tick constants, makes the manager and lists every "*.par.xml" under
// "Particles" in byte order; each later step reads one file.
#include <cstdint>
#include <string>
#include <vector>

#include "BAS/Core/crProgressiveLoad.h"

namespace GFX::Particles {

class ParticleProgressiveLoad : public BAS::IProgressiveLoad {
public:
    ~ParticleProgressiveLoad() override = default;
    void Begin() override;
    void Step() override;
    bool IsDone() override { return m_bDone; }
    void End() override {}

private:
    std::string m_strFolder = "Particles";
    bool m_bScanned = false;
    std::vector<std::string> m_paths;
    size_t m_uNext = 0;
    bool m_bDone = false;
};

} // namespace GFX::Particles
