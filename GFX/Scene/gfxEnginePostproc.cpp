/*
 * Turns a Lua table into a chain of full-screen shader passes and draws it. PreparePostprocess
 * decides when to load, the load runs the script, BuildChain makes registers, stages and a shader
 * from the matching effect, and RenderPostprocess walks the stages in order. All of these share
 * the one PostprocessChain behind Chain(). Its stages refer to registers by index, so both lists
 * are emptied and rebuilt together. The Lua state is used under GameLock.
 */
#include "GFX/Scene/gfxEnginePostproc.h"

#include <cmath>
#include <cstring>

#include "BAS/Core/crCriticalSection.h"
#include "BAS/Core/crDebug.h"
#include "BAS/Core/crStringKey.h"
#include "GFX/Device/reGpuClass.h"
#include "GFX/Device/reLogCategories.h"
#include "GFX/Device/reRenderContext.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reShader.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Scene/gfxPositionUvDecl.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "GFX/Textures/reTextureManager.h"
#include "GFX/Textures/txDynamicTextureManager.h"
#include "TOK/App/appGameLock.h"
#include "TOK/App/appGameSession.h"
#include "TOK/External/Lua/lua.h"
#include "TOK/Script/luaRunScript.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaValueConvert.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geSceneParams.h"

namespace GFX {

namespace {

// The shader's parameter handles, looked up by name in GetHandles and kept with the shader, so
// RenderPostprocess sets values without searching by name.
class PostShaderData final : public IShaderData {
public:
    void GetHandles(Shader* pShader) override
    {
        hParams = pShader->GetParameterHandle(BAS::StringKey("params"), kParamVector);
        hProjection = pShader->GetParameterHandle(BAS::StringKey("Projection"), kParamMatrix);
        hData = pShader->GetParameterHandle(BAS::StringKey("data"), kParamVector);
        static const char* const kTextures[4] = {"tex0", "tex1", "tex2", "tex3"};
        for (int i = 0; i < 4; ++i) ahTextures[i] = pShader->GetParameterHandle(BAS::StringKey(kTextures[i]), kParamInt);
    }
    // BuildChain allocates the object with new and nothing here deletes it: its lifetime is the
    // shader's.
    bool IsOwnedByShader() override { return true; }

