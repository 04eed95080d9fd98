/*
 * Loads animation files into reference-counted GrannyAnim objects and shares them by name through
 * one process-wide cache. LoadGrannyAnim asks that cache, whose LoadObject opens the file and
 * hands the block to GrannyAnim::Load. The cache lives from CreateGrannyAnimCache to
 * DestroyGrannyAnimCache, and outside that span a load returns null.
 */
#include "GFX/Render/reGrannyAnim.h"

#include <cmath>
#include <memory>

#include "BAS/Core/crException.h"
#include "BAS/Files/fsGlobal.h"
#include "GFX/Device/reLogCategories.h"
#include "GFX/Render/reGrannyFileReader.h"
#include "TOK/Script/luaVar.h"

namespace GFX {

namespace {

// Offered to scripts and the console; nothing in the renderer reads them.
TOK::LuaInt s_varAnimDebug("gfx.AnimDebug", nullptr, 0);
TOK::LuaInt s_varAnimDebugSkel("gfx.AnimDebugSkel", nullptr, 0);

std::unique_ptr<GrannyAnimCache>& TheCache()
{
    static std::unique_ptr<GrannyAnimCache> s_pCache;
    return s_pCache;
}

} // namespace

GrannyAnim::~GrannyAnim() { GrannyFreeFile(m_pFile); }

bool GrannyAnim::Load(const BAS::RCPtr<BAS::IBlock>& pBlock, const std::string& strName)
{
    granny_file* pFile = ReadGrannyFile(pBlock);
    if (!pFile) {
        BAS_LOG_ERROR(g_catGrAnim, "GrannyAnim::Load: %s cannot be read or is damaged\n", strName.c_str());
        return false;
    }
    const granny_file_info& info = *GrannyGetFileInfo(pFile);
    if (info.Animations.empty()) {
        GrannyFreeFile(pFile);
        return false;
    }
    if (info.Animations.size() > 1)
        BAS_LOG(g_catGrAnim, "GrannyAnim::Load: Multiple or zero animations found in %s\n", strName.c_str());
    // The old file goes only now, so a refused load leaves the earlier animation in place.
    // m_pAnimation points into the new file and is valid only as long as m_pFile is.
    GrannyFreeFile(m_pFile);
    m_pFile = pFile;
    m_pAnimation = &info.Animations[0];
    // The reader refuses durations past 32-bit milliseconds.
    m_iDuration = static_cast<int32_t>(std::trunc(static_cast<double>(m_pAnimation->Duration) * 1000.0));
    m_strName = strName;
    return true;
}

bool GrannyAnimCache::LoadObject(const char* szPath, BAS::RCPtr<IRenderAnim>& out, uint32_t)
{
    out = nullptr;
    // A missing file fails without a log line, while one that exists but cannot be opened is
    // logged below.
    if (!BAS::FSExists(szPath)) return false;
    BAS::RCPtr<BAS::IBlock> pBlock;
    try {
        pBlock = BAS::FSOpen(szPath, BAS::FS::omRead | BAS::FS::omShareRead);
    } catch (const BAS::Exception&) {
        BAS_LOG_ERROR(g_catGrAnim, "GrannyAnim::Load: %s cannot be opened\n", szPath);
        return false;
    }
    BAS::RCPtr<GrannyAnim> pAnim(new GrannyAnim);
    if (!pAnim->Load(pBlock, szPath)) return false;
    out = pAnim;
    return true;
}

void CreateGrannyAnimCache() { TheCache() = std::make_unique<GrannyAnimCache>(); }

void DestroyGrannyAnimCache() { TheCache().reset(); }

GrannyAnimCache* GetGrannyAnimCache() { return TheCache().get(); }

BAS::RCPtr<IRenderAnim> LoadGrannyAnim(const std::string& strName)
{
    GrannyAnimCache* pCache = GetGrannyAnimCache();
    return pCache ? pCache->Get(strName) : nullptr;
}

} // namespace GFX
