/*
 * Renders classes into a grid of small pictures in one off-screen target and saves the result as
 * an image. The generator works by lifetime: its constructor binds and clears the target and opens
 * a scene, OnClass draws one class into the next free slot, and the destructor closes the scene,
 * writes the files and puts the render context back. GenerateBillboardAtlases runs two generators
 * one after the other over the same class enumeration, first for colour and then for normals. The
 * second writes no index, so its slots have to fall in the same order as those of the first.
 */
#include "GFX/UI/gfxGenerateBillboards.h"

#include <cmath>
#include <vector>

#include "BAS/Core/crCriticalSection.h"
#include "BAS/Core/crDebug.h"
#include "BAS/Files/fsGlobal.h"
#include "GFX/Device/reRenderContext.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reShader.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Render/gfxRenderObj.h"
#include "GFX/Render/gfxStateRenderData.h"
#include "GFX/Render/reMaterial.h"
#include "GFX/Render/reRenderQueue.h"
#include "GFX/Scene/gfxStateRenderDataBuilder.h"
#include "GFX/Textures/reTextureManager.h"
#include "TOK/App/appBillboardRequest.h"
#include "TOK/App/appGameLock.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"

namespace GFX {

namespace {

constexpr const char* kIndexSection = "BillboardMap";
// About a quarter of pi in radians, so eight steps go once round the object.
constexpr float kViewStep = 0.7854f;

// The defines after the effect file in a shader name ("file|A|B 2"): the
// vertex format and maps the operation's own shader was built for.
std::string DefinesOf(const Shader* pShader)
{
    // No shader, or a name without defines, gives an empty string, and the caller then asks for
    // the plain effect file.
    if (!pShader) return {};
    const std::string& strName = pShader->GetName();
    const size_t uBar = strName.find('|');
    return uBar == std::string::npos ? std::string() : strName.substr(uBar);
}

// Every folder on the way to the file, so a fresh working folder takes it.
void CreateFoldersOf(const std::string& strFile)
{
    // Parents come before children: "AppData/textures/billboards.ini" makes "AppData" and then
    // "AppData/textures". The part after the last slash is the file and is not made.
    for (size_t uSlash = strFile.find('/'); uSlash != std::string::npos; uSlash = strFile.find('/', uSlash + 1)) {
        const std::string strFolder = strFile.substr(0, uSlash);
        if (!BAS::FSExists(strFolder.c_str())) BAS::FSCreateDir(strFolder.c_str());
    }
}

void SetEffectFloat(Shader& shader, const char* szName, float fValue)
{
    ID3DXEffect* pEffect = shader.GetEffect();
    if (!pEffect) return;
    // A parameter the effect does not declare is skipped without a message.
    if (D3DXHANDLE h = pEffect->GetParameterByName(nullptr, szName)) pEffect->SetFloat(h, fValue);
}

// Every operation's main shader becomes the generator's effect with the
// defines of the shader it had, so it reads the vertices the way theirs did.
std::vector<BAS::RCPtr<Shader>> SetOpsShader(IRenderObj& renderObj)
{
    std::vector<BAS::RCPtr<Shader>> shaders;
    if (!g_pShaderCache) return shaders;
    for (uint32_t i = 0; i < renderObj.GetOpCount(); ++i) {
        IRenderOp* pOp = renderObj.GetOp(i);
        if (!pOp) continue;
        BAS::RCPtr<Shader> pShader = g_pShaderCache->GetShader(kBillboardShader + DefinesOf(pOp->GetShader(kSlotMain)));
        pOp->SetShader(kSlotMain, pShader.Get());
        // Null shaders stay out of the list, so the caller can dereference every entry. Two
        // operations with equal defines may put the same shader in twice, which does no harm when
        // parameters are set.
        if (pShader) shaders.push_back(std::move(pShader));
    }
    return shaders;
}

} // namespace

D3DVIEWPORT9 CBillboardGenerator::CellViewport(int32_t iSlot, int32_t iView)
{
    D3DVIEWPORT9 viewport{};
    // A row holds 2048 / (64 * 8) = 4 slots. Slot 5, view 3 falls in column 3 + 1 * 8 = 11 of row
    // 1, so X = 704 and Y = 64.
    viewport.X = uint32_t((iView + (iSlot % kSlotsPerRow) * kViews) * kCellWidth);
    viewport.Y = uint32_t((iSlot / kSlotsPerRow) * kCellHeight);
    viewport.Width = uint32_t(kCellWidth);
    viewport.Height = uint32_t(kCellHeight);
    viewport.MinZ = 0.0f;
    viewport.MaxZ = 1.0f;
    return viewport;
}

D3DXMATRIX CBillboardGenerator::ViewMatrix(const D3DXVECTOR3& centre, float fRadius, int32_t iView)
{
    const float a = float(iView) * kViewStep;
    // The centre is in metres and the radius in hundredths of a metre, hence the 100. A radius of
    // 250 gives a scale of 0.4, which puts a point 2.5 m from the centre at distance 1. The radius
    // must not be zero; DrawClass turns such objects away.
    const float s = 100.0f / fRadius;
    const float c = std::cos(a), n = std::sin(a);
    D3DXMATRIX m;
    m.m[0][0] = c * s;
    m.m[0][1] = n * s;
    m.m[1][0] = -n * s;
    m.m[1][1] = c * s;
    m.m[2][2] = s;
    // The translation is the centre rotated, scaled and negated, so that the centre lands on the
    // origin and the object turns about its own middle in each view.
    m.m[3][0] = -(c * centre.x - n * centre.y) * s;
    m.m[3][1] = -(n * centre.x + c * centre.y) * s;
    m.m[3][2] = -centre.z * s;
    m.m[3][3] = 1.0f;
    return m;
}

D3DXMATRIX CBillboardGenerator::Projection()
{
    D3DXMATRIX m;
    // For row vectors: screen x is -x, screen y is z, and depth is y * 0.5 + 0.5, so y from -1 to
    // 1 fills the depth range from 0 to 1.
    m.m[0][0] = -1.0f;
    m.m[1][2] = 0.5f;
    m.m[2][1] = 1.0f;
    m.m[3][2] = 0.5f;
    m.m[3][3] = 1.0f;
    return m;
}

CBillboardGenerator::CBillboardGenerator(std::string strAtlas, std::string strIndex, bool bNormalMap,
                                         RenderDevice& device, RenderContext& context,
                                         BillboardObjectMaker makeObject)
    : m_strAtlas(std::move(strAtlas)), m_strIndex(std::move(strIndex)), m_bNormalMap(bNormalMap), m_device(device),
      m_context(context), m_pSavedContext(std::make_unique<RenderContext>(context)),
      m_makeObject(std::move(makeObject))
{
    if (g_pShaderCache) m_pShader = g_pShaderCache->GetShader(kBillboardShader);
    // Switched back on in the destructor, also when no target could be made.
    if (g_pTextureManager) g_pTextureManager->EnableDtm(false);
    m_device.SetAnisotropy(2);
    if (!m_strIndex.empty()) {
        m_pIndex = BAS::CreateIni();
        // The section stands even when no class takes a slot.
        m_pIndex->Set(kIndexSection, kIndexSection, "");
        m_pIndex->RemoveKey(kIndexSection, kIndexSection);
    }
    m_pQueue = CreateRenderQueue();
    m_pQueue->SetShaderSlot(kSlotMain);

    RenderTargetDesc desc;
    desc.uColourWidth = desc.uDepthWidth = uint32_t(kAtlasWidth);
    desc.uColourHeight = desc.uDepthHeight = uint32_t(kAtlasHeight);
    desc.uColourKind = 0;
    desc.uDepthKind = 1;
    desc.colourFormat = D3DFMT_A8R8G8B8;
    desc.depthFormat = D3DFMT_D16;
    desc.strName = "billboards";
    // The viewport of the target drawn before, which the atlas's would overrun.
    g_pD3DDevice->GetViewport(&m_savedViewport);
    m_iTarget = m_device.CreateRenderTarget(desc);
    if (!HasTarget()) {
        BAS_LOG(BAS::g_catDebug, "Billboard atlas %s not generated: its render target could not be made",
                m_strAtlas.c_str());
        // The object is complete in spite of the early return, so the destructor still restores
        // the context. No scene was begun, and HasTarget keeps the destructor from ending one.
        return;
    }
    m_device.SetRenderTarget(m_iTarget);
    g_pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClearColour, 1.0f, 0);
    g_pD3DDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);

    // Projection and lights are fixed here and shared by every class of the run, so the pictures
    // do not depend on the light of the current scene. The view matrix is replaced for each view
    // in DrawViews.
    m_context.SetMatrix(kMatProjection, Projection());
    m_context.SetVector(kVecSunColor, {1.0f, 1.0f, 1.0f, 1.0f});
    m_context.SetVector(kVecSkyColor, {0.5f, 0.5f, 0.5f, 1.0f});
    m_context.SetVector(kVecSunDirWorld, {0.0f, 0.0f, -1.0f, 1.0f});
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    m_context.SetMatrix(kMatView, identity);
    g_pD3DDevice->BeginScene();
}

