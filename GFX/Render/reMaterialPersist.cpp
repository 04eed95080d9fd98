/*
 * Turns a material XML file into MaterialPersist records, and those records into Material state.
 * LoadFile fills the shared s_parse through a ParseScope and runs the parser with the main record
 * as its reader; OnElementBegin then picks the current record and the Read helpers write into it.
 * InitFromRecord is a separate, later step that resolves map names to textures, folds integer
 * switches into flags and recurses into the sub-records. Because s_parse is shared, one load has
 * to end before the next begins.
 */
#include "GFX/Render/reMaterialPersist.h"

#include <algorithm>
#include <cstring>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crException.h"
#include "BAS/Files/fsGlobal.h"
#include "GFX/Device/reGpuClass.h"
#include "GFX/Textures/reTextureManager.h"

namespace GFX {
namespace {

// Valid during one LoadFile: material files load one at a time.
struct ParseState {
    // Borrowed from LoadFile's caller, so it is valid only while that call runs; used to name the
    // file in messages.
    const std::string* pFile = nullptr;
    std::string strFolderPrefix;
    // Takes the first <Material> and owns the records of the later ones.
    MaterialPersist* pMain = nullptr;
    // Null until the first <Material> begins, which is how OnElementBegin tells that an element
    // has no record to go to.
    MaterialPersist* pCurrent = nullptr;
};
ParseState s_parse;

// Clears the parse state however the parse ends.
struct ParseScope {
    ParseScope(const std::string& strFile, MaterialPersist& main)
    {
        // The prefix keeps its trailing slash so that ReadMap can append a name directly:
        // "Mats/Rock/a.xml" gives "Mats/Rock/".
        const size_t uSlash = strFile.rfind('/');
        s_parse.pFile = &strFile;
        s_parse.strFolderPrefix = uSlash == std::string::npos ? "/" : strFile.substr(0, uSlash) + "/";
        s_parse.pMain = &main;
        s_parse.pCurrent = nullptr;
    }
    ~ParseScope() { s_parse = ParseState(); }
    ParseScope(const ParseScope&) = delete;
    ParseScope& operator=(const ParseScope&) = delete;
};

// Element names in the record's map order.
constexpr const char* kMapElements[kMaterialMapCount] = {
    "DiffuseMap", "NormalMap", "CMaskMap", "ColorizationMap", "AmbientOcclusionMap", "SIMap",
};

// Clamps to the two channels 0 and 1: -3 becomes 0 and 7 becomes 1.
int32_t ChannelOf(int32_t iValue) { return iValue < 0 ? 0 : iValue > 1 ? 1 : iValue; }

// The match is exact and case-sensitive, so "blend" is not "Blend" and ends as kBlendNone, like
// any other unknown text.
int32_t AlphaBlendOf(const char* szText)
{
    static constexpr std::pair<const char*, int32_t> kModes[] = {
        {"Blend", kBlendAlpha}, {"Additive", kBlendAdditive}, {"Premultiplied", kBlendPremultiplied}, {"2pass", kBlendTwoPass}};
    for (const auto& [szName, iMode] : kModes)
        if (std::strcmp(szText, szName) == 0) return iMode;
    return kBlendNone;
}

// Unknown text gives 0, the same as no compression. InitFromRecord only tests for nonzero, so
// "argb" and "dxt3" both make the material's textures standalone.
int32_t CompressionOf(const char* szText)
{
    if (std::strcmp(szText, "argb") == 0) return 1;
    if (std::strcmp(szText, "dxt3") == 0) return 2;
    return 0;
}

// Fills one map slot from its element. A missing Name clears the slot, dropping a name that an
// earlier element of the same kind gave it, and the channel is still read.
void ReadMap(BAS::IXmlElement& element, MaterialPersist& record, uint32_t uMap)
{
    static const BAS::StringKey kName("Name");
    static const BAS::StringKey kChannel("mc");
    const char* szName = element.GetAttr(kName);
    if (!szName) {
        BAS_LOG_ERROR(BAS::g_catDebug, "Missing 'Name' attribute in the <'%s'> tag!", element.GetName());
        record.mapNames[uMap].clear();
    } else if (szName[0] == '/') {
        // The slash only marks a name from the data root and is not part of it: "/Shared/a.dds" is
        // stored as "Shared/a.dds".
        record.mapNames[uMap] = szName + 1;
    } else {
        record.mapNames[uMap] = s_parse.strFolderPrefix + szName;
    }
    // Without the attribute the slot keeps its channel, which by default is 1 for ambient
    // occlusion and 0 for the other maps.
    if (element.GetAttr(kChannel)) record.mapChannels[uMap] = ChannelOf(element.GetAttrInt(kChannel));
}

// Copies the attributes that are present and leaves the other fields alone. Several <Property>
// elements under one <Material> therefore add up, and where two set the same attribute the later
// one wins.
void ReadProperty(BAS::IXmlElement& element, MaterialPersist& record)
{
    struct IntAttribute {
        BAS::StringKey key;
        // A pointer to member lets one loop write whichever field a row names, so a plain integer
        // attribute needs only a new row.
        int32_t MaterialPersist::*pField;
    };
    // In the order the attributes are tested.
    static const IntAttribute kIntegers[] = {
        {"TwoSided", &MaterialPersist::iTwoSided},       {"TexScrollTime", &MaterialPersist::iTexScrollTime},
        {"Opacity", &MaterialPersist::iOpacity},         {"SelfIllum", &MaterialPersist::iSelfIllum},
        {"GrassWind", &MaterialPersist::iGrassWind},     {"TreeWind", &MaterialPersist::iTreeWind},
        {"NumInstances", &MaterialPersist::iNumInstances}, {"TerrainShaded", &MaterialPersist::iTerrainShaded},
        {"CastShadow", &MaterialPersist::iCastShadow},   {"ReceiveShadow", &MaterialPersist::iReceiveShadow},
        {"Water", &MaterialPersist::iWater},
    };
    static const IntAttribute kAfterBlend[] = {
        {"AlphaTest", &MaterialPersist::iAlphaTest},
        {"DepthWrite", &MaterialPersist::iDepthWrite},
        {"ViewDependentOpacity", &MaterialPersist::iViewDependentOpacity},
    };
    struct FloatAttribute {
        BAS::StringKey key;
        float MaterialPersist::*pField;
    };
    static const FloatAttribute kFloats[] = {
        {"UOffset", &MaterialPersist::fUOffset}, {"VOffset", &MaterialPersist::fVOffset},
        {"USize", &MaterialPersist::fUSize},     {"VSize", &MaterialPersist::fVSize},
    };
    static const BAS::StringKey kAlphaBlend("AlphaBlend");
    static const BAS::StringKey kDtmDisable("DtmDisable");
    static const BAS::StringKey kCompression("Compression");
    static const BAS::StringKey kEnvMapped("EnvMapped");

    for (const IntAttribute& attribute : kIntegers)
        if (element.GetAttr(attribute.key)) record.*attribute.pField = element.GetAttrInt(attribute.key);
    // Unknown text still overwrites: it sets kBlendNone instead of keeping the mode of an earlier
    // element. Compression below behaves the same way with 0.
    if (const char* szBlend = element.GetAttr(kAlphaBlend)) record.iAlphaBlend = AlphaBlendOf(szBlend);
    for (const IntAttribute& attribute : kAfterBlend)
        if (element.GetAttr(attribute.key)) record.*attribute.pField = element.GetAttrInt(attribute.key);
    for (const FloatAttribute& attribute : kFloats)
        if (element.GetAttr(attribute.key)) record.*attribute.pField = element.GetAttrFloat(attribute.key);
    if (element.GetAttr(kDtmDisable)) record.bDtmDisable = element.GetAttrInt(kDtmDisable) != 0;
    if (const char* szCompression = element.GetAttr(kCompression)) record.iCompression = CompressionOf(szCompression);
    if (element.GetAttr(kEnvMapped)) record.iEnvMapped = element.GetAttrInt(kEnvMapped);
}

// The shader elements keep their value when the name is missing.
void ReadShaderName(BAS::IXmlElement& element, std::string& strName, const char* szSuffix, const char* szMissing)
{
    static const BAS::StringKey kName("Name");
    if (const char* szName = element.GetAttr(kName))
        strName = std::string(szName) + szSuffix;
    else
        BAS_LOG_ERROR(BAS::g_catDebug, "%s", szMissing);
}

} // namespace

// Nothing here resets main, so a caller that wants defaults for absent attributes must pass a
// fresh record. After a failure main keeps whatever was read before the error.
bool MaterialPersist::LoadFile(const std::string& strName, MaterialPersist& main)
{
    // A missing file returns false without a message, while a parse or read error below is logged.
    if (!BAS::FSExists(strName.c_str())) return false;
    // Created outside the try so that the handler can still ask it for the error's text and
    // position.
    BAS::RCPtr<BAS::IXmlParser> pParser = BAS::CreateXmlParser();
    ParseScope scope(strName, main);
    try {
        BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(strName.c_str(), BAS::FS::omRead | BAS::FS::omShareRead);
        pParser->Parse(pFile, &main);
    } catch (const BAS::XML::ExXmlException&) {
        const char* szText = pParser->GetErrorString();
        BAS_LOG_ERROR(BAS::g_catDebug, "Error parsing material file %s (%d : %d) - %s", strName.c_str(),
                      pParser->GetErrorLine(), pParser->GetErrorColumn(), szText ? szText : "");
        return false;
    } catch (const BAS::Exception& error) {
        BAS_LOG_ERROR(BAS::g_catDebug, "Cannot read material file %s: %s", strName.c_str(),
                      BAS::DescribeException(error).c_str());
        return false;
    }
    return true;
}

void MaterialPersist::OnElementBegin(BAS::IXmlElement* pElement)
{
    static const BAS::StringKey kMaterial("Material");
    static const BAS::StringKey kProperty("Property");
    static const BAS::StringKey kShaderShadow("ShaderShadow");
    static const BAS::StringKey kShaderNoShadow("ShaderNoShadow");
    // Same order as kMapElements, so the index of a matching key is also the map slot. A new map
    // needs an entry in both.
    static const BAS::StringKey kMaps[kMaterialMapCount] = {kMapElements[0], kMapElements[1], kMapElements[2],
                                                            kMapElements[3], kMapElements[4], kMapElements[5]};
    const BAS::StringKey key = pElement->GetKey();
    if (key == kMaterial) {
        // A file with three <Material> elements fills the main record, then subRecords[0] and
        // subRecords[1]. Nested ones are appended to the main record too, never to the current
        // one.
        if (!s_parse.pCurrent) {
            s_parse.pCurrent = s_parse.pMain;
        } else {
            s_parse.pMain->subRecords.emplace_back();
            // Taken afresh after each append, because growing the vector may move the records and
            // leave an older pointer dangling.
            s_parse.pCurrent = &s_parse.pMain->subRecords.back();
        }
        return;
    }
    // Elements of other names are passed over silently; only a known one that comes too early
    // earns the message below.
    const bool bKnown = key == kProperty || key == kShaderShadow || key == kShaderNoShadow ||
                        std::find(std::begin(kMaps), std::end(kMaps), key) != std::end(kMaps);
    if (!bKnown) return;
    if (!s_parse.pCurrent) {
        // There is no record to apply it to yet.
        BAS_LOG_ERROR(BAS::g_catDebug, "Material file %s, line %d: <'%s'> before the first <'Material'> is ignored",
                      s_parse.pFile->c_str(), pElement->GetLine(), pElement->GetName());
        return;
    }
    MaterialPersist& record = *s_parse.pCurrent;
    for (uint32_t uMap = 0; uMap < kMaterialMapCount; ++uMap) {
        if (key != kMaps[uMap]) continue;
        ReadMap(*pElement, record, uMap);
        return;
    }
    if (key == kProperty) ReadProperty(*pElement, record);
    // The suffix is joined straight on, so "Rock" is stored as "Rock|INSHADOWRANGE", while the
    // ShaderNoShadow name is stored as written.
    if (key == kShaderShadow)
        ReadShaderName(*pElement, record.strShaderShadow, "|INSHADOWRANGE",
                       "Missing 'Name' attribute in the <'ShaderShadow'> tag!");
    if (key == kShaderNoShadow)
        ReadShaderName(*pElement, record.strShaderNoShadow, "",
                       "Missing 'Name' attribute in the <'ShaderNoShadow'> tab!");
}

// Overwrites the material's state from a record and does the same for its sub-materials. The
// instance count is held between 1 and the limit, and a limit below 1 is raised to 1 first, since
// std::clamp needs its lower bound not to exceed its upper one: a record asking for 100 under a
// limit of 60 gets 60.
void Material::InitFromRecord(const MaterialPersist& record)
{
    // Either setting is enough, and the resulting kind applies to all maps of this material; each
    // sub-material decides from its own record.
    m_bNoDtm = record.iCompression != 0 || record.bDtmDisable;
    const TextureKind kind = m_bNoDtm ? TextureKind::Standalone : TextureKind::Dynamic;
    for (uint32_t uMap = 0; uMap < kMaterialMapCount; ++uMap) {
        const std::string& strName = record.mapNames[uMap];
        // An unnamed map, or a load without a texture manager, ends as kNoTexture, which
        // SetStandardParameters binds as a null texture.
        m_textures[uMap] =
            strName.empty() || !g_pTextureManager ? kNoTexture : g_pTextureManager->FindOrAddTexture(strName.c_str(), kind);
        m_channels[uMap] = record.mapChannels[uMap];
    }
    struct FlagOf {
        int32_t MaterialPersist::*pField;
        Flag flag;
    };
    static constexpr FlagOf kFlags[] = {
        {&MaterialPersist::iTwoSided, kTwoSided},           {&MaterialPersist::iSelfIllum, kSelfIllum},
        {&MaterialPersist::iTerrainShaded, kTerrainShaded}, {&MaterialPersist::iWater, kWater},
        {&MaterialPersist::iAlphaTest, kAlphaTest},         {&MaterialPersist::iDepthWrite, kDepthWrite},
        {&MaterialPersist::iTreeWind, kTreeWind},           {&MaterialPersist::iGrassWind, kGrassWind},
        {&MaterialPersist::iEnvMapped, kEnvMapped},         {&MaterialPersist::iViewDependentOpacity, kViewDependentOpacity},
        {&MaterialPersist::iCastShadow, kCastShadow},       {&MaterialPersist::iReceiveShadow, kReceiveShadow},
    };
    // Cleared first so that initialising a material again does not keep flags of the previous
    // record.
    m_uFlags = 0;
    // Any nonzero value switches a flag on, negative ones included.
    for (const FlagOf& flag : kFlags)
        if (record.*flag.pField != 0) m_uFlags |= flag.flag;
    m_fUOffset = record.fUOffset;
    m_fVOffset = record.fVOffset;
    m_fUSize = record.fUSize;
    m_fVSize = record.fVSize;
    // Fewer than one instance would draw nothing.
    m_iInstances = std::clamp(record.iNumInstances, 1, std::max(GetInstanceLimit(), 1));
    m_iBlendMode = record.iAlphaBlend;
    m_iTexScrollTime = record.iTexScrollTime;
    m_iOpacity = record.iOpacity;
    m_strShaderName = record.strShaderNoShadow;
    // Must follow the reset of m_uFlags above. kBlendTwoPass is left out, so a two-pass material
    // does not carry kBlended.
    if (m_iBlendMode == kBlendAlpha || m_iBlendMode == kBlendAdditive || m_iBlendMode == kBlendPremultiplied)
        m_uFlags |= kBlended;
    // The sub-materials have to exist before the loop indexes them. Records read by LoadFile nest
    // one level deep, so the recursion stops there.
    MakeSubMaterials(record.subRecords.size());
    for (size_t i = 0; i < record.subRecords.size(); ++i) m_subMaterials[i]->InitFromRecord(record.subRecords[i]);
}

} // namespace GFX
