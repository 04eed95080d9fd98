#pragma once
// The render object of a drawn game object. It draws nothing itself: it
// owns an inner render object chosen by the object's visual class (a mesh
// of the entity state's render data, a particle system, a trail) or a code
// renderable, forwards
// most operations to it, and follows the game object: its state, level of
// detail, material, colours and place on a parent's spot or bone. It is
// never deleted by its owner at once; the deferred-deletion collector does.
#include <cstdint>
#include <memory>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "BAS/Core/crRefCount.h"
#include "BAS/Core/crStringKey.h"
#include "GFX/Render/gfxRenderObj.h"
#include "GFX/Render/reMaterial.h"
#include "GFX/Render/reRenderOp.h"
#include "GFX/Scene/gfxCodeRenderable.h"

namespace TOK {
class Entity;
class GameObject;
} // namespace TOK

namespace GFX {

class StateRenderData;

// Visual classes of a game object's extension part.
inline constexpr int32_t kVisualEntityMesh = 0;
inline constexpr int32_t kVisualParticles = 1;
inline constexpr int32_t kVisualTrail = 2;
inline constexpr int32_t kVisualCodeRenderable = 3;

inline constexpr int16_t kNoFade = -1;

// What other parts of the renderer do for game objects' render objects:
// particle and decal inner objects, and the object grid. A null entry, or
// a null answer, leaves the thing undone: no inner object, no move.
struct ObjectRenderHooks {
    // Whether a particle system of the name exists.
    bool (*pfnHasParticleSystem)(BAS::StringKey name) = nullptr;
    // Visual class 1: the particle file and the birth time of its animation.
    std::unique_ptr<IRenderObj> (*pfnMakeParticles)(TOK::GameObject& object) = nullptr;
    // Lets a particle render object's emitter stop; what is alive finishes.
    void (*pfnStopParticles)(IRenderObj& particles) = nullptr;
    // The entity state is a terrain decal; the maker sets its sort value and material.
    std::unique_ptr<IRenderObj> (*pfnMakeTerrainDecal)(TOK::GameObject& object, uint32_t uSortValue) = nullptr;
    // Rebuilds a decal's geometry when the object's transform changed.
    void (*pfnRebuildDecal)(IRenderObj& decal, TOK::GameObject& object, int32_t iTime) = nullptr;
    // Into the terrain object grid's cell of its world sphere.
    void (*pfnMoveToObjectGrid)(IRenderObj& renderObj) = nullptr;
    // Water-reflecting materials: the current and previous reflections, the
    // blend between them and the bump frame of the water clock (ms).
    void (*pfnSetWaterMaps)(Shader& shader, int32_t iWaterClock) = nullptr;
};
extern ObjectRenderHooks g_objectRenderHooks;

class GameRenderObj final : public IRenderObj, public IRenderObjCallback {
public:
    // From the object's state at the time of its clock (ms).
    GameRenderObj(TOK::GameObject& object, int32_t iTime);
    ~GameRenderObj() override;

    // The game object's view of it.
    int32_t GetCurrentLOD() override;
    void GetSpotPos(int32_t iSpot, BAS::Point& pt, int32_t t) override;
    bool GetBoundingBox(BAS::Point& ptMin, BAS::Point& ptMax) override;
    int32_t GetNumVertices() override;
    int32_t GetNumTris() override;
    bool GetWorldBSphere(float (&afCentre)[3], float& fRadius) override;

