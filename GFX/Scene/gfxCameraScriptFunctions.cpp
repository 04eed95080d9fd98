/*
 * Registers the Lua tables through which scripts drive the game's cameras. The functions look up
 * the active controller at the time of the call and cast it to the kind of camera they serve, so
 * with another kind active a setter does nothing and a getter gives a fallback or no value. The
 * Activate functions build a camera and pass it to MakeActive, which hands it to the game. Points
 * and angles cross to Lua as integers, so values held as floats are scaled and truncated on the
 * way.
 */
#include "GFX/Scene/gfxCameraScriptFunctions.h"

#include <cmath>

#include "BAS/Core/crMath.h"
#include "GFX/Scene/gfxCameraTerrain.h"
#include "GFX/Scene/gfxFlyingCam.h"
#include "GFX/Scene/gfxMaxCam.h"
#include "GFX/Scene/gfxRtsCam.h"
#include "GFX/Scene/gfxThirdPersonCam.h"
#include "TOK/App/appGame.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/edEditor.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaStackRestore.h"
#include "TOK/Script/luaValuePushers.h"
#include "lauxlib.h"

namespace GFX {

namespace {

// The answer of the point getters that find no camera to ask; its z is kNoZ, which tells it from a
// real point at the origin.
const BAS::Point kNoPoint(0, 0, BAS::Point::kNoZ);

// Null without a game, without a controller, or when the controller is not a FrameController.
FrameController* ActiveController()
{
    return g_pGame ? dynamic_cast<FrameController*>(g_pGame->m_pCameraController.get()) : nullptr;
}

// A dynamic_cast of null gives null, so one test of the result covers no game, no controller and a
// camera of another kind.
template <class Camera>
Camera* Active()
{
    return dynamic_cast<Camera*>(ActiveController());
}

// The new controller becomes the game's active one; without a game it is dropped.
template <class Camera>
Camera* MakeActive(Camera* pCamera)
{
    if (!g_pGame) {
        delete pCamera;
        return nullptr;
    }
    // From here the game holds the camera; the pointer returned is only for setting it up further.
    g_pGame->SetCameraController(pCamera);
    return pCamera;
}

// The attached controller's transform, else the game's own.
const Transform* ViewTransform()
{
    if (FrameController* pActive = ActiveController(); pActive && pActive->GetTransform())
        return pActive->GetTransform();
    // The game's state block is read in place as a Transform, so it must keep that layout. Callers
    // still have to test for null, which comes back when there is no game.
    return g_pGame ? reinterpret_cast<const Transform*>(g_pGame->m_cameraState.data()) : nullptr;
}

// The engine's degrees per radian, a little above the true ratio, so that a
// whole angle computed through the arc tangent does not truncate below itself.
constexpr double kDegreesPerRadian = 57.295826;

// Radians to whole degrees, truncated toward zero, 0..359.
int32_t WholeDegrees(double fRadians)
{
    // An arc tangent stays within half a turn either way, so adding 360 once is enough. For
    // example -0.5 radians gives -28.6, truncated to -28, and returns 332; -0.01 truncates to 0
    // and stays 0.
    const int32_t i = static_cast<int32_t>(fRadians * kDegreesPerRadian);
    return i < 0 ? i + 360 : i;
}

// camera

int GetPos(lua_State* L)
{
    // Unlike the angle getters, this does not fall back on the game's own transform: a controller
    // without a transform gives kNoPoint.
    FrameController* pActive = ActiveController();
    return PushLuaPoint(L, pActive && pActive->GetTransform() ? MetresToGamePoint(pActive->GetTransform()->P) : kNoPoint);
}

int Lock(lua_State*)
{
    if (g_pGame)
        g_pGame->LockCamera();
    return 0;
}

int Unlock(lua_State*)
{
    if (g_pGame)
        g_pGame->UnlockCamera();
    return 0;
}

int IsLocked(lua_State* L)
{
    FrameController* pActive = ActiveController();
    return PushLuaBool(L, pActive && pActive->IsLocked());
}

int GetYaw(lua_State* L)
{
    // R2 is the direction of view. The angle runs from the x axis towards y, so a view along +y
    // gives 90.
    const Transform* pView = ViewTransform();
    return PushLuaInt(L, pView ? WholeDegrees(BAS::Atan2(pView->R2.y, pView->R2.x)) : 0);
}

int GetPitch(lua_State* L)
{
    const Transform* pView = ViewTransform();
    if (!pView)
        return PushLuaInt(L, 0);
    const D3DXVECTOR3& f = pView->R2;
    // z is negated so that looking down is positive: straight down gives 90. Looking up wraps
    // round in WholeDegrees, so 10 degrees above level gives 350.
    return PushLuaInt(L, WholeDegrees(BAS::Atan2(-f.z, std::sqrt(f.x * f.x + f.y * f.y))));
}

int GetDirection(lua_State* L)
{
    const Transform* pView = ViewTransform();
    if (!pView)
        return PushLuaPoint(L, BAS::Point(0, 0, 0));
    D3DXVECTOR3 f;
    // A Lua point holds integers, so the direction is brought to unit length and scaled by 1024: a
    // level view along +x gives (1024, 0, 0). Without a view the result is the zero point, which
    // no real direction gives.
    D3DXVec3Normalize(&f, &pView->R2);
    return PushLuaPoint(L, BAS::Point(SaturatingTruncate(f.x * 1024.0f), SaturatingTruncate(f.y * 1024.0f),
                                      SaturatingTruncate(f.z * 1024.0f)));
}

// GetEye is a second name for GetPos. The pair of nulls ends the list for the registration loop,
// here and in the tables below.
const luaL_Reg kCameraFunctions[] = {
    {"GetPos", GetPos},     {"GetEye", GetPos},     {"Lock", Lock},           {"Unlock", Unlock},
    {"IsLocked", IsLocked}, {"GetYaw", GetYaw},     {"GetPitch", GetPitch},   {"GetDirection", GetDirection},
    {nullptr, nullptr},
};

// cameraRTS

constexpr const char* kTableExpected = "'CameraRTS.SetProperties' - table expected as parameter";

// Every key of the group must hold a number.
template <size_t N>
bool ReadGroup(lua_State* L, int iTable, const char* const (&aszKeys)[N], int32_t (&aiValues)[N])
{
    // The early return leaves the rejected value on the stack; this object puts the stack back on
    // either way out.
    LuaStackRestore restore(L);
    for (size_t i = 0; i < N; ++i) {
        lua_getfield(L, iTable, aszKeys[i]);
        // The type itself is tested, so a numeric string such as "5" is refused as well as a
        // missing key. Values read before the failure stay in the array, so callers may use it
        // only after true.
        if (lua_type(L, -1) != LUA_TNUMBER)
            return false;
        aiValues[i] = static_cast<int32_t>(lua_tointeger(L, -1));
        lua_pop(L, 1);
    }
    return true;
}

// Each group applies only when it is complete and otherwise leaves its fields as they were, so a
// script may pass just the groups it wants to change. MinHeight without MaxHeight, for instance,
// changes neither.
void ApplyProperties(RtsCam& rts, lua_State* L, int iTable)
{
    int32_t two[2], one[1];
    if (ReadGroup(L, iTable, {"MinHeight", "MaxHeight"}, two)) {
        rts.m_fMinHeight = static_cast<float>(two[0]);
        rts.m_fMaxHeight = static_cast<float>(two[1]);
    }
    // The switches must be given as numbers, 0 or not 0; a Lua boolean fails the type test and
    // leaves both as they were.
    if (ReadGroup(L, iTable, {"InvertX", "InvertY"}, two)) {
        rts.m_bInvertX = two[0] != 0;
        rts.m_bInvertY = two[1] != 0;
    }
    if (ReadGroup(L, iTable, {"HeightInertia"}, one))
        rts.m_fHeightInertia = static_cast<float>(one[0]);
    if (ReadGroup(L, iTable, {"MoveSpeedNormal", "MoveSpeedFast"}, two)) {
        rts.m_fMoveSpeedNormal = static_cast<float>(two[0]);
        rts.m_fMoveSpeedFast = static_cast<float>(two[1]);
    }
    if (ReadGroup(L, iTable, {"RotateSpeed"}, one))
        rts.m_fRotateSpeed = static_cast<float>(one[0]);
    if (ReadGroup(L, iTable, {"LookatDist"}, one))
        rts.SetLookatDist(static_cast<float>(one[0]));
    if (ReadGroup(L, iTable, {"LowRotationRadius", "HighRotationRadius"}, two)) {
        rts.m_fLowRotationRadius = static_cast<float>(two[0]);
        rts.m_fHighRotationRadius = static_cast<float>(two[1]);
    }
    if (ReadGroup(L, iTable, {"CameraYawRestore"}, one))
        rts.SetYawRestore(one[0] != 0);
    if (ReadGroup(L, iTable, {"UpDownSpeed"}, one))
        rts.m_iUpDownSpeed = one[0];
    // Zoom is given in thousandths: 500 becomes 0.5.
    if (ReadGroup(L, iTable, {"MinZoom", "MaxZoom"}, two)) {
        rts.m_fMinZoom = static_cast<float>(two[0]) * 0.001f;
        rts.m_fMaxZoom = static_cast<float>(two[1]) * 0.001f;
    }
}

// Re-activating takes the eye from the transform and puts the look-at
// LookatDist ahead on the ground.
void SetPropertiesFrom(lua_State* L, int iIndex)
{
    if (!lua_istable(L, iIndex)) {
        ReportLuaError(L, kTableExpected);
        return;
    }
    // Finding an active camera proves that there is a game, so g_pGame needs no test of its own
    // below.
    if (RtsCam* pRts = Active<RtsCam>()) {
        ApplyProperties(*pRts, L, iIndex);
        g_pGame->SetCameraController(pRts);
    }
}

int SetProperties(lua_State* L)
{
    if (lua_gettop(L) != 1) {
        ReportLuaError(L, "Invalid number of arguments for function 'CameraRTS.SetProperties'");
        return 0;
    }
    SetPropertiesFrom(L, 1);
    return 0;
}

int RtsActivate(lua_State* L)
{
    // The camera has to be active before its properties are read, as SetPropertiesFrom works on
    // the active one. Without a game nothing has been pushed yet and there is nothing to undo.
    if (!MakeActive(RtsCam::CreateForScript()))
        return 0;
    LuaStackRestore restore(L);
    // The starting properties come from editor.Camera while the editor is active and from
    // gfx.RTSCamera otherwise.
    const bool bEditor = IsEditorActive();
    lua_getglobal(L, bEditor ? "editor" : "gfx");
    // Indexing a missing global would raise a Lua error here. A nil is pushed in its place, so
    // SetPropertiesFrom reports the missing table and the camera stays active with the values it
    // was created with.
    if (lua_istable(L, -1))
        lua_getfield(L, -1, bEditor ? "Camera" : "RTSCamera");
    else
        lua_pushnil(L);
    // The top of the stack is passed as an absolute index, which goes on naming this value while
    // others are pushed above it.
    SetPropertiesFrom(L, lua_gettop(L));
    return 0;
}

int RtsIsActive(lua_State* L)
{
    return PushLuaBool(L, Active<RtsCam>() != nullptr);
}

int SetYawRestore(lua_State* L)
{
    bool bOn = false;
    if (!ReadLuaArgumentsOrReport(L, bOn))
        return 0;
    if (RtsCam* pRts = Active<RtsCam>())
        pRts->SetYawRestore(bOn);
    return 0;
}

int GetYawRestore(lua_State* L)
{
    RtsCam* pRts = Active<RtsCam>();
    return PushLuaBool(L, pRts && pRts->m_bYawRestore);
}

int IsMoving(lua_State* L)
{
    RtsCam* pRts = Active<RtsCam>();
    // The camera counts as moving while it has move time above zero.
    return PushLuaBool(L, pRts && pRts->m_fMoveTime > 0.0f);
}

// Serves both SetCamera and SetCameraPrecise, which differ only in the flag passed on to the
// camera.
template <bool bPrecise>
int RtsSetCamera(lua_State* L)
{
    BAS::Point* pEye = nullptr;
    BAS::Point* pLookAt = nullptr;
    int iMs = 0;
    // The time in milliseconds is optional: any count of arguments but three is read as eye and
    // look-at, and the time stays 0. A time of 2500 reaches the camera as 2.5 seconds. The two
    // pointers may be used only after a successful read.
    const bool bRead = lua_gettop(L) == 3 ? ReadLuaArgumentsOrReport(L, pEye, pLookAt, iMs)
                                          : ReadLuaArgumentsOrReport(L, pEye, pLookAt);
    if (!bRead)
        return 0;
    if (RtsCam* pRts = Active<RtsCam>())
        pRts->SetCamera(*pEye, *pLookAt, static_cast<float>(iMs) * 0.001f, bPrecise);
    return 0;
}

int GetPosLookAt(lua_State* L)
{
    RtsCam* pRts = Active<RtsCam>();
    PushLuaPoint(L, pRts ? MetresToGamePoint(pRts->m_eye) : kNoPoint);
    // The 1 stands for the eye pushed above, so Lua receives two results.
    return 1 + PushLuaPoint(L, pRts ? MetresToGamePoint(pRts->m_lookAt) : kNoPoint);
}

int GetFramePosLookAt(lua_State* L)
{
    // The first point is where the attached transform stands, and the eye of the RTS camera only
    // when there is no transform. The look-at needs an RTS camera, so with another kind active a
    // real position can come with kNoPoint.
    RtsCam* pRts = Active<RtsCam>();
    FrameController* pActive = ActiveController();
    BAS::Point first = kNoPoint;
    if (pActive && pActive->GetTransform())
        first = MetresToGamePoint(pActive->GetTransform()->P);
    else if (pRts)
        first = MetresToGamePoint(pRts->m_eye);
    PushLuaPoint(L, first);
    return 1 + PushLuaPoint(L, pRts ? MetresToGamePoint(pRts->m_lookAt) : kNoPoint);
}

int GetLookAt(lua_State* L)
{
    RtsCam* pRts = Active<RtsCam>();
    return PushLuaPoint(L, pRts ? MetresToGamePoint(pRts->m_lookAt) : kNoPoint);
}

int GetRotateCenter(lua_State* L)
{
    RtsCam* pRts = Active<RtsCam>();
    return PushLuaPoint(L, pRts ? MetresToGamePoint(pRts->GetRotateCenter()) : kNoPoint);
}

int GetRotationRadius(lua_State* L)
{
    RtsCam* pRts = Active<RtsCam>();
    // Returns no values at all here, so a script that assigns the two results gets nil, not a
    // number.
    if (!pRts)
        return 0;
    PushLuaInt(L, SaturatingTruncate(pRts->m_fLowRotationRadius));
    return 1 + PushLuaInt(L, SaturatingTruncate(pRts->m_fHighRotationRadius));
}

int InvertMouse(lua_State* L)
{
    bool bX = false, bY = false;
    if (!ReadLuaArgumentsOrReport(L, bX, bY))
        return 0;
    if (RtsCam* pRts = Active<RtsCam>()) {
        pRts->m_bInvertX = bX;
        pRts->m_bInvertY = bY;
    }
    return 0;
}

int GetHeightInterval(lua_State* L)
{
    RtsCam* pRts = Active<RtsCam>();
    // Heights are given out in hundredths, so a stored 5 reads as 500, while SetProperties stores
    // its numbers unscaled. Without an RTS camera both results are -1.
    PushLuaInt(L, pRts ? SaturatingTruncate(pRts->m_fMinHeight * 100.0f) : -1);
    return 1 + PushLuaInt(L, pRts ? SaturatingTruncate(pRts->m_fMaxHeight * 100.0f) : -1);
}

int GetHeight(lua_State* L)
{
    RtsCam* pRts = Active<RtsCam>();
    // The height of the eye above the look-at. Each is converted before the subtraction, which is
    // done unsigned so that an extreme difference wraps instead of overflowing a signed integer.
    return PushLuaInt(L, pRts ? static_cast<int32_t>(static_cast<uint32_t>(MetresToGameUnits(pRts->m_eye.z)) -
                                                  static_cast<uint32_t>(MetresToGameUnits(pRts->m_lookAt.z)))
                           : 0);
}

int GetLookatDist(lua_State* L)
{
    RtsCam* pRts = Active<RtsCam>();
    return PushLuaInt(L, pRts ? SaturatingTruncate(pRts->m_fLookatDist) : 0);
}

int RtsGetYaw(lua_State* L)
{
    RtsCam* pRts = Active<RtsCam>();
    if (!pRts)
        return PushLuaInt(L, 0);
    // The differences are taken in double, so distant points cannot overflow. The arguments are
    // the other way round from GetYaw of the camera table, so the angle runs from the y axis
    // towards x: a look-at straight along +x from the eye gives 90. Negative angles are not
    // wrapped, so the opposite way gives -90.
    const BAS::Point e = MetresToGamePoint(pRts->m_eye), l = MetresToGamePoint(pRts->m_lookAt);
    return PushLuaInt(L, static_cast<int32_t>(BAS::Atan2(double(l.x) - e.x, double(l.y) - e.y) * kDegreesPerRadian));
}

int ReloadKeys(lua_State*)
{
    if (RtsCam* pRts = Active<RtsCam>())
        pRts->ReloadKeys();
    return 0;
}

int SetZoomLimits(lua_State* L)
{
    int iMin = 0, iMax = 0;
    if (!ReadLuaArgumentsOrReport(L, iMin, iMax))
        return 0;
    if (RtsCam* pRts = Active<RtsCam>()) {
        // Thousandths, as in SetProperties, but the new limits are only stored: the camera is not
        // activated again.
        pRts->m_fMinZoom = static_cast<float>(iMin) * 0.001f;
        pRts->m_fMaxZoom = static_cast<float>(iMax) * 0.001f;
    }
    return 0;
}

int GetZoomLimits(lua_State* L)
{
    RtsCam* pRts = Active<RtsCam>();
    // Without an RTS camera both limits read 1000, a zoom of 1.
    PushLuaInt(L, pRts ? SaturatingTruncate(pRts->m_fMinZoom * 1000.0f) : 1000);
    return 1 + PushLuaInt(L, pRts ? SaturatingTruncate(pRts->m_fMaxZoom * 1000.0f) : 1000);
}

// GetPos here is the function of the camera table and reads the attached transform of any active
// controller, while GetYaw is the RTS camera's own and follows other rules than the one in that
// table.
const luaL_Reg kRtsFunctions[] = {
    {"Activate", RtsActivate},
    {"IsActive", RtsIsActive},
    {"SetProperties", SetProperties},
    {"SetYawRestore", SetYawRestore},
    {"GetYawRestore", GetYawRestore},
    {"IsMoving", IsMoving},
    {"SetCamera", RtsSetCamera<false>},
    {"SetCameraPrecise", RtsSetCamera<true>},
    {"GetPosLookAt", GetPosLookAt},
    {"GetFramePosLookAt", GetFramePosLookAt},
    {"GetPos", GetPos},
    {"GetLookAt", GetLookAt},
    {"GetRotateCenter", GetRotateCenter},
    {"GetRotationRadius", GetRotationRadius},
    {"InvertMouse", InvertMouse},
    {"GetHeightInterval", GetHeightInterval},
    {"GetHeight", GetHeight},
    {"GetLookatDist", GetLookatDist},
    {"GetYaw", RtsGetYaw},
    {"ReloadKeys", ReloadKeys},
    {"SetZoomLimits", SetZoomLimits},
    {"GetZoomLimits", GetZoomLimits},
    {nullptr, nullptr},
};

// cameraFly and cameraMax

int FlyActivate(lua_State*)
{
    // Without a game MakeActive has deleted the camera and returns null, so the speeds are read
    // only for a camera that was taken.
    if (FlyingCam* pFly = MakeActive(new FlyingCam))
        pFly->ReadSpeeds();
    return 0;
}

template <class Camera>
int IsActiveOfKind(lua_State* L)
{
    return PushLuaBool(L, Active<Camera>() != nullptr);
}

// Works for any camera class with a SetCamera that takes an eye and a target; the tables below use
// it for FlyingCam and MaxCam.
template <class Camera>
int SetEyeAndTarget(lua_State* L)
{
    BAS::Point* pEye = nullptr;
    BAS::Point* pTarget = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pEye, pTarget))
        return 0;
    if (Camera* pCamera = Active<Camera>())
        pCamera->SetCamera(*pEye, *pTarget);
    return 0;
}

