/*
 * Keeps a texture of object marks up to date and draws it over the terrain in the minimap's screen
 * box. The interface reaches the code through three hooks: NeedsUpdate reports the part of the map
 * that changed, CollectMarks gathers the marks for it, and DrawCommand renders the marks into the
 * texture and then draws terrain, marks and camera outline to the screen. One State object carries
 * the pending box and the marks from collecting to drawing, and the drawing empties both. Init
 * installs the hooks and Done removes them; the map, its textures and the main view are supplied
 * separately, and the passes that lack them draw nothing.
 */
#include "GFX/UI/gfxMinimap.h"

#include <algorithm>

#include "GFX/Device/reDXError.h"
#include "GFX/Device/reRenderContext.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Scene/gfxGr.h"
#include "GFX/Scene/gfxRenderView.h"
#include "GFX/Scene/gfxSceneEngine.h"
#include "GFX/Textures/reTextureManager.h"
#include "GFX/UI/uilCommandList.h"
#include "GFX/UI/uilDrawHooks.h"
#include "TOK/App/appGameLock.h"
#include "TOK/App/edEditor.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geObjectFlags.h"
#include "TOK/World/geTerrain.h"

namespace GFX {

void MiShaderData::GetHandles(Shader* pShader)
{
    // Each name has to match a parameter of the effect file. A handle that comes back null is
    // skipped by SetVector and SetTexture when drawing.
    const auto find = [pShader](const char* szName, ParameterKind kind) {
        return pShader->GetParameterHandle(BAS::StringKey(szName), kind);
    };
    hSkyCol = find("sky_col", kParamVector);
    hSunCol = find("sun_col", kParamVector);
    hSunDir = find("sun_dir", kParamVector);
    hNormalMap = find("NormalMap", kParamVector);
    hTerrain = find("Terrain", kParamVector);
    hObjects = find("Objects", kParamVector);
}

namespace Minimap {

namespace {

constexpr const char* kMarkTexture = "Common/UI/System/minimapbuilding.dds";
// In map units, hundredths of a metre. CollectMarks applies the first to the changed box and the
// second on top of it to the search box.
constexpr int32_t kDirtyGrowth = 2000, kQueryGrowth = 1500;
constexpr D3DCOLOR kFootprintColour = 0x80FFFFFF;
constexpr uint32_t kTerrainPass = 0, kObjectsPass = 2, kOutlinePasses[] = {3, 4};

struct State {
    int32_t iObjectTarget = -1;
    int32_t iMarkTexture = -1;
    IDirect3DVertexDeclaration9* pDecl = nullptr;
    BAS::RCPtr<Shader> pTerrainShader, pBaseShader, pOutlineShader;
    BAS::Box screenBox;
    BAS::Box pending;
    std::vector<MinimapMark> marks;
    std::array<BAS::Point, 4> footprint{};
    bool bFootprintShown = false;
    // Signed so that -1 differs from every count the device gives.
    int64_t iLastResetCount = -1;
    // The map and the terrain are set together or both null; SetMap keeps it so, and code that has
    // checked pMap relies on the terrain.
    TOK::IMap* pMap = nullptr;
    const TOK::Terrain* pTerrain = nullptr;
    int32_t iTerrainTarget = -1;
    IDirect3DTexture9* pNormals = nullptr;
    RenderView* (*pfnMainView)() = nullptr;
    TOK::MapObjectList objects;
};

State& GetState()
{
    // Built on first use, so callers do not depend on the order in which static objects are made.
    static State state;
    return state;
}

// The callers take max as the size of the map, which presumes that the map starts at 0, 0.
BAS::Box RealmBox(const State& s) { return s.pTerrain ? s.pTerrain->MapBox() : BAS::Box(); }

RenderTargetDesc ObjectTargetDesc()
{
    constexpr uint32_t n = kMinimapObjectsSize;
    // A render-target texture without a depth buffer.
    return {.uColourWidth = n, .uColourHeight = n, .uDepthWidth = n, .uDepthHeight = n, .uColourKind = 0,
            .uDepthKind = 0, .colourFormat = D3DFMT_A4R4G4B4, .depthFormat = D3DFMT_D16, .strName = "minimap"};
}

void CreateDecl(State& s)
{
    // Position takes bytes 0 to 11, colour 12 to 15 and texture coordinates 16 to 23.
    // MinimapVertex must keep this layout, because its size is the stride of the draws.
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
        {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END,
    };
    const HRESULT hr = g_pD3DDevice ? g_pD3DDevice->CreateVertexDeclaration(elements, &s.pDecl) : D3DERR_INVALIDCALL;
    if (FAILED(hr)) {
        ReportDXError(hr, "Minimap vertex declaration creation failed");
        s.pDecl = nullptr;
    }
}

IDirect3DTexture9* TargetTexture(int32_t iTarget)
{
    if (iTarget < 0 || !g_pRenderDevice) return nullptr;
    const RenderTarget* pTarget = g_pRenderDevice->GetRenderTarget(iTarget);
    // Null also stands for a target that exists but is not created at the moment; the effect is
    // then given no texture.
    return pTarget && pTarget->IsCreated() ? pTarget->ColourTexture() : nullptr;
}

RenderView* MainView(const State& s) { return s.pfnMainView ? s.pfnMainView() : nullptr; }

// The passes need the map's terrain and its render data; without them nothing
// is drawn, nor into a box without width or height (no viewport has one).
bool CanDrawPasses(const State& s, const BAS::RCPtr<Shader>& pShader)
{
    const BAS::Box& box = s.screenBox;
    // After a true result the callers dereference the main view, the shader and its effect without
    // another check.
    return s.pTerrain && s.iTerrainTarget >= 0 && g_pD3DDevice && box.max.x > box.min.x && box.max.y > box.min.y &&
           MainView(s) && pShader && pShader->GetEffect();
}

// The viewport over the screen box for one pass, restored as the pass ends;
// positions come in clip space, so the pass's context draws with identity.
// The shader is begun with the minimap's declaration; the caller ends it.
class ScreenPass {
public:
    ScreenPass(const BAS::Box& box, Shader& shader, IDirect3DVertexDeclaration9* pDecl) : m_shader(shader)
    {
        // Read before the change below, so that the destructor can put back what the caller had.
        g_pD3DDevice->GetViewport(&m_saved);
        D3DVIEWPORT9 viewport{};
        viewport.X = static_cast<uint32_t>(box.min.x);
        viewport.Y = static_cast<uint32_t>(box.min.y);
        viewport.Width = static_cast<uint32_t>(box.max.x - box.min.x);
        viewport.Height = static_cast<uint32_t>(box.max.y - box.min.y);
        viewport.MinZ = 0.0f;
        viewport.MaxZ = 1.0f;
        g_pD3DDevice->SetViewport(&viewport);
        m_quad = MinimapScreenQuad(viewport.Width, viewport.Height);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        // The shaders read the current context, whichever the caller named.
        if (RenderContext* pContext = GetCurrentRenderContext()) pContext->SetMatrix(kMatWorldViewProjection, identity);
        m_shader.BeginShader();
        g_pD3DDevice->SetVertexDeclaration(pDecl);
    }
    ~ScreenPass() { g_pD3DDevice->SetViewport(&m_saved); }
    ScreenPass(const ScreenPass&) = delete;
    ScreenPass& operator=(const ScreenPass&) = delete;

