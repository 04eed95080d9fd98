#pragma once
// The one pool of float points that every navigation polygon indexes. Points
// closer than 3 units are welded into one: a hash over 10-unit cells finds
// the candidates, so adding a point walks a few short chains. Indices stay
// stable until the next compaction (pfNavMesh.h), which renumbers them.
#include <cstdint>
#include <vector>

#include "TOK/Path/pfNavPoint.h"

namespace TOK {

inline constexpr float kWeldDistance = 3.0f;
inline constexpr uint32_t kNavHashSize = 32768;

// The weld cell's hash, unsigned 32-bit arithmetic.
uint32_t NavVertexHash(int32_t iColumn, int32_t iRow);
// The weld cell column or row of a coordinate: 10-unit cells, truncated
// toward zero, so -2 and 5 share cell 0.
int32_t NavWeldCell(float f);

// Index of a pool point within 3 units (3-D) of the point; the point is
// appended when there is none.
uint32_t FindOrAddNavVertex(float x, float y, float z);
inline uint32_t FindOrAddNavVertex(const NavPoint& p) { return FindOrAddNavVertex(p.x, p.y, p.z); }
// Every pool point within 3 units of (x, y) in the plane, heights ignored. A
// chain reached through two cells is walked twice, so an index may repeat.
void FindNavVerticesNear(float x, float y, std::vector<uint32_t>& out);
// Every chain head to empty; the points stay.
void ResetNavVertexHash();

// The points themselves; only this pool's functions change them.
extern std::vector<NavPoint> g_vecNavVertices;
inline const NavPoint& NavVertex(uint32_t index) { return g_vecNavVertices[index]; }
inline uint32_t NavVertexCount() { return static_cast<uint32_t>(g_vecNavVertices.size()); }
// Empties the points and the hash (compaction re-adds what it keeps).
void ClearNavVertices();

// The pool size right after the last compaction.
uint32_t GetNavCompactionMark();
void SetNavCompactionMark(uint32_t uMark);

} // namespace TOK
