// The grass class list, the changed-cell list and the grass section of saves.
#include "TOK/World/geTerrainGrass.h"

#include <algorithm>
#include <string>

#include "BAS/Files/psPersistStream.h"
#include "TOK/World/geSaveGameVersion.h"
#include "TOK/World/geSerializeString.h"

namespace TOK {

namespace {

// Keeps the list of grass classes, the list of changed grass cells and the saved form of the
// grass. A registered source fills the class list through CGrassInfoBuilder, and a packed instance
// refers to its class by its index there. Newer saves therefore carry the class names, and
// PersistGrass renumbers the instances on loading. Changed cells collect in the terrain until they
// are copied and cleared.
constexpr uint8_t kDroppedClass = 255;

struct GrassClasses {
    GrassClassSource pfnSource = nullptr;
    std::vector<BAS::StringKey> keys;
};

GrassClasses& Classes()
{
    static GrassClasses s_classes;
    return s_classes;
}

void PersistClassTable(BAS::IPersistStream& stream, std::vector<BAS::StringKey>& saved)
{
    uint32_t uCount = static_cast<uint32_t>(saved.size());
    stream.Persist(uCount);
    if (stream.IsWriting()) {
        for (BAS::StringKey key : saved) {
            std::string strName = key.c_str();
            SerializeString(stream, strName);
        }
        return;
    }
    saved.clear();
    for (uint32_t k = 0; k < uCount; ++k) {
        std::string strName;
        SerializeString(stream, strName);
        saved.emplace_back(strName.c_str());
    }
}

void PersistCell(BAS::IPersistStream& stream, GrassCell& cell)
{
    uint32_t uCount = static_cast<uint32_t>(cell.size());
    stream.Persist(uCount);
    if (stream.IsWriting()) {
        for (uint32_t& uPacked : cell)
            stream.Persist(uPacked);
        return;
    }
    cell.clear();
    for (uint32_t k = 0; k < uCount; ++k) {
        uint32_t uPacked = 0;
        stream.Persist(uPacked);
        cell.push_back(uPacked);
    }
}

// Saved class index to current index; classes no longer listed, and indices
// past the saved table, map to kDroppedClass.
std::vector<uint8_t> ClassRemap(const std::vector<BAS::StringKey>& saved)
{
    // Saved names A, B, C against a current list C, A give 1, 255, 0.
    std::vector<uint8_t> remap(kMaxGrassClasses, kDroppedClass);
    for (size_t k = 0; k < saved.size() && k < kMaxGrassClasses; ++k) {
        int32_t iCurrent = FindGrassClass(saved[k]);
        if (iCurrent >= 0)
            remap[k] = static_cast<uint8_t>(iCurrent);
    }
    return remap;
}

void RemapCell(GrassCell& cell, const std::vector<uint8_t>& remap)
{
    // Compacts in place: uKept never passes the entry being read, so no unread entry is
    // overwritten. With the table 1, 255, 0 the classes 0, 1, 2 become 1, 0 and the cell shrinks
    // to two.
    size_t uKept = 0;
    for (uint32_t uPacked : cell) {
        uint8_t uClass = remap[GrassInstanceClass(uPacked)];
        if (uClass != kDroppedClass)
            cell[uKept++] = WithGrassInstanceClass(uPacked, uClass);
    }
    cell.resize(uKept);
}

} // namespace

// The lock has to admit a thread that already holds it: UpdateGrassCellsInBox calls
// MarkGrassCellChanged, and PersistGrass reaches FindGrassClass, both of which lock again.
BAS::CriticalSection& GetGrassLock()
{
    static BAS::CriticalSection s_lock;
    return s_lock;
}

void CGrassInfoBuilder::Offer(BAS::StringKey classKey, bool bBakeGrass, bool bHasEntity)
{
    // Offers past the maximum are dropped silently. The order of accepted offers sets the class
    // indices.
    if (bBakeGrass && bHasEntity && m_classes.size() < kMaxGrassClasses)
        m_classes.push_back(classKey);
}

void SetGrassClassSource(GrassClassSource pfnSource)
{
    Classes().pfnSource = pfnSource;
}

void RebuildGrassClasses()
{
    BAS::ScopedLock lock(&GetGrassLock());
    GrassClasses& classes = Classes();
    // Instances already in cells are not renumbered here; Terrain::Load calls this after Resize
    // has emptied the cells.
    classes.keys.clear();
    if (classes.pfnSource) {
        CGrassInfoBuilder builder(classes.keys);
        classes.pfnSource(builder);
    }
}

std::vector<BAS::StringKey> GetGrassClasses()
{
    BAS::ScopedLock lock(&GetGrassLock());
    return Classes().keys;
}

int32_t FindGrassClass(BAS::StringKey classKey)
{
    BAS::ScopedLock lock(&GetGrassLock());
    const std::vector<BAS::StringKey>& keys = Classes().keys;
    auto it = std::find(keys.begin(), keys.end(), classKey);
    return it == keys.end() ? -1 : static_cast<int32_t>(it - keys.begin());
}

void MarkGrassCellChanged(Terrain& terrain, uint32_t x, uint32_t y)
{
    BAS::ScopedLock lock(&GetGrassLock());
    GrassCellRef cell{x, y};
    std::vector<GrassCellRef>& changed = terrain.m_vecGrassChanged;
    if (std::find(changed.begin(), changed.end(), cell) == changed.end())
        changed.push_back(cell);
}

void UpdateGrassCellsInBox(const BAS::Box& box, Terrain& terrain)
{
    BAS::ScopedLock lock(&GetGrassLock());
    // On a large enough grid, a box from 3300 to 6400 marks cells 1 and 2, since 6400 / 3200 + 1 =
    // 3 is an exclusive end.
    int32_t x0 = std::max(0, box.min.x / kGrassCellSize), y0 = std::max(0, box.min.y / kGrassCellSize);
    // The cell holding max is marked too, as unpacking marks it.
    int32_t x1 = std::min(terrain.m_nGrassX, box.max.x / kGrassCellSize + 1);
    int32_t y1 = std::min(terrain.m_nGrassY, box.max.y / kGrassCellSize + 1);
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x)
            MarkGrassCellChanged(terrain, uint32_t(x), uint32_t(y));
}

void CopyGrassCell(const Terrain& terrain, std::vector<GrassCellRef>& cells)
{
    BAS::ScopedLock lock(&GetGrassLock());
    // Copying does not clear. A caller must hold GetGrassLock across this and
    // ClearGrassChangedList, or a cell marked between the two is lost.
    cells = terrain.m_vecGrassChanged;
}

void ClearGrassChangedList(Terrain& terrain)
{
    BAS::ScopedLock lock(&GetGrassLock());
    terrain.m_vecGrassChanged.clear();
}

void PersistGrass(BAS::IPersistStream& stream, Terrain& terrain)
{
    BAS::ScopedLock lock(&GetGrassLock());
    // Saves up to version 2 carry no class names; their instances keep the stored class indices.
    bool bClassTable = GetSaveGameVersion() > 2;
    std::vector<BAS::StringKey> saved;
    if (bClassTable) {
        if (stream.IsWriting())
            saved = Classes().keys;
        PersistClassTable(stream, saved);
    }
    // No cell count is stored, so the terrain must have its final size before loading.
    for (GrassCell& cell : terrain.m_pGrassCells)
        PersistCell(stream, cell);
    if (bClassTable && !stream.IsWriting()) {
        std::vector<uint8_t> remap = ClassRemap(saved);
        for (GrassCell& cell : terrain.m_pGrassCells)
            RemapCell(cell, remap);
    }
}

} // namespace TOK