    void DrawQuad(uint32_t uPass) const
    {
        m_shader.BeginPass(uPass);
        // The effect passes parameter changes made inside a pass to the device at this call, so it
        // has to stand between BeginPass and the draw.
        m_shader.CommitChanges();
        // Four vertices make two triangles. The call reads them from memory and leaves stream 0
        // unset, so a later draw from a vertex buffer has to bind its own.
        g_pD3DDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, m_quad.data(), sizeof(MinimapVertex));
        m_shader.EndPass();
    }

private:
    Shader& m_shader;
    D3DVIEWPORT9 m_saved{};
    std::array<MinimapVertex, 4> m_quad{};
};

MiShaderData& ShaderDataOf(Shader& shader)
{
    if (auto* pData = dynamic_cast<MiShaderData*>(shader.GetShaderData())) return *pData;
    // Made when the shader has no data yet, or data of another type. The pointer is handed to the
    // shader and nothing here deletes it; later draws find it by the cast above.
    auto* pData = new MiShaderData;
    shader.SetShaderData(pData);
    return *pData;
}

void SetVector(ID3DXEffect& effect, D3DXHANDLE h, const D3DXVECTOR4& v)
{
    if (h) effect.SetVector(h, &v.x);
}

void SetTexture(ID3DXEffect& effect, D3DXHANDLE h, IDirect3DBaseTexture9* pTexture)
{
    if (h) effect.SetTexture(h, pTexture);
}

void DrawMarks(State& s)
{
    GrBegin(kGrDiffuse | kGrTexture, kGrTriangleList, true);
    for (const MinimapMark& mark : s.marks) {
        // Map units: a mark at 1000, 2000 with half size 300 covers x 700 to 1300 and y 1700 to
        // 2300. The world matrix set by RenderObjectLayer takes these to clip space.
        const float x = static_cast<float>(mark.x), y = static_cast<float>(mark.y);
        const float h = static_cast<float>(static_cast<uint32_t>(mark.iHalfSize));
        GrColor(mark.uColour);
        const float corners[6][4] = {{x - h, y - h, 0, 0}, {x + h, y - h, 1, 0}, {x + h, y + h, 1, 1},
                                     {x + h, y + h, 1, 1}, {x - h, y + h, 0, 1}, {x - h, y - h, 0, 0}};
        for (const auto& c : corners) {
            GrTexCoord(c[2], c[3]);
            GrVertex(c[0], c[1], 0.0f);
        }
    }
    GrEnd();
    // CollectMarks builds the list anew for the next change, so what has been drawn is not kept.
    s.marks.clear();
}

void DrawPrefabFootprint(State& s)
{
    GrSetTexture(nullptr);
    GrBegin(kGrDiffuse, kGrTriangleList, true);
    GrColor(kFootprintColour);
    // Triangles 0-1-2 and 2-3-0 fill the area only when the corners go round it in order.
    for (const int i : {0, 1, 2, 2, 3, 0})
        GrVertex(static_cast<float>(s.footprint[i].x), static_cast<float>(s.footprint[i].y), 0.0f);
    GrEnd();
    s.bFootprintShown = false;
}

std::array<D3DXVECTOR3, 4> CameraCorners(RenderView& view, const State& s, bool& bFound)
{
    const D3DXVECTOR4& eye = view.pContext->GetVector(kVecEyePosWorld);
    // Metres to map units. The cast cuts the fraction off, so 0.1 is added first: 12.34 m may come
    // out as 1233.9999, which would otherwise give 1233 instead of 1234.
    const BAS::Point ptEye(static_cast<int32_t>(eye.x * 100.0f + 0.1f), static_cast<int32_t>(eye.y * 100.0f + 0.1f));
    // The ground height under the eye, back in metres. All four corners are looked for at this one
    // height, as if the ground were flat.
    const float g = static_cast<float>(TOK::SampleHeightGrid(ptEye, *s.pTerrain, s.pTerrain->m_pHeight)) * 0.01f;
    const FrustumPlane* planes = view.frustum.planes;
    const FrustumPlane &left = planes[2], &right = planes[3], &bottom = planes[4], &top = planes[5];
    const int32_t w = RealmBox(s).max.x;
    std::array<D3DXVECTOR3, 4> p{};
    // The order is top left, top right, bottom right, bottom left. The chain stops at the first
    // corner not found and leaves the later ones unfilled, so the result counts only when bFound
    // is true.
    bFound = GroundCorner(top, left, g, w, p[0]) && GroundCorner(top, right, g, w, p[1]) &&
             GroundCorner(bottom, right, g, w, p[2]) && GroundCorner(bottom, left, g, w, p[3]);
    return p;
}

void DrawOutline(State& s, RenderView& view)
{
    bool bFound = false;
    std::array<D3DXVECTOR3, 4> corners = CameraCorners(view, s, bFound);
    if (!bFound || !s.pOutlineShader) return;
    // The engine's context when there is an engine, else the view's own.
    const RenderContext& fog = g_pSceneEngine ? g_pSceneEngine->GetRenderContext() : *view.pContext;
    const float fFogEnd = fog.GetScalar(kScFogEnd);
    // The limit follows the fog and is capped: a fog end of 256 gives 0.5, while 512 would give 1
    // and is cut to 0.8.
    LimitFarCorners(corners, std::min(fFogEnd * (1.0f / 512.0f), 0.8f));
    // The device draws no indexed user-pointer lists: the indices are spread into a plain list.
    const auto outline = OutlineVertices(corners);
    std::array<MinimapVertex, kOutlineTriangleCount * 3> vertices{};
    // The index count must not exceed three for each of the kOutlineTriangleCount triangles, the
    // size of the array.
    for (size_t i = 0; i < kOutlineIndices.size(); ++i) vertices[i] = outline[kOutlineIndices[i]];
    Shader& shader = *s.pOutlineShader;
    shader.BeginShader();
    g_pD3DDevice->SetVertexDeclaration(s.pDecl);
    for (const uint32_t uPass : kOutlinePasses) {
        shader.BeginPass(uPass);
        shader.CommitChanges();
        g_pD3DDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, kOutlineTriangleCount, vertices.data(), sizeof(MinimapVertex));
        shader.EndPass();
    }
    shader.EndShader();
}

} // namespace

