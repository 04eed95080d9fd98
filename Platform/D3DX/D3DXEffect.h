#pragma once
// The effect framework the renderer draws through, shaped as D3DX 9's: an
// effect is made from our own dialect (parameters, samplers, techniques and
// passes parsed here, stage bodies in GLSL 4.50) or from its compiled bytes,
// and runs its passes as programs of the device. The compiled bytes are the
// preprocessed text behind a magic and a version, so they read back on every
// driver and equal inputs give equal bytes.
#include <cstdint>

#include "Platform/D3D9/D3D9.h"

// Parameters, techniques and passes are named by handles, or by their name
// where a handle is asked for.
using D3DXHANDLE = const void*;

struct D3DXMACRO {
    const char* Name;
    const char* Definition;
};

enum D3DXINCLUDE_TYPE : uint32_t { D3DXINC_LOCAL = 0, D3DXINC_SYSTEM = 1 };

// Answers the includes of one compile; every successful Open is matched by
// one Close of the data it handed out.
class ID3DXInclude {
public:
    virtual HRESULT Open(D3DXINCLUDE_TYPE type, const char* szFileName, const void* pParentData, const void** ppData,
                         uint32_t* pBytes) = 0;
    virtual HRESULT Close(const void* pData) = 0;

protected:
    ~ID3DXInclude() = default;
};

class ID3DXBuffer : public IUnknown {
public:
    virtual void* GetBufferPointer() = 0;
    virtual uint32_t GetBufferSize() = 0;
};

enum D3DXPARAMETER_CLASS : uint32_t {
    D3DXPC_SCALAR = 0,
    D3DXPC_VECTOR = 1,
    D3DXPC_MATRIX_ROWS = 2,
    D3DXPC_MATRIX_COLUMNS = 3,
    D3DXPC_OBJECT = 4,
};

enum D3DXPARAMETER_TYPE : uint32_t {
    D3DXPT_VOID = 0,
    D3DXPT_BOOL = 1,
    D3DXPT_INT = 2,
    D3DXPT_FLOAT = 3,
    D3DXPT_STRING = 4,
    D3DXPT_TEXTURE = 5,
    D3DXPT_TEXTURE1D = 6,
    D3DXPT_TEXTURE2D = 7,
    D3DXPT_TEXTURE3D = 8,
    D3DXPT_TEXTURECUBE = 9,
    D3DXPT_SAMPLER = 10,
    D3DXPT_SAMPLER1D = 11,
    D3DXPT_SAMPLER2D = 12,
    D3DXPT_SAMPLER3D = 13,
    D3DXPT_SAMPLERCUBE = 14,
};

struct D3DXPARAMETER_DESC {
    const char* Name = nullptr;
    D3DXPARAMETER_CLASS Class = D3DXPC_SCALAR;
    D3DXPARAMETER_TYPE Type = D3DXPT_VOID;
    uint32_t Rows = 0, Columns = 0;
    // 0 for a parameter that is not an array.
    uint32_t Elements = 0;
    uint32_t Bytes = 0;
};

struct D3DXEFFECT_DESC {
    uint32_t Parameters = 0, Techniques = 0;
};

struct D3DXTECHNIQUE_DESC {
    const char* Name = nullptr;
    uint32_t Passes = 0;
};

struct D3DXPASS_DESC {
    const char* Name = nullptr;
};

// Begin flags: what Begin leaves unsaved, and End therefore unrestored.
inline constexpr uint32_t D3DXFX_DONOTSAVESTATE = 0x1;
inline constexpr uint32_t D3DXFX_DONOTSAVESHADERSTATE = 0x2;
inline constexpr uint32_t D3DXFX_DONOTSAVESAMPLERSTATE = 0x4;
// Creation flag; our effects keep nothing for cloning anyway.
inline constexpr uint32_t D3DXFX_NOT_CLONEABLE = 0x800;

class ID3DXEffect : public IUnknown {
public:
    virtual HRESULT GetDesc(D3DXEFFECT_DESC* pDesc) = 0;
    // Top-level parameters only: the parent must be null. Null when unknown.
    virtual D3DXHANDLE GetParameterByName(D3DXHANDLE hParent, const char* szName) = 0;
    virtual D3DXHANDLE GetParameter(D3DXHANDLE hParent, uint32_t uIndex) = 0;
    virtual HRESULT GetParameterDesc(D3DXHANDLE hParameter, D3DXPARAMETER_DESC* pDesc) = 0;
    virtual D3DXHANDLE GetTechnique(uint32_t uIndex) = 0;
    virtual D3DXHANDLE GetTechniqueByName(const char* szName) = 0;
    virtual HRESULT GetTechniqueDesc(D3DXHANDLE hTechnique, D3DXTECHNIQUE_DESC* pDesc) = 0;
    virtual D3DXHANDLE GetPass(D3DXHANDLE hTechnique, uint32_t uIndex) = 0;
    virtual HRESULT GetPassDesc(D3DXHANDLE hPass, D3DXPASS_DESC* pDesc) = 0;
    virtual D3DXHANDLE GetCurrentTechnique() = 0;
    virtual HRESULT SetTechnique(D3DXHANDLE hTechnique) = 0;

