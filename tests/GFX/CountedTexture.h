#pragma once
// A texture that only counts its references, to see what the registry holds
// and gives back.
#include "Platform/D3D9/D3D9.h"

class CountedTexture : public IDirect3DBaseTexture9 {
public:
    uint32_t AddRef() override { return ++m_uRefs; }
    uint32_t Release() override { return --m_uRefs; }
    uint32_t GetLevelCount() override { return 1; }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }

    uint32_t Refs() const { return m_uRefs; }

    // One reference handed to the holder.
    IDirect3DBaseTexture9* Give()
    {
        AddRef();
        return this;
    }

private:
    uint32_t m_uRefs = 0;
};
