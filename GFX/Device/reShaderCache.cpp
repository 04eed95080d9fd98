/*
 * Turns effect names into shaders and keeps their compiled bytes in a pack held in memory. A load
 * maps legacy names, forms an entry name from hardware signature, include version, source hash and
 * defines, then takes the bytes from the pack or compiles the source into it; failing that, a
 * fallback or the error shader stands in. Load then attaches the shadow-map and z-pass companions.
 * The pack is read whenever the version is calculated, and written back as needed when that
 * version is replaced or the cache destroyed.
 */
#include "GFX/Device/reShaderCache.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crException.h"
#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/fsFolderEnum.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsPool.h"
#include "GFX/Device/reLogCategories.h"
#include "GFX/Device/reShaderSystem.h"

namespace GFX {

// At 0 LoadObject compiles straight from source and neither reads nor fills the pack; any other
// value goes through the pack.
TOK::LuaInt g_varUseShaderCache("gfx.UseShaderCache", nullptr, 1);
ShaderCache* g_pShaderCache = nullptr;

namespace {

constexpr uint32_t kPackGranularity = 0x100000;
constexpr uint32_t kPackExtents = 8;
constexpr uint32_t kReadShared = BAS::FS::omRead | BAS::FS::omShareRead;

// The last resort of LoadObject when no fallback is known; an empty name means there is none.
std::string s_strErrorShader = kDefaultErrorShader;

struct LegacyName {
    const char* szOld;
    const char* szNew;
};

// Matched against the whole requested name, ignoring case: "Shaders/staticdiffuse.fx" becomes
// "shaders/Static.fx|DIFFUSEMAP", while "shaders/StaticDiffuse.fx|AO" matches nothing and passes
// unchanged.
const LegacyName kLegacyNames[] = {
    {"shaders/StaticDiffuse.fx", "shaders/Static.fx|DIFFUSEMAP"},
    {"shaders/StaticDiffuseShadowed.fx", "shaders/Static.fx|DIFFUSEMAP|SHADOW"},
    {"shaders/StaticDiffuseAO.fx", "shaders/Static.fx|DIFFUSEMAP|AO"},
    {"shaders/StaticDiffuseShadowedAO.fx", "shaders/Static.fx|DIFFUSEMAP|AO|SHADOW"},
    {"shaders/SkinnedDiffuse.fx", "shaders/Skinned.fx|BONES2|DIFFUSEMAP|SHADOW"},
    {"shaders/VertexAnimDiffuse.fx", "shaders/VertexAnim.fx|DIFFUSEMAP|SHADOW"},
};

std::string Lower(std::string text)
{
    // The cast matters for bytes above 127: tolower is undefined for negative values other than
    // EOF.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The include files in an order that depends on their names only, so equal
// files give an equal version wherever the listing comes from; the file
// system ignores case, and so does the order.
std::vector<std::string> IncludeFiles()
{
    std::vector<std::string> files;
    // The recursive listing of the first folder can already hold the files of the second; the
    // duplicates are removed below. A folder that cannot be listed adds nothing.
    for (const char* szFolder : {"shaders", "shaders/gfx"}) {
        try {
            for (std::string& strPath : BAS::EnumFilesRecursive(szFolder, "*.fh")) files.push_back(std::move(strPath));
        } catch (const BAS::Exception&) {
        }
    }
    auto lessLower = [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); };
    auto sameLower = [](const std::string& a, const std::string& b) { return Lower(a) == Lower(b); };
    std::sort(files.begin(), files.end(), lessLower);
    // unique drops neighbours only, so it relies on the sort above using the same lowercase key.
    files.erase(std::unique(files.begin(), files.end(), sameLower), files.end());
    return files;
}

// Empty when the file cannot be read.
bool ReadWhole(const char* szPath, std::vector<uint8_t>& bytes)
{
    try {
        BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(szPath, kReadShared);
        // A file of zero bytes also answers true, with an empty vector; RecalcShaderVersion
        // therefore tests for both.
        bytes.resize(pFile->GetSize());
        pFile->Read(0, bytes.data(), static_cast<uint32_t>(bytes.size()));
        return true;
    } catch (const BAS::Exception&) {
        bytes.clear();
        return false;
    }
}

} // namespace

ShaderCache::ShaderCache(uint32_t uHardwareSignature) : m_uSignature(uHardwareSignature)
{
    try {
        if (!BAS::FSExists(kShaderCacheFolder)) BAS::FSCreateDir(kShaderCacheFolder);
    } catch (const BAS::Exception&) {
        // A missing folder is not fatal: the pack lives in memory, and only writing it in
        // ClosePack depends on the disk.
        BAS_LOG_ERROR(g_catGFXShader, "Cannot create %s", kShaderCacheFolder);
    }
    m_pHash.reset(BAS::CreateHash());
    // Also opens the pack, so loads can start once the constructor is done. Its ClosePack finds no
    // pack yet and returns.
    RecalcShaderVersion();
}

ShaderCache::~ShaderCache()
{
    Clear();
    // Last chance to save entries compiled since the pack was opened.
    ClosePack();
}

void ShaderCache::SetErrorShaderName(std::string strName) { s_strErrorShader = std::move(strName); }
std::string ShaderCache::GetErrorShaderName() { return s_strErrorShader; }

BAS::RCPtr<Shader> ShaderCache::GetShader(const std::string& strName)
{
    BAS::RCPtr<Shader> pShader;
    Find(strName, pShader);
    return pShader;
}

std::string ShaderCache::MapLegacyShaderName(const std::string& strName)
{
    for (const LegacyName& legacy : kLegacyNames)
        if (::strcasecmp(legacy.szOld, strName.c_str()) == 0) return legacy.szNew;
    return strName;
}

// Names an entry by everything that shapes its bytes, so a changed source, include or define leads
// to a new name instead of a stale hit. With signature 0x1a2b, "shaders/Static.fx|DIFFUSEMAP|AO"
// gives "00001a2b/<version>/<hash>_DIFFUSEMAP_AO_shaders_Static.fx.cfx". An unreadable source
// leaves the hash part empty.
std::string ShaderCache::MakeEntryName(const std::string& strName)
{
    const std::string strFile = EffectFileOf(strName);
    std::string strSourceHash;
    std::vector<uint8_t> source;
    if (ReadWhole(strFile.c_str(), source)) {
        // The hash object serves every call, so without the reset a digest would depend on the
        // sources hashed before.
        m_pHash->Reset();
        m_pHash->Update(source.data(), static_cast<uint32_t>(source.size()));
        m_pHash->Finish();
        strSourceHash = m_pHash->GetHexDigest();
    }
    std::string strDefines;
    if (const size_t uBar = strName.find('|'); uBar != std::string::npos) {
        // The added bar turns into the underscore between the last define and the file name; a
        // name without defines gets neither.
        strDefines = strName.substr(uBar + 1) + "|";
        std::replace(strDefines.begin(), strDefines.end(), '|', '_');
    }
    std::string strFlat = strFile;
    // Flattens the path, so the file's folders do not become folders inside the pack.
    std::replace(strFlat.begin(), strFlat.end(), '/', '_');
    std::replace(strFlat.begin(), strFlat.end(), '\\', '_');
    char szSignature[16];
    std::snprintf(szSignature, sizeof szSignature, "%08x/", m_uSignature);
    return szSignature + m_strVersion + "/" + strSourceHash + "_" + strDefines + strFlat + ".cfx";
}

// One pack per include version; different hardware signatures share it, as the signature is part
// of the entry name.
std::string ShaderCache::GetPackPath() const { return std::string(kShaderCacheFolder) + "/" + m_strVersion + ".qpk"; }

void ShaderCache::RecalcShaderVersion()
{
    // The open pack is written under its own version's name before the name changes.
    ClosePack();
    // The version is one digest over the contents of the include files in sorted order. File names
    // are not hashed, and unreadable or empty files add nothing. Shaders already loaded are not
    // rebuilt here.
    BAS::MD5Hash hash;
    std::vector<uint8_t> bytes;
    for (const std::string& strFile : IncludeFiles())
        if (ReadWhole(strFile.c_str(), bytes) && !bytes.empty()) hash.Update(bytes.data(), static_cast<uint32_t>(bytes.size()));
    hash.Finish();
    m_strVersion = hash.GetHexDigest();
    // Every name carries the version: those of the old one cannot come again.
    m_failedEntries.clear();
    OpenPack();
}

void ShaderCache::OpenPack()
{
    // Stays false for a pack that does not exist yet; ClosePack writes that one anyway because it
    // finds no file.
    m_bPackChanged = false;
    m_pPackBlock = BAS::CreateMemBlock(kPackGranularity);
    const std::string strPath = GetPackPath();
    try {
        if (BAS::FSExists(strPath.c_str())) {
            // The whole file is copied into memory, and entries are read and written there; the
            // disk is not touched again until ClosePack.
            BAS::CopyBlock(BAS::FSOpen(strPath.c_str(), kReadShared), m_pPackBlock);
            m_pPack = BAS::CreatePackFS(BAS::OpenBlockPool(m_pPackBlock));
            return;
        }
    } catch (const BAS::Exception&) {
        // A damaged pack is started over; it is written back whole at the end.
        BAS_LOG_ERROR(g_catGFXShader, "The shader pack %s cannot be read; it starts empty", strPath.c_str());
        // The failed copy may have left part of the file in the old block, so a fresh one is used.
        m_pPackBlock = BAS::CreateMemBlock(kPackGranularity);
        // The damaged file still exists, and without this mark ClosePack would take it for an
        // unchanged pack and leave it there.
        m_bPackChanged = true;
    }
    m_pPack = BAS::CreatePackFS(BAS::CreateBlockPool(m_pPackBlock, kPackExtents));
}

void ShaderCache::ClosePack()
{
    if (!m_pPack) return;
    const std::string strPath = GetPackPath();
    try {
        // Flushed and let go before the block is copied, so that the block holds the finished
        // pack.
        m_pPack->Flush();
        m_pPack = nullptr;
        // A pack read and left unchanged is already on the disk byte for byte.
        if (!m_bPackChanged && BAS::FSExists(strPath.c_str())) {
            m_pPackBlock = nullptr;
            return;
        }
        BAS::CopyBlock(m_pPackBlock, BAS::FSOpen(strPath.c_str(), BAS::FS::omWrite | BAS::FS::omCreate | BAS::FS::omTruncate));
    } catch (const BAS::Exception&) {
        BAS_LOG_ERROR(g_catGFXShader, "Cannot write the shader pack %s", strPath.c_str());
    }
    // Also reached after a failed write: the new entries are then lost with the block and compiled
    // again when next needed.
    m_pPack = nullptr;
    m_pPackBlock = nullptr;
}

bool ShaderCache::ReadPackFile(const std::string& strPath, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    try {
        if (!m_pPack->Exists(strPath.c_str())) return false;
        BAS::RCPtr<BAS::IBlock> pEntry = m_pPack->Open(strPath.c_str(), kReadShared);
        bytes.resize(pEntry->GetSize());
        pEntry->Read(0, bytes.data(), static_cast<uint32_t>(bytes.size()));
    } catch (const BAS::Exception&) {
        bytes.clear();
    }
    // An empty entry counts as a missing one, as does one that throws while being read; LoadObject
    // then compiles the source.
    return !bytes.empty();
}

bool ShaderCache::CheckEffectFile(const std::string& strEffectName) const
{
    const std::string strFile = EffectFileOf(strEffectName);
    // The extension runs from the last dot and is compared ignoring case: "shaders/Static.FX"
    // passes, while "shaders.v2/Static" yields ".v2/Static" and is refused.
    const size_t uDot = strFile.rfind('.');
    if (uDot == std::string::npos) {
        BAS_LOG(BAS::g_catDebug, "Missing shader extension (.fx)");
        return false;
    }
    const std::string strExtension = strFile.substr(uDot);
    if (::strcasecmp(strExtension.c_str(), ".fx") != 0) {
        BAS_LOG(BAS::g_catDebug, "Unknown shader extension '%s'", strExtension.c_str());
        return false;
    }
    if (!BAS::FSExists(strFile.c_str())) {
        BAS_LOG(BAS::g_catDebug, "ShaderCache::LoadObject: file not found '%s'!", strFile.c_str());
        return false;
    }
    return true;
}

bool ShaderCache::CompileIntoPack(const std::string& strEffectName, const std::string& strEntry, Shader& shader,
                                  std::string& strFallback, uint32_t uBucket)
{
    ID3DXBuffer* pCompiled = nullptr;
    bool bCompiled = false;
    try {
        // Set before the first change, so that a pack altered halfway is still written back.
        m_bPackChanged = true;
        // The folder is what precedes the last slash, that is signature and version, as in
        // "00001a2b/<version>".
        m_pPack->CreateDir(strEntry.substr(0, strEntry.rfind('/')).c_str());
        BAS::RCPtr<BAS::IBlock> pEntry =
            m_pPack->Open(strEntry.c_str(), BAS::FS::omWrite | BAS::FS::omCreate | BAS::FS::omTruncate);
        bCompiled = shader.CompileToBlock(strEffectName, pEntry, &pCompiled);
        // The entry is let go before it may be deleted or the pack is flushed.
        pEntry = nullptr;
        // An entry is whole or absent: a failed compile leaves none behind.
        if (!bCompiled) m_pPack->Delete(strEntry.c_str());
        m_pPack->Flush();
    } catch (const BAS::ExCritical&) {
        // Critical exceptions pass to the caller instead of being treated as a storing problem by
        // the handler below.
        throw;
    } catch (const BAS::Exception&) {
        BAS_LOG_ERROR(g_catGFXShader, "Cannot store '%s' in the shader pack", strEffectName.c_str());
        if (!pCompiled) bCompiled = shader.CompileToBlock(strEffectName, nullptr, &pCompiled);
    }
    // The order of the test matters: pCompiled is read only after a compile that succeeded, since
    // a failed one may leave it null.
    const bool bLoaded = bCompiled && shader.LoadCompiled(strEffectName, pCompiled->GetBufferPointer(),
                                                          pCompiled->GetBufferSize(), strFallback, uBucket);
    if (pCompiled) pCompiled->Release();
    return bLoaded;
}

bool ShaderCache::LoadObject(const char* szPath, BAS::RCPtr<Shader>& out)
{
    // A shader passed in is reloaded in place and keeps its bucket, so those who hold it see the
    // new effect. Otherwise a new one is made, and out receives it only on success.
    BAS::RCPtr<Shader> pShader = out ? out : BAS::RCPtr<Shader>(new Shader);
    const std::string strEffect = MapLegacyShaderName(szPath);
    const uint32_t uBucket = out ? out->GetBucketIndex() : GetInsertCounter();
    std::string strFallback;
    bool bLoaded = false;
    // Built from the mapped name, so a legacy name and its replacement share one entry.
    const std::string strEntry = MakeEntryName(strEffect);
    // Spares a known bad effect from being compiled on every request. Editing the source changes
    // its hash and with it the entry name, so the effect gets a new try without clearing the set.
    if (m_failedEntries.contains(strEntry)) return false;
    if (g_varUseShaderCache.Get() == 0) {
        bLoaded = pShader->CompileFromSource(strEffect, strFallback, uBucket);
    } else {
        std::vector<uint8_t> compiled;
        if (ReadPackFile(strEntry, compiled)) {
            bLoaded = pShader->LoadCompiled(strEffect, compiled.data(), static_cast<uint32_t>(compiled.size()),
                                            strFallback, uBucket);
            // Refused bytes would be refused on every run: they go, and the source is compiled once more.
            if (!bLoaded) {
                try {
                    m_bPackChanged = true;
                    m_pPack->Delete(strEntry.c_str());
                } catch (const BAS::Exception&) {
                }
            }
        }
        // Reached when the pack had no entry or its bytes were refused; a good entry skips the
        // file check.
        if (!bLoaded && CheckEffectFile(strEffect))
            bLoaded = CompileIntoPack(strEffect, strEntry, *pShader, strFallback, uBucket);
    }
    if (!bLoaded) {
        m_failedEntries.insert(strEntry);
        return false;
    }
    pShader->SetFallbackName(strFallback);
    out = pShader;
    return true;
}

bool ShaderCache::LoadObject(const char* szPath, BAS::RCPtr<Shader>& out, uint32_t)
{
    if (!LoadObject(szPath, out)) {
        // On a reload this is the fallback named by the shader's last good load. On a first load
        // out is empty, so the error shader is tried at once. Only one substitute is tried.
        std::string strFallback = out ? out->GetFallbackName() : std::string();
        if (strFallback.empty()) strFallback = s_strErrorShader;
        if (strFallback.empty() || !LoadObject((GetNamePrefix() + strFallback).c_str(), out)) return false;
    }
    // The requested name is kept even when the effect came from a substitute.
    out->SetName(szPath);
    if (out->GetFallbackName().empty()) out->SetFallbackName(s_strErrorShader);
    return true;
}

bool ShaderCache::Load(const std::string& strName, const std::string& strPath, uint32_t uFlags)
{
    // The base class stores the loaded shader, which is why the lookup below is used without a
    // null test.
    if (!ResCache<Shader>::Load(strName, strPath, uFlags)) return false;
    BAS::RCPtr<Shader> pShader = Lookup(strName);
    if (!pShader->GetShadowmapShaderName().empty()) {
        BAS::RCPtr<Shader> pCompanion;
        // A companion that cannot be had leaves the shader without one, and the load still counts
        // as good. The check in FindCompanion keeps this from chaining on, since the companion's
        // name already carries the define.
        if (Find(pShader->GetShadowmapShaderName(), pCompanion)) {
            pCompanion->MarkAsShadowmapShader();
            pShader->SetShadowmapShader(pCompanion);
        }
    }
    if (!pShader->GetZPassShaderName().empty()) {
        BAS::RCPtr<Shader> pCompanion;
        if (Find(pShader->GetZPassShaderName(), pCompanion)) {
            pCompanion->MarkAsZPassShader();
            pShader->SetZPassShader(pCompanion);
        }
    }
    return true;
}

void RecalcShaderVersion()
{
    // Does nothing while no cache exists; the constructor calculates the version itself.
    if (g_pShaderCache) g_pShaderCache->RecalcShaderVersion();
}

} // namespace GFX
