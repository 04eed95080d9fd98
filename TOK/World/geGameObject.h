#pragma once
// A game object: every placed thing of the world, the realm included. The
// core is small; what only some objects need lives in the extension part,
// shared until written. The class peer ties the object to its script class
// and script object, the handle is how everything else refers to it, and
// its realm's map keeps its place and enum flags.
#include <cstdint>
#include <memory>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "BAS/Core/crRefCount.h"
#include "BAS/Core/crStringKey.h"
#include "BAS/Files/psPersistStream.h"
#include "TOK/World/geGameObjectEx.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geObjectFlags.h"

namespace TOK {

class Entity;
class IClassInstance;
class IMap;
class IRenderObj;
struct ObjectRayFrame;
struct SpotRange;
struct StaticClassInfo;
struct SurfaceCollection;
struct SurfaceTriangle;

// "const.FadeCullRadius", metres: objects nearer than this are near for the renderer.
int32_t FadeCullRadius();

class GameObject : public BAS::IPersistent {
public:
    // Takes ownership of the peer; bCreateScriptObject calls PlaceObject.
    GameObject(IClassInstance* pClassInstance, bool bCreateScriptObject);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // The bare object the persistence factory fills: no class instance,
    // handle, map or script object yet.
    static GameObject* CreateBare();
    void Persist(BAS::IPersistStream& stream) override;
    uint32_t GetPersistId() override { return BAS::PersistCode("gobj"); }
    // Out of its attach tree, so that destroying a failed read's objects
    // deletes no child twice.
    void ForgetReadLinks() override;

    // Its own extension part; out of memory throws BAS::ExCritical.
    void EnsureExtension();
    // A name other than the class entity's makes the object a shape-shifter;
    // an unknown one is logged and the error entity takes its place.
    void BindEntity(BAS::StringKey entityName, bool bApplyFlags);
    Entity* GetEntity() const;
    BAS::StringKey GetClass() const;
    StaticClassInfo* GetStaticClassInfo() const;
    IClassInstance* GetClassInstance() const { return m_pClassInstance; }
    // Null without a session or a current realm.
    IMap* GetMap() const;

    void PlaceAt(const BAS::Point& pt);
    void DetachFromMap();
    void ScheduleDestroy();
    void ForgetFromMap();

    void SetEnumFlags(uint32_t uMask);
    void ClearEnumFlags(uint32_t uMask);
    // From the object's map; _efReserved without one.
    uint32_t GetEnumFlags();
    void SetHierarchyEnumFlags(uint32_t uMask);
    void ClearHierarchyEnumFlags(uint32_t uMask);
    // Also on every child; gofAlwaysRenderable registers with the map.
    void SetHierarchyFlags(uint32_t uMask);
    void ClearHierarchyFlags(uint32_t uMask);
    int32_t GetNumAttaches() const { return static_cast<int32_t>(m_pEx->m_attaches.size()); }
    GameObject* GetAttach(int32_t i) const;
    void ClearSoundState();

    int32_t GetCurrentLOD() const;
    // The members of the object's group ring, the object first; nothing for
    // an object that is not grouped (see geObjectGroups.cpp).
    class IGroupEnum : public virtual BAS::IRefCounted {
    public:
        virtual bool Next() = 0;
        virtual GameObject* Current() = 0;
        virtual void Reset() = 0;
    };
    bool IsGrouped() const;
    BAS::RCPtr<IGroupEnum> EnumGroup() const;

