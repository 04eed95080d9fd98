#pragma once
// The include handler of one effect compile: included names resolve against
// the folder of the file that includes them, and files come through the
// engine file system, so loose folders and packs serve alike.
#include <string>
#include <vector>

#include "Platform/D3DX/D3DXEffect.h"

namespace GFX {

// The longest path an include may resolve to.
inline constexpr size_t kMaxIncludePath = 499;

class ShaderInclude : public ID3DXInclude {
public:
    explicit ShaderInclude(const char* szEffectPath);
    ShaderInclude(const ShaderInclude&) = delete;
    ShaderInclude& operator=(const ShaderInclude&) = delete;
    ~ShaderInclude() = default;

    // E_FAIL for a missing file and for a path longer than kMaxIncludePath.
    HRESULT Open(D3DXINCLUDE_TYPE type, const char* szFileName, const void* pParentData, const void** ppData,
                 uint32_t* pBytes) override;
    HRESULT Close(const void* pData) override;

    // The top folder followed by the folder part of the name.
    void PushDirectory(const char* szName);
    void PopDirectory();
    // The innermost folder, empty or ending in "/".
    const std::string& TopDirectory() const;

private:
    std::vector<std::string> m_folders;
};

} // namespace GFX
