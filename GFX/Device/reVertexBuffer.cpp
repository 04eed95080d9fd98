/*
 * Wraps ranges of Direct3D vertex buffers and creates whole buffers for them. A range is taken by
 * Attach, which holds one COM reference, and let go by Free; between the two, Lock and Activate
 * turn vertex indices into byte offsets from the range's start. Failures go to ReportDXError, and
 * locking, unlocking or activating a wrapper without a buffer is reported as D3DERR_INVALIDCALL.
 */
#include "GFX/Device/reVertexBuffer.h"

#include "GFX/Device/reBufferLock.h"
#include "GFX/Device/reDXError.h"
#include "GFX/Device/reDeferredWrites.h"
#include "GFX/Device/reEngineVars.h"
#include "GFX/Device/reRenderDevice.h"

namespace GFX {

VertexBuffer::~VertexBuffer()
{
    Free();
    if (IVBManager* pManager = m_pManager) {
        // Cleared before the call, and the range is already freed, so the manager gets a wrapper
        // with no buffer, offset or count to read.
        m_pManager = nullptr;
        pManager->Free(*this);
    }
}

void VertexBuffer::Attach(uint32_t uCount, uint32_t uOffset, uint32_t uStride, IDirect3DVertexBuffer9* pBuffer)
{
    // The caller must hold its own reference to pBuffer, because freeing the old range may drop
    // the last other one before AddRef runs.
    Free();
    m_pBuffer = pBuffer;
    m_uOffset = uOffset;
    m_uCount = uCount;
    m_uStride = uStride;
    D3DVERTEXBUFFER_DESC desc;
    m_bDynamic = SUCCEEDED(pBuffer->GetDesc(&desc)) && (desc.Usage & D3DUSAGE_DYNAMIC) ? 1 : 0;
    pBuffer->AddRef();
}

void VertexBuffer::Free()
{
    if (!m_pBuffer) return;
    DropDeferredWrites(this, nullptr);
    m_pBuffer->Release();
    m_pBuffer = nullptr;
    m_uOffset = kNoOffset;
    m_uCount = 0;
    m_uStride = 0;
}

void* VertexBuffer::Lock(uint32_t uFirst, uint32_t uCount, uint32_t uMode)
{
    const BufferRange range = RangeOf(m_pBuffer != nullptr, m_uOffset, uFirst, uCount, m_uStride);
    void* p = nullptr;
    const HRESULT hr = range.bValid ? m_pBuffer->Lock(range.uOffset, range.uSize, &p, LockFlags(m_bDynamic, uMode))
                                    : D3DERR_INVALIDCALL;
    if (SUCCEEDED(hr)) return p;
    ReportDXError(hr, "VertexBuffer lock failed");
    return nullptr;
}

void VertexBuffer::Unlock()
{
    const HRESULT hr = m_pBuffer ? m_pBuffer->Unlock() : D3DERR_INVALIDCALL;
    if (FAILED(hr)) ReportDXError(hr, "VertexBuffer unlock failed");
}

void VertexBuffer::Activate(uint32_t uStream, uint32_t uFirst, bool bUseOffset)
{
    // Summed in 64 bits so a large uFirst cannot wrap: offset 4096 with vertex 10 of stride 32
    // gives 4416.
    const uint64_t uOffset = bUseOffset ? uint64_t(m_uOffset) + uint64_t(uFirst) * m_uStride : 0;
    const HRESULT hr = m_pBuffer && uOffset <= 0xFFFFFFFFu
                           ? g_pD3DDevice->SetStreamSource(uStream, m_pBuffer, uint32_t(uOffset), m_uStride)
                           : D3DERR_INVALIDCALL;
    if (FAILED(hr)) ReportDXError(hr, "VertexBuffer activation failed");
}

bool CreateVertexBuffer(VertexBuffer& vb, uint32_t uCount, uint32_t uStride, uint32_t uFlags)
{
    const uint64_t uBytes = uint64_t(uCount) * uStride;
    const bool bManaged = (uFlags & kVertexBufferManaged) != 0;
    if (!bManaged && g_varEvictManagedAtCreate.Get()) g_pRenderDevice->EvictManagedResources();
    IDirect3DVertexBuffer9* pBuffer = nullptr;
    const HRESULT hr =
        uBytes > 0xFFFFFFFFu
            ? D3DERR_INVALIDCALL
            : g_pD3DDevice->CreateVertexBuffer(uint32_t(uBytes),
                                               bManaged ? D3DUSAGE_WRITEONLY : D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0,
                                               bManaged ? D3DPOOL_MANAGED : D3DPOOL_DEFAULT, &pBuffer, nullptr);
    if (FAILED(hr)) {
        ReportDXError(hr, "failed to allocate IDirect3DVertexBuffer9 (%llu bytes)", static_cast<unsigned long long>(uBytes));
        g_pRenderDevice->SetDeviceFailed();
        return false;
    }
    vb.Attach(uCount, 0, uStride, pBuffer);
    // Attach took its own reference, so dropping the one from creation leaves the wrapper's alone:
    // 1, 2, then 1.
    pBuffer->Release();
    return true;
}

} // namespace GFX