    // Visual settings (see geObjectVisual.cpp).
    BAS::StringKey GetMaterialId() const { return m_pEx->m_idMaterial; }
    BAS::StringKey GetParticlesId() const { return m_pEx->m_idParFile; }
    // The opacity times each parent's, percent.
    int32_t GetWorldOpacity() const;
    // Moves the player flag in the map along; without a map only the number.
    void SetPlayer(int8_t iPlayer);
    // The realm's enemies of the object's player; 0 without a realm.
    uint32_t GetEnemies() const;
    // The mesh counts through the renderer; 0 without one or an entity.
    int32_t GetNumVertices();
    int32_t GetNumTris();
    // Destroyed after the next presented frame; nothing without a renderer.
    void QueueRenderObjDestroy();
    bool HasDefaultExtension() const { return m_pEx == &GetDefaultExtension(); }
    int8_t GetVisualClass() const { return m_pEx->m_VisualClass; }
    int8_t GetPlayer() const { return m_pEx->m_nPlayer; }
    uint8_t GetAnimSpeedModifier() const { return m_pEx->m_animSpeedModifier; }
    uint8_t GetSIModulation() const { return m_pEx->m_siModulation; }
    int16_t GetAttachSpot() const { return m_pEx->m_idxAttachSpot; }
    GameObject* GetParent() const { return m_pEx->m_pParent; }
    IPath* GetPath() const { return m_pEx->m_pPath.get(); }
    int32_t GetStateTime() const { return m_pEx->m_tStateTime; }
    int32_t GetBlendTime() const { return m_pEx->m_tBlendTime; }
    int32_t GetBornTime() const { return m_pEx->m_tBorn; }
    int32_t GetBornAnimTime() const { return m_pEx->m_tBornAnim; }
    uint32_t GetColor() const { return m_pEx->m_color; }
    uint8_t GetOpacity() const { return static_cast<uint8_t>(m_colorModifier >> 24); }
    void SetOpacity(uint8_t uOpacity) { m_colorModifier = (m_colorModifier & 0x00FFFFFF) | uint32_t(uOpacity) << 24; }
    uint32_t GetColorModifier() const { return m_colorModifier & 0x00FFFFFF; }
    void SetColorModifier(uint32_t uColor) { m_colorModifier = (m_colorModifier & 0xFF000000) | (uColor & 0x00FFFFFF); }
    bool IsSmallObject() const { return (m_gofFlags & gofSmallObject) != 0; }
    void SetSmallObject(bool b) { SetFlagBit(gofSmallObject, b); }
    bool IsBoneAttached() const { return (m_gofFlags & gofBoneAttached) != 0; }
    void SetBoneAttached(bool b) { SetFlagBit(gofBoneAttached, b); }
    bool IsNoCulling() const { return (m_gofFlags & gofNoCulling) != 0; }
    void GetSoundLoopPoints(int32_t& tStart, int32_t& tEnd) const;
    void SetRenderObj(IRenderObj* pRenderObj);
    IRenderObj* GetRenderObj() const { return m_pRenderObj; }

    void SetMaterialId(BAS::StringKey id);
    void SetAnimSpeedModifier(int32_t iPercent);
    void SetSIModulation(uint8_t uPercent);
    void SetColor(uint32_t uColor);
    void SetPath(IPath* pPath);
    void SetBlendTime(int32_t t);
    void SetStateTime(int32_t t);
    void SetSoundLoopPoints(int32_t tStart, int32_t tEnd);
    void SetParticleFile(BAS::StringKey id);
    void ApplyClassParticles();

    const GameObjectEx& GetEx() const { return *m_pEx; }

    // Placement. The stored value changes at once; the drawn pose blends
    // from the previous placement over [t, t + d] of the object clock.
    int32_t GetTime() const;
    void SetPos(const BAS::Point& pt, int32_t t, int32_t d);
    void SetAngle(int32_t iMinutes, int32_t t, int32_t d);
    void SetAxis(const BAS::Point& axis, int32_t t, int32_t d);
    void Rotate(int32_t iDegrees, const BAS::Point& axis, int32_t t, int32_t d);
    void SetMirrored(bool bMirrored);
    BAS::Point GetAxis() const { return {m_Orientation.m_axisX, m_Orientation.m_axisY, m_Orientation.m_axisZ}; }
    int32_t GetAngle() const { return m_Orientation.m_angle; }
    bool HasPrevPlacement() const { return m_pEx->HasPrevPlacement(); }

    // The drawn pose; not const: they fill the ground and orientation caches.
    BAS::Point GetVisualPos(int32_t t);
    BAS::Point GetVisualPosNow() { return IsDrawnAtStoredPos() ? m_ptPos : GetVisualPos(GetTime()); }
    // Unattached, not blending and with a height: drawn where stored, at any time.
    bool IsDrawnAtStoredPos() const
    {
        return !m_pEx->m_pParent && (m_pEx->m_timePosDelta == 0 || !m_pEx->HasPrevPlacement()) && m_ptPos.HasZ();
    }
    int32_t GetVisualAngle(int32_t t);
    int32_t GetVisualAngleDegrees(int32_t t) { return GetVisualAngle(t) / 60; }
    BAS::Point GetVisualAxis(int32_t t);
    void UpdateAttachOrientation(int32_t t);
    // Terrain, water or bridge under the point; kNoZ without a realm.
    int32_t GetGroundZ(const BAS::Point& pt);
    int32_t GetBridgeProgress(const BAS::Point& pt);
    void LoadBridgePoints();

