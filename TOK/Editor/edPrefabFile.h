#pragma once
// Prefab files: script text defining Prefab(t), which fills t with the three
// grids (Base64 of their bytes) and the object entries. Files are shared
// between players, so a file is run as data: in a table holding only
// `point`, with bounded size and running time, and every grid is checked
// before it is decoded.
#include <cstdint>
#include <string>
#include <string_view>

struct lua_State;

namespace TOK {
class Terrain;
}

namespace EDIT {

class Prefab;

// Larger prefab files are refused unread; a 2049 x 2049 prefab takes ~30 MB.
inline constexpr uint32_t kMaxPrefabFileBytes = 64u << 20;
// A grid side beyond this leaves the grids empty.
inline constexpr int32_t kMaxPrefabGridSide = 2049;

// The file text; object heights are taken above the terrain (none: above 0).
// Handles that no longer resolve are dropped from the holder's list.
std::string BuildPrefabText(Prefab& prefab, const TOK::Terrain* pTerrain);
// Nothing for an empty holder; a file that cannot be written is reported.
void ExportPrefab(Prefab& prefab, const char* szFile, const TOK::Terrain* pTerrain);

enum class PrefabReadResult {
    NotRun,      // unreadable or failing file: the holder is as it was
    Read,
    Refused,     // the file ran but gave no prefab: the holder is empty
    NotAPoint,   // an object's position or axis is no point: the holder is empty
};

// Every problem is reported to the console under the file's name.
PrefabReadResult ImportPrefab(lua_State* L, Prefab& prefab, const char* szFile);
PrefabReadResult ImportPrefabText(lua_State* L, Prefab& prefab, std::string_view text, const char* szName);

// The edge bands of both height grids ramped to the mid height.
void BlendPrefabEdges(Prefab& prefab);

} // namespace EDIT
