#pragma once
// Making effects and buffers, for the creators of this folder.
#include <memory>
#include <string>
#include <string_view>

#include "Platform/D3DX/EffectDesc.h"

namespace Platform::D3DX {

// Builds every pass's program on the device; a program the device refuses
// fails the effect with the pass's place and the device's log in strMessages.
HRESULT MakeEffect(IDirect3DDevice9* pDevice, std::shared_ptr<const EffectDesc> desc, ID3DXEffect** ppEffect,
                   std::string& strMessages);

ID3DXBuffer* MakeBuffer(const void* pData, size_t uSize);
// Hands the messages out in a buffer (NUL-terminated) when there are any.
void HandOutMessages(const std::string& strMessages, ID3DXBuffer** ppErrors);

// Preprocesses and parses source text; false with the messages.
bool ReadSource(std::string_view source, const char* szSourceName, const D3DXMACRO* pDefines, ID3DXInclude* pInclude,
                std::string& strPreprocessed, EffectDesc& desc, std::string& strMessages);

} // namespace Platform::D3DX