    // Surfaces in the terrain grids (see geObjectSurfaces.cpp): the world
    // triangles of one kind at the drawn pose, or as cached when stamped.
    void GetWorldSurfaces(int32_t iKind, std::vector<SurfaceTriangle>& triangles);
    // This object and its children, into one collection.
    void CollectSurfaces(SurfaceCollection& collection, uint32_t uKinds);
    void ApplySurfaces(uint32_t uKinds);
    void ClearSurfaces(uint32_t uKinds);
    // The rectangle of the four turned corners of a local box, unmirrored.
    BAS::Box LocalBoxToWorld(const BAS::Box& local);
    BAS::Point GetVelocity() const;

    // Of the root of the attach tree.
    int32_t TimeToPosInterpolationEnd() const;
    int32_t TimeToAngleInterpolationEnd() const;
    int32_t TimeToAxisInterpolationEnd() const;
    // Record tests only, for the renderer's every frame; a root object's
    // answers are inline, as most drawn objects are roots.
    bool IsMovingOrRotating() const
    {
        if (m_gofFlags & gofPosChanged) return true;
        return GetParent() ? IsParentMovingOrRotating() : IsRootMoving();
    }
    bool IsOrientationChanging() const
    {
        if (m_gofFlags & gofOrientChanged) return true;
        return GetParent() ? IsAttachedOrientationChanging() : IsRootTurning();
    }
    bool IsTransformChanged() const;
    const GameObject& GetRoot() const;
    Handle GetHandle() const { return m_handle; }

    BAS::Point m_ptPos = kInvalidPos;
    Orientation m_Orientation;
    IClassInstance* m_pClassInstance = nullptr;
    IRenderObj* m_pRenderObj = nullptr;
    GameObjectEx* m_pEx = &GetDefaultExtension();
    uint32_t m_colorModifier = 0x64646464;
    int32_t m_zGroundCache = BAS::Point::kNoZ;
    uint32_t m_gofFlags = 0;
    int16_t m_idxMapSlot = 0;
    int16_t m_nState = -1;
    uint16_t m_nScale = 100;
    Handle m_handle;
    // Made by the first ray at the object, made again when it has moved.
    std::unique_ptr<ObjectRayFrame> m_pRayFrame;

    // The state with its state time, changed surfaces, children re-seated on
    // spots of the new state and the state's sound.
    void SetState(int32_t iState);
    static void ReportInvalidState(int32_t iState, const GameObject& object);
    // Fills the sound record; the listener plays it. The loop points reset.
    void SetSoundState(BAS::StringKey sound, int32_t tStart);
    // An explicit sound survives a state without sound and is dropped once
    // played out.
    void SetSoundStateAt(BAS::StringKey sound, int32_t tStart, bool bExplicit);
    void SetSoundStateNow(BAS::StringKey sound, bool bExplicit);
    // "silence" and the current time without a record.
    void GetSound(BAS::StringKey& sound, int32_t& tStart) const;
    // A looping state sound starts again with every loop of the animation.
    void GetSoundPlayback(BAS::StringKey& sound, int32_t& tStart) const;
    // Frees the record of explicit and non-looping-animation sounds.
    void ClearExplicitSound();
    // An environment sound object of its map; none without a map.
    bool IsESO() const;
    // Shape-shifters take the entity of the class, keeping state, pose and
    // children; the render object is rebuilt. False, with nothing changed,
    // for other objects and for a class without a record or an entity.
    bool ChangeEntity(BAS::StringKey cls);

    // Animation timing in ms of the object clock: the entity's times at the
    // state's and the object's speed; 0 without entity or record.
    int32_t GetAnimDuration(int32_t iState) const;
    int32_t GetActionMoment(int32_t iState) const;
    int32_t GetCurrentAnimDuration() const { return GetAnimDuration(m_nState); }
    int32_t GetCurrentActionMoment() const { return GetActionMoment(m_nState); }
    // To the action moment of this loop, or of the next once it has passed.
    int32_t TimeToActionMoment() const;
    // 1 to the duration, never 0 unless the duration is.
    int32_t TimeToAnimEnd() const;
    int32_t TimeFromAnimStart() const;
    void SetScale(int32_t iPercent);
    // The scale multiplied down the attach chain by each parent's world
    // scale and attach-spot scale.
    int32_t GetWorldScale() const { return GetParent() ? GetAttachedWorldScale() : m_nScale; }
    // A new object of the class (the empty key: this object's class, script
    // members copied) in this object's placement and state; null when none
    // could be made.
    GameObject* Clone(BAS::StringKey cls);

    // Takes a child off this object's list (the last child fills its
    // place); null when it is not there.
    GameObject* RemoveAttach(GameObject& child);
    GameObject* RemoveAttachAt(int32_t i);
    // Hangs the child on the spot (-1: the origin) and seats it there; a
    // parent without entity, or a child that is this object or one of its
    // ancestors, changes nothing (the second is logged).
    void Attach(GameObject& child, int32_t iSpot);
    void DetachFromParent();
    // End of the running blends of the attach tree's root; 0 when none runs.
    int32_t GetMotionEndTime() const;

