#pragma once
// The one source of shaders: one shared shader per name, its companions
// attached, the error shader in the place of one that cannot be built, six
// old effect names translated. Every effect it compiles is kept in a pack,
// "write/ShaderCache/" + version + ".qpk", held in memory while the cache
// lives; the version hashes every include file and each entry name carries
// the hardware signature, the source's hash and the defines, so a change to
// any of them asks for an entry nobody wrote yet.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BAS/Core/crMD5.h"
#include "BAS/Files/fs.h"
#include "GFX/Device/reShader.h"
#include "GFX/Util/crResCache.h"
#include "TOK/Script/luaVar.h"

namespace GFX {

// gfx.UseShaderCache: 0 compiles every shader from source and leaves the pack alone.
extern TOK::LuaInt g_varUseShaderCache;

inline constexpr const char* kShaderCacheFolder = "write/ShaderCache";
inline constexpr const char* kDefaultErrorShader = "GFX/ErrorShader.fx";

class ShaderCache : public ResCache<Shader> {
public:
    // The signature keys the entries of this machine and build.
    explicit ShaderCache(uint32_t uHardwareSignature);
    // Writes the pack.
    ~ShaderCache() override;

    bool LoadObject(const char* szPath, BAS::RCPtr<Shader>& out, uint32_t uFlags) override;
    void ReleaseObject(BAS::RCPtr<Shader>& p) override { p = nullptr; }
    bool Load(const std::string& strName, const std::string& strPath, uint32_t uFlags) override;
    // The loader proper: no fallback.
    virtual bool LoadObject(const char* szPath, BAS::RCPtr<Shader>& out);

    // Null when the shader and every fallback fail.
    BAS::RCPtr<Shader> GetShader(const std::string& strName);

    static void SetErrorShaderName(std::string strName);
    static std::string GetErrorShaderName();

    // Writes the pack of the old version, then opens the one of the new.
    void RecalcShaderVersion();
    uint32_t GetHardwareSignature() const { return m_uSignature; }
    const std::string& GetShaderVersion() const { return m_strVersion; }
    std::string GetPackPath() const;
    // The open pack, for looking into it.
    const BAS::RCPtr<BAS::IFileSystem>& GetPack() const { return m_pPack; }

    static std::string MapLegacyShaderName(const std::string& strName);
    std::string MakeEntryName(const std::string& strName);

private:
    bool CheckEffectFile(const std::string& strEffectName) const;
    bool CompileIntoPack(const std::string& strEffectName, const std::string& strEntry, Shader& shader,
                         std::string& strFallback, uint32_t uBucket);
    bool ReadPackFile(const std::string& strPath, std::vector<uint8_t>& bytes);
    void OpenPack();
    void ClosePack();

    std::unique_ptr<BAS::IHash> m_pHash;
    std::string m_strVersion;
    uint32_t m_uSignature;
    BAS::RCPtr<BAS::IBlock> m_pPackBlock;
    BAS::RCPtr<BAS::IFileSystem> m_pPack;
    // An entry was written or removed since the pack was opened.
    bool m_bPackChanged = false;
    // Entry names whose effect failed: asked again (every frame, where nothing
    // takes its place) they fail at once. A changed source or include gives
    // another name, so an edit is compiled anew.
    std::set<std::string> m_failedEntries;
};

// The engine's shader cache, null while there is none.
extern ShaderCache* g_pShaderCache;

// gfx.RecalcShaderVersion: the engine's cache recomputes its version.
void RecalcShaderVersion();

} // namespace GFX
