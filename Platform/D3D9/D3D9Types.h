/*
 * Gives the renderer and the device one shared vocabulary of plain constants, enums and
 * zero-initialised records. Results are signed, so failure is simply a negative number. The enums
 * have fixed underlying types because their values are kept as bare integers: render and sampler
 * states are arrays of uint32_t indexed by the state's number, and vertex elements hold their type
 * and usage in single bytes. Formats fall into plain ones, measured per texel, and compressed
 * ones, measured per 4 x 4 block, and the size helpers at the end answer 0 for the kind they don't
 * cover.
 */
#pragma once
// The values of the Direct3D 9 device interface the renderer uses: results,
// formats, pools, usages, states and the records passed to the device. The
// numbers are Direct3D 9's own, since settings, files and logs carry them.
#include <cstdint>

using HRESULT = int32_t;
using D3DCOLOR = uint32_t;

// Puts the code in the low 16 bits under a fixed upper half whose top bit is set, so each result
// made here is negative and counts as failed. 2152 is 0x868 and gives 0x88760868. A code above
// 0xFFFF would spill into the upper half.
constexpr HRESULT MakeD3DResult(uint32_t uCode) { return static_cast<HRESULT>(0x88760000u | uCode); }

inline constexpr HRESULT D3D_OK = 0;
// Positive, so SUCCEEDED accepts it; a caller that must tell it from D3D_OK has to compare the
// value itself.
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT D3DERR_WRONGTEXTUREFORMAT = MakeD3DResult(2072);
inline constexpr HRESULT D3DERR_DRIVERINTERNALERROR = MakeD3DResult(2087);
inline constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = MakeD3DResult(380);
inline constexpr HRESULT D3DERR_WASSTILLDRAWING = MakeD3DResult(540);
inline constexpr HRESULT D3DERR_NOTFOUND = MakeD3DResult(2150);
inline constexpr HRESULT D3DERR_MOREDATA = MakeD3DResult(2151);
inline constexpr HRESULT D3DERR_DEVICELOST = MakeD3DResult(2152);
inline constexpr HRESULT D3DERR_DEVICENOTRESET = MakeD3DResult(2153);
inline constexpr HRESULT D3DERR_NOTAVAILABLE = MakeD3DResult(2154);
inline constexpr HRESULT D3DERR_INVALIDCALL = MakeD3DResult(2156);

constexpr bool FAILED(HRESULT hr) { return hr < 0; }
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }

inline constexpr uint32_t D3D_SDK_VERSION = 32;
inline constexpr uint32_t D3DADAPTER_DEFAULT = 0;

