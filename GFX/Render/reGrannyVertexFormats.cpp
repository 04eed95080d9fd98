/*
 * Turns model-file vertices into compact GPU vertices, driven by one table of ten formats.
 * FindGrannyVertexFormat matches a mesh's layout to a row, ReadGrannyVertex takes a vertex apart
 * by that row's layout, and EncodeGrannyVertex packs it with the scale and offset that
 * QuantiseGrannyBox derived from the box. A format number indexes the table and the declarations
 * alike, and the encoder's switch relies on the same order. Declarations exist only between
 * GrannyVF_Init and GrannyVF_Done; matching and encoding need no device.
 */
#include "GFX/Render/reGrannyVertexFormats.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "BAS/Core/crDebug.h"
#include "GFX/Device/reLogCategories.h"
#include "GFX/Render/reMeshBuffers.h"
#include "GFX/Render/reMeshEncoding.h"

namespace GFX {

namespace {

granny_data_type_definition Floats(const char* szName, uint32_t uWidth) { return {GrannyReal32Member, szName, uWidth}; }

const granny_data_type_definition kPosition = Floats("Position", 3);
const granny_data_type_definition kNormal = Floats("Normal", 3);
const granny_data_type_definition kTangent = Floats("Tangent", 3);
const granny_data_type_definition kBinormal = Floats("Binormal", 3);
const granny_data_type_definition kUV0 = Floats("TextureCoordinates0", 2);
const granny_data_type_definition kUV1 = Floats("TextureCoordinates1", 2);
const granny_data_type_definition kUV2 = Floats("TextureCoordinates2", 2);
const granny_data_type_definition kWeights{GrannyNormalUInt8Member, "BoneWeights", 4};
const granny_data_type_definition kBones{GrannyUInt8Member, "BoneIndices", 4};
const granny_data_type_definition kEnd{};

constexpr D3DVERTEXELEMENT9 kPos = MeshElement(0, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_POSITION, 0);
// Four shorts hold two pairs side by side: a UV pair in x and y, then a second UV pair or the sway
// pair in z and w. The encoder writes the two pairs separately, four bytes apart.
constexpr D3DVERTEXELEMENT9 Short4(uint16_t uAt, uint8_t uSet) { return MeshElement(uAt, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_TEXCOORD, uSet); }
constexpr D3DVERTEXELEMENT9 Short2(uint16_t uAt, uint8_t uSet) { return MeshElement(uAt, D3DDECLTYPE_SHORT2, D3DDECLUSAGE_TEXCOORD, uSet); }
constexpr D3DVERTEXELEMENT9 Colour(uint16_t uAt, uint8_t uUsage, uint8_t uIndex = 0) { return MeshElement(uAt, D3DDECLTYPE_D3DCOLOR, uUsage, uIndex); }

// Formats 0 to 9 in table order.
enum : uint32_t { kNUV, kNUVS, kNUV2S, kTSUVS, kTSUV2, kTSUV2S, kTSUV3S, kSkinNUVS, kSkinNUV2, kSkinTSUVS };

// Row order is a contract: the enum above, the declaration array and the switch in
// EncodeGrannyVertex all count on it. A row's element offsets must also agree with the offsets its
// switch case writes.
const std::array<GrannyVertexFormat, kGrannyFormatCount>& TheTable()
{
    // The two sizes are the source and GPU strides. NUV reads 12 + 12 + 8 = 32 bytes and writes 8
    // for position and instance, 4 for the UV and 4 for the normal, 16 in all.
    static const std::array<GrannyVertexFormat, kGrannyFormatCount> s_table = {{
        {"NUV", 1, 32, 16, {kPosition, kNormal, kUV0, kEnd}, {kPos, Short2(8, 0), Colour(12, D3DDECLUSAGE_COLOR)}, false},
        {"NUVS", 3, 32, 24, {kPosition, kNormal, kUV0, kEnd}, {kPos, Short4(8, 0), Colour(16, D3DDECLUSAGE_COLOR)}, false},
        {"NUV2S", 3, 40, 24, {kPosition, kNormal, kUV0, kUV1, kEnd},
         {kPos, Short4(8, 0), Short2(16, 1), Colour(20, D3DDECLUSAGE_COLOR)}, false},
        {"TSUVS", 3, 56, 24, {kPosition, kNormal, kTangent, kBinormal, kUV0, kEnd},
         {kPos, Short4(8, 0), Colour(16, D3DDECLUSAGE_COLOR), Colour(20, D3DDECLUSAGE_COLOR, 1)}, false},
        {"TSUV2", 1, 64, 24, {kPosition, kNormal, kTangent, kBinormal, kUV0, kUV1, kEnd},
         {kPos, Short4(8, 0), Colour(16, D3DDECLUSAGE_COLOR), Colour(20, D3DDECLUSAGE_COLOR, 1)}, false},
        {"TSUV2S", 3, 64, 32, {kPosition, kNormal, kTangent, kBinormal, kUV0, kUV1, kEnd},
         {kPos, Short4(8, 0), Short2(16, 1), Colour(20, D3DDECLUSAGE_COLOR), Colour(24, D3DDECLUSAGE_COLOR, 1)}, false},
        {"TSUV3S", 3, 72, 32, {kPosition, kNormal, kTangent, kBinormal, kUV0, kUV1, kUV2, kEnd},
         {kPos, Short4(8, 0), Short4(16, 1), Colour(24, D3DDECLUSAGE_COLOR), Colour(28, D3DDECLUSAGE_COLOR, 1)}, false},
        {"SKINNUVS", 2, 40, 28, {kPosition, kWeights, kBones, kNormal, kUV0, kEnd},
         {kPos, Short4(8, 0), Colour(16, D3DDECLUSAGE_NORMAL), Colour(20, D3DDECLUSAGE_BLENDINDICES),
          Colour(24, D3DDECLUSAGE_BLENDWEIGHT)}, true},
        {"SKINNUV2", 0, 48, 28, {kPosition, kWeights, kBones, kNormal, kUV0, kUV1, kEnd},
         {kPos, Short4(8, 0), Colour(16, D3DDECLUSAGE_NORMAL), Colour(20, D3DDECLUSAGE_BLENDINDICES),
          Colour(24, D3DDECLUSAGE_BLENDWEIGHT)}, true},
        {"SKINTSUVS", 2, 64, 32, {kPosition, kWeights, kBones, kNormal, kTangent, kBinormal, kUV0, kEnd},
         {kPos, Short4(8, 0), Colour(16, D3DDECLUSAGE_TANGENT), Colour(20, D3DDECLUSAGE_BINORMAL),
          Colour(24, D3DDECLUSAGE_BLENDINDICES), Colour(28, D3DDECLUSAGE_BLENDWEIGHT)}, true},
    }};
    return s_table;
}

std::array<IDirect3DVertexDeclaration9*, kGrannyFormatCount>& TheDeclarations()
{
    static std::array<IDirect3DVertexDeclaration9*, kGrannyFormatCount> s_decls{};
    return s_decls;
}

// Folds ASCII letters only, independent of locale. The sizes are compared first because std::equal
// would otherwise read past the end of a shorter b.
bool SameNameIgnoringCase(const std::string& a, const std::string& b)
{
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// Walks both layouts in step and succeeds only if they end together. A given layout that ends
// early fails on the Type test, before the Name of its end member is turned into a string.
bool SameLayout(const granny_data_type_definition* pLayout, const granny_type& wanted)
{
    for (const granny_data_type_definition& member : wanted) {
        if (member.Type == GrannyEndMember) return pLayout->Type == GrannyEndMember;
        if (pLayout->Type != member.Type || pLayout->ArrayWidth != member.ArrayWidth ||
            !SameNameIgnoringCase(pLayout->Name, member.Name))
            return false;
        ++pLayout;
    }
    return false;
}

// Wraps instead of clamping: 256 becomes 0.
uint8_t TruncLow8(float fValue) { return static_cast<uint8_t>(TruncLow16(fValue) & 0xFF); }

uint8_t DirectionByte(float f) { return TruncLow8((f + 1.0f) * 127.0f); }

// The tangent-frame encoding of "TSUV2" alone.
uint8_t WideDirectionByte(float f) { return TruncLow8(f * 110.0f + 128.0f); }

// b0 lands at the lowest address on a little-endian machine. Direct3D reads a D3DCOLOR's third
// byte as red, so callers pass the x component or the first bone as b2. The casts come before the
// shifts so that a high b3 cannot overflow a signed int.
uint32_t PackBytes(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    return uint32_t(b0) | uint32_t(b1) << 8 | uint32_t(b2) << 16 | uint32_t(b3) << 24;
}

// Sign of normal · (tangent × binormal). With tangent (1,0,0), binormal (0,1,0) and normal (0,0,1)
// the result is 1, hence true; negating the binormal gives -1, hence false. The small negative
// limit lets a degenerate frame, whose product is 0, count as right-handed.
bool RightHanded(const GrannySourceVertex& v)
{
    const float* t = v.tangent;
    const float* b = v.binormal;
    const float cross[3] = {t[1] * b[2] - t[2] * b[1], t[2] * b[0] - t[0] * b[2], t[0] * b[1] - t[1] * b[0]};
    return v.normal[0] * cross[0] + v.normal[1] * cross[1] + v.normal[2] * cross[2] > -0.00001f;
}

// Copying bytes avoids any alignment demand on pOut + uAt.
void PutShort(uint8_t* pOut, uint32_t uAt, int16_t i) { std::memcpy(pOut + uAt, &i, 2); }
void PutWord(uint8_t* pOut, uint32_t uAt, uint32_t u) { std::memcpy(pOut + uAt, &u, 4); }

// One texture repeat is 4000 steps, so a short covers roughly -8.19 to 8.19. A coordinate of 9
// gives 36000, which wraps to -29536.
void PutUV(uint8_t* pOut, uint32_t uAt, const float uv[2])
{
    PutShort(pOut, uAt, TruncLow16(uv[0] * 4000.0f));
    PutShort(pOut, uAt + 2, TruncLow16(uv[1] * 4000.0f));
}

// Uses the model-space position before quantisation, so the pair does not depend on the model's
// box.
void PutSway(uint8_t* pOut, uint32_t uAt, const GrannySourceVertex& v)
{
    const SwayPair sway = EncodeSwayPair(v.position[0], v.position[1], v.position[2]);
    PutShort(pOut, uAt, sway.iSine);
    PutShort(pOut, uAt + 2, sway.iCosine);
}

// Handedness travels in the tangent's fourth byte, 254 or 0. No normal is stored beside the frame;
// tangent, binormal and that sign are enough to rebuild one with a cross product.
void PutTangentFrame(uint8_t* pOut, uint32_t uAt, const GrannySourceVertex& v)
{
    PutWord(pOut, uAt, PackGrannyDirection(v.tangent, RightHanded(v) ? 254 : 0));
    PutWord(pOut, uAt + 4, PackGrannyDirection(v.binormal, 0));
}

// Weights and register offsets alike, so that a colour reads the first in red.
void PutSkin(uint8_t* pOut, uint32_t uAt, const GrannySourceVertex& v)
{
    // Each bone takes three registers, so index 2 is stored as 6. Index 85 gives 255, the last
    // that fits; 86 would wrap to 2. Indices and weights are shuffled alike, which keeps each
    // weight with its bone.
    const auto triple = [&](int i) { return static_cast<uint8_t>(v.bones[i] * 3u); };
    PutWord(pOut, uAt, PackBytes(triple(2), triple(1), triple(0), triple(3)));
    PutWord(pOut, uAt + 4, PackBytes(v.weights[2], v.weights[1], v.weights[0], v.weights[3]));
}

} // namespace

// The index is not checked, so a -1 from FindGrannyVertexFormat has to be caught before calling
// this.
const GrannyVertexFormat& GetGrannyVertexFormat(uint32_t uFormat) { return TheTable()[uFormat]; }

// Order decides between rows with equal layouts. NUV and NUVS accept the same source vertex:
// requiring only the instanced bit (1) finds NUV, while requiring instanced and wind (3) skips it,
// as its flags are 1, and finds NUVS.
int32_t FindGrannyVertexFormat(const granny_data_type_definition* pLayout, uint32_t uRequiredFlags)
{
    for (uint32_t i = 0; i < kGrannyFormatCount; ++i) {
        const GrannyVertexFormat& format = TheTable()[i];
        if ((format.uFlags & uRequiredFlags) == uRequiredFlags && SameLayout(pLayout, format.layout))
            return static_cast<int32_t>(i);
    }
    return -1;
}

void GrannyVF_Init(IDirect3DDevice9* pDevice)
{
    // Releases what an earlier Init created, so calling Init again does not overwrite live
    // declarations.
    GrannyVF_Done();
    for (uint32_t i = 0; i < kGrannyFormatCount; ++i) {
        if (FAILED(CreateMeshDeclaration(pDevice, TheTable()[i].elements, &TheDeclarations()[i])))
            BAS_LOG_ERROR(g_catGrVF, "GrannyVF_Init(): unable to create a vertex declaration for vertex format %d ('%s')!",
                          static_cast<int>(i), TheTable()[i].szName);
    }
}

void GrannyVF_Done()
{
    for (IDirect3DVertexDeclaration9*& pDecl : TheDeclarations()) ReleaseDeclaration(pDecl);
}

IDirect3DVertexDeclaration9* GetGrannyVertexDeclaration(uint32_t uFormat) { return TheDeclarations()[uFormat]; }

// One scale serves all three axes, taken from the widest. An axis running from 0 to 3 has centre
// 1.5 and reaches from -1.5 to 1.5, rounded out to -2 and 2, so h is 2 and the scale 16383.5. A
// vertex at 3 is then stored as 24575, and 24575 x step + 1.5 gives back about 3.
GrannyQuantisation QuantiseGrannyBox(const float boxMin[3], const float boxMax[3])
{
    GrannyQuantisation q;
    float lo = 0.0f, hi = 0.0f;
    for (int i = 0; i < 3; ++i) {
        q.centre[i] = (boxMin[i] + boxMax[i]) * 0.5f;
        lo = i == 0 ? boxMin[i] - q.centre[i] : std::min(lo, boxMin[i] - q.centre[i]);
        hi = i == 0 ? boxMax[i] - q.centre[i] : std::max(hi, boxMax[i] - q.centre[i]);
    }
    float h = (std::ceil(hi) - std::floor(lo)) / 2.0f;
    // Written as a negated comparison so that NaN is caught too. A box that is a single point
    // gives h = 0, which would make the scale infinite.
    if (!(h > 0.0f) || !std::isfinite(h)) h = 1.0f;
    q.scale = 32767.0f / h;
    // Folds the centre into the offset: p x scale + offset equals (p - centre) x scale, one
    // multiply and one add per axis.
    for (int i = 0; i < 3; ++i) q.offset[i] = -q.scale * q.centre[i];
    q.step = h / 32767.0f;
    return q;
}

// Members are packed without gaps in layout order, so the read position advances by each member's
// size. For SKINNUVS the weights start at 12, the bones at 16, the normal at 20 and the UV at 32.
GrannySourceVertex ReadGrannyVertex(const GrannyVertexFormat& format, const uint8_t* pVertex)
{
    GrannySourceVertex v;
    const uint8_t* p = pVertex;
    for (const granny_data_type_definition& member : format.layout) {
        if (member.Type == GrannyEndMember) break;
        const std::string& name = member.Name;
        const size_t uBytes = member.ArrayWidth * (member.Type == GrannyReal32Member ? 4u : 1u);
        // The last branch takes every name not listed before it, so a new member name in the table
        // needs its own branch here or it is copied over the bones.
        void* pTarget = name == "Position" ? static_cast<void*>(v.position)
                        : name == "Normal" ? static_cast<void*>(v.normal)
                        : name == "Tangent" ? static_cast<void*>(v.tangent)
                        : name == "Binormal" ? static_cast<void*>(v.binormal)
                        : name == "TextureCoordinates0" ? static_cast<void*>(v.uv[0])
                        : name == "TextureCoordinates1" ? static_cast<void*>(v.uv[1])
                        : name == "TextureCoordinates2" ? static_cast<void*>(v.uv[2])
                        : name == "BoneWeights" ? static_cast<void*>(v.weights)
                                                : static_cast<void*>(v.bones);
        std::memcpy(pTarget, p, uBytes);
        p += uBytes;
    }
    return v;
}

void EncodeGrannyVertex(const GrannyVertexFormat& format, const GrannySourceVertex& v, const GrannyQuantisation& q,
                        int16_t iInstance, uint8_t* pOut)
{
    // Clears bytes that no later step writes, such as the fourth position short of a skinned
    // vertex.
    std::memset(pOut, 0, format.uGpuSize);
    // A position outside the box given to QuantiseGrannyBox can exceed the short range and wrap to
    // the far side of the model.
    for (int i = 0; i < 3; ++i) PutShort(pOut, 2 * i, TruncLow16(v.position[i] * q.scale + q.offset[i]));
    if (!format.bSkinned) PutShort(pOut, 6, iInstance);
    const uint32_t uNormal = PackGrannyDirection(v.normal, 0);
    // The format number is the row's distance from the table's start, so format must be a
    // reference into the table itself; a copy would yield a meaningless number.
    const uint32_t uFormat = static_cast<uint32_t>(&format - TheTable().data());
    PutUV(pOut, 8, v.uv[0]);
    switch (uFormat) {
    case kNUV:
        PutWord(pOut, 12, uNormal);
        break;
    case kNUVS:
        PutSway(pOut, 12, v);
        PutWord(pOut, 16, uNormal);
        break;
    case kNUV2S:
        PutUV(pOut, 12, v.uv[1]);
        PutSway(pOut, 16, v);
        PutWord(pOut, 20, uNormal);
        break;
    case kTSUVS:
        PutSway(pOut, 12, v);
        PutTangentFrame(pOut, 16, v);
        break;
    case kTSUV2:
        PutUV(pOut, 12, v.uv[1]);
        // This format's bytes run from 18 for -1 through 128 for 0 to 238 for 1, and its
        // handedness byte is 255 instead of 254.
        PutWord(pOut, 16, PackBytes(WideDirectionByte(v.tangent[2]), WideDirectionByte(v.tangent[1]),
                                    WideDirectionByte(v.tangent[0]), RightHanded(v) ? 255 : 0));
        PutWord(pOut, 20, PackBytes(WideDirectionByte(v.binormal[2]), WideDirectionByte(v.binormal[1]),
                                    WideDirectionByte(v.binormal[0]), 0));
        break;
    case kTSUV2S:
        PutUV(pOut, 12, v.uv[1]);
        PutSway(pOut, 16, v);
        PutTangentFrame(pOut, 20, v);
        break;
    case kTSUV3S:
        PutUV(pOut, 12, v.uv[1]);
        PutUV(pOut, 16, v.uv[2]);
        PutSway(pOut, 20, v);
        PutTangentFrame(pOut, 24, v);
        break;
    case kSkinNUVS:
        PutSway(pOut, 12, v);
        PutWord(pOut, 16, uNormal);
        PutSkin(pOut, 20, v);
        break;
    case kSkinNUV2:
        PutUV(pOut, 12, v.uv[1]);
        PutWord(pOut, 16, uNormal);
        PutSkin(pOut, 20, v);
        break;
    case kSkinTSUVS:
        PutSway(pOut, 12, v);
        PutTangentFrame(pOut, 16, v);
        PutSkin(pOut, 24, v);
        break;
    }
}

// Casting an out-of-range float straight to a short is undefined, so the wrap is computed: 40000
// becomes -25536, and -1.5 becomes -1.
int16_t TruncLow16(float fValue)
{
    const double t = std::trunc(static_cast<double>(fValue));
    if (!std::isfinite(t)) return 0;
    // fmod is exact, so this is the two's-complement low half of any integer.
    double m = std::fmod(t, 65536.0);
    // fmod keeps the sign of its input. Shifting negatives into 0 to 65535 keeps the unsigned cast
    // defined.
    if (m < 0) m += 65536.0;
    return static_cast<int16_t>(static_cast<uint16_t>(m));
}

// The vector (0, 0, 1) with fourth byte 0 gives bytes 254, 127, 127, 0, the word 0x007F7FFE.
uint32_t PackGrannyDirection(const float v[3], uint8_t uFourth)
{
    return PackBytes(DirectionByte(v[2]), DirectionByte(v[1]), DirectionByte(v[0]), uFourth);
}

} // namespace GFX
