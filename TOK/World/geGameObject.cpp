/*
 * Carries a game object from creation through placement and flag changes to teardown. Settings
 * that few objects need sit in an extension part that starts as one shared default, so setters get
 * the object its own part before storing there. Position changes and enum flags go through
 * whichever map GetMap picks at that moment. Surface stamps are taken off before a move and put
 * back after it. Sounds, groups, surfaces and attachment updates are reached through hooks, each
 * tested for null because it may not be installed.
 */
#include "TOK/World/geGameObject.h"

#include <algorithm>
#include <new>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crException.h"
#include "BAS/Core/crMath.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/edEditor.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geObjectHooks.h"
#include "TOK/World/geObjectRayFrame.h"
#include "TOK/World/geRenderObj.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/Script/luaVar.h"
#include "TOK/Path/pfPath.h"

namespace TOK {

ObjectHooks g_objectHooks;

namespace {

LuaInt s_varFadeCullRadius("const.FadeCullRadius", nullptr, 90);

} // namespace

int32_t FadeCullRadius() { return s_varFadeCullRadius.Get(); }

namespace {

void ClearAllSurfaces(GameObject& object)
{
    if (g_objectHooks.pfnClearSurfaces) g_objectHooks.pfnClearSurfaces(object, kAllSurfaceKinds);
}

void ApplyAllSurfaces(GameObject& object)
{
    if (g_objectHooks.pfnApplySurfaces) g_objectHooks.pfnApplySurfaces(object, kAllSurfaceKinds);
}

} // namespace

GameObject::GameObject(IClassInstance* pClassInstance, bool bCreateScriptObject) : m_pClassInstance(pClassInstance)
{
    m_pClassInstance->SetOwner(this);
    const StaticClassInfo* c = m_pClassInstance->GetStaticClassInfo();
    // Index 0 means no slot was given, and the handle then keeps its default value.
    if (g_pHandleManager) {
        const int32_t iIndex = g_pHandleManager->AllocAsync(this);
        if (iIndex != 0) m_handle = Handle::Make(iIndex, g_pHandleManager->GetGeneration(iIndex));
    }
    if (c && c->is_TrailObject) {
        EnsureExtension();
        m_pEx->m_VisualClass = 2;
    }
    // GetMap chooses between two maps by this flag, so it has to be set before the first map call
    // below.
    SetSmallObject(c && c->small_obj);
    if (GetMap()) DetachFromMap();
    m_gofFlags |= gofAllChanged;
    m_nScale = 100;
    m_colorModifier = 0x64646464;
    m_pRenderObj = nullptr;
    // When the record's entity is also the one the class instance reports, the names match and no
    // extension part is made for it.
    BindEntity(c && c->entity ? c->entity->m_name : BAS::StringKey(), true);
    InitState();
    ApplyClassParticles();
    if (c) {
        if (c->minimap_size > 0) SetEnumFlags(efVisibleOnMinimap);
        if (c->use_billboards) SetEnumFlags(efHasBillboard);
    }
    SetFlagBit(gofNoCulling, c && c->no_culling);
    if (c && c->is_CodeRenderableObject) {
        EnsureExtension();
        m_pEx->m_VisualClass = 3;
    }
    // -1 stands for "not set" in the record; used as a mask it would turn on every bit.
    if (c && c->enumflags != -1) SetEnumFlags(static_cast<uint32_t>(c->enumflags));
    if (c && c->gameflags != -1) m_gofFlags = WithChangeBits(m_gofFlags | uint32_t(c->gameflags), uint32_t(c->gameflags));
    // -1 counts as no limit. With the default radius of 90, a maximum of 91 sets the flag and one
    // of 90 does not.
    if (c && (c->fade_distance_max == -1 || c->fade_distance_max > s_varFadeCullRadius.Get()))
        SetEnumFlags(efVisibleAfterFCR);
    auto* pLuaInstance = dynamic_cast<CLuaClassInstance*>(m_pClassInstance);
    // Script code started from here finds the entity, flags and state already in place.
    if (bCreateScriptObject && pLuaInstance && g_LuaState) CreateLuaObjectPeer(*pLuaInstance, g_LuaState, false);
}

// Needs the entity bound first. An entity that lacks the idle state starts in the one
// GetNextState(-1) gives; without an entity the idle index is kept unchecked.
void GameObject::InitState()
{
    m_nState = static_cast<int16_t>(GetIdleStateIndex());
    const Entity* pEntity = GetEntity();
    if (pEntity && !pEntity->HasState(m_nState)) m_nState = static_cast<int16_t>(pEntity->GetNextState(-1));
}

GameObject::GameObject() = default;

// The order matters: the extension part holds the parent link and the child list, and each
// destroyed child calls back into RemoveAttach on this object. That part therefore has to outlive
// the attachments and the map calls, and goes last.
GameObject::~GameObject()
{
    if (g_objectHooks.pfnEraseSurfaceCache) g_objectHooks.pfnEraseSurfaceCache(*this);
    if (GameObject* pParent = GetParent()) pParent->RemoveAttach(*this);
    m_pEx->ResetInterpolation();
    IMap* pMap = GetMap();
    // The map keeps the position of an object awaiting destruction. It is borrowed into m_ptPos
    // only while the renderer's keep hook runs, then made invalid again. The animated flag wins
    // when both keep flags are set.
    if (m_gofFlags & gofWaitingGC) {
        if (pMap) m_ptPos = pMap->GetDeferredPos(*this);
        if (g_pRendererHooks && (m_gofFlags & gofKeepRenderAnimated))
            g_pRendererHooks->pfnKeep(*this, false);
        else if (g_pRendererHooks && (m_gofFlags & gofKeepRender))
            g_pRendererHooks->pfnKeep(*this, true);
        m_ptPos = kInvalidPos;
    }
    delete m_pRenderObj;
    m_pRenderObj = nullptr;
    // Only attachments make children, and they take each child out of
    // this list as it is destroyed.
    while (!m_pEx->m_attaches.empty()) delete m_pEx->m_attaches.front();
    if (pMap) {
        ClearAllSurfaces(*this);
        DetachFromMap();
        if (IMap* pNow = GetMap()) pNow->ForgetDetached(*this);
        m_ptPos = kInvalidPos;
        m_pEx->ResetInterpolation();
    }
    if (g_objectHooks.pfnRemoveFromGroup) g_objectHooks.pfnRemoveFromGroup(*this);
    // Only a handle that is still current is given back. A positive index returns to the
    // synchronous pool, any other to the asynchronous one.
    if (m_handle.IsCurrent()) {
        const int32_t iIndex = m_handle.Index();
        if (iIndex > 0)
            g_pHandleManager->FreeSync(iIndex);
        else
            g_pHandleManager->FreeAsync(iIndex);
    }
    m_handle = Handle();
    if (g_pRendererHooks) g_pRendererHooks->pfnForget(*this);
    if (g_objectHooks.pfnForgetObjectSounds) g_objectHooks.pfnForgetObjectSounds(*this);
    delete m_pClassInstance;
    m_pClassInstance = nullptr;
    // The default part is shared with other objects and must not be deleted.
    if (!HasDefaultExtension()) delete m_pEx;
    m_pEx = nullptr;
}

// Swaps the shared default for a part of the object's own; later calls return at once. The new
// part is freshly built, not copied, so nothing is lost as long as the shared one holds its
// initial values. References to the old part taken before the call no longer point at this
// object's data.
void GameObject::EnsureExtension()
{
    if (!HasDefaultExtension()) return;
    GameObjectEx* pEx = new (std::nothrow) GameObjectEx;
    if (!pEx) BAS_THROW(BAS::ExCritical, "out of memory for the extension part of a game object");
    m_pEx = pEx;
}

// An entity set by BindEntity hides the one of the class.
Entity* GameObject::GetEntity() const
{
    if (m_pEx->m_pShapeshifterEntity) return m_pEx->m_pShapeshifterEntity;
    return m_pClassInstance ? m_pClassInstance->GetEntity() : nullptr;
}

// A bare object waiting to be loaded has no class instance yet.
BAS::StringKey GameObject::GetClass() const { return m_pClassInstance ? m_pClassInstance->GetClass() : BAS::StringKey(); }

StaticClassInfo* GameObject::GetStaticClassInfo() const
{
    return m_pClassInstance ? m_pClassInstance->GetStaticClassInfo() : nullptr;
}

void GameObject::BindEntity(BAS::StringKey entityName, bool bApplyFlags)
{
    const Entity* pClassEntity = m_pClassInstance->GetEntity();
    if (entityName == (pClassEntity ? pClassEntity->m_name : BAS::StringKey())) {
        // Tested before writing, so that a shared part with nothing to reset is left untouched;
        // the attach spot below is handled the same way.
        if (m_pEx->m_pShapeshifterEntity) m_pEx->m_pShapeshifterEntity = nullptr;
    } else {
        Entity* pEntity = entityName.IsEmpty() ? nullptr : FindEntityByKey(entityName);
        if (!pEntity && !entityName.IsEmpty()) {
            BAS_LOG_ERROR(BAS::g_catDebug, "Unable to load entity '%s' for class '%s' (wrong name?)!",
                          entityName.c_str(), GetClass().c_str());
            pEntity = GetErrorEntity();
        }
        EnsureExtension();
        m_pEx->m_pShapeshifterEntity = pEntity;
    }
    const Entity* pEntity = GetEntity();
    // Without a surface box there is nothing to stamp, so the object is marked as having no
    // surfaces.
    if (bApplyFlags && pEntity && !pEntity->HasSurfaceBox()) SetEnumFlags(efNoSurfaces | efNoGeometricSurf);
    if (m_pEx->m_idxAttachSpot != -1) m_pEx->m_idxAttachSpot = -1;
    SetBoneAttached(false);
}

// The answer can change during an object's life, as it follows the small-object flag and the
// editor's switch, so callers ask again instead of keeping the pointer.
IMap* GameObject::GetMap() const
{
    if (!g_pGameSession) return nullptr;
    return g_pGameSession->GetRealmMap(IsSmallObject() && !g_bEditorHoldsSmallObjects);
}

void GameObject::PlaceAt(const BAS::Point& ptWanted)
{
    BAS::Point pt = ptWanted;
    if (IsTerrainDecal(*this)) pt.z = BAS::Point::kNoZ;
    IMap* pMap = GetMap();
    if (pMap) {
        // The stamps must come off while the object still has its old position; they are applied
        // again once the new one is stored.
        ClearAllSurfaces(*this);
        pMap->Move(*this, pt);
    }
    m_ptPos = pt;
    bool bResetInterpolation = false;
    if (m_pEx->m_ptPrevPos != kInvalidPos) {
        // With equal orientations no turn is left to blend, so the whole previous placement is
        // dropped at the end. Otherwise the turn goes on, and only the movement is cut short by
        // making the new point the previous one with no duration.
        if (m_pEx->m_PrevOrientation == m_Orientation) {
            bResetInterpolation = true;
        } else {
            m_pEx->m_ptPrevPos = pt;
            m_pEx->m_timePosDelta = 0;
        }
    }
    m_gofFlags |= gofPosChanged;
    // The cached ground height belonged to the old position.
    m_zGroundCache = BAS::Point::kNoZ;
    if (!m_pEx->m_attaches.empty() && g_objectHooks.pfnUpdateAttaches)
        g_objectHooks.pfnUpdateAttaches(*this, GetTime(), pt, GetAngle(), GetAxis());
    if (pMap) ApplyAllSurfaces(*this);
    if (bResetInterpolation) m_pEx->ResetInterpolation();
}

void GameObject::DetachFromMap()
{
    // Surfaces and map entry are dropped while m_ptPos still holds the old place; only then is it
    // made invalid.
    ClearAllSurfaces(*this);
    if (IMap* pMap = GetMap()) pMap->Detach(*this);
    m_ptPos = kInvalidPos;
    m_pEx->ResetInterpolation();
}

void GameObject::ScheduleDestroy()
{
    if (IMap* pMap = GetMap()) pMap->DestroyDeferred(*this);
}

void GameObject::ForgetFromMap()
{
    if (IMap* pMap = GetMap()) pMap->ForgetDetached(*this);
    m_ptPos = kInvalidPos;
    m_pEx->ResetInterpolation();
}

uint32_t GameObject::GetEnumFlags()
{
    IMap* pMap = GetMap();
    return pMap ? pMap->GetEnumFlags(*this) : _efReserved;
}

void GameObject::SetEnumFlags(uint32_t uMask)
{
    // The flags live in the map, so without one the request is lost and nothing is remembered for
    // later.
    if (IMap* pMap = GetMap()) pMap->SetEnumFlags(*this, pMap->GetEnumFlags(*this) | uMask);
}

void GameObject::ClearEnumFlags(uint32_t uMask)
{
    if (IMap* pMap = GetMap()) pMap->AssignEnumFlags(*this, pMap->GetEnumFlags(*this) & ~uMask);
}

void GameObject::SetHierarchyEnumFlags(uint32_t uMask)
{
    SetEnumFlags(uMask);
    for (GameObject* pChild : m_pEx->m_attaches) pChild->SetHierarchyEnumFlags(uMask);
}

void GameObject::ClearHierarchyEnumFlags(uint32_t uMask)
{
    ClearEnumFlags(uMask);
    for (GameObject* pChild : m_pEx->m_attaches) pChild->ClearHierarchyEnumFlags(uMask);
}

void GameObject::SetHierarchyFlags(uint32_t uMask)
{
    m_gofFlags = WithChangeBits(m_gofFlags | uMask, uMask);
    // Each child makes the same call, so it also registers itself with its own map where the mask
    // asks for that.
    for (GameObject* pChild : m_pEx->m_attaches) pChild->SetHierarchyFlags(uMask);
    if (uMask & gofAlwaysRenderable)
        if (IMap* pMap = GetMap()) pMap->AddAlwaysRenderable(*this);
}

void GameObject::ClearHierarchyFlags(uint32_t uMask)
{
    // The mask is passed beside the value because cleared bits can no longer be read from the
    // value itself.
    m_gofFlags = WithChangeBits(m_gofFlags & ~uMask, uMask);
    for (GameObject* pChild : m_pEx->m_attaches) pChild->ClearHierarchyFlags(uMask);
}

GameObject* GameObject::GetAttach(int32_t i) const
{
    return i >= 0 && i < GetNumAttaches() ? m_pEx->m_attaches[static_cast<size_t>(i)] : nullptr;
}

void GameObject::ClearSoundState()
{
    if (m_pEx->m_pSoundState) m_pEx->m_pSoundState.reset();
}

int32_t GameObject::GetCurrentLOD() const { return m_pRenderObj ? m_pRenderObj->GetCurrentLOD() : -1; }

void GameObject::GetSoundLoopPoints(int32_t& tStart, int32_t& tEnd) const
{
    const ObjectSoundState* pSound = m_pEx->m_pSoundState.get();
    // -1 stands for no sound record.
    tStart = pSound ? pSound->m_tLoopStart : -1;
    tEnd = pSound ? pSound->m_tLoopEnd : -1;
}

void GameObject::SetRenderObj(IRenderObj* pRenderObj)
{
    // Takes ownership. The old object is deleted first, so the argument must not be the one
    // already held.
    delete m_pRenderObj;
    m_pRenderObj = pRenderObj;
    // The new one may sit where a deleted one was.
    NoteRenderObjBoxChange();
}

void GameObject::SetMaterialId(BAS::StringKey id)
{
    EnsureExtension();
    m_pEx->m_idMaterial = id;
}

void GameObject::SetAnimSpeedModifier(int32_t iPercent)
{
    EnsureExtension();
    // Clamped to fit the byte and stay above 0: 0 becomes 1 and 300 becomes 255.
    m_pEx->m_animSpeedModifier = static_cast<uint8_t>(std::clamp(iPercent, 1, 255));
}

void GameObject::SetSIModulation(uint8_t uPercent)
{
    EnsureExtension();
    m_pEx->m_siModulation = uPercent;
}

void GameObject::SetColor(uint32_t uColor)
{
    EnsureExtension();
    m_pEx->m_color = uColor;
}

void GameObject::SetPath(IPath* pPath)
{
    EnsureExtension();
    // The object owns the path from here on, and the previous one is destroyed.
    m_pEx->m_pPath.reset(pPath);
}

// The shared default holds 0 already, so 0 needs no part of its own.
void GameObject::SetBlendTime(int32_t t)
{
    if (t != 0) EnsureExtension();
    if (!HasDefaultExtension()) m_pEx->m_tBlendTime = t;
}

// A zero on the shared part returns early, as in SetBlendTime. The start of a sound record moves
// along, which keeps it equal to the state time.
void GameObject::SetStateTime(int32_t t)
{
    if (t != 0) EnsureExtension();
    if (HasDefaultExtension()) return;
    m_pEx->m_tStateTime = t;
    if (m_pEx->m_pSoundState) m_pEx->m_pSoundState->m_tStart = t;
}

void GameObject::SetSoundLoopPoints(int32_t tStart, int32_t tEnd)
{
    EnsureExtension();
    // The loop points live in the sound record, so without one the values are dropped.
    if (ObjectSoundState* pSound = m_pEx->m_pSoundState.get()) {
        pSound->m_tLoopStart = tStart;
        pSound->m_tLoopEnd = tEnd;
    }
}

void GameObject::SetParticleFile(BAS::StringKey id)
{
    // An object with an entity keeps its look; only one without can become a particle object.
    if (GetEntity()) return;
    EnsureExtension();
    m_pEx->m_VisualClass = 1;
    m_pEx->m_idParFile = id;
}

void GameObject::ApplyClassParticles()
{
    const StaticClassInfo* c = GetStaticClassInfo();
    if (c && !c->ParSystem.empty()) {
        EnsureExtension();
        m_pEx->m_idParFile = BAS::StringKey(c->ParSystem.c_str());
    } else if (!m_pEx->m_idParFile.IsEmpty()) {
        // Clears an id left from an earlier setting when the class names no particle system.
        m_pEx->m_idParFile = BAS::StringKey();
    }
}

GameObject* CreateGameObject(BAS::StringKey cls)
{
    const StaticClassInfo* c = LookupCreatableClass(cls);
    if (!c) {
        BAS_LOG_ERROR(g_catClasses, "Cannot create an object of class '%s': no such class", cls.c_str());
        return nullptr;
    }
    // The constructor cannot return null, so a free handle is checked for here, before anything is
    // allocated.
    if (!g_pHandleManager || !g_pHandleManager->HasFreeAsync()) {
        BAS_LOG_ERROR(g_catHandle, "Cannot create an object of class '%s': no free handle", cls.c_str());
        return nullptr;
    }
    CLuaClassInstance* pInstance = NewLuaClassInstance(cls, -1);
    // Memory is taken apart from construction so that a failure can still delete the class
    // instance, which no object owns yet. Once constructed, the object owns it.
    void* pMemory = ::operator new(sizeof(GameObject), std::nothrow);
    if (!pMemory) {
        delete pInstance;
        return nullptr;
    }
    return new (pMemory) GameObject(pInstance, !c->no_luaobject);
}

Handle CreateGameObjectHandle(BAS::StringKey cls)
{
    GameObject* pObject = CreateGameObject(cls);
    return pObject ? pObject->m_handle : Handle();
}

int32_t Length2D(const BAS::Point& v)
{
    // The squares need 64 bits: (60000, 80000) sums to 10,000,000,000, while the root, 100000,
    // fits in 32.
    const int64_t x = v.x;
    const int64_t y = v.y;
    return static_cast<int32_t>(BAS::ISqrt64(static_cast<uint64_t>(x * x + y * y)));
}

} // namespace TOK