    // Spots of the entity. Ranges are (-1, -1) when empty or without entity.
    SpotRange GetSpotRange(int32_t iState, int32_t idSpotType) const;
    SpotRange GetAllSpotsRange(int32_t iState) const;
    // A type the state lacks falls back to the origin spots; -1 for none.
    // Draws from the asynchronous generator, never the session's.
    int32_t GetRandomSpot(int32_t iState, int32_t idSpotType) const;
    // Nearest seen from above, in the unscaled local frame; lowest index on
    // ties.
    int32_t GetNearestSpot(int32_t iState, int32_t idSpotType, const BAS::Point& pt) const;
    // The spot's local position, x negated for a mirrored object; (0, 0, 0)
    // without entity.
    BAS::Point GetSpotLocalPos(int32_t iSpot) const;
    // At the object's current time, from the drawn pose.
    BAS::Point LocalToWorld(const BAS::Point& local);
    BAS::Point GetSpotPos(int32_t iSpot);
    // Bones included where a render object is there to follow them.
    BAS::Point GetSpotVisualPos(int32_t iSpot);
    // From the stored orientation; whole degrees.
    void GetSpotRotation(int32_t iSpot, BAS::Point& axis, int32_t& iDegrees) const;
    int32_t GetSpotWorldScale(int32_t iSpot) const;
    // The current state's sphere, object-local.
    void GetBoundingSphere(BAS::Point& ptCentre, int32_t& iRadius);
    // The script member "radius", else the current state's sphere, scaled.
    int32_t GetRadius() const;

    // Sizes from the entity's state record at the object's own scale; 0, or
    // (0, 0, 0), without entity. The step is turned to the angle in degrees.
    BAS::Point GetStepVector(int32_t iState, int32_t iDegrees) const;
    int32_t GetStepLength(int32_t iState) const;
    // The top of the current state's bounding sphere above the origin.
    int32_t GetHeight() const;
    // The render object's world sphere where it has one, else the stored
    // position and GetRadius.
    void GetBSphere(BAS::Point& ptCentre, int32_t& iRadius) const;
    // World box at the drawn position, neither turned nor scaled.
    BAS::Box GetBBox();
    // Of the entity of the class a shape-shifter shows now; unscaled.
    int32_t GetMaxRadius() const;
    // The next ground-height query builds the bridge profile again.
    void ClearBridgePoints();

protected:
    // Bare, for loading: no class and no handle until the stream gives them,
    // so a load takes no slot of the handle table it has just restored.
    GameObject();

private:
    bool IsParentMovingOrRotating() const;
    bool IsAttachedOrientationChanging() const;
    // Interpolating between the previous placement and the present one.
    bool IsRootMoving() const { return HasPrevPlacement() && m_pEx->m_timePosDelta > 0; }
    bool IsRootTurning() const
    {
        return HasPrevPlacement() && (m_pEx->m_timeAngleDelta > 0 || m_pEx->m_timeAxisDelta > 0);
    }
    int32_t GetAttachedWorldScale() const;
    void PersistLinks(BAS::IPersistStream& stream);
    void SetFlagBit(uint32_t uBit, bool bSet) { m_gofFlags = bSet ? m_gofFlags | uBit : m_gofFlags & ~uBit; }
    void InitState();
};

// An object of the class, which must have a record; null when it has none
// or no handle is free (both logged).
GameObject* CreateGameObject(BAS::StringKey cls);
// The new object's handle, 0 when none was made.
Handle CreateGameObjectHandle(BAS::StringKey cls);

// The factory's creator for 'gobj', and its registration at start-up.
BAS::IPersistent* CreateDefaultGameObject();
void RegisterGameObjectClass();

// Terrain edits under the box: the objects there forget their cached
// ground height.
void DropGroundHeightCaches(const BAS::Box& box);

// One spot of a non-empty range from the asynchronous generator; the first
// before the generator exists.
int32_t DrawSpot(const SpotRange& range);

// Puts the target on the source's spot at the game clock, over the
// interval; false, with nothing changed, for a spot outside the terrain.
bool SetLocationToObjectSpot(int32_t iSpot, GameObject& source, GameObject& target, int32_t d);

// The record of the object's state follows the terrain: placements drop z.
bool IsTerrainDecal(const GameObject& object);

// Length of the x and y part.
int32_t Length2D(const BAS::Point& v);

} // namespace TOK
