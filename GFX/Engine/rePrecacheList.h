#pragma once
// The precache list, "data/precache.ini": the shaders, entities and
// textures to load before play, a loading-screen step each, in that order.
// A missing list precaches nothing.
#include <deque>
#include <memory>
#include <string>

#include "BAS/Core/crProgressiveLoad.h"

namespace GFX {

// The precache list's step: one shader, entity or texture a step.
class ProgressivePrecache final : public BAS::IProgressiveLoad {
public:
    ProgressivePrecache(std::deque<std::string> shaders, std::deque<std::string> entities,
                        std::deque<std::string> textures)
        : m_shaders(std::move(shaders)), m_entities(std::move(entities)), m_textures(std::move(textures))
    {
    }
    void Begin() override {}
    void Step() override;
    bool IsDone() override { return m_shaders.empty() && m_entities.empty() && m_textures.empty(); }
    void End() override {}

private:
    void PrecacheEntity(const std::string& strName);

    std::deque<std::string> m_shaders;
    std::deque<std::string> m_entities;
    std::deque<std::string> m_textures;
};

std::unique_ptr<ProgressivePrecache> LoadPrecacheList();

} // namespace GFX
