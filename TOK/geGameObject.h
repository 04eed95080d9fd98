#pragma once
// A game object: every placed thing of the world, the realm included. The
// core is small; what only some objects need lives in the extension part,
// shared until written. The class peer ties the object to its script class
// and script object, the handle is how everything else refers to it, and
// its realm's map keeps its place and enum flags.
#include <cstdint>
#include <memory>

#include "BAS/crPoint.h"
#include "BAS/crStringKey.h"
#include "BAS/psPersistStream.h"
#include "TOK/geGameObjectEx.h"
#include "TOK/geHandle.h"
#include "TOK/geObjectFlags.h"

namespace TOK {

class Entity;
class IClassInstance;
class IMap;
class IRenderObj;
struct StaticClassInfo;

class GameObject : public BAS::IPersistent {
public:
    // Takes ownership of the peer; bCreateScriptObject calls PlaceObject.
    GameObject(IClassInstance* pClassInstance, bool bCreateScriptObject);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    void Persist(BAS::IPersistStream& stream) override;
    uint32_t GetPersistId() override { return BAS::PersistCode("gobj"); }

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
    void SetHierarchyEnumFlags(uint32_t uMask);
    void ClearHierarchyEnumFlags(uint32_t uMask);
    // Also on every child; gofAlwaysRenderable registers with the map.
    void SetHierarchyFlags(uint32_t uMask);
    void ClearHierarchyFlags(uint32_t uMask);
    int32_t GetNumAttaches() const { return static_cast<int32_t>(m_pEx->m_attaches.size()); }
    GameObject* GetAttach(int32_t i) const;
    void ClearSoundState();

    int32_t GetCurrentLOD() const;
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

private:
    void SetFlagBit(uint32_t uBit, bool bSet) { m_gofFlags = bSet ? m_gofFlags | uBit : m_gofFlags & ~uBit; }
    void InitState();
};

// An object of the class, which must have a record; null when it has none
// or no handle is free (both logged).
GameObject* CreateGameObject(BAS::StringKey cls);
// The new object's handle, 0 when none was made.
Handle CreateGameObjectHandle(BAS::StringKey cls);

// Length of the x and y part.
int32_t Length2D(const BAS::Point& v);

} // namespace TOK