    D3DXHANDLE hParams = nullptr, hProjection = nullptr, hData = nullptr;
    D3DXHANDLE ahTextures[4] = {};
};

// Built on first use. The target numbers and the declaration are plain values that no destructor
// frees, so ReleasePostprocess has to run while the device still exists.
PostprocessChain& Chain()
{
    static PostprocessChain s_chain;
    return s_chain;
}

bool IsPostprocessOn()
{
    // While this is false PreparePostprocess returns before it looks at the variable, so a file
    // name changed in wireframe mode keeps its mark and is loaded once post-processing is on
    // again.
    return g_varEnablePostprocess.Get() != 0 && g_varWireframe.Get() == 0;
}

// The value at the key of the table at the index, pushed without
// metamethods: no script function runs outside a protected call.
void PushRawField(lua_State* L, int iTable, const char* szKey)
{
    lua_pushstring(L, szKey);
    // The key just pushed shifts a relative index by one, so -1 becomes -2. Absolute indices and
    // pseudo-indices (LUA_REGISTRYINDEX and below) do not move with the stack.
    lua_rawget(L, iTable < 0 && iTable > LUA_REGISTRYINDEX ? iTable - 1 : iTable);
}

// The text at the key of the table on top, empty for anything else.
std::string FieldText(lua_State* L, const char* szKey)
{
    PushRawField(L, -1, szKey);
    std::string strText;
    // Copied before the pop, because Lua may collect the text once it is off the stack. A number
    // gives an empty text too, although lua_tostring could convert it.
    if (lua_type(L, -1) == LUA_TSTRING) strText = lua_tostring(L, -1);
    lua_pop(L, 1);
    return strText;
}

// The text at index i of the table on top, empty for anything else.
std::string ElementText(lua_State* L, int i)
{
    lua_rawgeti(L, -1, i);
    std::string strText;
    if (lua_type(L, -1) == LUA_TSTRING) strText = lua_tostring(L, -1);
    lua_pop(L, 1);
    return strText;
}

// The names match exactly, in lower case; an unknown or missing one gives the fallback, which for
// registers is the back buffer's format.
D3DFORMAT FormatOf(const std::string& strFormat, D3DFORMAT fallback)
{
    if (strFormat == "a4r4g4b4") return D3DFMT_A4R4G4B4;
    if (strFormat == "r5g6b5") return D3DFMT_R5G6B5;
    if (strFormat == "a8r8g8b8") return D3DFMT_A8R8G8B8;
    return fallback;
}

// The first match wins. #screen and #scene are entered before the script's registers, so a script
// register with either name is not found.
int32_t FindRegister(const std::vector<PostRegister>& registers, const std::string& strName)
{
    for (size_t i = 0; i < registers.size(); ++i)
        if (registers[i].strName == strName) return int32_t(i);
    return -1;
}

// A stage's register by name: -1 for none, or for a name no register has.
int32_t StageRegister(const std::vector<PostRegister>& registers, const std::string& strName, size_t uStage)
{
    // An empty name is an ordinary unused input and is not logged; an unknown name is.
    if (strName.empty()) return -1;
    const int32_t iRegister = FindRegister(registers, strName);
    // The log's formatter reads integers as %d.
    if (iRegister < 0) BAS_LOG_ERROR(g_catRender, "Unknown register %s in stage %d", strName.c_str(), int(uStage));
    return iRegister;
}

// The effect table whose renderpath is the current one, left on top; false
// (the stack as it was) when there is none.
bool PushEffectForRenderPath(lua_State* L, int& iEffect)
{
    PushRawField(L, LUA_GLOBALSINDEX, "pp_effect");
    if (!lua_istable(L, -1)) return false;
    const int n = int(lua_objlen(L, -1));
    const std::string& strPath = g_varRenderPath.Get();
    // Paths are compared whole and in script order, so the first of two effects with the same
    // renderpath is used. iEffect is the 1-based Lua index, which the log messages print.
    for (int i = 1; i <= n; ++i) {
        lua_rawgeti(L, -1, i);
        if (lua_istable(L, -1) && FieldText(L, "renderpath") == strPath) {
            iEffect = i;
            return true;
        }
        lua_pop(L, 1);
    }
    return false;
}

// Moves the chain's targets into the pool and empties both lists. The loop starts at 1 because
// register 0 is the back buffer, which must not be pooled or released; the test for a number above
// 0 also skips targets that could not be made (-1).
void ReturnChainTargets(PostprocessChain& chain)
{
    for (size_t i = 1; i < chain.registers.size(); ++i)
        if (chain.registers[i].iKind == kPostRegisterTarget && chain.registers[i].iTarget > 0)
            chain.pool.push_back({chain.registers[i].iTarget, chain.registers[i].format});
    chain.registers.clear();
    chain.stages.clear();
}

// The user registers of the effect on top, after #screen and #scene.
void ReadRegisters(lua_State* L, int iEffect, uint32_t uWidth, uint32_t uHeight, D3DFORMAT format,
                   std::vector<PostRegister>& registers)
{
    PushRawField(L, -1, "registers");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    size_t uDropped = 0;
    lua_pushnil(L);
    // Lua walks the keys in no fixed order, so a register's index may differ between loads. Stages
    // look registers up by name, after all of them are read.
    while (lua_next(L, -2)) {
        // A copy of the key: converting the key itself would upset lua_next.
        lua_pushvalue(L, -2);
        const bool bNamed = lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER;
        const std::string strName = bNamed ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        if (!bNamed || !lua_istable(L, -1)) {
            lua_pop(L, 1);
            continue;
        }
        // The limit includes #screen and #scene, so 8 of the 10 are left to the script. The rest
        // are only counted, for a single log line after the loop.
        if (registers.size() == kMaxPostRegisters) {
            ++uDropped;
            lua_pop(L, 1);
            continue;
        }
        float fSize = 0.0f;
        PushRawField(L, -1, "size");
        TOK::LuaToFloat(L, -1, fSize);
        lua_pop(L, 1);
        PostRegister reg;
        reg.strName = strName;
        // The size picks the kind: 0 makes a texture register, anything else a render target
        // scaled from the back buffer. At 1280 x 720 a size of 0.5 gives 640 x 360.
        if (fSize == 0.0f) {
            reg.iKind = kPostRegisterTexture;
            const std::string strTexture = FieldText(L, "texture");
            reg.iTexture = g_pTextureManager ? g_pTextureManager->FindOrAddTexture(strTexture.c_str(), TextureKind::Standalone) : -1;
        } else {
            // Saturating: a negative, NaN or huge size asks for a size no target has.
            const int32_t iWidth = SaturateToInt32(double(uWidth) * fSize);
            const int32_t iHeight = SaturateToInt32(double(uHeight) * fSize);
            reg.format = FormatOf(FieldText(L, "format"), format);
            // Tested while still signed, since the cast would turn -1 into 4294967295. A register
            // whose target fails is still entered, with target -1, so its name resolves in the
            // stages.
            reg.iTarget = iWidth > 0 && iHeight > 0 ? GetPostTarget(uint32_t(iWidth), uint32_t(iHeight), reg.format) : -1;
        }
        registers.push_back(std::move(reg));
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    if (uDropped)
        BAS_LOG(g_catRender, "Postprocess: effect %d has %d registers beyond the %d kept", iEffect, int(uDropped),
                int(kMaxPostRegisters));
}

// Reads stages up to the first one without an output name; any after that are ignored. It has to
// follow ReadRegisters, because names become register indices here.
void ReadStages(lua_State* L, int iEffect, PostprocessChain& chain)
{
    PushRawField(L, -1, "stages");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    const int m = int(lua_objlen(L, -1));
    for (int j = 1; j <= m; ++j) {
        lua_rawgeti(L, -1, j);
        const std::string strOutput = lua_istable(L, -1) ? FieldText(L, "output") : std::string();
        if (strOutput.empty()) {
            lua_pop(L, 1);
            break;
        }
        if (chain.stages.size() == kMaxPostStages) {
            lua_pop(L, 1);
            BAS_LOG(g_catRender, "Postprocess: effect %d has stages beyond the %d kept", iEffect, int(kMaxPostStages));
            break;
        }
        const size_t uStage = chain.stages.size();
        PostStage stage;
        // A stage with an unknown output is kept with -1. The stage's index is also its shader
        // pass, so dropping it would shift later stages onto the wrong passes.
        stage.iOutput = StageRegister(chain.registers, strOutput, uStage);
        PushRawField(L, -1, "inputs");
        if (lua_istable(L, -1))
            for (int k = 0; k < 4; ++k) stage.aiInputs[k] = StageRegister(chain.registers, ElementText(L, k + 1), uStage);
        // Pops the inputs value, whether or not it was a table, and the stage itself.
        lua_pop(L, 2);
        chain.stages.push_back(stage);
    }
    lua_pop(L, 1);
}

// Asked before the old chain is given up: with no output in stage 1, ReadStages would stop at once
// and leave an empty chain.
bool FirstStageHasOutput(lua_State* L)
{
    PushRawField(L, -1, "stages");
    bool bOutput = false;
    if (lua_istable(L, -1)) {
        lua_rawgeti(L, -1, 1);
        bOutput = lua_istable(L, -1) && !FieldText(L, "output").empty();
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return bOutput;
}

void BuildChain(lua_State* L)
{
    PostprocessChain& chain = Chain();
    if (!g_pRenderDevice) return;
    uint32_t uWidth = 0, uHeight = 0;
    g_pRenderDevice->GetRenderTargetSize(0, uWidth, uHeight);
    const D3DFORMAT format = g_pRenderDevice->GetRenderTargetColourFormat(0);
    int iEffect = 0;
    if (!PushEffectForRenderPath(L, iEffect) || !FirstStageHasOutput(L)) return;
    // Only a chain that is replaced gives its targets back.
    ReturnChainTargets(chain);
    // These two positions are fixed: register 0 is target 0, and RenderPostprocess copies the
    // scene into registers[1]. The old targets are already in the pool, so a reload at the same
    // size and format can take them back.
    chain.registers.push_back({kPostRegisterTarget, 0, -1, "#screen", format});
    chain.registers.push_back({kPostRegisterTarget, GetPostTarget(uWidth, uHeight, format), -1, "#scene", format});
    ReadRegisters(L, iEffect, uWidth, uHeight, format, chain.registers);
    ReadStages(L, iEffect, chain);
    const std::string strShader = FieldText(L, "fxfile");
    chain.pShader = g_pShaderCache ? g_pShaderCache->GetShader(strShader) : nullptr;
    // A shader from the cache may still carry its data from an earlier load, so a new object is
    // made only when it has none.
    if (chain.pShader && !chain.pShader->GetShaderData()) chain.pShader->SetShaderData(new PostShaderData);
}

ID3DXEffect* PostEffect(PostShaderData*& pData)
{
    PostprocessChain& chain = Chain();
    // The cast gives null when the shader carries data of another class. RenderPostprocess then
    // sets no parameters but still draws the passes.
    pData = chain.pShader ? dynamic_cast<PostShaderData*>(chain.pShader->GetShaderData()) : nullptr;
    return pData ? chain.pShader->GetEffect() : nullptr;
}

IDirect3DBaseTexture9* RegisterTexture(const PostRegister& reg)
{
    if (reg.iKind == kPostRegisterTarget) return g_pRenderDevice->GetRenderTargetColourTexture(reg.iTarget);
    return g_pTextureManager ? g_pTextureManager->GetD3DTexture(reg.iTexture) : nullptr;
}

// The realm's four post-processing parameters at the game time, in units.
void ReadPostParameters(int32_t tNow, float afParams[4])
{
    TOK::Realm* pRealm = TOK::g_pGameSession ? TOK::g_pGameSession->GetRealm() : nullptr;
    TOK::SceneParams* pScene = pRealm ? pRealm->m_pSceneParams.get() : nullptr;
    // Zeroed first, so that without a session, realm or scene the shader gets zeros instead of
    // indeterminate values.
    for (int i = 0; i < 4; ++i) afParams[i] = 0.0f;
    if (!pScene) return;
    BAS::ScopedLock lock(&pScene->m_lock);
    // The stored values are thousandths: 250 becomes 0.25.
    for (int i = 0; i < 4; ++i) afParams[i] = float(TOK::TransitionValue(pScene->m_postProcessing[i], tNow)) * 0.001f;
}

// Created at the first draw and kept until ReleasePostprocess; after a failure the next draw tries
// again.
bool EnsureDeclaration(PostprocessChain& chain)
{
    if (!chain.pDecl) chain.pDecl = CreatePositionUvDecl("Postprocess vertex declaration creation failed");
    return chain.pDecl != nullptr;
}

} // namespace

const PostprocessChain& GetPostprocessChain() { return Chain(); }

void PreparePostprocess()
{
    if (!IsPostprocessOn()) return;
    PostprocessChain& chain = Chain();
    if (chain.bLoaded && !g_varPostprocess.IsTouched()) return;
    // The mark is cleared and bLoaded set whatever the load achieves, so a bad file is not read
    // again every frame. The next try needs a change of the variable or a ReleasePostprocess.
    g_varPostprocess.ClearTouched();
    LoadPostprocess(g_varPostprocess.Get());
    chain.bLoaded = true;
}

void LoadPostprocess(const std::string& strFile)
{
    lua_State* L = g_LuaState;
    if (!L) return;
    // LoadPostprocessTables takes GameLock again while it is held here, so the lock must stay
    // recursive.
    BAS::ScopedLock lock(&GameLock);
    const int iTop = lua_gettop(L);
    try {
        LuaDoFile(L, strFile.c_str(), nullptr, true);
    } catch (const BAS::Exception&) {
        // A file that cannot be read leaves the chain as it is.
        BAS_LOG_ERROR(g_catRender, "Postprocess: cannot read %s", strFile.c_str());
    }
    lua_settop(L, iTop);
    // Also reached after a failed read. The previous load cleared pp_effect, so normally nothing
    // is found then and the chain stays.
    LoadPostprocessTables();
}

void LoadPostprocessTables()
{
    lua_State* L = g_LuaState;
    if (!L) return;
    BAS::ScopedLock lock(&GameLock);
    const int iTop = lua_gettop(L);
    BuildChain(L);
    // BuildChain leaves the tables it worked on on the stack; this removes them on each of its
    // return paths.
    lua_settop(L, iTop);
    // Cleared so that a later load cannot build from this script's table by mistake.
    lua_pushstring(L, "pp_effect");
    lua_pushnil(L);
    lua_rawset(L, LUA_GLOBALSINDEX);
}

int32_t GetPostTarget(uint32_t uWidth, uint32_t uHeight, D3DFORMAT format)
{
    PostprocessChain& chain = Chain();
    if (!g_pRenderDevice) return -1;
    std::vector<PooledPostTarget>& pool = chain.pool;
    // A match leaves the pool and belongs to the caller until ReturnChainTargets puts it back, so
    // one target cannot serve two registers.
    for (size_t i = pool.size(); i-- > 0;) {
        uint32_t uW = 0, uH = 0;
        g_pRenderDevice->GetRenderTargetSize(pool[i].iTarget, uW, uH);
        if (uW == uWidth && uH == uHeight && pool[i].format == format) {
            const int32_t iTarget = pool[i].iTarget;
            // The last entry fills the gap, as order does not matter: taking A from A, B, C leaves
            // C, B.
            pool[i] = pool.back();
            pool.pop_back();
            return iTarget;
        }
    }
    D3DCAPS9 caps{};
    g_pD3DDevice->GetDeviceCaps(&caps);
    if (uWidth == 0 || uHeight == 0 || uWidth > caps.MaxTextureWidth || uHeight > caps.MaxTextureHeight) {
        BAS_LOG_ERROR(g_catRender, "Postprocess: no target of %u x %u", uWidth, uHeight);
        return -1;
    }
    RenderTargetDesc desc;
    desc.uColourWidth = uWidth;
    desc.uColourHeight = uHeight;
    desc.uColourKind = 0;
    desc.uDepthKind = 0;
    desc.colourFormat = format;
    desc.depthFormat = D3DFMT_D16;
    desc.strName = "postproc";
    return g_pRenderDevice->CreateRenderTarget(desc);
}

void BuildPostQuad(float fWidth, float fHeight, float* p)
{
    // Clip space is 2 units wide, so half a pixel is 1 / width. For a 4 x 2 target dx is 0.25 and
    // dy 0.5, which puts the top left corner at (-1.25, 1.5). Both sizes must be non-zero.
    const float dx = 1.0f / fWidth, dy = 1.0f / fHeight;
    const float quad[20] = {-1 - dx, 1 + dy, 0, 0, 0, 1 - dx, 1 + dy, 0, 1, 0,
                            -1 - dx, -1 + dy, 0, 0, 1, 1 - dx, -1 + dy, 0, 1, 1};
    std::memcpy(p, quad, sizeof quad);
}

void RenderPostprocess()
{
    PostprocessChain& chain = Chain();
    if (!IsPostprocessOn() || chain.stages.empty() || !chain.pShader || !g_pRenderDevice) return;
    PostShaderData* pData = nullptr;
    ID3DXEffect* pEffect = PostEffect(pData);
    if (!EnsureDeclaration(chain)) return;
    const int32_t tNow = TOK::g_pGameSession ? TOK::g_pGameSession->GetGameTime() : 0;
    // Wraps every 10000 units of game time so the float stays precise: 12345 gives 2.345.
    const float t = float(tNow % 10000) * 0.001f;
    // Taken before any stage draws, since a stage may overwrite the back buffer. Non-empty stages
    // imply that registers[1] exists.
    g_pRenderDevice->CopyToRenderTarget(chain.registers[1].iTarget);
    g_pD3DDevice->SetVertexDeclaration(chain.pDecl);
    chain.pShader->BeginShader();
    float afParams[4];
    ReadPostParameters(tNow, afParams);
    if (pEffect) {
        pEffect->SetVector(pData->hParams, afParams);
        // The current view's, through the render context it made current.
        D3DXMATRIX projection;
        D3DXMatrixIdentity(&projection);
        if (RenderContext* pContext = GetCurrentRenderContext()) projection = pContext->GetMatrix(kMatProjection);
        pEffect->SetMatrix(pData->hProjection, projection.Flat());
    }
    uint32_t uWidth = 0, uHeight = 0;
    g_pRenderDevice->GetRenderTargetSize(0, uWidth, uHeight);
    for (size_t s = 0; s < chain.stages.size(); ++s) {
        const PostStage& stage = chain.stages[s];
        // A stage without an output draws into the target already set and keeps the size last
        // read, which for the first stage is the back buffer's.
        if (stage.iOutput >= 0) {
            const int32_t iTarget = chain.registers[size_t(stage.iOutput)].iTarget;
            g_pRenderDevice->SetRenderTarget(iTarget);
            g_pRenderDevice->GetRenderTargetSize(iTarget, uWidth, uHeight);
        }
        const float fWidth = float(uWidth), fHeight = float(uHeight);
        if (pEffect) {
            const float data[4] = {fWidth, fHeight, t, 0.0f};
            pEffect->SetVector(pData->hData, data);
            for (int j = 0; j < 4; ++j)
                if (stage.aiInputs[j] != -1)
                    pEffect->SetTexture(pData->ahTextures[j], RegisterTexture(chain.registers[size_t(stage.aiInputs[j])]));
        }
        float quad[20];
        BuildPostQuad(fWidth, fHeight, quad);
        chain.pShader->BeginPass(uint32_t(s));
        chain.pShader->CommitChanges();
        D3DVIEWPORT9 viewport{};
        g_pD3DDevice->GetViewport(&viewport);
        g_pRenderDevice->SetViewport(viewport);
        // Four vertices make two triangles; the stride of 20 bytes is five floats.
        g_pD3DDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, 20);
        chain.pShader->EndPass();
    }
    chain.pShader->EndShader();
    // Leaves depth testing on for later drawing, whatever the passes set. The last stage's render
    // target stays set.
    g_pD3DDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
}

void ReleasePostprocess()
{
    PostprocessChain& chain = Chain();
    // Pools the chain's own targets first, so the one loop below releases everything.
    ReturnChainTargets(chain);
    if (g_pRenderDevice)
        for (const PooledPostTarget& pooled : chain.pool) g_pRenderDevice->ReleaseRenderTarget(pooled.iTarget);
    chain.pool.clear();
    chain.pShader = nullptr;
    if (chain.pDecl) chain.pDecl->Release();
    chain.pDecl = nullptr;
    chain.bLoaded = false;
}

} // namespace GFX
