/*
 * Wraps a counted reference to a Direct3D index buffer together with the range of it that one user
 * holds. Attach takes the reference, Free gives it up, and CreateIndexBuffer16 makes a buffer that
 * a wrapper owns whole. Failed Direct3D calls are reported, and a failed Lock returns null.
 */
#include "GFX/Device/reIndexBuffer.h"

#include "GFX/Device/reBufferLock.h"
#include "GFX/Device/reDXError.h"
#include "GFX/Device/reDeferredWrites.h"
#include "GFX/Device/reRenderDevice.h"

namespace GFX {

IndexBuffer::~IndexBuffer() { Free(); }

void IndexBuffer::Attach(uint32_t uOffset, IDirect3DIndexBuffer9* pBuffer, uint32_t uCount)
{
    // Also clears m_pManager, so a manager has to enter itself after Attach. The caller must hold
    // its own reference to pBuffer, as this may drop the wrapper's.
    Free();
    m_pBuffer = pBuffer;
    m_uOffset = uOffset;
    m_uCount = uCount;
    D3DINDEXBUFFER_DESC desc;
    m_bDynamic = SUCCEEDED(pBuffer->GetDesc(&desc)) && (desc.Usage & D3DUSAGE_DYNAMIC) ? 1 : 0;
    pBuffer->AddRef();
}

void IndexBuffer::Free()
{
    // The manager is let go of first, so its own Free may free the wrapper again.
    if (IIBManager* pManager = m_pManager) {
        m_pManager = nullptr;
        pManager->Free(*this);
    }
    // Also null when the manager's Free came back in here and has already let the buffer go.
    if (!m_pBuffer) return;
    DropDeferredWrites(nullptr, this);
    m_pBuffer->Release();
    m_pBuffer = nullptr;
    m_uOffset = kNoOffset;
    m_uCount = 0;
}

void* IndexBuffer::Lock(uint32_t uMode, uint32_t uFirst, uint32_t uCount)
{
    const BufferRange range = RangeOf(m_pBuffer != nullptr, m_uOffset, uFirst, uCount, 2);
    void* p = nullptr;
    const HRESULT hr = range.bValid ? m_pBuffer->Lock(range.uOffset, range.uSize, &p, LockFlags(m_bDynamic, uMode))
                                    : D3DERR_INVALIDCALL;
    if (SUCCEEDED(hr)) return p;
    ReportDXError(hr, "IndexBuffer lock failed");
    return nullptr;
}

void IndexBuffer::Unlock()
{
    const HRESULT hr = m_pBuffer ? m_pBuffer->Unlock() : D3DERR_INVALIDCALL;
    if (FAILED(hr)) ReportDXError(hr, "IndexBuffer unlock failed");
}

void IndexBuffer::Activate()
{
    // Binds the whole buffer, or none when m_pBuffer is null; m_uOffset is not passed, so the draw
    // has to account for it.
    const HRESULT hr = g_pD3DDevice->SetIndices(m_pBuffer);
    if (FAILED(hr)) ReportDXError(hr, "IndexBuffer activation failed");
}

bool CreateIndexBuffer16(IndexBuffer& ib, uint32_t uCount)
{
    // 0x80000000 indices need 0x100000000 bytes, which 32 bits would turn into 0.
    const uint64_t uBytes = uint64_t(uCount) * 2;
    IDirect3DIndexBuffer9* pBuffer = nullptr;
    const HRESULT hr = uBytes > 0xFFFFFFFFu ? D3DERR_INVALIDCALL
                                            : g_pD3DDevice->CreateIndexBuffer(uint32_t(uBytes), D3DUSAGE_WRITEONLY,
                                                                              D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                                                              &pBuffer, nullptr);
    if (FAILED(hr)) {
        ReportDXError(hr, "Failed to allocate IDirect3DIndexBuffer9 (%llu bytes)", static_cast<unsigned long long>(uBytes));
        g_pRenderDevice->SetDeviceFailed();
        return false;
    }
    ib.Attach(0, pBuffer, uCount);
    // Creation gave one reference and Attach added another; dropping the first leaves the wrapper
    // as sole owner.
    pBuffer->Release();
    return true;
}

} // namespace GFX
