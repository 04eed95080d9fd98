/*
 * Resolves the includes of an effect compile through a stack of folders. The constructor pushes
 * the effect's own folder; a successful Open pushes the folder of the file it read, and the
 * matching Close pops it and frees the buffer.
 */
#include "GFX/Device/reShaderInclude.h"

#include <cstring>
#include <memory>

#include "BAS/Core/crException.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPathUtil.h"

namespace GFX {

ShaderInclude::ShaderInclude(const char* szEffectPath)
{
    PushDirectory(szEffectPath);
}

HRESULT ShaderInclude::Open(D3DXINCLUDE_TYPE, const char* szFileName, const void*, const void** ppData, uint32_t* pBytes)
{
    *ppData = nullptr;
    *pBytes = 0;
    std::string strPath = TopDirectory() + "/" + szFileName;
    // The length is tested on the joined path, before collapsing shortens it.
    if (strPath.size() > kMaxIncludePath) return E_FAIL;
    BAS::CollapsePath(strPath);
    std::unique_ptr<uint8_t[]> pBuffer;
    uint32_t uSize = 0;
    try {
        BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(strPath.c_str(), BAS::FS::omRead | BAS::FS::omShareRead);
        uSize = pFile->GetSize();
        pBuffer.reset(new uint8_t[uSize ? uSize : 1]);
        pFile->Read(0, pBuffer.get(), uSize);
    } catch (const BAS::Exception&) {
        return E_FAIL;
    }
    // Pushed only on success: a failed Open gets no Close, so an earlier push would never be
    // popped.
    PushDirectory(szFileName);
    *ppData = pBuffer.release();
    *pBytes = uSize;
    return D3D_OK;
}

HRESULT ShaderInclude::Close(const void* pData)
{
    PopDirectory();
    // Matches the new[] in Open, which handed the buffer over by release.
    delete[] static_cast<const uint8_t*>(pData);
    return D3D_OK;
}

void ShaderInclude::PushDirectory(const char* szName)
{
    const char* szSlash = std::strrchr(szName, '/');
    std::string strFolder = m_folders.empty() ? std::string() : m_folders.back();
    // The slash is kept: "Util/a.fxh" under "GFX/" pushes "GFX/Util/", and a bare name repeats the
    // current folder.
    if (szSlash) strFolder.append(szName, szSlash + 1);
    m_folders.push_back(std::move(strFolder));
}

void ShaderInclude::PopDirectory()
{
    if (!m_folders.empty()) m_folders.pop_back();
}

const std::string& ShaderInclude::TopDirectory() const
{
    static const std::string s_empty;
    return m_folders.empty() ? s_empty : m_folders.back();
}

} // namespace GFX
