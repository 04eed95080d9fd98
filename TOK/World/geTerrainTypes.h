#pragma once
// The meaning of a terrain type byte: a process-wide list of types filled once
// at start-up, shown through a display remap. Every access by a type index p
// reads the record at remap[p]; the remap is the identity until scripts change
// it. Indices past the list (a ".type" grid may hold any byte) answer the
// defaults of an empty record.
#include <cstdint>
#include <string>
#include <string_view>

namespace TOK {

struct TerrainType {
    std::string name;
    std::string texture;
    std::string diffuse;
    std::string bump;
    std::string thumbnail;
    float tiles = 4.0f;
    int32_t angle = 0;
    bool vertical = false;
    bool selfillum = false;
    bool transparent = false;
};

// "UI/editor/" followed by the texture.
std::string MakeTerrainThumbnailPath(std::string_view texture);

int32_t GetTerrainTypeCount();
const std::string& GetTerrainTypeName(int32_t iType);
const std::string& GetTerrainTypeTexture(int32_t iType);
const std::string& GetTerrainTypeDiffuse(int32_t iType);
const std::string& GetTerrainTypeBump(int32_t iType);
float GetTerrainTypeTiles(int32_t iType);
int32_t GetTerrainTypeAngle(int32_t iType);
bool IsTerrainTypeVertical(int32_t iType);
bool IsTerrainTypeSelfIllum(int32_t iType);
bool IsTerrainTypeTransparent(int32_t iType);
// Whether the type's remap changed since the renderer last asked; clears it.
bool TakeTerrainTypeChanged(int32_t iType);

const std::string& GetCloudsShadowTexture();
float GetCloudsShadowTiles();
float GetCloudsShadowSpeedX();
float GetCloudsShadowSpeedY();

// The first type index whose shown name equals the name exactly. When none
// does, an entity name (null for none) gets an error box; the answer is 0.
int32_t ReportInvalidTerrainName(std::string_view name, const char* szEntityName);

// The type drawn at the border between p and q; false when both show one
// record or the pair has no transition.
bool GetTerrainTransition(int32_t iType, int32_t iOther, int32_t& iTransition);

// Identity remap, every type flagged changed.
void ResetTerrainTypeRemap();
// Shows type p as record r; ignored unless both lie in the list.
void SetTerrainTypeRemap(int32_t iType, int32_t iRecord);

// Drops the list, the remaps and the transitions: the state before start-up.
void ResetTerrainTypes();

} // namespace TOK