CBillboardGenerator::~CBillboardGenerator()
{
    if (HasTarget()) {
        g_pD3DDevice->EndScene();
        g_pD3DDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        m_device.SetRenderTargetKept(m_iTarget);
        m_device.SetRenderTarget(0);
        // Comes after the return to target 0, because binding a target sets the viewport to the
        // whole of it.
        m_device.SetViewport(m_savedViewport);
        CreateFoldersOf(m_strAtlas);
        if (!m_strIndex.empty()) CreateFoldersOf(m_strIndex);
        // An index without its atlas would name slots of an older picture.
        if (!m_device.SaveRenderTarget(m_iTarget, m_strAtlas))
            BAS_LOG(BAS::g_catDebug, "Billboard atlas %s could not be written", m_strAtlas.c_str());
        else if (m_pIndex && !m_pIndex->Save(m_strIndex.c_str()))
            BAS_LOG(BAS::g_catDebug, "Billboard index %s could not be written", m_strIndex.c_str());
        // The target is released after the save, which still reads its picture.
        m_device.ReleaseRenderTarget(m_iTarget);
    }
    m_context.CopyFrom(*m_pSavedContext);
    m_pQueue.reset();
    if (g_pTextureManager) g_pTextureManager->EnableDtm(true);
    m_pIndex = nullptr;
    m_pShader = nullptr;
}