constexpr uint32_t MakeFourCC(char a, char b, char c, char d)
{
    // The first character lands in the lowest byte, so "DXT1" becomes 0x31545844 and reads in
    // order in little-endian memory. Going through uint8_t keeps a negative char from spreading
    // its sign over the higher bytes.
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

// Plain formats have small numbers and the compressed ones are character codes. Channels are named
// from the highest bit down: A8R8G8B8 is the word 0xAARRGGBB, which lies in little-endian memory
// as B, G, R, A.
enum D3DFORMAT : uint32_t {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8 = 20,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_A4R4G4B4 = 26,
    D3DFMT_L8 = 50,
    D3DFMT_D24S8 = 75,
    D3DFMT_D16 = 80,
    D3DFMT_INDEX16 = 101,
    D3DFMT_R32F = 114,
    D3DFMT_DXT1 = MakeFourCC('D', 'X', 'T', '1'),
    D3DFMT_DXT2 = MakeFourCC('D', 'X', 'T', '2'),
    D3DFMT_DXT3 = MakeFourCC('D', 'X', 'T', '3'),
    D3DFMT_DXT4 = MakeFourCC('D', 'X', 'T', '4'),
    D3DFMT_DXT5 = MakeFourCC('D', 'X', 'T', '5'),
};

// The GL back end gives a standalone system-memory surface no GL object, and at creation it
// uploads a texture's bytes only when the pool is not the default one.
enum D3DPOOL : uint32_t { D3DPOOL_DEFAULT = 0, D3DPOOL_MANAGED = 1, D3DPOOL_SYSTEMMEM = 2 };

// Usage values are single bits to be combined with OR and tested with AND, unlike the pools and
// formats, which are compared whole.
inline constexpr uint32_t D3DUSAGE_RENDERTARGET = 0x1;
inline constexpr uint32_t D3DUSAGE_DEPTHSTENCIL = 0x2;
inline constexpr uint32_t D3DUSAGE_WRITEONLY = 0x8;
inline constexpr uint32_t D3DUSAGE_DYNAMIC = 0x200;

inline constexpr uint32_t D3DLOCK_READONLY = 0x10;
inline constexpr uint32_t D3DLOCK_DISCARD = 0x2000;
inline constexpr uint32_t D3DLOCK_NOOVERWRITE = 0x1000;
// No lock here marks a texture dirty (only AddDirtyRect does), so this flag
// only states what every lock does.
inline constexpr uint32_t D3DLOCK_NO_DIRTY_UPDATE = 0x8000;

enum D3DRESOURCETYPE : uint32_t { D3DRTYPE_SURFACE = 1, D3DRTYPE_TEXTURE = 3, D3DRTYPE_CUBETEXTURE = 5 };
enum D3DDEVTYPE : uint32_t { D3DDEVTYPE_HAL = 1, D3DDEVTYPE_REF = 2 };
enum D3DMULTISAMPLE_TYPE : uint32_t { D3DMULTISAMPLE_NONE = 0, D3DMULTISAMPLE_NONMASKABLE = 1 };
enum D3DSWAPEFFECT : uint32_t { D3DSWAPEFFECT_DISCARD = 1 };
// Only the first and last face are named; the others lie between them as -X, +Y, -Y and +Z. GL
// orders the layers of a cube map the same way, so a face number serves as a layer number
// unchanged.
enum D3DCUBEMAP_FACES : uint32_t { D3DCUBEMAP_FACE_POSITIVE_X = 0, D3DCUBEMAP_FACE_NEGATIVE_Z = 5 };
enum D3DTEXTUREFILTERTYPE : uint32_t { D3DTEXF_NONE = 0, D3DTEXF_POINT = 1, D3DTEXF_LINEAR = 2, D3DTEXF_ANISOTROPIC = 3 };
enum D3DTEXTUREADDRESS : uint32_t { D3DTADDRESS_WRAP = 1, D3DTADDRESS_MIRROR = 2, D3DTADDRESS_CLAMP = 3, D3DTADDRESS_BORDER = 4 };

inline constexpr uint32_t D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
inline constexpr uint32_t D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;
inline constexpr uint32_t D3DPRESENT_INTERVAL_DEFAULT = 0;
inline constexpr uint32_t D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

// These bits combine in one Clear. Depth and stencil asked for together are cleared by a single GL
// call.
inline constexpr uint32_t D3DCLEAR_TARGET = 0x1;
inline constexpr uint32_t D3DCLEAR_ZBUFFER = 0x2;
inline constexpr uint32_t D3DCLEAR_STENCIL = 0x4;

// Each number is an index into the array of render states. The values are stored as uint32_t
// whatever their meaning: the two depth biases hold the bits of a float and the blend factor holds
// a D3DCOLOR.
enum D3DRENDERSTATETYPE : uint32_t {
    D3DRS_ZENABLE = 7,
    D3DRS_FILLMODE = 8,
    D3DRS_ZWRITEENABLE = 14,
    D3DRS_ALPHATESTENABLE = 15,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_ZFUNC = 23,
    D3DRS_ALPHAREF = 24,
    D3DRS_ALPHAFUNC = 25,
    D3DRS_DITHERENABLE = 26,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_STENCILENABLE = 52,
    D3DRS_STENCILPASS = 55,
    D3DRS_STENCILFUNC = 56,
    D3DRS_STENCILREF = 57,
    D3DRS_LIGHTING = 137,
    D3DRS_CLIPPLANEENABLE = 152,
    D3DRS_COLORWRITEENABLE = 168,
    D3DRS_BLENDOP = 171,
    D3DRS_SCISSORTESTENABLE = 174,
    D3DRS_SLOPESCALEDEPTHBIAS = 175,
    D3DRS_BLENDFACTOR = 193,
    D3DRS_DEPTHBIAS = 195,
};
// Must stay above the largest state number that is used as an index; the largest listed here is
// 195.
inline constexpr uint32_t kRenderStateCount = 210;

// Numbering starts at 1, so slot 0 of a sampler's state array has no name here. The mipmap bias
// holds the bits of a float, while the maximum level is a plain integer.
enum D3DSAMPLERSTATETYPE : uint32_t {
    D3DSAMP_ADDRESSU = 1,
    D3DSAMP_ADDRESSV = 2,
    D3DSAMP_ADDRESSW = 3,
    D3DSAMP_BORDERCOLOR = 4,
    D3DSAMP_MAGFILTER = 5,
    D3DSAMP_MINFILTER = 6,
    D3DSAMP_MIPFILTER = 7,
    D3DSAMP_MIPMAPLODBIAS = 8,
    D3DSAMP_MAXMIPLEVEL = 9,
    D3DSAMP_MAXANISOTROPY = 10,
};
inline constexpr uint32_t kSamplerStateCount = 14;
inline constexpr uint32_t kSamplerCount = 16;

enum D3DFILLMODE : uint32_t { D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3 };
enum D3DCULL : uint32_t { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
// The GL back end depends on this order: CompareOf maps it onto GL's functions by offset, and the
// pixel prelude tests the numbers 2 to 7 literally. Renumbering would change depth, stencil and
// alpha tests without any compile error.
enum D3DCMPFUNC : uint32_t {
    D3DCMP_NEVER = 1, D3DCMP_LESS, D3DCMP_EQUAL, D3DCMP_LESSEQUAL, D3DCMP_GREATER, D3DCMP_NOTEQUAL, D3DCMP_GREATEREQUAL,
    D3DCMP_ALWAYS
};
// The values run from 1 to 10 and then skip to 14, which is why the GL back end uses a table for
// the first ten and separate tests for the two blend factor entries.
enum D3DBLEND : uint32_t {
    D3DBLEND_ZERO = 1, D3DBLEND_ONE, D3DBLEND_SRCCOLOR, D3DBLEND_INVSRCCOLOR, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA,
    D3DBLEND_DESTALPHA, D3DBLEND_INVDESTALPHA, D3DBLEND_DESTCOLOR, D3DBLEND_INVDESTCOLOR,
    D3DBLEND_BLENDFACTOR = 14, D3DBLEND_INVBLENDFACTOR = 15
};
enum D3DSTENCILOP : uint32_t { D3DSTENCILOP_KEEP = 1, D3DSTENCILOP_ZERO, D3DSTENCILOP_REPLACE };
enum D3DBLENDOP : uint32_t { D3DBLENDOP_ADD = 1, D3DBLENDOP_SUBTRACT, D3DBLENDOP_REVSUBTRACT, D3DBLENDOP_MIN, D3DBLENDOP_MAX };
enum D3DZBUFFERTYPE : uint32_t { D3DZB_FALSE = 0, D3DZB_TRUE = 1 };

enum D3DTRANSFORMSTATETYPE : uint32_t { D3DTS_VIEW = 2, D3DTS_PROJECTION = 3, D3DTS_WORLD = 256 };
enum D3DSTATEBLOCKTYPE : uint32_t { D3DSBT_ALL = 1 };

enum D3DPRIMITIVETYPE : uint32_t {
    D3DPT_POINTLIST = 1, D3DPT_LINELIST, D3DPT_LINESTRIP, D3DPT_TRIANGLELIST, D3DPT_TRIANGLESTRIP, D3DPT_TRIANGLEFAN
};

// The four float types must stay consecutive from 0, because the component count is worked out as
// the type's number plus 1.
enum D3DDECLTYPE : uint8_t {
    D3DDECLTYPE_FLOAT1 = 0, D3DDECLTYPE_FLOAT2, D3DDECLTYPE_FLOAT3, D3DDECLTYPE_FLOAT4, D3DDECLTYPE_D3DCOLOR,
    D3DDECLTYPE_UBYTE4, D3DDECLTYPE_SHORT2, D3DDECLTYPE_SHORT4, D3DDECLTYPE_UNUSED = 17
};
enum D3DDECLUSAGE : uint8_t {
    D3DDECLUSAGE_POSITION = 0, D3DDECLUSAGE_BLENDWEIGHT, D3DDECLUSAGE_BLENDINDICES, D3DDECLUSAGE_NORMAL,
    D3DDECLUSAGE_PSIZE, D3DDECLUSAGE_TEXCOORD, D3DDECLUSAGE_TANGENT, D3DDECLUSAGE_BINORMAL, D3DDECLUSAGE_TESSFACTOR,
    D3DDECLUSAGE_POSITIONT, D3DDECLUSAGE_COLOR
};

// Offset counts bytes from the start of a vertex within its own stream. Usage and UsageIndex
// together choose the shader attribute that receives the data.
struct D3DVERTEXELEMENT9 {
    uint16_t Stream;
    uint16_t Offset;
    uint8_t Type;
    uint8_t Method;
    uint8_t Usage;
    uint8_t UsageIndex;
};
// The end of a declaration's element list.
inline constexpr D3DVERTEXELEMENT9 D3DDECL_END{0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0};

struct D3DVIEWPORT9 {
    uint32_t X = 0, Y = 0, Width = 0, Height = 0;
    float MinZ = 0.0f, MaxZ = 1.0f;
};

// Right and bottom lie just outside the rectangle, so the width is right - left and a rectangle
// with right <= left is empty. D3DRECT follows the same rule under other names.
struct RECT {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
struct D3DRECT {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct D3DLOCKED_RECT {
    int32_t Pitch = 0;
    void* pBits = nullptr;
};

struct D3DDISPLAYMODE {
    uint32_t Width = 0, Height = 0, RefreshRate = 0;
    D3DFORMAT Format = D3DFMT_UNKNOWN;
};

struct D3DSURFACE_DESC {
    D3DFORMAT Format = D3DFMT_UNKNOWN;
    D3DRESOURCETYPE Type = D3DRTYPE_SURFACE;
    uint32_t Usage = 0;
    D3DPOOL Pool = D3DPOOL_DEFAULT;
    D3DMULTISAMPLE_TYPE MultiSampleType = D3DMULTISAMPLE_NONE;
    uint32_t MultiSampleQuality = 0;
    uint32_t Width = 0, Height = 0;
};

struct D3DVERTEXBUFFER_DESC {
    uint32_t Usage = 0;
    D3DPOOL Pool = D3DPOOL_DEFAULT;
    uint32_t Size = 0;
};
struct D3DINDEXBUFFER_DESC {
    D3DFORMAT Format = D3DFMT_INDEX16;
    uint32_t Usage = 0;
    D3DPOOL Pool = D3DPOOL_DEFAULT;
    uint32_t Size = 0;
};

struct D3DPRESENT_PARAMETERS {
    uint32_t BackBufferWidth = 0, BackBufferHeight = 0;
    D3DFORMAT BackBufferFormat = D3DFMT_UNKNOWN;
    uint32_t BackBufferCount = 0;
    D3DMULTISAMPLE_TYPE MultiSampleType = D3DMULTISAMPLE_NONE;
    uint32_t MultiSampleQuality = 0;
    D3DSWAPEFFECT SwapEffect = D3DSWAPEFFECT_DISCARD;
    void* hDeviceWindow = nullptr;
    int32_t Windowed = 0;
    int32_t EnableAutoDepthStencil = 0;
    D3DFORMAT AutoDepthStencilFormat = D3DFMT_UNKNOWN;
    uint32_t Flags = 0;
    uint32_t FullScreen_RefreshRateInHz = 0;
    uint32_t PresentationInterval = 0;
};

inline constexpr uint32_t D3DDEVCAPS2_STREAMOFFSET = 0x1;

// The defaults describe a generic adapter; the GL back end replaces the texture size and
// anisotropy limits with what the driver reports.
struct D3DCAPS9 {
    D3DDEVTYPE DeviceType = D3DDEVTYPE_HAL;
    uint32_t AdapterOrdinal = 0;
    uint32_t DevCaps2 = D3DDEVCAPS2_STREAMOFFSET;
    uint32_t MaxTextureWidth = 4096, MaxTextureHeight = 4096;
    uint32_t MaxAnisotropy = 16;
    uint32_t MaxStreams = 16;
    uint32_t MaxPrimitiveCount = 0xFFFFF;
    uint32_t MaxUserClipPlanes = 6;
    // 0xFFFE0000 | major << 8 | minor, and 0xFFFF0000 | ... for pixel shaders.
    uint32_t VertexShaderVersion = 0xFFFE0300;
    uint32_t PixelShaderVersion = 0xFFFF0300;
    uint32_t NumSimultaneousRTs = 4;
};

struct GUID {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0, Data3 = 0;
    uint8_t Data4[8] = {};
};

struct D3DADAPTER_IDENTIFIER9 {
    char Driver[512] = {};
    char Description[512] = {};
    char DeviceName[32] = {};
    uint32_t VendorId = 0, DeviceId = 0, SubSysId = 0, Revision = 0;
    GUID DeviceIdentifier;
};

// Bytes per texel of a plain format; 0 for block-compressed and unknown ones.
uint32_t BytesPerTexel(D3DFORMAT format);
// DXT1 packs a 4 x 4 block in 8 bytes, the others in 16; 0 for other formats.
uint32_t BytesPerBlock(D3DFORMAT format);
// Bytes of one row of texels (of blocks for compressed formats) and rows of a level.
uint32_t RowPitch(D3DFORMAT format, uint32_t uWidth);
uint32_t RowCount(D3DFORMAT format, uint32_t uHeight);
bool IsDepthFormat(D3DFORMAT format);