    virtual HRESULT GetBool(D3DXHANDLE hParameter, int32_t* pValue) = 0;
    virtual HRESULT GetInt(D3DXHANDLE hParameter, int32_t* pValue) = 0;
    virtual HRESULT GetFloat(D3DXHANDLE hParameter, float* pValue) = 0;
    // Floats of a numeric parameter, element after element.
    virtual HRESULT GetFloatArray(D3DXHANDLE hParameter, float* pValues, uint32_t uCount) = 0;
    // Valid while the effect lives.
    virtual HRESULT GetString(D3DXHANDLE hParameter, const char** pszValue) = 0;
    virtual HRESULT GetTexture(D3DXHANDLE hParameter, IDirect3DBaseTexture9** ppTexture) = 0;

    virtual HRESULT SetBool(D3DXHANDLE hParameter, int32_t bValue) = 0;
    virtual HRESULT SetInt(D3DXHANDLE hParameter, int32_t iValue) = 0;
    virtual HRESULT SetIntArray(D3DXHANDLE hParameter, const int32_t* pValues, uint32_t uCount) = 0;
    virtual HRESULT SetFloat(D3DXHANDLE hParameter, float fValue) = 0;
    virtual HRESULT SetFloatArray(D3DXHANDLE hParameter, const float* pValues, uint32_t uCount) = 0;
    virtual HRESULT SetVector(D3DXHANDLE hParameter, const float* pVector4) = 0;
    virtual HRESULT SetVectorArray(D3DXHANDLE hParameter, const float* pVectors4, uint32_t uCount) = 0;
    // Row by row.
    virtual HRESULT SetMatrix(D3DXHANDLE hParameter, const float* pMatrix16) = 0;
    virtual HRESULT SetMatrixArray(D3DXHANDLE hParameter, const float* pMatrices16, uint32_t uCount) = 0;
    virtual HRESULT SetTexture(D3DXHANDLE hParameter, IDirect3DBaseTexture9* pTexture) = 0;

    // Answers the current technique's pass count.
    virtual HRESULT Begin(uint32_t* pPasses, uint32_t uFlags) = 0;
    // Sets the pass's program, states, textures and sampler states.
    virtual HRESULT BeginPass(uint32_t uPass) = 0;
    // Brings parameters changed inside the pass to the device.
    virtual HRESULT CommitChanges() = 0;
    virtual HRESULT EndPass() = 0;
    // Restores what Begin saved.
    virtual HRESULT End() = 0;
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
};

class ID3DXEffectCompiler : public IUnknown {
public:
    // The compiled bytes; messages, when there are any, in ppErrors.
    virtual HRESULT CompileEffect(uint32_t uFlags, ID3DXBuffer** ppCompiled, ID3DXBuffer** ppErrors) = 0;
};

// Source text or compiled bytes (told apart by the magic). Defines end with
// an entry whose name is null; compiled bytes take neither defines nor
// includes. Messages read "file(line): error: text", a line each; the source
// name is the file the messages name for the source text.
HRESULT D3DXCreateEffect(IDirect3DDevice9* pDevice, const void* pData, uint32_t uSize, const char* szSourceName,
                         const D3DXMACRO* pDefines, ID3DXInclude* pInclude, uint32_t uFlags, void* pPool,
                         ID3DXEffect** ppEffect, ID3DXBuffer** ppErrors);

// The compiler preprocesses and parses at once. With a device, CompileEffect
// also builds every pass's program on it, so bodies the driver refuses never
// reach the compiled bytes.
HRESULT D3DXCreateEffectCompiler(const char* pSource, uint32_t uSize, const char* szSourceName,
                                 const D3DXMACRO* pDefines, ID3DXInclude* pInclude, uint32_t uFlags, IDirect3DDevice9* pCheckDevice,
                                 ID3DXEffectCompiler** ppCompiler, ID3DXBuffer** ppErrors);

HRESULT D3DXCreateBuffer(uint32_t uSize, ID3DXBuffer** ppBuffer);