void Init()
{
    // Makes a repeated Init release the target and the declaration of the one before. Done leaves
    // the map and its textures alone, so a map set earlier stays set.
    Done();
    State& s = GetState();
    if (g_pRenderDevice) s.iObjectTarget = g_pRenderDevice->CreateRenderTarget(ObjectTargetDesc());
    if (g_pTextureManager) s.iMarkTexture = g_pTextureManager->FindOrAddTexture(kMarkTexture, TextureKind::Standalone);
    CreateDecl(s);
    if (g_pShaderCache) {
        s.pTerrainShader = g_pShaderCache->GetShader("GFX/minimap.fx|TEX2");
        s.pBaseShader = g_pShaderCache->GetShader("GFX/minimap.fx");
        s.pOutlineShader = g_pShaderCache->GetShader("GFX/minimap.fx|DIFFUSE");
    }
    s.pending = {};
    s.marks.clear();
    s.bFootprintShown = false;
    // No device count is negative, so the next NeedsUpdate reports the whole map and fills the
    // new, still undrawn target.
    s.iLastResetCount = -1;
    UIL::UiDrawHooks& hooks = UIL::GetUiDrawHooks();
    // The hooks go in last, when everything they use has been set up.
    hooks.pfnDrawMinimap = DrawCommand;
    hooks.pfnMinimapNeedsUpdate = NeedsUpdate;
    hooks.pfnCollectMinimapMarks = CollectMarks;
}

