// The type list is indexed by the script's integer keys, so a gap or a nameless
// entry leaves a default record and later types keep their indices.
#include "TOK/World/geTerrainTypesLoad.h"

#include <string_view>

#include "BAS/Core/crString.h"
#include "TOK/World/geTerrainTypeTables.h"

namespace TOK {

namespace {

// Fills the shared type tables by evaluating one small Lua expression per field, with a default
// for each value that cannot be read. LoadTerrainTextures reads the types first, then the cloud
// shadow, sizes the other tables to the record count and resolves the transitions last, since
// finding a name goes through the remap. Nothing is emptied beforehand: loading over a filled list
// overwrites the named entries and keeps the other records until ResetTerrainTypes.
std::string FieldExpression(const char* szField, int32_t iIndex)
{
    return BAS::FormatString("return TerrainTextures.terrains[%i].%s", iIndex, szField);
}

void LoadType(ITerrainTypeScript& script, int32_t iIndex, std::string strName, TerrainType& type)
{
    auto text = [&](const char* szField) { return script.EvalString("", FieldExpression(szField, iIndex)); };
    auto flag = [&](const char* szField) { return script.EvalInt(0, FieldExpression(szField, iIndex)) != 0; };
    type.name = std::move(strName);
    type.texture = text("texture");
    type.diffuse = text("diffuse");
    type.bump = text("bump");
    type.tiles = script.EvalFloat(4.0f, FieldExpression("tiles", iIndex));
    type.angle = script.EvalInt(0, FieldExpression("angle", iIndex));
    type.vertical = flag("vertical");
    type.selfillum = flag("selfillum");
    type.transparent = flag("transparent");
    // Built from the texture, so it must follow that assignment.
    type.thumbnail = MakeTerrainThumbnailPath(type.texture);
}

void LoadTypes(ITerrainTypeScript& script, std::vector<TerrainType>& types)
{
    // The greatest key plus one: keys 0, 1 and 4 give 5, and entries 2 and 3 become default
    // records. A failed evaluation gives 1, so index 0 is still tried.
    int32_t iCount = script.EvalInt(0, "local t,n = TerrainTextures.terrains,0; for k,v in pairs(t) do "
                                       "if n<k then n=k end end return n") + 1;
    for (int32_t i = 0; i < iCount; ++i) {
        std::string strName = script.EvalString("", FieldExpression("name", i));
        if (strName.empty())
            continue;
        // Growing only for a named entry means nameless ones at the end add no records.
        if (types.size() <= static_cast<size_t>(i))
            types.resize(static_cast<size_t>(i) + 1);
        LoadType(script, i, std::move(strName), types[i]);
    }
}

void LoadCloudsShadow(ITerrainTypeScript& script, CloudsShadow& clouds)
{
    clouds.texture = script.EvalString("", "return TerrainTextures.cloudsshadow.texture");
    clouds.tiles = script.EvalFloat(4.0f, "return TerrainTextures.cloudsshadow.tiles");
    clouds.speedX = script.EvalFloat(0.0f, "return TerrainTextures.cloudsshadow.speedX");
    clouds.speedY = script.EvalFloat(0.0f, "return TerrainTextures.cloudsshadow.speedY");
}

// The first two maximal runs of characters other than ':'.
bool SplitPair(std::string_view text, std::string_view& first, std::string_view& second)
{
    // "::grass:rock:sand" gives "grass" and "rock"; "grass:" fails and leaves the outputs
    // untouched. The results are views into the text, which must outlive them.
    std::string_view tokens[2];
    size_t uFound = 0;
    size_t uPos = 0;
    while (uFound < 2) {
        uPos = text.find_first_not_of(':', uPos);
        if (uPos == std::string_view::npos)
            return false;
        size_t uEnd = text.find(':', uPos);
        if (uEnd == std::string_view::npos)
            uEnd = text.size();
        tokens[uFound++] = text.substr(uPos, uEnd - uPos);
        uPos = uEnd;
    }
    first = tokens[0];
    second = tokens[1];
    return true;
}

void LoadTransitions(ITerrainTypeScript& script, TerrainTypeTables& tables)
{
    size_t uCount = tables.types.size();
    for (const std::string& strKey : script.ValueKeys("TransitionTerrains")) {
        // The key is spliced in as a Lua field name; one that does not parse there yields an empty
        // text and is skipped below.
        std::string strValue = script.EvalString("", BAS::FormatString("return TransitionTerrains.%s", strKey.c_str()));
        std::string_view first, second;
        if (!SplitPair(strValue, first, second))
            continue;
        // Without an entity name an unknown name silently becomes type 0.
        int32_t t = ReportInvalidTerrainName(strKey, nullptr);
        size_t a = static_cast<size_t>(ReportInvalidTerrainName(first, nullptr));
        size_t b = static_cast<size_t>(ReportInvalidTerrainName(second, nullptr));
        if (uCount == 0)
            continue;
        // Type indices serve as record indices here because the remap has just been reset to the
        // identity. Writing both orders lets the look-up ask from either side; a later entry for
        // the same pair wins.
        tables.transitions[b * uCount + a] = t;
        tables.transitions[a * uCount + b] = t;
    }
}

} // namespace

void LoadTerrainTextures(ITerrainTypeScript& script)
{
    TerrainTypeTables& tables = GetTerrainTypeTables();
    LoadTypes(script, tables.types);
    LoadCloudsShadow(script, tables.cloudsShadow);
    size_t uCount = tables.types.size();
    // A table made for another count would be read and written out of place.
    if (tables.transitions.size() != uCount * uCount)
        tables.transitions.assign(uCount * uCount, -1);
    // The reset below runs over the remap's length and writes both vectors, so both need their
    // final size first.
    tables.remap.assign(uCount, 0);
    tables.changed.assign(uCount, 0);
    ResetTerrainTypeRemap();
    LoadTransitions(script, tables);
}

} // namespace TOK
