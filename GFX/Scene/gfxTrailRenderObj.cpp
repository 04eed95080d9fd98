/*
 * Samples a moving parent at a fixed time step and builds a textured strip from the positions of
 * its spots. AdvanceAttachedTrails finds the trails hung on an object and calls Advance, which
 * sets a trail up on demand and poses the parent once per sampled step. AddSample writes each pose
 * as one row of the trail's slot in the shared vertex buffer, and CountRow then moves the ring's
 * row count or head. Submit queues the operation, whose callbacks turn head and row count into an
 * index range. They need a successful Init, as they use its slot and index buffer.
 */
#include "GFX/Scene/gfxTrailRenderObj.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "GFX/Device/reIndexBuffer.h"
#include "GFX/Device/reShader.h"
#include "GFX/Device/reVertexBuffer.h"
#include "GFX/Render/reRenderQueue.h"
#include "GFX/Scene/gfxGameRenderObj.h"
#include "GFX/Textures/reTextureManager.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geGameObject.h"

namespace GFX {

namespace {

constexpr int8_t kTrailVisualClass = 2;
constexpr uint32_t kMinSamplingStep = 5;

const BAS::StringKey& EndpointKey()
{
    static const BAS::StringKey s_key("endpoint");
    return s_key;
}

const BAS::StringKey& TextureKey()
{
    static const BAS::StringKey s_key("texture");
    return s_key;
}

// "blade12" gives "blade", and a null name gives an empty string. The cast is needed because
// isdigit is undefined for negative char values.
std::string WithoutTrailingDigits(const char* szName)
{
    std::string strBase(szName ? szName : "");
    while (!strBase.empty() && std::isdigit(static_cast<unsigned char>(strBase.back()))) strBase.pop_back();
    return strBase;
}

// A trail object's game render object holds the trail as its inner object.
TrailRenderObj* TrailOf(TOK::IRenderObj* pRenderObj)
{
    if (auto* pHolder = dynamic_cast<GameRenderObj*>(pRenderObj)) return dynamic_cast<TrailRenderObj*>(pHolder->GetInner());
    return dynamic_cast<TrailRenderObj*>(pRenderObj);
}

} // namespace

TrailRenderObj::TrailRenderObj() = default;

TrailRenderObj::~TrailRenderObj()
{
    if (m_iSlot >= 0) FreeTrailSlot(m_iSlot);
}

// A valid endpoint index on the trail's script object gives two columns, the attach spot and that
// endpoint. Otherwise the attach spot's name is the pattern: "blade1" makes the loop look for
// "blade1", "blade2" and so on.
bool TrailRenderObj::FindSpots(TOK::GameObject& trail, TOK::GameObject& parent)
{
    const TOK::Entity& entity = *parent.GetEntity();
    const int32_t iAttachSpot = trail.GetAttachSpot();
    m_uColumns = 0;
    const int32_t iEndpoint = trail.GetClassInstance() ? trail.GetClassInstance()->GetIntMember(EndpointKey()) : -1;
    if (iEndpoint >= 0 && iEndpoint < entity.m_nSpots) {
        m_aiSpots[0] = iAttachSpot;
        m_aiSpots[1] = iEndpoint;
        m_uColumns = 2;
    } else {
        const std::string strBase = WithoutTrailingDigits(entity.GetSpotName(iAttachSpot).c_str());
        // Numbering starts at 1 and stops at the first gap, so spots 1, 2 and 4 give two columns.
        // A type with several spots contributes its first.
        for (uint32_t k = 1; m_uColumns < kMaxTrailColumns; ++k) {
            const int32_t idType = TOK::GetSpotTypeByName(BAS::StringKey((strBase + std::to_string(k)).c_str()));
            const TOK::SpotRange range = idType < 0 ? TOK::SpotRange{-1, -1} : parent.GetSpotRange(-1, idType);
            if (range.m_nBegin < 0 || range.m_nBegin >= range.m_nEnd) break;
            m_aiSpots[m_uColumns++] = range.m_nBegin;
        }
    }
    return m_uColumns >= 2 && m_aiSpots[0] != m_aiSpots[1];
}

bool TrailRenderObj::Init(TOK::GameObject& trail)
{
    if (GetTrailSlotCount() < 0) InitTrails();
    if (GetTrailSlotCount() <= 0) return false;
    TOK::GameObject* pParent = trail.GetParent();
    if (!pParent || !pParent->GetEntity()) return false;
    if (!FindSpots(trail, *pParent)) return false;
    // Built before the slot is taken, so a failure leaves nothing to give back.
    m_pIndices = GetTrailIndexBuffer(m_uColumns);
    if (!m_pIndices) return false;
    // Taking the slot is the last step that can fail. Advance reads a slot of 0 or more as "set
    // up", so the shader parameters below are added once per trail.
    m_iSlot = TakeTrailSlot();
    if (m_iSlot < 0) return false;

    const TOK::StaticClassInfo* pInfo = trail.GetStaticClassInfo();
    const int32_t iLength = pInfo ? pInfo->trail_length : 0;
    // At least two rows, since one row makes no quad, and at most the rows a slot has. A shorter
    // trail still cycles through the whole slot.
    m_uCapacity = uint32_t(std::clamp(iLength, 2, int32_t(GetTrailRows())));
    AddShaderParamToOps("Phase", kParamFloat, &m_fPhase, 1);
    AddShaderParamToOps("LengthScale", kParamFloat, &m_fLengthScale, 1);
    m_op.SetShader(kSlotMain, GetTrailShader());
    m_op.SetShader(kSlotNoShadow, GetTrailShader());
    const char* szTexture = trail.GetClassInstance() ? trail.GetClassInstance()->GetStringMember(TextureKey()) : nullptr;
    m_material.m_textures[kMapDiffuse] =
        g_pTextureManager ? g_pTextureManager->FindOrAddTexture(szTexture, TextureKind::Standalone) : -1;
    m_uRowCount = 0;
    m_uHead = 0;
    m_fPhase = 0.0f;
    return true;
}

// The first call only records the time, so sampling starts one step later. If the clock runs
// backwards, nothing is sampled until it passes the last sample again.
void TrailRenderObj::Advance(TOK::GameObject& trail, uint32_t uNow)
{
    if (m_iSlot < 0 && !Init(trail)) return;
    TOK::GameObject* pParent = trail.GetParent();
    auto* pOwner = pParent ? dynamic_cast<IRenderObj*>(pParent->GetRenderObj()) : nullptr;
    if (!pOwner) return;
    if (m_uLastSampleTime == 0) {
        m_uLastSampleTime = uNow;
        return;
    }
    // A negative setting is raised to 0 before the cast, which would otherwise make it a huge
    // step; the minimum also rules out division by zero.
    const uint32_t uStep = std::max(uint32_t(std::max(g_varTrailSamplingTime.Get(), 0)), kMinSamplingStep);
    if (uNow < m_uLastSampleTime) return;
    // The remainder is kept for the next call: with a step of 20, a last sample at 1000 and uNow
    // at 1050, samples fall at 1020 and 1040 and 10 ms carry over.
    uint64_t uDue = (uNow - m_uLastSampleTime) / uStep;
    // Rows older than the capacity would be overwritten before they are
    // drawn: they are counted, not posed for.
    if (uDue > m_uCapacity) {
        // Does what CountRow would do once per skipped row. With capacity 10, 4 rows and 25 due,
        // 15 are skipped: 6 fill the ring and 9 move the head, and the 10 real samples then
        // replace every counted row.
        const uint64_t uSkipped = uDue - m_uCapacity;
        m_uLastSampleTime += uint32_t(uSkipped * uStep);
        const uint32_t uGrown = uint32_t(std::min<uint64_t>(uSkipped, m_uCapacity - m_uRowCount));
        m_uRowCount += uGrown;
        m_uHead = uint32_t((m_uHead + (uSkipped - uGrown)) % GetTrailRows());
        uDue = m_uCapacity;
    }
    for (; uDue > 0; --uDue) {
        m_uLastSampleTime += uStep;
        // The parent is posed at the sample's time, not at uNow, and is left in the last sample's
        // pose when the loop ends.
        pOwner->AdvanceTime(m_uLastSampleTime);
        pOwner->Update();
        pOwner->PrepareRender();
        AddSample(*pOwner);
    }
}

// The head is the oldest row. It wraps at the slot's rows, not at the capacity, to match the row
// AddSample picks and the index layout.
void TrailRenderObj::CountRow()
{
    if (m_uRowCount < m_uCapacity)
        ++m_uRowCount;
    else
        m_uHead = (m_uHead + 1) % GetTrailRows();
}

void TrailRenderObj::AddSample(IRenderObj& owner)
{
    const uint32_t uRows = GetTrailRows();
    // The row after the newest. When the capacity equals the slot's rows and the ring is full,
    // this is the oldest row, which CountRow then drops.
    const uint32_t uRow = (m_uRowCount + m_uHead) % uRows;
    m_fPhase = float(uRow) / float(uRows - 1);
    VertexBuffer* pBuffer = GetTrailVertexBuffer();
    // A failed lock is reported by the buffer; the row is left uncounted,
    // so no stale row is drawn.
    auto* pVertices = static_cast<TrailVertex*>(
        pBuffer ? pBuffer->Lock(FirstVertex() + m_uColumns * uRow, m_uColumns, kLockNoOverwrite) : nullptr);
    if (!pVertices) return;
    const auto u = int16_t(m_fPhase * float(kTrailTexUnit));
    for (uint32_t c = 0; c < m_uColumns; ++c) {
        BAS::Point p;
        owner.GetSpotPos(m_aiSpots[c], p, -1);
        // Positions are scaled by 0.01. The second coordinate runs across the strip: three columns
        // get 0, 1024 and 2048. FindSpots ensures at least two columns, so the divisor is not 0.
        pVertices[c] = {float(p.x) * 0.01f, float(p.y) * 0.01f, float(p.z) * 0.01f, u,
                        int16_t(int32_t(c) * kTrailTexUnit / int32_t(m_uColumns - 1))};
    }
    pBuffer->Unlock();
    CountRow();
    // Ratio of the slot's row span to the span in use: 101 rows with 11 filled give 10.
    if (m_uRowCount >= 2) m_fLengthScale = float(uRows - 1) / float(m_uRowCount - 1);

    const float* pSphere = owner.GetLocalSphere();
    std::copy(pSphere, pSphere + 3, m_afLocalSphere);
    m_afLocalSphere[3] = 2.0f * pSphere[3];
    const float* pBox = owner.GetLocalBox();
    // Doubles each side about its centre: 0 to 10 becomes -5 to 15. The sphere above likewise
    // keeps its centre and doubles its radius.
    for (int i = 0; i < 3; ++i) {
        const float fCentre = (pBox[i] + pBox[i + 3]) * 0.5f;
        m_afLocalBox[i] = 2.0f * pBox[i] - fCentre;
        m_afLocalBox[i + 3] = 2.0f * pBox[i + 3] - fCentre;
    }
}

// The row check also keeps a trail without a slot or index buffer out of the queue, as its count
// is still 0.
void TrailRenderObj::Submit(RenderQueue* pQueue)
{
    if (m_uRowCount >= 2 && g_varHideTrails.Get() == 0) pQueue->AddOp(&m_op);
}

void TrailRenderObj::Op::GetVertexData(VertexBuffer** ppBuffer, uint32_t* pFirstVertex)
{
    *ppBuffer = GetTrailVertexBuffer();
    *pFirstVertex = m_owner.FirstVertex();
}

void TrailRenderObj::Op::GetIndexData(uint32_t* pVertexCount, IndexBuffer** ppBuffer, uint32_t* pStartIndex,
                                      uint32_t* pIndexCount, uint32_t* pPrimitiveType)
{
    // With 8 rows, head 6 and 4 rows counted, the strip runs through rows 6, 7, 0 and 1. It starts
    // at row pair 6 and reads 3 pairs without a break, because the indices hold the ring twice.
    const uint32_t uColumns = m_owner.m_uColumns;
    // Every row the indices reach: past the ring's end once the head moved far enough.
    *pVertexCount = uColumns * std::min(GetTrailRows(), m_owner.m_uHead + m_owner.m_uRowCount);
    *ppBuffer = m_owner.m_pIndices;
    *pStartIndex = (uColumns - 1) * m_owner.m_uHead * 6;
    *pIndexCount = (uColumns - 1) * (m_owner.m_uRowCount - 1) * 6;
    *pPrimitiveType = D3DPT_TRIANGLELIST;
}

// The start index repeats the formula in GetIndexData; the two must change together.
void TrailRenderObj::Op::GetSortKey(uint64_t* pKey)
{
    VertexBuffer* pVertices = nullptr;
    uint32_t uFirstVertex = 0;
    GetVertexData(&pVertices, &uFirstVertex);
    *pKey = MakeRenderOpSortKey(*this, *pVertices, *m_owner.m_pIndices, uFirstVertex,
                                (m_owner.m_uColumns - 1) * m_owner.m_uHead * 6);
}

void TrailRenderObj::Op::SetParams(Shader* pShader, uint32_t uSlot)
{
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    pShader->SetObjectParameters(identity, &m_owner.m_material, GetBindings(), GetBindingCount(),
                                 m_owner.GetShaderFlags(), uSlot);
}

void AdvanceAttachedTrails(TOK::GameObject& object, uint32_t uTime)
{
    for (int32_t i = 0, n = object.GetNumAttaches(); i < n; ++i) {
        TOK::GameObject* pChild = object.GetAttach(i);
        if (!pChild || pChild->GetVisualClass() != kTrailVisualClass) continue;
        if (TrailRenderObj* pTrail = TrailOf(pChild->GetRenderObj())) pTrail->Advance(*pChild, uTime);
    }
}

} // namespace GFX
