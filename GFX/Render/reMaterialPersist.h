#pragma once
// A material file as read: one record for the file's first <Material> and
// one more for each later one, in document order. Only element begins
// matter and nesting is not checked, so a map, <Property> or shader
// element applies to the record of the last <Material> before it, wherever
// it stands. Map names are taken relative to the file's folder unless they
// begin with "/", which names them from the data root.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "BAS/Data/dtXMLParser.h"
#include "GFX/Render/reMaterial.h"

namespace GFX {

struct MaterialPersist : public BAS::IXmlReader {
    // In the material's map order: diffuse, normal, gloss ("CMaskMap"),
    // colorization, ambient occlusion, self-illumination.
    std::array<std::string, kMaterialMapCount> mapNames;
    std::array<int32_t, kMaterialMapCount> mapChannels = {0, 0, 0, 0, 1, 0};
    std::string strShaderShadow;
    std::string strShaderNoShadow;
    int32_t iTwoSided = 0;
    int32_t iOpacity = 100;
    int32_t iViewDependentOpacity = 0;
    int32_t iSelfIllum = 0;
    int32_t iGrassWind = 0;
    int32_t iTreeWind = 0;
    int32_t iNumInstances = 1;
    int32_t iTerrainShaded = 0;
    int32_t iCastShadow = 0;
    int32_t iReceiveShadow = 0;
    int32_t iWater = 0;
    int32_t iAlphaTest = 1;
    int32_t iDepthWrite = 1;
    int32_t iEnvMapped = 0;
    float fUOffset = 0.0f;
    float fVOffset = 0.0f;
    float fUSize = 1.0f;
    float fVSize = 1.0f;
    int32_t iAlphaBlend = kBlendNone;
    int32_t iTexScrollTime = 0;
    bool bDtmDisable = false;
    int32_t iCompression = 0;
    // The records of the later <Material> elements; only the main record has any.
    std::vector<MaterialPersist> subRecords;

    // False when the file does not exist or cannot be parsed; a parse error
    // is logged in "Debug" with the file, line, column and the parser's text.
    static bool LoadFile(const std::string& strName, MaterialPersist& main);

    void OnElementBegin(BAS::IXmlElement* pElement) override;
    void OnElementEnd(BAS::IXmlElement*) override {}
};

} // namespace GFX