void Done()
{
    UIL::UiDrawHooks& hooks = UIL::GetUiDrawHooks();
    // The hooks go first, so the interface has no way in through them once the resources are
    // released. Every step below checks or merely resets, so Done may run before Init or twice.
    hooks.pfnDrawMinimap = nullptr;
    hooks.pfnMinimapNeedsUpdate = nullptr;
    hooks.pfnCollectMinimapMarks = nullptr;
    State& s = GetState();
    if (s.iObjectTarget >= 0 && g_pRenderDevice) g_pRenderDevice->ReleaseRenderTarget(s.iObjectTarget);
    s.iObjectTarget = -1;
    if (s.pDecl) s.pDecl->Release();
    s.pDecl = nullptr;
    s.pTerrainShader = s.pBaseShader = s.pOutlineShader = nullptr;
    s.marks.clear();
    s.objects.clear();
}

void SetMap(TOK::IMap* pMap, const TOK::Terrain* pTerrain)
{
    State& s = GetState();
    s.pMap = pMap;
    s.pTerrain = pMap ? pTerrain : nullptr;
    // A map without terrain counts as no map, since its size comes from the terrain.
    if (!s.pTerrain) s.pMap = nullptr;
    s.pending = {};
    s.marks.clear();
    // A new map's layer starts whole.
    s.iLastResetCount = -1;
}

