#pragma once
// Grass lives in the terrain's grass cells as packed 32-bit instances whose
// class field indexes the process-wide grass class list. One re-entrant lock
// guards the cells, the changed-cell list and the class list, because the
// grass renderer reads them while a frame is built.
#include <cstdint>
#include <vector>

#include "BAS/Core/crCriticalSection.h"
#include "BAS/Core/crPoint.h"
#include "BAS/Core/crStringKey.h"
#include "TOK/World/geTerrain.h"

namespace BAS {
class IPersistStream;
}

namespace TOK {

inline constexpr size_t kMaxGrassClasses = 32;

BAS::CriticalSection& GetGrassLock();

// The class field of a packed instance.
constexpr uint32_t GrassInstanceClass(uint32_t uPacked) { return (uPacked >> 11) & 31; }
constexpr uint32_t WithGrassInstanceClass(uint32_t uPacked, uint32_t uClass)
{
    return (uPacked & ~(uint32_t(31) << 11)) | (uClass & 31) << 11;
}

// Appends the classes that qualify (grass baking on, an entity) until the
// list holds 32.
class CGrassInfoBuilder {
public:
    explicit CGrassInfoBuilder(std::vector<BAS::StringKey>& classes) : m_classes(classes) {}
    void Offer(BAS::StringKey classKey, bool bBakeGrass, bool bHasEntity);

private:
    std::vector<BAS::StringKey>& m_classes;
};

// Offers every script class to the builder, in the class system's order.
using GrassClassSource = void (*)(CGrassInfoBuilder& builder);

// Installed by the class system; without one the list stays empty.
void SetGrassClassSource(GrassClassSource pfnSource);
void RebuildGrassClasses();
// A copy of the list, taken under the grass lock.
std::vector<BAS::StringKey> GetGrassClasses();
// The class's index in the list, or -1.
int32_t FindGrassClass(BAS::StringKey classKey);

// Lists the cell for the grass renderer unless it is listed already.
void MarkGrassCellChanged(Terrain& terrain, uint32_t x, uint32_t y);
void UpdateGrassCellsInBox(const BAS::Box& box, Terrain& terrain);
void CopyGrassCell(const Terrain& terrain, std::vector<GrassCellRef>& cells);
void ClearGrassChangedList(Terrain& terrain);

// The grass section of the terrain's save-game form: the class table (from
// save version 3 on), then each cell's instances. Reading maps saved classes
// onto the current list and drops instances of classes no longer in it.
void PersistGrass(BAS::IPersistStream& stream, Terrain& terrain);

} // namespace TOK
