// Packing and unpacking grass instances. Positions resolve to 12.5 units,
// headings to 11.25 degrees and scales to 6.25 percent; a packed instance is
// accepted only when its unpacked height and axis stay within the limits of
// the engine variables, so packing never moves a plant visibly.
#include "TOK/World/geGrassPack.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crDirection.h"
#include "BAS/Core/crRandom.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/edEditor.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geMapEnum.h"
#include "TOK/World/geObjectFlags.h"
#include "TOK/World/geTerrainGrass.h"

namespace TOK {

LuaInt g_varGrassPackUnderWater("gfx.GrassPackUnderWater", nullptr, 0);
LuaInt g_varGrassHeightQuantizationLimit("gfx.GrassHeightQuantizationLimit", nullptr, 10);
LuaInt g_varGrassAxisQuantizationLimit("gfx.GrassAxisQuantizationLimit", nullptr, 950);

namespace {

constexpr float kPi = 3.14159265f;

// The offset byte of a world coordinate: rounded, but a value that would
// reach the next cell stays at 255 of this one.
uint32_t OffsetByte(int32_t v)
{
    // The cast to a byte drops the whole cells and leaves the offset: with a cell size of 3200, v
    // = 3300 gives 264, which becomes 8. For v = 3195 the value is 255.6; rounding gives 256,
    // which wraps to 0, so the larger truncated byte 255 is taken.
    const float f = static_cast<float>(v) * 256.0f / static_cast<float>(kGrassCellSize);
    const auto rounded = static_cast<uint8_t>(static_cast<int64_t>(f + 0.5f));
    const auto truncated = static_cast<uint8_t>(static_cast<int64_t>(f));
    return std::max(rounded, truncated);
}

int32_t OffsetOf(uint32_t uByte)
{
    // The fraction is cut off, so byte 8 gives 100 and byte 1 gives 12, not 12.5. Byte 255 gives
    // 3187, still inside the cell.
    return static_cast<int32_t>(static_cast<float>(uByte) * (1.0f / 256.0f) * static_cast<float>(kGrassCellSize));
}

// (0, 0, 1) turned by the heading about the object's axis.
BAS::Vector3f UpOf(const BAS::Point& axis, int32_t iHeading)
{
    // The axis is 4.12 fixed point, so dividing by 4096 makes a unit vector. For the axis (0, 0,
    // 4096) the result is (0, 0, 1) at any heading.
    const float kx = axis.x / 4096.0f, ky = axis.y / 4096.0f, kz = axis.z / 4096.0f;
    const float a = static_cast<float>(iHeading) * kPi / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    // Rodrigues with v = (0, 0, 1): k x v = (ky, -kx, 0), k . v = kz.
    return {ky * s + kx * kz * (1 - c), -kx * s + ky * kz * (1 - c), c + kz * kz * (1 - c)};
}

bool IsWetAt(const Terrain& terrain, const BAS::Point& p)
{
    // Water exactly level with the ground counts as dry.
    return int32_t(SampleHeightGrid(p, terrain, terrain.m_pWater)) - int32_t(SampleHeightGrid(p, terrain, terrain.m_pHeight)) > 0;
}

GrassCell* CellAt(Terrain& terrain, int32_t x, int32_t y)
{
    // Null outside the grid. Callers that dereference the result without a test rely on a cell
    // range already clamped to the grid.
    if (x < 0 || y < 0 || x >= terrain.m_nGrassX || y >= terrain.m_nGrassY) return nullptr;
    return &terrain.m_pGrassCells[static_cast<size_t>(y) * static_cast<size_t>(terrain.m_nGrassX) + static_cast<size_t>(x)];
}

// Cells min / 3200 (not below 0) up to, not including, iEnd.
struct CellRange {
    int32_t x0, y0, x1, y1;
};

template <class Fn>
void ForCells(const CellRange& r, Fn fn)
{
    // An empty or inverted range makes no calls, so a box wholly past the grid's far edge needs no
    // test of its own.
    for (int32_t y = r.y0; y < r.y1; ++y)
        for (int32_t x = r.x0; x < r.x1; ++x) fn(x, y);
}

// Whole cells from min's cell through max's cell.
CellRange CellsThrough(const BAS::Box& box, const Terrain& terrain)
{
    // The end is exclusive, hence the + 1: a max.x of 6399 ends at cell 2 and visits cell 1 last,
    // while 6400 brings cell 2 in as well.
    return {std::max(0, box.min.x / kGrassCellSize), std::max(0, box.min.y / kGrassCellSize),
            std::min(terrain.m_nGrassX, box.max.x / kGrassCellSize + 1),
            std::min(terrain.m_nGrassY, box.max.y / kGrassCellSize + 1)};
}

void Shuffle(GrassCell& cell)
{
    // Without a generator the order stays as it is. Otherwise entry k is swapped with an entry
    // picked by a draw over the k + 1 entries up to and including itself.
    if (!BAS::g_AsyncRandomGenerator) return;
    for (size_t k = 1; k < cell.size(); ++k)
        std::swap(cell[k], cell[static_cast<size_t>(BAS::g_AsyncRandomGenerator->Rand(static_cast<int32_t>(k) + 1))]);
}

GrassRecord RecordOf(GameObject& object)
{
    // One time is used for position, axis and angle, so they describe the same moment. The
    // record's iClass stays 0, since packing looks the class up by its key.
    const int32_t t = object.GetTime();
    const BAS::Point pos = object.GetVisualPos(t);
    GrassRecord record;
    record.x = pos.x;
    record.y = pos.y;
    record.z = pos.z;
    record.classKey = object.GetClass();
    record.iScale = object.GetWorldScale();
    record.axis = object.GetVisualAxis(t);
    record.iHeading = object.GetVisualAngleDegrees(t);
    return record;
}

bool IsGrassObject(const GameObject& object)
{
    const StaticClassInfo* pInfo = object.GetStaticClassInfo();
    // The editor's cursor object can be of a grass class too; without the flag test it would be
    // baked into the terrain and destroyed.
    return pInfo && pInfo->is_bakegrass && !(object.m_gofFlags & gofEditorCursorObj);
}

} // namespace

uint32_t PackGrassInstance(const GrassRecord& record, const Terrain& terrain, int32_t& cellX, int32_t& cellY)
{
    // Set before the class test, because the caller gets the cell even when the result is 0.
    cellX = record.x / kGrassCellSize;
    cellY = record.y / kGrassCellSize;
    const int32_t iClass = FindGrassClass(record.classKey);
    if (iClass < 0) return 0;
    // Rounds to the nearest of 32 sizes: scale 100 gives 3300 / 200 - 1 = 15, which unpacks to 16
    // * 200 / 32 = 100. Scale 30 gives 4 and comes back as 31. Scales beyond 200 end at size 31.
    const int64_t iSize = std::clamp<int64_t>((int64_t(record.iScale) * 32 + 100) / 200 - 1, 0, 31);
    const BAS::Vector3f up = UpOf(record.axis, record.iHeading);
    const BAS::Vector3f n = GetTerrainNormalAt(BAS::Point(record.x, record.y), terrain);
    // Upright wins when the plant's up vector is at least as close to the vertical as to the
    // terrain normal. On flat ground the two are equal, and the tie goes to upright.
    const uint32_t uUpright = n.x * up.x + n.y * up.y + n.z * up.z <= up.z ? 1 : 0;
    // The remainder keeps the sign in C++, so a heading of -30 must be lifted to 330.
    int32_t h = record.iHeading % 360;
    if (h < 0) h += 360;
    // The mask closes the circle: 355 degrees rounds to step 32, which becomes step 0.
    const uint32_t uAngle = static_cast<uint32_t>(static_cast<int32_t>(static_cast<float>(h) * 32.0f / 360.0f + 0.5f)) & 31;
    // Each multiplication shifts the earlier fields up by the width of the next one. The class has
    // five bits, so its index must stay below 32 or it would spill into the y byte.
    return ((((OffsetByte(record.x) * 256 + OffsetByte(record.y)) * 32 + uint32_t(iClass)) * 32 + uint32_t(iSize)) * 2 +
            uUpright) * 32 + uAngle;
}

GrassRecord UnpackGrassInstance(uint32_t uPacked, int32_t cellX, int32_t cellY, const Terrain& terrain)
{
    GrassRecord record;
    record.x = OffsetOf(uPacked >> 24);
    record.y = OffsetOf((uPacked >> 16) & 0xFF);
    const BAS::Point world(cellX * kGrassCellSize + record.x, cellY * kGrassCellSize + record.y);
    // Sampled at the unpacked position, so the height error measured later includes the effect of
    // the sideways shift.
    record.z = SampleHeightGrid(world, terrain, terrain.m_pHeight);
    record.iClass = static_cast<int32_t>(GrassInstanceClass(uPacked));
    const std::vector<BAS::StringKey> classes = GetGrassClasses();
    // An index past the end of the class list gives a default key instead of reading beyond the
    // vector.
    record.classKey = size_t(record.iClass) < classes.size() ? classes[size_t(record.iClass)] : BAS::StringKey();
    record.iScale = static_cast<int32_t>((((uPacked >> 6) & 31) + 1) * 200 / 32);
    BAS::Point up(0, 0, 4096);
    // With the upright bit clear the plant stands along the terrain normal, scaled back to 4.12.
    if (!((uPacked >> 5) & 1)) {
        const BAS::Vector3f n = GetTerrainNormalAt(world, terrain);
        up = BAS::Point(int32_t(n.x * 4096.0f), int32_t(n.y * 4096.0f), int32_t(n.z * 4096.0f));
    }
    const int32_t d = static_cast<int32_t>(static_cast<float>(uPacked & 31) * (1.0f / 32.0f) * 360.0f);
    // The mean of the vertical and up. If up points straight down the mean is zero, and a
    // horizontal axis does the same job. The 180 degrees added to d below cancel the half turn's
    // own twist: for an upright plant both turns are about the vertical, d + 180 + 180, which is d
    // again.
    BAS::Point half(up.x / 2, up.y / 2, (up.z + 4096) / 2);
    if (half.x == 0 && half.y == 0 && half.z == 0) half = BAS::Point(0, 4096, 0);
    // The turn about the vertical, then half a turn about the halfway vector,
    // which carries the vertical onto up.
    const BAS::AxisAngle r = BAS::ComposeAxisAngles(BAS::Point(0, 0, 4096), (d + 180) * 60, half, 10800);
    record.axis = r.axis;
    record.iHeading = static_cast<int32_t>(static_cast<float>(r.angle) * (1.0f / 60.0f)) % 360;
    return record;
}

bool GrassInstanceMatches(int32_t cellX, int32_t cellY, uint32_t uPacked, const GrassRecord& record,
                          const Terrain& terrain)
{
    const GrassRecord unpacked = UnpackGrassInstance(uPacked, cellX, cellY, terrain);
    // Tested where the unpacked plant would stand, not where the object stands now.
    if (g_varGrassPackUnderWater.Get() == 0 &&
        IsWetAt(terrain, BAS::Point(cellX * kGrassCellSize + unpacked.x, cellY * kGrassCellSize + unpacked.y)))
        return false;
    // Subtracting in 64 bits avoids overflow. The limit is scaled by 0.01 as well, so it is in
    // plain height units: at the default 10 a difference of 10 passes and 11 fails.
    const float fHeightError = std::fabs(static_cast<float>(int64_t(record.z) - unpacked.z)) * 0.01f;
    if (fHeightError > static_cast<float>(g_varGrassHeightQuantizationLimit.Get()) * 0.01f) return false;
    // For unit axes this is the cosine of the angle between them. The default limit 950 means
    // 0.95, so axes up to about 18 degrees apart pass.
    const float fDot = (record.axis.x / 4096.0f) * (unpacked.axis.x / 4096.0f) +
                       (record.axis.y / 4096.0f) * (unpacked.axis.y / 4096.0f) +
                       (record.axis.z / 4096.0f) * (unpacked.axis.z / 4096.0f);
    return fDot >= static_cast<float>(g_varGrassAxisQuantizationLimit.Get()) * 0.001f;
}

void DedupeGrassCell(GrassCell& cell)
{
    // The key is the upper 16 bits, x then y. A failed emplace leaves the earlier instance in
    // place, and walking the map gives the sorted order.
    std::map<uint32_t, uint32_t> kept;
    for (uint32_t uPacked : cell)
        if (!kept.emplace(uPacked >> 16, uPacked).second) BAS_LOG(BAS::g_catDebug, "duplicate");
    cell.clear();
    for (const auto& [uKey, uPacked] : kept) cell.push_back(uPacked);
}

void PackGrassInBox(const BAS::Box& box, Terrain& terrain)
{
    IMap* pMap = g_pGameSession ? g_pGameSession->GetRealmMap(false) : nullptr;
    if (!pMap) return;
    BAS::Box snapped;
    // Whole cells, clamped to the grid: min.x 5000 becomes 3200 and max.x 7000 becomes 9600, if
    // the grid reaches that far.
    snapped.min = BAS::Point(std::max(0, box.min.x / kGrassCellSize) * kGrassCellSize,
                             std::max(0, box.min.y / kGrassCellSize) * kGrassCellSize);
    snapped.max = BAS::Point(std::min(terrain.m_nGrassX, box.max.x / kGrassCellSize + 1) * kGrassCellSize,
                             std::min(terrain.m_nGrassY, box.max.y / kGrassCellSize + 1) * kGrassCellSize);
    MapObjectList objects;
    pMap->CollectBox(snapped, objects, efVisible, kAnyEnumFlags);
    // Held to the end, so other holders of the lock see a cell only after its appending, deduping
    // and shuffling are done.
    BAS::ScopedLock lock(&GetGrassLock());
    for (GameObject* pObject : objects) {
        if (!IsGrassObject(*pObject)) continue;
        const GrassRecord record = RecordOf(*pObject);
        int32_t cellX, cellY;
        const uint32_t uPacked = PackGrassInstance(record, terrain, cellX, cellY);
        GrassCell* pCell = CellAt(terrain, cellX, cellY);
        // An object at the edge may fall in a cell outside the grid, hence the null test. The
        // match comes last because it unpacks the instance again.
        if (uPacked == 0 || !pCell || !GrassInstanceMatches(cellX, cellY, uPacked, record, terrain)) continue;
        pCell->push_back(uPacked);
        pMap->DestroyDeferred(*pObject);
    }
    const CellRange cells{snapped.min.x / kGrassCellSize, snapped.min.y / kGrassCellSize,
                          snapped.max.x / kGrassCellSize, snapped.max.y / kGrassCellSize};
    // Runs before the shuffle because it leaves each cell sorted by position. Instances already in
    // a cell precede those just appended, so they win over a new one at the same position.
    if (IsEditorActive())
        ForCells(cells, [&](int32_t x, int32_t y) {
            if (GrassCell* pCell = CellAt(terrain, x, y); !pCell->empty()) DedupeGrassCell(*pCell);
        });
    // Each cell of the range is shuffled and marked, even one that gained nothing.
    ForCells(cells, [&](int32_t x, int32_t y) {
        Shuffle(*CellAt(terrain, x, y));
        MarkGrassCellChanged(terrain, uint32_t(x), uint32_t(y));
    });
}

void UnpackGrassToObjects(const BAS::Box& box, Terrain& terrain)
{
    BAS::ScopedLock lock(&GetGrassLock());
    ForCells(CellsThrough(box, terrain), [&](int32_t x, int32_t y) {
        GrassCell& cell = *CellAt(terrain, x, y);
        for (uint32_t uPacked : cell) {
            const GrassRecord record = UnpackGrassInstance(uPacked, x, y, terrain);
            // An instance without a class makes no object, yet it is removed with the rest when
            // the cell is cleared.
            if (record.classKey.IsEmpty()) continue;
            auto* pObject = new GameObject(NewLuaClassInstance(record.classKey, -1), false);
            pObject->PlaceAt(BAS::Point(x * kGrassCellSize + record.x, y * kGrassCellSize + record.y, record.z));
            pObject->SetScale(record.iScale);
            pObject->SetAxis(record.axis, pObject->GetTime(), 0);
            // Degrees to minutes of arc.
            pObject->SetAngle(record.iHeading * 60, pObject->GetTime(), 0);
            pObject->m_gofFlags |= gofPermanent;
        }
        // Emptied under the same lock, so no plant remains both as an instance and as an object.
        cell.clear();
        MarkGrassCellChanged(terrain, uint32_t(x), uint32_t(y));
    });
}

} // namespace TOK
