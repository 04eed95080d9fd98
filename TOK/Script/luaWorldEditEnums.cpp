/*
 * Works on a map's objects as the map enumerates them. The duplicate pass has two steps: OnObject
 * copies the keys of permanent objects into records, and DestroyDuplicates, called after the
 * enumeration, sorts them and deletes the repeats. The other enumerators act on each object as it
 * arrives, handing it to deferred destruction or counting it by class.
 */
#include "TOK/Script/luaWorldEditEnums.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "BAS/Core/crDebug.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geGameObjectEx.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geObjectFlags.h"

namespace TOK {

namespace {

using Record = CleanupDataCollectEnum::Record;

auto Position(const Record& r) { return std::tie(r.pos.x, r.pos.y, r.pos.z); }
auto Shape(const Record& r) { return std::tie(r.iScale, r.axis.x, r.axis.y, r.axis.z, r.iDegrees); }

// Position, class name, scale, axis, angle, and the handle last, so the
// lowest handle of a run of duplicates comes first.
bool RecordLess(const Record& a, const Record& b)
{
    if (Position(a) != Position(b)) return Position(a) < Position(b);
    if (const int iClass = std::strcmp(a.cls.c_str(), b.cls.c_str())) return iClass < 0;
    if (Shape(a) != Shape(b)) return Shape(a) < Shape(b);
    return a.uHandle < b.uHandle;
}

bool IsDuplicate(const Record& a, const Record& b)
{
    return Position(a) == Position(b) && std::strcmp(a.cls.c_str(), b.cls.c_str()) == 0 && Shape(a) == Shape(b);
}

} // namespace

int CleanupDataCollectEnum::OnObject(GameObject& object)
{
    // Angles are in sixtieths of a degree here, so 5400 and 5459 both become 90 and can still
    // match.
    if (object.m_gofFlags & gofPermanent)
        m_records.push_back({object.m_ptPos, object.GetClass(), object.m_nScale, object.GetAxis(),
                             object.GetAngle() / 60, object.GetHandle().m_value, &object});
    return 1;
}

int32_t CleanupDataCollectEnum::DestroyDuplicates()
{
    std::sort(m_records.begin(), m_records.end(), RecordLess);
    std::vector<GameObject*> duplicates;
    // Equal records are neighbours after the sort, so comparing with the one before finds every
    // repeat: of a set with handles 5, 9 and 12, the objects 9 and 12 go.
    for (size_t i = 1; i < m_records.size(); ++i)
        if (IsDuplicate(m_records[i], m_records[i - 1])) duplicates.push_back(m_records[i].pObject);
    m_records.clear();
    for (GameObject* pObject : duplicates) delete pObject;
    return static_cast<int32_t>(duplicates.size());
}

int DelObjects::OnObject(GameObject& object)
{
    // The map's deferred destruction: the object leaves its slot now and is
    // deleted at the map's next post-frame update.
    IMap* pMap = object.GetMap();
    if (pMap && !(object.m_gofFlags & gofOwned)) pMap->DestroyDeferred(object);
    return 1;
}

int ReportObjectMemoryEnum::OnObject(GameObject& object)
{
    const BAS::StringKey cls = object.GetClass();
    ++m_nObjects;
    ++m_objectsByClass[cls];
    if (object.HasDefaultExtension()) return 1;
    ++m_nOwnExtensions;
    // The class must be looked up before its count is raised below, since raising it adds the
    // entry; the members are thus reported for the first such object of a class only.
    if (!m_extensionsByClass.contains(cls) && ReportObjectMembers(object.GetEx()) && BAS::g_catDebug.m_bEnabled)
        BAS::Log(BAS::g_catDebug, "(Different members in class %s)", cls.c_str());
    ++m_extensionsByClass[cls];
    return 1;
}

} // namespace TOK