    // Replaces the inner object by one of the mesh's kind; none for a null mesh.
    void SetMesh(const BAS::RCPtr<IMesh>& pMesh) override;
    // The animation is given to the inner object directly.
    void SetAnim(const BAS::RCPtr<IRenderAnim>&, uint32_t, uint32_t, uint32_t) override {}
    // The object's clock time to draw at; runs the animation update.
    void AdvanceTime(uint32_t uTime) override;
    void SetAnimSpeed(int32_t) override {}
    void SetMaterial(const BAS::RCPtr<Material>& pMaterial) override;
    // The forwarders the submission calls for every object are inline: they
    // cost no call through this final class.
    void Submit(RenderQueue* pQueue) override
    {
        if (m_pInner) m_pInner->Submit(pQueue);
    }
    // Once a frame for a visible object, after AdvanceTime.
    void Update() override;
    // Finishes the frame: the opacity the inner object draws with.
    void OnSubmitted() override { m_fOpacity = m_pInner ? m_pInner->GetEffectiveOpacity() : 1.0f; }
    void PrepareRender() override
    {
        if (m_pInner) m_pInner->PrepareRender();
    }
    void Touch() override;
    bool IsNoShadowCast() override;
    const float* GetLocalSphere() override;
    const float* GetLocalBox() override;
    // Keeps the light count in bits 8 and 9.
    void SetShaderFlags(uint32_t uFlags) override
    {
        const uint32_t uValue = (uFlags & ~kContextPointLights) | (uint32_t(m_nLights) << kContextPointLightShift);
        if (m_pInner) m_pInner->SetShaderFlags(uValue);
        IRenderObj::SetShaderFlags(uValue);
    }
    int32_t FindBone(BAS::StringKey name) override;
    void GetBoneTransform(int32_t iBone, D3DXMATRIX* pMatrix) override;
    uint32_t GetOpCount() override { return m_pInner ? m_pInner->GetOpCount() : 0; }
    IRenderOp* GetOp(uint32_t uIndex) override { return m_pInner ? m_pInner->GetOp(uIndex) : nullptr; }
    // Also on the render object of every attached object.
    void SetOpacity(float fOpacity) override;
    float GetOpacity() override;
    float GetEffectiveOpacity() override { return m_pInner ? m_pInner->GetEffectiveOpacity() : 0.0f; }
    bool IsTransparent() override { return m_pInner && m_pInner->IsTransparent(); }
    int32_t SetGridLocation(int32_t iLocation) override;
    uint32_t GetTypeId() override { return kGameRenderObjId; }

    // The device state no shader parameter carries, for the op about to draw:
    // culling, depth writing, fading, biases and the water maps.
    void OnBeforeDraw(Shader* pShader) override;

    // Binds the per-object values to every op of the inner object, then
    // places the object and refreshes them.
    void BindShaderParams();
    void UpdateHeightFog();
    void UpdateTerrainShading();

    // Shows the state's render data: mesh, material and animation.
    void SetState(int32_t iState);
    // Speed, restart on a new state time, then the time.
    void UpdateAnimation()
    {
        if (m_pInner && m_bHasAnim) RunAnimation();
    }

    TOK::GameObject& GetGameObject() const { return m_object; }
    TOK::Entity* GetEntity() const { return m_pEntity; }
    // Null without one.
    IRenderObj* GetInner() const { return m_pInner.get(); }
    // Visual class 3 of one of the code-renderable kinds only.
    ICodeRenderable* GetCodeRenderable() const { return m_pCodeRenderable.get(); }
    // Hands the inner object over; this object keeps none.
    std::unique_ptr<IRenderObj> TakeInner();
    int32_t GetLod() const { return m_iLod; }
    int32_t GetState() const { return m_iState; }
    int32_t GetTime() const { return m_iTime; }
    int32_t GetAttachBone() const { return m_iAttachBone; }
    void SetAttachBone(int32_t iBone) { m_iAttachBone = iBone; }
    bool HasAnimation() const { return m_bHasAnim; }
    uint32_t GetMaterialFlags() const { return m_uMaterialFlags; }
    const BAS::RCPtr<Material>& GetCustomMaterial() const { return m_pCustomMaterial; }
    // Texture offsets x, y, (unused), scale.
    const float* GetTexCoordDiff() const { return m_afTcDiff; }

    // The opacity the inner object drew with at the last finished frame.
    float GetDrawnOpacity() const { return m_fOpacity; }
    // Distances in units of the view's level-of-detail factor; (-1, -1) without fade.
    void SetFadeRange(int16_t iNear, int16_t iFar)
    {
        m_iFadeNear = iNear;
        m_iFadeFar = iFar;
    }
    int16_t GetFadeNear() const { return m_iFadeNear; }
    int16_t GetFadeFar() const { return m_iFadeFar; }

