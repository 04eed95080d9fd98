// The effect compiler: the source is read (preprocessed and parsed) when the
// compiler is made, and CompileEffect writes the compiled form, after
// building the passes' programs on the check device when there is one.
#include <memory>

#include "Platform/D3DX/EffectCompiled.h"
#include "Platform/D3DX/EffectObject.h"

namespace Platform::D3DX {
namespace {

class CEffectCompiler final : public ID3DXEffectCompiler {
public:
    // Takes over the text and the description, and holds a reference to the check device, if there
    // is one, until the compiler is destroyed.
    CEffectCompiler(std::string strPreprocessed, std::shared_ptr<const EffectDesc> desc, IDirect3DDevice9* pCheckDevice)
        : m_strPreprocessed(std::move(strPreprocessed)), m_desc(std::move(desc)), m_pCheckDevice(pCheckDevice)
    {
        if (m_pCheckDevice) m_pCheckDevice->AddRef();
    }

    uint32_t AddRef() override { return ++m_uRefs; }
    uint32_t Release() override
    {
        const uint32_t uRefs = --m_uRefs;
        if (!uRefs) delete this;
        return uRefs;
    }

    HRESULT CompileEffect(uint32_t, ID3DXBuffer** ppCompiled, ID3DXBuffer** ppErrors) override
    {
        if (ppErrors) *ppErrors = nullptr;
        if (!ppCompiled) return D3DERR_INVALIDCALL;
        *ppCompiled = nullptr;
        if (m_pCheckDevice) {
            std::string strMessages;
            ID3DXEffect* pEffect = nullptr;
            // Builds a whole effect as a trial, sharing m_desc instead of parsing again. Only the
            // result and the messages matter, so the effect is released straight away.
            const HRESULT hr = MakeEffect(m_pCheckDevice, m_desc, &pEffect, strMessages);
            // Handed out before the result is tested, so a failed build still gives the caller its
            // log.
            HandOutMessages(strMessages, ppErrors);
            if (FAILED(hr)) return hr;
            pEffect->Release();
        }
        // The output comes from the stored text alone, with nothing from the device in it. The
        // text is not used up, so CompileEffect can be called again and gives the same bytes.
        const std::vector<uint8_t> bytes = WriteCompiledEffect(m_strPreprocessed);
        *ppCompiled = MakeBuffer(bytes.data(), bytes.size());
        return D3D_OK;
    }

private:
    ~CEffectCompiler() override
    {
        if (m_pCheckDevice) m_pCheckDevice->Release();
    }

    uint32_t m_uRefs = 1;
    std::string m_strPreprocessed;
    // Read only for the trial build; the compiled form does not contain it.
    std::shared_ptr<const EffectDesc> m_desc;
    // May be null, in which case passes are not built and their GLSL goes unchecked here.
    IDirect3DDevice9* m_pCheckDevice;
};

} // namespace
} // namespace Platform::D3DX

HRESULT D3DXCreateEffectCompiler(const char* pSource, uint32_t uSize, const char* szSourceName,
                                 const D3DXMACRO* pDefines, ID3DXInclude* pInclude, uint32_t,
                                 IDirect3DDevice9* pCheckDevice, ID3DXEffectCompiler** ppCompiler, ID3DXBuffer** ppErrors)
{
    using namespace Platform::D3DX;
    if (ppErrors) *ppErrors = nullptr;
    if (!pSource || !ppCompiler) return D3DERR_INVALIDCALL;
    *ppCompiler = nullptr;
    std::string strMessages, strPreprocessed;
    auto desc = std::make_shared<EffectDesc>();
    // Source that cannot be read yields no compiler: the messages are handed out and *ppCompiler
    // stays null.
    if (!ReadSource(std::string_view(pSource, uSize), szSourceName, pDefines, pInclude, strPreprocessed, *desc,
                    strMessages)) {
        HandOutMessages(strMessages, ppErrors);
        return E_FAIL;
    }
    *ppCompiler = new CEffectCompiler(std::move(strPreprocessed), std::move(desc), pCheckDevice);
    return D3D_OK;
}