void CBillboardGenerator::OnClass(BAS::StringKey cls)
{
    // Nothing drawn could be kept without a target.
    if (!HasTarget()) return;
    // There are 1024 / 64 = 16 rows of 4 slots, so 64 classes fit, in slots 0 to 63.
    if (m_nSlots >= kMaxSlots) {
        BAS_LOG(BAS::g_catDebug, "Class %s not billboarded: no more room left in the billboard atlas", cls.c_str());
        return;
    }
    const TOK::StaticClassInfo* pInfo = TOK::LookupStaticClassInfo(cls);
    if (!pInfo || !pInfo->use_billboards) return;
    TOK::GameObject* pObject = m_makeObject ? m_makeObject(cls) : nullptr;
    if (!pObject) return;
    const bool bDrawn = DrawClass(*pObject, cls.c_str());
    // The maker hands over ownership. The object is finished with here, since DrawClass has
    // flushed and cleared the queue before it returns.
    delete pObject;
    if (!bDrawn) return;
    // The number is recorded before the count goes up, and a refused class uses none: if A is
    // drawn, B refused and C drawn, A gets 0 and C gets 1.
    if (m_pIndex) m_pIndex->SetInt(kIndexSection, cls.c_str(), m_nSlots);
    ++m_nSlots;
}