const luaL_Reg kFlyFunctions[] = {
    {"Activate", FlyActivate},
    {"IsActive", IsActiveOfKind<FlyingCam>},
    {"SetCamera", SetEyeAndTarget<FlyingCam>},
    {nullptr, nullptr},
};

int MaxActivate(lua_State*)
{
    MakeActive(MaxCam::CreateForScript());
    return 0;
}

const luaL_Reg kMaxFunctions[] = {
    {"Activate", MaxActivate},
    {"IsActive", IsActiveOfKind<MaxCam>},
    {"SetCamera", SetEyeAndTarget<MaxCam>},
    {nullptr, nullptr},
};

// camera3p

int ThirdActivate(lua_State*)
{
    // The starting view is worked out before MakeActive, because the controller it is copied from
    // is replaced there.
    BAS::Point eye, lookAt;
    FrameController* pActive = ActiveController();
    if (pActive && pActive->GetTransform()) {
        const Transform& t = *pActive->GetTransform();
        // Metres become hundredths: 12.5 gives 1250. The look-at lies one length of R2 ahead of
        // the eye, 100 units for a unit vector.
        eye = BAS::Point(SaturatingTruncate(t.P.x * 100.0f), SaturatingTruncate(t.P.y * 100.0f),
                         SaturatingTruncate(t.P.z * 100.0f));
        lookAt = BAS::Point(eye.x + SaturatingTruncate(t.R2.x * 100.0f), eye.y + SaturatingTruncate(t.R2.y * 100.0f),
                            eye.z + SaturatingTruncate(t.R2.z * 100.0f));
    } else {
        // With no view to copy, the camera starts at the middle of the terrain. For a size of
        // 40000 by 40000 and a ground height g, the eye is at (18000, 20000, g) and the look-at at
        // (20000, 20000, g + 2000). Without a terrain the same offsets are taken from the origin.
        int32_t cx = 0, cy = 0, g = 0;
        if (const TOK::Terrain* pTerrain = CurrentCameraTerrain()) {
            cx = pTerrain->m_nSizeX / 2;
            cy = pTerrain->m_nSizeY / 2;
            g = TOK::SampleHeightGrid(BAS::Point(cx, cy), *pTerrain, pTerrain->m_pHeight);
        }
        eye = BAS::Point(cx - 2000, cy, g);
        lookAt = BAS::Point(cx, cy, g + 2000);
    }
    if (ThirdPersonCam* pCamera = MakeActive(new ThirdPersonCam)) {
        // One reading of the clock serves both points, so they start at the same moment. It is the
        // game clock, the one on which the script table later sets and reads them.
        const int32_t iNow = GlideClockNow(GlideClock::eGame);
        pCamera->m_eye.Set(eye, 0, iNow);
        pCamera->m_lookAt.Set(lookAt, 0, iNow);
    }
    return 0;
}