void SetMapTextures(int32_t iTerrainTarget, IDirect3DTexture9* pNormals)
{
    GetState().iTerrainTarget = iTerrainTarget;
    // A plain pointer without a reference of its own: whoever frees the texture has to set another
    // or null here first.
    GetState().pNormals = pNormals;
}

void SetMainViewSource(RenderView* (*pfnMainView)()) { GetState().pfnMainView = pfnMainView; }

bool NeedsUpdate(BAS::Box& out)
{
    // An inverted box, which stands for nothing to update when the function returns false.
    out = BAS::Box(BAS::Point(0, 0), BAS::Point(-1, -1));
    State& s = GetState();
    if (!s.pMap || !g_pRenderDevice) return false;
    BAS::ScopedLock lock(&GameLock);
    const int64_t iResets = g_pRenderDevice->GetResetCount();
    // The usual path hands out what the map reports as changed. An invalidated minimap or a device
    // reset, after which the texture's old picture is gone, goes on to the full redraw below.
    if (!UIL::IsMinimapInvalidated() && iResets == s.iLastResetCount) return s.pMap->TakeMinimapDirtyBox(out);
    // Drained and thrown away, because the whole map reported below covers them; left in place,
    // they would cause needless updates later.
    for (BAS::Box discarded; s.pMap->TakeMinimapDirtyBox(discarded);) {
    }
    out = RealmBox(s);
    s.iLastResetCount = iResets;
    UIL::ClearMinimapInvalidated();
    return true;
}

void CollectMarks(const BAS::Box& box)
{
    State& s = GetState();
    if (box.IsEmpty() || !s.pMap) return;
    const BAS::Box realm = RealmBox(s);
    BAS::Box grown = box;
    // Added to what is already waiting, since several changes may be collected before one draw.
    // The drawing clears the whole pending box, not just the newest part.
    s.pending.AddBox(grown.Grow(kDirtyGrowth, kDirtyGrowth, kDirtyGrowth).Intersection(realm));
    BAS::Box query = s.pending;
    // The search covers all of the pending box and goes beyond it, so that marks centred outside
    // but reaching in are drawn again. Away from the map's edges, a change at x 10000 to 11000
    // makes 8000 to 13000 pending and searches 6500 to 14500.
    query.Grow(kQueryGrowth, kQueryGrowth, kQueryGrowth).Intersect(realm);
    s.objects.clear();
    s.pMap->CollectBox(query, s.objects, TOK::efVisibleOnMinimap, 0xFFFFFFFFu);
    // Starting over loses nothing: the search box contains every part still waiting to be drawn.
    s.marks.clear();
    for (TOK::GameObject* pObject : s.objects) {
        // Without a class record there is no size to draw.
        const TOK::StaticClassInfo* pInfo = pObject->GetStaticClassInfo();
        if (!pInfo) continue;
        TOK::IClassInstance* pMembers = pObject->GetClassInstance();
        // An object without a script instance gets the same value that stands for a missing
        // member.
        const int32_t iColour = pMembers ? pMembers->GetIntMember(BAS::StringKey("minimap_color")) : TOK::kMissingIntMember;
        const BAS::Point& pt = pObject->m_ptPos;
        s.marks.push_back({pt.x, pt.y, pt.z, pInfo->minimap_size / 2, static_cast<uint32_t>(iColour)});
    }
    // The list is a member of the state, so it is emptied here to keep no object pointers after
    // the call.
    s.objects.clear();
    s.bFootprintShown = g_pEditor && g_pEditor->GetFootprintCorners(s.footprint);
}

