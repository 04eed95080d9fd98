#pragma once
// Named sets of depth biases from the script table "ShadowBias", one set per
// entity through its class's "ShadowBias" property. Drawn into the shadow
// map, an object takes its set's depth bias, slope-scaled bias and cull
// mode; drawn normally, its set's "ShadowBias" shader value. Single- and
// two-sided materials have values of their own. Set 0 is the default, set 1
// the terrain's; without a usable table both are built in.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TOK/Script/luaClassManager.h"

namespace GFX {

class RenderContext;

// Cull modes of the shadow map.
inline constexpr int32_t kShadowCullNone = 1;
inline constexpr int32_t kShadowCullClockwise = 2;
inline constexpr int32_t kShadowCullCounterClockwise = 3;

struct ShadowBiasRecord {
    std::string name;
    float sssb = 0.0f; // slope-scaled bias in the shadow map, single-sided
    float ssdb = 0.0f; // depth bias in the shadow map, single-sided
    float ssrb = 0.0f; // "ShadowBias" drawn normally, single-sided
    float tssb = 0.0f; // the same three, two-sided
    float tsdb = 0.0f;
    float tsrb = 0.0f;
    int32_t cull = kShadowCullNone;
};

class IShadowBias {
public:
    virtual ~IShadowBias() = default;
    // The sets named by the script table, and every entity's set.
    virtual void Init() = 0;
    // The values of every set, from the script table.
    virtual void Read() = 0;
    // Front and back exchange while the light's projection mirrors the winding.
    virtual void ApplyProjection(const RenderContext& context) = 0;
    // Record 0 for an index out of range.
    virtual const ShadowBiasRecord* Get(int32_t iIndex) = 0;
};

class ShadowBias final : public IShadowBias {
public:
    void Init() override;
    // While the sets are the built-in ones it keeps them: evaluating fields
    // of a table that does not exist would only zero them.
    void Read() override;
    void ApplyProjection(const RenderContext& context) override;
    const ShadowBiasRecord* Get(int32_t iIndex) override;

    size_t Count() const { return m_records.size(); }

private:
    void SetDefaults();
    bool MoveNamed(const char* szName, size_t uTo);

    std::vector<ShadowBiasRecord> m_records;
    // The cull modes as the script gave them, before the projection's exchange.
    std::vector<int32_t> m_faces;
    bool m_bDefaults = false;
};

// Gives each class's entity the set its "ShadowBias" property names.
class SB_ClassEnum final : public TOK::IClassEnum {
public:
    explicit SB_ClassEnum(const std::vector<ShadowBiasRecord>& records) : m_records(records) {}
    void OnClass(BAS::StringKey cls) override;

private:
    const std::vector<ShadowBiasRecord>& m_records;
};

std::unique_ptr<IShadowBias> CreateShadowBias();

} // namespace GFX
