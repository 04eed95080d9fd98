/*
 * Gives drawable objects their starting placement and world sphere, and hands settings to every
 * operation in loops over GetOpCount and GetOp. Flags passed down are also remembered, so that
 * setting the same value again costs no loop. Touch renews the parameter handles when the effect
 * generation differs from the one the object last saw.
 */
#include "GFX/Render/gfxRenderObj.h"

#include <atomic>
#include <bit>
#include <cmath>

#include "GFX/Device/reShader.h"
#include "GFX/Render/reMaterial.h"
#include "GFX/Textures/reTextureManager.h"
#include "TOK/World/geGameObject.h"

namespace GFX {

namespace {

std::atomic<uint32_t> s_uRenderObjsMade{0};
bool s_bEngineRunning = false;

} // namespace

// The pre-increment makes the first creation number 1. GetEffectGeneration is called only while
// the engine runs; otherwise 0 is stored, and the first Touch that finds another generation looks
// the handles up.
IRenderObj::IRenderObj()
    : m_uCreationNumber(++s_uRenderObjsMade), m_uEffectGeneration(s_bEngineRunning ? GetEffectGeneration() : 0)
{
    m_transform.R0 = {1.0f, 0.0f, 0.0f};
    m_transform.R1 = {0.0f, 1.0f, 0.0f};
    m_transform.R2 = {0.0f, 0.0f, 1.0f};
    // The marker for a position not yet set is a bit pattern, so bit_cast keeps its bits where a
    // numeric conversion would not.
    m_transform.P.x = std::bit_cast<float>(kUnsetPosition);
}

void IRenderObj::Update()
{
    // m_world must be up to date before this, since only the centre goes through it; the radius
    // takes its scale from m_transform, so 2 at scale 1.5 becomes 3.
    const float* pLocal = GetLocalSphere();
    const D3DXVECTOR3 centre{pLocal[0], pLocal[1], pLocal[2]};
    D3DXVECTOR3 world;
    D3DXVec3TransformCoord(&world, &centre, &m_world);
    m_worldSphere = {world.x, world.y, world.z, m_transform.S * pLocal[3]};
}

void IRenderObj::Touch()
{
    const uint32_t uGeneration = GetEffectGeneration();
    if (uGeneration == m_uEffectGeneration) return;
    m_uEffectGeneration = uGeneration;
    RebindOpParamHandles();
}

void IRenderObj::PassShaderFlagsToOps(uint32_t uFlags)
{
    for (uint32_t i = 0, n = GetOpCount(); i < n; ++i) GetOp(i)->SetShaderFlags(uFlags);
    m_uContextFlags = uFlags;
}

void IRenderObj::AddShaderParamToOps(BAS::StringKey name, uint32_t uKind, const void* pValue, uint32_t uCount)
{
    for (uint32_t i = 0, n = GetOpCount(); i < n; ++i) GetOp(i)->AddBinding(name, uKind, pValue, uCount);
}

void IRenderObj::RebindOpParamHandles()
{
    for (uint32_t i = 0, n = GetOpCount(); i < n; ++i) GetOp(i)->BindAllParamHandles();
}

void IRenderObj::SetOpCallback(IRenderObjCallback* pCallback)
{
    for (uint32_t i = 0, n = GetOpCount(); i < n; ++i) GetOp(i)->SetCallback(pCallback);
}

void IRenderObj::SetOpDistance(float fDistance)
{
    for (uint32_t i = 0, n = GetOpCount(); i < n; ++i) GetOp(i)->SetDistance(fDistance);
}

void IRenderObj::SetOpSize(float fSize)
{
    for (uint32_t i = 0, n = GetOpCount(); i < n; ++i) GetOp(i)->SetSize(fSize);
}

void IRenderObj::SetOpTexturePriority(float fPriority)
{
    if (!g_pTextureManager) return;
    for (uint32_t i = 0, n = GetOpCount(); i < n; ++i)
        SetMaterialTexturePriority(*g_pTextureManager, GetOp(i)->GetMaterial(), fPriority);
}

void SetRenderEngineRunning(bool bRunning)
{
    s_bEngineRunning = bRunning;
}

float GetGameObjectCameraDistance(TOK::GameObject& object, const CameraParams& camera)
{
    const BAS::Point pos = object.GetVisualPos(object.GetTime());
    const D3DXVECTOR3& eye = camera.transform.P;
    // Object positions are in hundredths of a metre and the camera's in metres: 250 becomes 2.5.
    const float dx = eye.x - float(pos.x) * 0.01f;
    const float dy = eye.y - float(pos.y) * 0.01f;
    // An object with no height yet is measured level with the camera.
    const float dz = pos.HasZ() ? eye.z - float(pos.z) * 0.01f : 0.0f;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace GFX
