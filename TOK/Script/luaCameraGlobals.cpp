// Game points and screen pixels through the world camera of the last
// rendered frame (metres there, centimetres in the game), the camera's
// length and height for a distance, and the camera's projection offset.
// Without a rendered frame there is no camera to ask.
#include <algorithm>
#include <cmath>

#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crTerminal.h"
#include "Platform/D3D9/D3D9Types.h"
#include "TOK/App/appRenderEngine.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaScriptFloat.h"
#include "TOK/Script/luaValuePushers.h"
#include "TOK/Script/luaViewLib.h"

namespace {

bool GetFrameCamera(TOK::FrameCamera& camera)
{
    return g_pRenderEngine && g_pRenderEngine->GetLastFrameCamera(camera);
}

// The screen in use, its depth range the camera's.
D3DVIEWPORT9 ScreenViewport(const TOK::FrameCamera& camera)
{
    D3DVIEWPORT9 viewport;
    viewport.Width = static_cast<uint32_t>(std::max(BAS::Terminal::GetWidth(), 0));
    viewport.Height = static_cast<uint32_t>(std::max(BAS::Terminal::GetHeight(), 0));
    viewport.MinZ = camera.fNear;
    viewport.MaxZ = camera.fFar;
    return viewport;
}

D3DXVECTOR3 ToMetres(const BAS::Point& p)
{
    return {ScriptToFloat(p.x), ScriptToFloat(p.y), ScriptToFloat(p.z)};
}

int PushGamePoint(lua_State* L, const D3DXVECTOR3& v)
{
    return PushLuaPoint(L, BAS::Point(FloatToScript(v.x), FloatToScript(v.y), FloatToScript(v.z)));
}

// The projected depth alone takes a point behind the eye for one beyond the
// far plane, so the sign of its w decides too.
bool IsInFront(const TOK::FrameCamera& camera, const D3DXVECTOR3& v, float fProjectedDepth)
{
    D3DXMATRIX viewProjection;
    D3DXMatrixMultiply(&viewProjection, &camera.mView, &camera.mProjection);
    D3DXVECTOR4 clip;
    D3DXVec3Transform(&clip, &v, &viewProjection);
    return clip.w > 0.0f && fProjectedDepth > camera.fNear;
}

int GameToScreen(lua_State* L)
{
    BAS::Point* pPoint = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pPoint))
        return 0;
    TOK::FrameCamera camera;
    if (!GetFrameCamera(camera))
        return PushLuaBool(L, false);
    const D3DXVECTOR3 v = ToMetres(*pPoint);
    const D3DVIEWPORT9 viewport = ScreenViewport(camera);
    D3DXVECTOR3 screen;
    D3DXVec3Project(&screen, &v, &viewport, &camera.mProjection, &camera.mView, nullptr);
    if (!IsInFront(camera, v, screen.z))
        return PushLuaBool(L, false);
    return PushLuaPoint(L, BAS::Point(BAS::TruncToInt32(screen.x), BAS::TruncToInt32(screen.y)));
}

// The point half way through the depth range under the pixel.
int ScreenToGame(lua_State* L)
{
    BAS::Point* pPoint = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pPoint))
        return 0;
    TOK::FrameCamera camera;
    if (!GetFrameCamera(camera))
        return 0;
    const D3DXVECTOR3 screen{static_cast<float>(pPoint->x), static_cast<float>(pPoint->y),
                             (camera.fNear + camera.fFar) * 0.5f};
    const D3DVIEWPORT9 viewport = ScreenViewport(camera);
    D3DXVECTOR3 v;
    if (!D3DXVec3Unproject(&v, &screen, &viewport, &camera.mProjection, &camera.mView, nullptr))
        return 0;
    return PushGamePoint(L, v);
}

int CameraPosLastRenderedFrame(lua_State* L)
{
    TOK::FrameCamera camera;
    return GetFrameCamera(camera) ? PushGamePoint(L, camera.vEye) : 0;
}

// The exact root of a difference of two squares (below 2^62), and 0 for a
// negative one.
int32_t GroundLength(int32_t iDistance, int32_t iHeight)
{
    const int64_t iSquares = int64_t(iDistance) * iDistance - int64_t(iHeight) * iHeight;
    if (iSquares <= 0)
        return 0;
    const auto uSquares = static_cast<uint64_t>(iSquares);
    auto uRoot = static_cast<uint64_t>(std::sqrt(static_cast<double>(uSquares)));
    while (uRoot * uRoot > uSquares)
        --uRoot;
    while ((uRoot + 1) * (uRoot + 1) <= uSquares)
        ++uRoot;
    return static_cast<int32_t>(std::min<uint64_t>(uRoot, INT32_MAX));
}

// L and H with H = L tan(angle) and L² + (H + height)² = distance², the
// angle in whole degrees. Squares in 64 bits: they pass 32 from 46,341 on.
int GetCameraLH(lua_State* L)
{
    int iAngle = 0, iDistance = 0, iHeight = 0;
    if (!ReadLuaArgumentsOrReport(L, iAngle, iDistance, iHeight))
        return 0;
    if (iAngle != 0) {
        const float fRadians = static_cast<float>(iAngle) * 0.017453292519943278f;
        const float s = std::sin(fRadians), c = std::cos(fRadians);
        const float k = 1.0f + c * c / (s * s);
        const float b = 2.0f * static_cast<float>(iHeight);
        const float fSquares = static_cast<float>(int64_t(iHeight) * iHeight - int64_t(iDistance) * iDistance);
        const float d = b * b - 4.0f * k * fSquares;
        if (d >= 0.0f) {
            const float t = (std::sqrt(d) - b) / (2.0f * k);
            PushLuaInt(L, BAS::TruncToInt32(t * c / s));
            return 1 + PushLuaInt(L, BAS::TruncToInt32(t));
        }
    }
    PushLuaInt(L, GroundLength(iDistance, iHeight));
    return 1 + PushLuaInt(L, 0);
}

int GetFrameNo(lua_State* L)
{
    return PushLuaInt(L, g_pRenderEngine ? static_cast<int32_t>(g_pRenderEngine->GetFrameNumber()) : 0);
}

// Per pixel of the screen in use, in 1/512ths; without a window the offset stays.
int SetCameraOffset(lua_State* L)
{
    int iX = 0, iY = 0;
    if (!ReadLuaArgumentsOrReport(L, iX, iY) || !g_pRenderEngine)
        return 0;
    const int32_t iWidth = BAS::Terminal::GetWidth(), iHeight = BAS::Terminal::GetHeight();
    if (iWidth == 0 || iHeight == 0)
        return 0;
    g_pRenderEngine->SetCameraProjectionOffset(static_cast<float>(iX / (iWidth * 512.0)),
                                               static_cast<float>(iY / (iHeight * 512.0)));
    return 0;
}

} // namespace

const luaL_Reg g_LuaCameraGlobals[] = {
    {"GameToScreen", GameToScreen},
    {"ScreenToGame", ScreenToGame},
    {"CameraPosLastRenderedFrame", CameraPosLastRenderedFrame},
    {"GetFrameNo", GetFrameNo},
    {"GetCameraLH", GetCameraLH},
    {nullptr, nullptr},
};

const luaL_Reg g_LuaCameraFunctions[] = {
    {"SetCameraOffset", SetCameraOffset},
    {nullptr, nullptr},
};