bool CBillboardGenerator::DrawClass(TOK::GameObject& object, const char* szClass)
{
    TOK::Entity* pEntity = object.GetEntity();
    if (!pEntity) return false;
    const int32_t iState = object.m_nState;
    const TOK::EntityState* pState = pEntity->GetState(iState, false);
    if (pState && !pState->m_animFile.empty()) {
        BAS_LOG(BAS::g_catDebug, "Class %s has animation; not appropriate for billboarding", szClass);
        return false;
    }
    BAS::Point ptCentre;
    int32_t iRadius = 0;
    pEntity->GetBoundingSphere(iState, ptCentre, iRadius);

    StateRenderData* pData = GetStateRenderData(*pEntity, iState);
    // The first mesh level alone is drawn, and below it the first material alone is applied.
    const StateMeshLevel* pLevel = pData && pData->m_nLevels > 0 ? &pData->m_pLevels[0] : nullptr;
    std::unique_ptr<IRenderObj> pRenderObj =
        pLevel && pLevel->m_pMesh ? pLevel->m_pMesh->CreateRenderObj() : nullptr;
    // A sphere of no size cannot be scaled into the cell.
    if (!pRenderObj || iRadius <= 0) {
        BAS_LOG(BAS::g_catDebug, "Class %s is missing render data in it's default state.", szClass);
        return false;
    }
    pRenderObj->SetMesh(pLevel->m_pMesh);
    // The operations get the addresses of members, so the generator has to outlive the render
    // object; here the render object is a local of this call.
    pRenderObj->AddShaderParamToOps(BAS::StringKey("ColorModifier"), kParamVector, &m_colorModifier, 1);
    pRenderObj->AddShaderParamToOps(BAS::StringKey("Opacity"), kParamFloat, &m_fOpacity, 1);
    const Material* pMaterial = nullptr;
    if (!pLevel->m_materials.empty() && pLevel->m_materials.front().m_pMaterial) {
        pRenderObj->SetMaterial(pLevel->m_materials.front().m_pMaterial);
        pMaterial = pLevel->m_materials.front().m_pMaterial.Get();
    }
    const std::vector<BAS::RCPtr<Shader>> shaders = SetOpsShader(*pRenderObj);
    // The world matrix is taken as the object is queued.
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    pRenderObj->GetTransform() = TransformFromMatrix(identity);
    pRenderObj->UpdateWorldMatrix();
    // Submitted once for all eight views. Every refusal above returns before this point, so no
    // entry is left behind for the next class.
    pRenderObj->Submit(m_pQueue.get());

    const bool bTangentSpace = pMaterial && pMaterial->m_textures[kMapNormal] != kNoTexture;
    const bool bGranny = pRenderObj->GetTypeId() == kGrannyRenderObjId;
    // The values live in shared effects and may be left over from the class before, so all three
    // are written each time, zeros included.
    for (const BAS::RCPtr<Shader>& pShader : shaders) {
        SetEffectFloat(*pShader, "TangentSpace", bTangentSpace ? 1.0f : 0.0f);
        SetEffectFloat(*pShader, "Granny", bGranny ? 1.0f : 0.0f);
        SetEffectFloat(*pShader, "GenerateNMap", m_bNormalMap ? 1.0f : 0.0f);
    }
    const D3DXVECTOR3 centre{float(ptCentre.x) * 0.01f, float(ptCentre.y) * 0.01f, float(ptCentre.z) * 0.01f};
    DrawViews(centre, float(iRadius));
    // Done while the render object still exists, and needed so that the next class does not draw
    // this one again into its own cells.
    m_pQueue->Clear();
    return true;
}

void CBillboardGenerator::DrawViews(const D3DXVECTOR3& centre, float fRadius)
{
    for (int32_t iView = 0; iView < kViews; ++iView) {
        // The slot count has not gone up yet, so it is the number of the slot being drawn.
        m_device.SetViewport(CellViewport(m_nSlots, iView));
        m_context.SetMatrix(kMatView, ViewMatrix(centre, fRadius, iView));
        m_pQueue->FlushOpaque(false);
        m_pQueue->FlushTransparent();
    }
}

void GenerateBillboardAtlases(RenderDevice& device, RenderContext& context, const BillboardObjectMaker& makeObject)
{
    // Takes and clears the request in one step, so a request made during the run stays for the
    // next call. A request is also used up when there is no class manager.
    if (!TOK::g_bBillboardRequest.exchange(false)) return;
    BAS::ScopedLock lock(&GameLock);
    if (!TOK::g_pClassManager) return;
    RenderContext* pPrevious = GetCurrentRenderContext();
    SetCurrentRenderContext(&context);
    bool bColourBuilt = false;
    {
        // The inner scope matters: its end saves the colour atlas, unbinds the target and restores
        // the context before the second generator copies that context and binds a target of its
        // own.
        CBillboardGenerator colour(kBillboardAtlasFile, kBillboardIndexFile, false, device, context, makeObject);
        bColourBuilt = colour.HasTarget();
        if (bColourBuilt) TOK::g_pClassManager->EnumClasses(colour);
    }
    // One failure said once: the second target would fail the same way.
    if (bColourBuilt) {
        CBillboardGenerator normals(kBillboardNormalAtlasFile, "", true, device, context, makeObject);
        if (normals.HasTarget()) TOK::g_pClassManager->EnumClasses(normals);
    }
    SetCurrentRenderContext(pPrevious);
}

} // namespace GFX
