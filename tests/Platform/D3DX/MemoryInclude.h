/*
 * Serves an effect's #include lines from a map of names to texts, handing out pointers into the
 * stored strings, so the object and its map entries must stay unchanged while an included text is
 * in use.
 */
#pragma once
// Include files from a table in memory, by the name the effect writes.
#include <map>
#include <string>

#include "Platform/D3DX/D3DXEffect.h"

class MemoryInclude : public ID3DXInclude {
public:
    explicit MemoryInclude(std::map<std::string, std::string> files = {}) : m_files(std::move(files)) {}
    HRESULT Open(D3DXINCLUDE_TYPE, const char* szName, const void*, const void** ppData, uint32_t* pBytes) override
    {
        auto it = m_files.find(szName);
        if (it == m_files.end()) return E_FAIL;
        // Counted only after the name is found, so a failed Open needs no Close and balanced calls
        // bring the count back to 0.
        ++m_iOpen;
        *ppData = it->second.data();
        *pBytes = static_cast<uint32_t>(it->second.size());
        return D3D_OK;
    }
    HRESULT Close(const void*) override
    {
        --m_iOpen;
        return D3D_OK;
    }

    std::map<std::string, std::string> m_files;
    int m_iOpen = 0;
};