void SetScreenBox(const BAS::Box& box)
{
    State& s = GetState();
    // The unscaled box stands when the device or its back buffer cannot be read.
    s.screenBox = box;
    if (!g_pD3DDevice) return;
    IDirect3DSurface9* pBackBuffer = nullptr;
    if (FAILED(g_pD3DDevice->GetBackBuffer(0, 0, 0, &pBackBuffer)) || !pBackBuffer) return;
    D3DSURFACE_DESC desc{};
    if (SUCCEEDED(pBackBuffer->GetDesc(&desc))) {
        const BAS::Box screen = UIL::GetScreenSize();
        const auto scale = [](int32_t v, uint32_t uTo, int32_t iFrom) {
            // Multiplying before dividing keeps the precision: with a layout 1280 wide and a back
            // buffer 1920 wide, x = 640 becomes 640 * 1920 / 1280 = 960.
            return static_cast<int32_t>(static_cast<uint32_t>(v * static_cast<int32_t>(uTo)) / static_cast<uint32_t>(iFrom));
        };
        if (screen.max.x > 0) {
            s.screenBox.min.x = scale(box.min.x, desc.Width, screen.max.x);
            s.screenBox.max.x = scale(box.max.x, desc.Width, screen.max.x);
        }
        if (screen.max.y > 0) {
            s.screenBox.min.y = scale(box.min.y, desc.Height, screen.max.y);
            s.screenBox.max.y = scale(box.max.y, desc.Height, screen.max.y);
        }
    }
    // GetBackBuffer added a reference. A surface left referenced would make a later device reset
    // fail.
    pBackBuffer->Release();
}

void RenderObjectLayer()
{
    State& s = GetState();
    RenderContext* pContext = GetCurrentRenderContext();
    // Leaves the pending box and the marks as they are, so the work waits for a later call that
    // can do it.
    if (s.pending.IsEmpty() || !s.pMap || !g_pRenderDevice || !g_pD3DDevice || !pContext) return;
    const BAS::Box realm = RealmBox(s);
    const D3DXMATRIX keptView = pContext->GetMatrix(kMatView), keptProjection = pContext->GetMatrix(kMatProjection);
    const D3DXMATRIX keptWvp = pContext->GetMatrix(kMatWorldViewProjection);
    D3DVIEWPORT9 savedViewport{};
    g_pD3DDevice->GetViewport(&savedViewport);

    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    pContext->SetMatrix(kMatView, identity);
    pContext->SetMatrix(kMatProjection, identity);
    D3DXMATRIX toClip;
    // Map units to clip space with y turned over: 0, 0 goes to the top-left corner -1, 1. On a map
    // 100000 wide and high, the point 25000, 25000 goes to -0.5, 0.5.
    toClip.m[0][0] = 2.0f / static_cast<float>(realm.max.x);
    toClip.m[1][1] = -2.0f / static_cast<float>(realm.max.y);
    toClip.m[3][0] = -1.0f;
    toClip.m[3][1] = 1.0f;
    toClip.m[3][3] = 1.0f;
    GrSetWorldMatrix(&toClip.m[0][0]);

    IDirect3DBaseTexture9* pMark = g_pTextureManager ? g_pTextureManager->GetD3DTexture(s.iMarkTexture) : nullptr;
    g_pD3DDevice->SetTexture(0, pMark);
    // This target has no depth buffer of its own, and the one bound so far may be smaller than the
    // target, which Direct3D 9 does not allow.
    g_pD3DDevice->SetDepthStencilSurface(nullptr);
    g_pRenderDevice->SetRenderTarget(s.iObjectTarget);
    // After the target: binding a target resets the viewport to the whole of it.
    const D3DVIEWPORT9 viewport{0, 0, kMinimapObjectsSize, kMinimapObjectsSize, 0.0f, 0.0f};
    g_pD3DDevice->SetViewport(&viewport);
    GrSetTexture(pMark);
    GrSetColorSourceDiffuse();
    GrSetAlphaSource(kGrSourceTexture);
    GrSetAlphaBlend(true);
    GrSetDepthTest(false);

    const RECT scissor = PendingScissorRect(s.pending, realm.max.x, realm.max.y, kMinimapObjectsSize);
    g_pD3DDevice->SetScissorRect(&scissor);
    // Has to be on before the clear, which then wipes the pending part alone. The rest of the
    // texture keeps the marks of earlier draws, which are not collected again.
    g_pD3DDevice->SetRenderState(D3DRS_SCISSORTESTENABLE, 1);
    g_pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000, 1.0f, 0);
    DrawMarks(s);
    if (s.bFootprintShown) DrawPrefabFootprint(s);

    GrSetTexture(nullptr);
    GrResetState();
    g_pD3DDevice->SetTexture(0, nullptr);
    // Emptied once the marks are in the texture, so calls without new changes return at the top.
    s.pending = {};
    g_pRenderDevice->SetRenderTargetKept(s.iObjectTarget);
    g_pRenderDevice->SetRenderTarget(0);
    g_pD3DDevice->SetRenderState(D3DRS_ZENABLE, 1);
    g_pD3DDevice->SetRenderState(D3DRS_SCISSORTESTENABLE, 0);
    g_pD3DDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    // Set after target 0 is bound, which would otherwise overwrite it.
    g_pD3DDevice->SetViewport(&savedViewport);
    // View and projection too: later draws of the frame derive from them.
    pContext->SetMatrix(kMatView, keptView);
    pContext->SetMatrix(kMatProjection, keptProjection);
    pContext->SetMatrix(kMatWorldViewProjection, keptWvp);
}