    // Per-object shader values, refreshed only when their sources change.
    const float* GetColor() const { return m_afColor; }
    const float* GetColorModifier() const { return m_afColorModifier; }
    float GetSIModulation() const { return m_fSIModulation; }
    const float* GetColorMask() const { return m_afColorMask; }
    const float* GetShadowCoef() const { return m_afShadowCoef; }
    float GetTerrainShadingCoef() const { return m_fTerrainShadingCoef; }
    const float* GetHeightFog() const { return m_afHeightFog; }
    // Three (x, y, z, inner radius) and three (colour, inverse width); zeros past the count.
    const float* GetLightPos() const { return m_afLightPos; }
    const float* GetLightParams() const { return m_afLightParams; }
    int32_t GetLightCount() const { return m_nLights; }

    // Spot x bone x this object's world matrix; false for bone -1.
    bool GetSpotBoneMatrix(const TOK::Entity& entity, int32_t iSpot, int32_t iBone, D3DXMATRIX& matrix);

    // Live game render objects in the process.
    static int32_t GetLiveCount();

private:
    void MakeEntityMesh();
    void SelectMaterial();
    void ChooseInitialLod(const StateRenderData& data);
    // One level nearer or farther, for data of more than one level.
    void SwitchLod(const StateRenderData& data);
    // False when an attached object cannot be placed this frame. Whether the
    // object moves and its world scale come from the update, which asked already.
    bool Place(bool& bChanged, bool bMoving, float fScale);
    bool PlaceOnParent(bool& bChanged, float fScale);
    void PlaceFree(bool& bChanged, bool bMoving, float fScale);
    // Out of line, so that an object without attachments saves no registers for the loop.
    void SetAttachedOpacity(float fOpacity);
    void RefreshColours();
    void RefreshColorMask();
    // The strongest lights reaching the object, looked up once a frame.
    void CollectLights();
    void ResolveAttachedBones();
    void RunAnimation();
    // The data of the state shown; null without entity.
    const StateRenderData* GetShownRenderData() const;
    static void LogMissingBone(const TOK::Entity& entity, int32_t iState, int32_t iSpot);

    // What the update of an object at rest reads and writes every frame
    // comes first, in as few cache lines as the fields fit.
    TOK::GameObject& m_object;
    TOK::Entity* m_pEntity;
    std::unique_ptr<IRenderObj> m_pInner;
    int32_t m_iLod = 0;
    int32_t m_iState;
    int32_t m_iTime;
    int32_t m_iAnimStateTime = 0;
    float m_fLastScale = -1.0f;
    float m_fOpacity = 1.0f;
    uint32_t m_uColorWord = 0;
    uint32_t m_uModifierWord = 0;
    uint32_t m_uMaskWord = 0;
    uint32_t m_uMaterialFlags = 10;
    BAS::StringKey m_idMaterial;
    int32_t m_iLightFrame = -99999;
    int32_t m_nLights = 0;
    int16_t m_iFadeNear = kNoFade;
    int16_t m_iFadeFar = kNoFade;
    uint8_t m_uSIModulationWord = 0;
    bool m_bHasAnim = false;
    bool m_bColoursSet = false;
    // The inner object was replaced: the next update hands it the transform.
    bool m_bInnerReplaced = false;
    float m_afShadowCoef[4] = {1.0f, 1.0f, 1.0f, 1.0f};

    std::unique_ptr<ICodeRenderable> m_pCodeRenderable;
    int32_t m_iAttachBone = -1;
    float m_fSIModulation = 0.0f;
    float m_fTerrainShadingCoef = 1.0f;
    float m_afColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_afColorModifier[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_afTcDiff[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_afColorMask[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    BAS::RCPtr<Material> m_pCustomMaterial;
    float m_afLocalSphere[4] = {};
    float m_afLocalBox[6] = {};
    float m_afHeightFog[4] = {};
    // Zero past the light count.
    float m_afLightPos[12] = {};
    float m_afLightParams[12] = {};
    std::vector<int32_t> m_lightIds;
};

// The game render object of a game object; null without one.
GameRenderObj* GetGameRenderObj(const TOK::GameObject* pObject);

// Row-vector spot transform of the entity, metres.
D3DXMATRIX GetEntitySpotMatrix(const TOK::Entity& entity, int32_t iSpot);

// How the code renderables place an object's shapes: on its parent's bone
// where it hangs on one, else at its drawn position and heading.
void GetGameObjectWorldMatrix(TOK::GameObject& object, D3DXMATRIX& matrix);

} // namespace GFX
