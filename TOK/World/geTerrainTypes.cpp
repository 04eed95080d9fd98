// Terrain type queries, the display remap and the transition look-up.
#include "TOK/World/geTerrainTypes.h"

#include "BAS/Core/crSystem.h"
#include "TOK/World/geTerrainTypeTables.h"

namespace TOK {

namespace {

// Answers questions about a type index from one process-wide set of tables. The property getters
// go from the index through the remap to a record, so one remap entry switches all the properties
// of a type together. Changing the remap raises a flag per type, which TakeTerrainTypeChanged
// reads and clears. The remap and the flags must be as long as the type list, a state the loader
// sets up.
const TerrainType s_defaultType;

bool InList(int32_t iIndex)
{
    return iIndex >= 0 && static_cast<size_t>(iIndex) < GetTerrainTypeTables().types.size();
}

// The record shown for a type index, or the default record past the list.
const TerrainType& ShownType(int32_t iType)
{
    const TerrainTypeTables& tables = GetTerrainTypeTables();
    // Both lengths are tested because the loader grows the list before it sizes the remap.
    if (!InList(iType) || static_cast<size_t>(iType) >= tables.remap.size())
        return s_defaultType;
    return tables.types[tables.remap[iType]];
}

} // namespace

TerrainTypeTables& GetTerrainTypeTables()
{
    // Built on the first call, so it does not depend on the order in which other statics are set
    // up.
    static TerrainTypeTables s_tables;
    return s_tables;
}

std::string MakeTerrainThumbnailPath(std::string_view texture)
{
    std::string strPath = "UI/editor/";
    strPath += texture;
    return strPath;
}

int32_t GetTerrainTypeCount()
{
    return static_cast<int32_t>(GetTerrainTypeTables().types.size());
}

// The returned reference points into the tables or the default record; growing or resetting the
// list invalidates the former.
const std::string& GetTerrainTypeName(int32_t iType) { return ShownType(iType).name; }
const std::string& GetTerrainTypeTexture(int32_t iType) { return ShownType(iType).texture; }
const std::string& GetTerrainTypeDiffuse(int32_t iType) { return ShownType(iType).diffuse; }
const std::string& GetTerrainTypeBump(int32_t iType) { return ShownType(iType).bump; }
float GetTerrainTypeTiles(int32_t iType) { return ShownType(iType).tiles; }
int32_t GetTerrainTypeAngle(int32_t iType) { return ShownType(iType).angle; }
bool IsTerrainTypeVertical(int32_t iType) { return ShownType(iType).vertical; }
bool IsTerrainTypeSelfIllum(int32_t iType) { return ShownType(iType).selfillum; }
bool IsTerrainTypeTransparent(int32_t iType) { return ShownType(iType).transparent; }

bool TakeTerrainTypeChanged(int32_t iType)
{
    std::vector<uint8_t>& changed = GetTerrainTypeTables().changed;
    if (iType < 0 || static_cast<size_t>(iType) >= changed.size())
        return false;
    bool bChanged = changed[iType] != 0;
    changed[iType] = 0;
    return bChanged;
}

const std::string& GetCloudsShadowTexture() { return GetTerrainTypeTables().cloudsShadow.texture; }
float GetCloudsShadowTiles() { return GetTerrainTypeTables().cloudsShadow.tiles; }
float GetCloudsShadowSpeedX() { return GetTerrainTypeTables().cloudsShadow.speedX; }
float GetCloudsShadowSpeedY() { return GetTerrainTypeTables().cloudsShadow.speedY; }

// Compares names after the remap, so the answer can change with it. A result of 0 may mean type 0
// or no match.
int32_t ReportInvalidTerrainName(std::string_view name, const char* szEntityName)
{
    int32_t iCount = GetTerrainTypeCount();
    for (int32_t iType = 0; iType < iCount; ++iType)
        if (ShownType(iType).name == name)
            return iType;
    if (szEntityName) {
        // A view need not end in a zero, which %s requires.
        std::string strName(name);
        BAS::ErrorBox("Error", "Invalid terrain name \"%s\" in entity \"%s\"", strName.c_str(),
                      szEntityName);
    }
    return 0;
}

bool GetTerrainTransition(int32_t iType, int32_t iOther, int32_t& iTransition)
{
    const TerrainTypeTables& tables = GetTerrainTypeTables();
    if (!InList(iType) || !InList(iOther))
        return false;
    size_t uCount = tables.types.size();
    size_t a = static_cast<size_t>(tables.remap[iType]);
    size_t b = static_cast<size_t>(tables.remap[iOther]);
    // The table must match the record count, or the index below would be wrong.
    if (a == b || tables.transitions.size() != uCount * uCount)
        return false;
    // With 5 records, a = 1 and b = 3 read entry 16. A missing pair leaves -1 in iTransition, so
    // use it only on true.
    iTransition = tables.transitions[b * uCount + a];
    return iTransition != -1;
}

void ResetTerrainTypeRemap()
{
    TerrainTypeTables& tables = GetTerrainTypeTables();
    // Testing before the decrement stops the unsigned counter at 0 and handles an empty list.
    for (size_t p = tables.remap.size(); p-- > 0;) {
        tables.remap[p] = static_cast<int32_t>(p);
        tables.changed[p] = 1;
    }
}

void SetTerrainTypeRemap(int32_t iType, int32_t iRecord)
{
    if (!InList(iType) || !InList(iRecord))
        return;
    TerrainTypeTables& tables = GetTerrainTypeTables();
    // Remaps do not chain: type 2 set to record 5 shows record 5 even while type 5 shows another.
    tables.remap[iType] = iRecord;
    tables.changed[iType] = 1;
}

void ResetTerrainTypes()
{
    GetTerrainTypeTables() = TerrainTypeTables{};
}

} // namespace TOK
