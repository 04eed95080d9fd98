/*
 * Turns three sections of an ini file into queues of names and works them off one entry per Step
 * call, so the caller regains control between entries. A queue is touched only once those before
 * it are empty, and the work is done when nothing is left in the three.
 */
#include "GFX/Engine/rePrecacheList.h"

#include "BAS/Core/crDebug.h"
#include "BAS/Data/dtIni.h"
#include "BAS/Files/fsGlobal.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Render/rePrecache.h"
#include "GFX/Textures/reTextureManager.h"
#include "TOK/World/geEntityManager.h"

namespace GFX {

namespace {

// The values of a section's keys in the store's order.
std::deque<std::string> SectionValues(BAS::IIni& ini, const char* szSection)
{
    std::deque<std::string> values;
    if (!ini.HasSection(szSection)) return values;
    const BAS::RCPtr<BAS::IIni::IEnum> pKeys = ini.EnumKeys(szSection);
    // The key name only serves to look up its value; a null enumerator gives an empty list and a
    // key without a value is skipped.
    while (pKeys && pKeys->Next())
        if (const char* szValue = ini.Get(szSection, pKeys->Name())) values.emplace_back(szValue);
    return values;
}

} // namespace

void ProgressivePrecache::Step()
{
    if (!m_shaders.empty()) {
        // The entry is dropped even without a shader cache, as otherwise IsDone would never turn
        // true.
        if (g_pShaderCache) g_pShaderCache->GetShader(m_shaders.front());
        m_shaders.pop_front();
    } else if (!m_entities.empty()) {
        PrecacheEntity(m_entities.front());
        m_entities.pop_front();
    } else if (!m_textures.empty()) {
        if (g_pTextureManager) g_pTextureManager->FindOrAddTexture(m_textures.front().c_str(), TextureKind::Dynamic);
        m_textures.pop_front();
    }
}

void ProgressivePrecache::PrecacheEntity(const std::string& strName)
{
    // An empty name skips the lookup and is logged like an unknown entity; Step still removes it.
    const BAS::StringKey name(strName.c_str());
    TOK::Entity* pEntity = name.IsEmpty() ? nullptr : TOK::FindEntityByKey(name);
    if (!pEntity) {
        BAS_LOG(BAS::g_catDebug, "Unable to precache entity %s!", strName.c_str());
        return;
    }
    BAS_LOG(BAS::g_catDebug, "Precaching entity %s...", strName.c_str());
    PrecacheEntityStates(*pEntity);
}

std::unique_ptr<ProgressivePrecache> LoadPrecacheList()
{
    static constexpr char kList[] = "data/precache.ini";
    const bool bExists = BAS::FSExists(kList);
    // A missing file is replaced by a new ini, so the code below needs no case of its own for it.
    const BAS::RCPtr<BAS::IIni> pIni = bExists ? BAS::LoadIniFile(kList) : BAS::CreateIni();
    auto pList = std::make_unique<ProgressivePrecache>(SectionValues(*pIni, "Shaders"), SectionValues(*pIni, "Entity"),
                                                       SectionValues(*pIni, "Textures"));
    // A damaged list reads as one that names nothing: say so rather than load slower unseen.
    if (bExists && pList->IsDone())
        BAS_LOG_ERROR(BAS::g_catDebug, "%s names nothing under [Shaders], [Entity] or [Textures]; nothing is precached",
                      kList);
    return pList;
}

} // namespace GFX