// The member and its clock are template arguments, so one body serves each gliding point. A glide
// must be set and read on the same clock, or its start time would mean nothing to the reader.
template <GlidePoint ThirdPersonCam::*pGlide, GlideClock clock>
int SetGlidePoint(lua_State* L)
{
    BAS::Point* pTarget = nullptr;
    int iMs = 0;
    if (!ReadLuaArgumentsOrReport(L, pTarget, iMs))
        return 0;
    if (ThirdPersonCam* pCamera = Active<ThirdPersonCam>())
        (pCamera->*pGlide).Set(*pTarget, iMs, GlideClockNow(clock));
    return 0;
}

template <GlidePoint ThirdPersonCam::*pGlide, GlideClock clock>
int GetGlidePoint(lua_State* L)
{
    ThirdPersonCam* pCamera = Active<ThirdPersonCam>();
    // Gives the value at this moment, which during a glide may lie between the old and the new.
    // With another camera active there is no result, which a script sees as nil.
    return pCamera ? PushLuaPoint(L, (pCamera->*pGlide).ValueAt(GlideClockNow(clock))) : 0;
}

template <GlideFloat ThirdPersonCam::*pGlide, GlideClock clock>
int SetGlideFloat(lua_State* L)
{
    int iDegrees = 0, iMs = 0;
    if (!ReadLuaArgumentsOrReport(L, iDegrees, iMs))
        return 0;
    if (ThirdPersonCam* pCamera = Active<ThirdPersonCam>())
        (pCamera->*pGlide).Set(static_cast<float>(iDegrees), iMs, GlideClockNow(clock));
    return 0;
}