void DrawTerrain()
{
    State& s = GetState();
    if (!CanDrawPasses(s, s.pTerrainShader)) return;
    Shader& shader = *s.pTerrainShader;
    ID3DXEffect& effect = *shader.GetEffect();
    ScreenPass pass(s.screenBox, shader, s.pDecl);
    const MiShaderData& data = ShaderDataOf(shader);
    // Sky and sun come from the main view's context, whereas ScreenPass put its identity matrix
    // into the current one; the two need not be the same object.
    RenderContext& context = *MainView(s)->pContext;
    SetVector(effect, data.hSkyCol, context.GetVector(kVecSkyColor));
    SetVector(effect, data.hSunCol, context.GetVector(kVecSunRealColor));
    const D3DXVECTOR4 sun = context.GetVector(kVecSunDirWorld);
    // The effect gets the opposite of the stored direction: a sun vector of 0, 0, -1 is passed as
    // 0, 0, 1.
    SetVector(effect, data.hSunDir, {-sun.x, -sun.y, -sun.z, -sun.w});
    SetTexture(effect, data.hNormalMap, s.pNormals);
    SetTexture(effect, data.hTerrain, TargetTexture(s.iTerrainTarget));
    pass.DrawQuad(kTerrainPass);
    shader.EndShader();
    // The effect holds no texture past its draw: a reset may free them.
    SetTexture(effect, data.hNormalMap, nullptr);
    SetTexture(effect, data.hTerrain, nullptr);
}

void DrawOverlay()
{
    State& s = GetState();
    if (!CanDrawPasses(s, s.pBaseShader)) return;
    Shader& shader = *s.pBaseShader;
    ID3DXEffect& effect = *shader.GetEffect();
    ScreenPass pass(s.screenBox, shader, s.pDecl);
    const auto* pData = dynamic_cast<const MiShaderData*>(shader.GetShaderData());
    // Uses the handles when the shader already carries them and otherwise looks the name up for
    // this draw, without attaching any data.
    const D3DXHANDLE hObjects = pData ? pData->hObjects : effect.GetParameterByName(nullptr, "Objects");
    SetTexture(effect, hObjects, TargetTexture(s.iObjectTarget));
    pass.DrawQuad(kObjectsPass);
    shader.EndShader();
    SetTexture(effect, hObjects, nullptr);
    // Called while the pass is still alive, because the outline relies on its viewport over the
    // screen box and its identity matrix.
    DrawOutline(s, *MainView(s));
}

void DrawCommand(const BAS::Box& dest, const BAS::Box&)
{
    // The order counts: the passes read the screen box, the overlay samples the texture that
    // RenderObjectLayer fills, and the terrain has to lie beneath the overlay.
    SetScreenBox(dest);
    RenderObjectLayer();
    DrawTerrain();
    DrawOverlay();
}

int32_t GetObjectTarget() { return GetState().iObjectTarget; }
const BAS::Box& GetScreenBox() { return GetState().screenBox; }
// The getters that return references show the live state: after a completed object layer this box
// and the marks are empty again.
const BAS::Box& GetPendingBox() { return GetState().pending; }
const std::vector<MinimapMark>& GetMarks() { return GetState().marks; }
bool IsFootprintShown() { return GetState().bFootprintShown; }
const std::array<BAS::Point, 4>& GetFootprint() { return GetState().footprint; }

} // namespace Minimap

} // namespace GFX