// The value at this moment is truncated to whole degrees, so 12.9 on the way to 20 reads as 12.
template <GlideFloat ThirdPersonCam::*pGlide, GlideClock clock>
int GetGlideFloat(lua_State* L)
{
    ThirdPersonCam* pCamera = Active<ThirdPersonCam>();
    return pCamera ? PushLuaInt(L, SaturatingTruncate((pCamera->*pGlide).ValueAt(GlideClockNow(clock)))) : 0;
}

template <double (ThirdPersonCam::*pfnAngle)() const>
int GetRoundedAngle(lua_State* L)
{
    ThirdPersonCam* pCamera = Active<ThirdPersonCam>();
    // Rounds to the nearest degree, halves upwards, where a cast alone would truncate towards
    // zero: 44.5 gives 45 and -0.6 gives -1.
    return pCamera ? PushLuaInt(L, static_cast<int32_t>(std::floor((pCamera->*pfnAngle)() + 0.5))) : 0;
}

constexpr GlideClock kGame = GlideClock::eGame, kReal = GlideClock::eReal;

// The eye, look-at and roll run on the game clock, their offsets on the real one. The Set and Get
// entries of a member must name the same clock.
const luaL_Reg kThirdPersonFunctions[] = {
    {"Activate", ThirdActivate},
    {"IsActive", IsActiveOfKind<ThirdPersonCam>},
    {"SetLookAt", SetGlidePoint<&ThirdPersonCam::m_lookAt, kGame>},
    {"GetLookAt", GetGlidePoint<&ThirdPersonCam::m_lookAt, kGame>},
    {"SetEye", SetGlidePoint<&ThirdPersonCam::m_eye, kGame>},
    {"GetEye", GetGlidePoint<&ThirdPersonCam::m_eye, kGame>},
    {"SetRoll", SetGlideFloat<&ThirdPersonCam::m_roll, kGame>},
    {"GetRoll", GetGlideFloat<&ThirdPersonCam::m_roll, kGame>},
    {"GetYaw", GetRoundedAngle<&ThirdPersonCam::GetYaw>},
    {"GetPitch", GetRoundedAngle<&ThirdPersonCam::GetPitch>},
    {"SetLookAtOffset", SetGlidePoint<&ThirdPersonCam::m_lookAtOffset, kReal>},
    {"GetLookAtOffset", GetGlidePoint<&ThirdPersonCam::m_lookAtOffset, kReal>},
    {"SetEyeOffset", SetGlidePoint<&ThirdPersonCam::m_eyeOffset, kReal>},
    {"GetEyeOffset", GetGlidePoint<&ThirdPersonCam::m_eyeOffset, kReal>},
    {"SetRollOffset", SetGlideFloat<&ThirdPersonCam::m_rollOffset, kReal>},
    {"GetRollOffset", GetGlideFloat<&ThirdPersonCam::m_rollOffset, kReal>},
    {nullptr, nullptr},
};

} // namespace

void RegisterCameraScriptFunctions(lua_State* L)
{
    static const struct {
        const char* szName;
        const luaL_Reg* pFunctions;
    } s_tables[] = {{"camera", kCameraFunctions},
                    {"cameraRTS", kRtsFunctions},
                    {"cameraFly", kFlyFunctions},
                    {"camera3p", kThirdPersonFunctions},
                    {"cameraMax", kMaxFunctions}};
    for (const auto& table : s_tables) {
        // The last argument is the number of upvalues, none here. The call leaves the library
        // table on the stack, and the pop below takes it off so that the stack ends as it began.
        luaI_openlib(L, table.szName, table.pFunctions, 0);
        lua_pop(L, 1);
    }
}

} // namespace GFX
