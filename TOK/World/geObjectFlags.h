#pragma once
// The bits of a game object's flag word, and the enum flags that its map
// keeps for it.
#include <cstdint>

namespace TOK {

inline constexpr uint32_t gofEditorSelection = 0x1;
inline constexpr uint32_t gofEditorCursorObj = 0x2;
inline constexpr uint32_t gofPermanent = 0x4;
inline constexpr uint32_t gofAlwaysRenderable = 0x8;
inline constexpr uint32_t gofNoLoopAnim = 0x10;
inline constexpr uint32_t gofRealTimeAnim = 0x20;
inline constexpr uint32_t gofReceiveShadow = 0x40;
inline constexpr uint32_t gofRedColored = 0x80;
inline constexpr uint32_t gofSoundless = 0x100;
inline constexpr uint32_t gofNoShadowCast = 0x200;
inline constexpr uint32_t gofSyncState = 0x400;
inline constexpr uint32_t gofOnGround = 0x800;
inline constexpr uint32_t gofOnWater = 0x1000;
inline constexpr uint32_t gofWaitingGC = 0x2000;
inline constexpr uint32_t gofKeepRender = 0x4000;
inline constexpr uint32_t gofKeepRenderAnimated = 0x8000;
inline constexpr uint32_t gofReverseAnim = 0x10000;
inline constexpr uint32_t gofPauseAnim = 0x20000;
inline constexpr uint32_t gofDontCollideAgainst = 0x40000;
inline constexpr uint32_t gofPointLight = 0x80000;
inline constexpr uint32_t gofExplicitSound = 0x100000;
inline constexpr uint32_t gofLockedOrientation = 0x200000;
inline constexpr uint32_t gofStippleDraw = 0x400000;
inline constexpr uint32_t gofMirrored = 0x800000;
inline constexpr uint32_t gofSmallObject = 0x1000000;
inline constexpr uint32_t gofNoCulling = 0x2000000;
inline constexpr uint32_t gofBoneAttached = 0x4000000;
inline constexpr uint32_t gofPosChanged = 0x8000000;
inline constexpr uint32_t gofOrientChanged = 0x10000000;
inline constexpr uint32_t gofScaleChanged = 0x20000000;
inline constexpr uint32_t gofTransformChanged = 0x40000000;
inline constexpr uint32_t gofOwned = 0x80000000;

// What the renderer must look at again.
inline constexpr uint32_t gofAllChanged = gofPosChanged | gofOrientChanged | gofScaleChanged | gofTransformChanged;
// Bits that change how the object is transformed: touching one marks all changed.
inline constexpr uint32_t gofTransformBits = gofOnGround | gofOnWater | gofLockedOrientation | gofMirrored;

// A changed flag word, with the change bits when the mask touches them.
constexpr uint32_t WithChangeBits(uint32_t uFlags, uint32_t uMask)
{
    return (uMask & gofTransformBits) ? uFlags | gofAllChanged : uFlags;
}

inline constexpr uint32_t _efReserved = 0x1;
inline constexpr uint32_t efVisibleAfterFCR = 0x2;
inline constexpr uint32_t efNoGeometricSurf = 0x4;
inline constexpr uint32_t efVisible = 0x8;
inline constexpr uint32_t efNoSurfaces = 0x10;
// Offers its "Snap" spots to objects the editor drops nearby.
inline constexpr uint32_t efEditorSnappable = 0x20;
inline constexpr uint32_t efVisibleOnMinimap = 0x40;
inline constexpr uint32_t efResting = 0x80;
inline constexpr uint32_t efUnit = 0x200;
// An environment sound object: heard whenever near, its sound restarted.
inline constexpr uint32_t efESO = 0x400;
// A walker's destination lock.
inline constexpr uint32_t efDestlock = 0x800;
inline constexpr uint32_t efHasBillboard = 0x10000;
// Class templates of the editor: placed, but no part of the world.
inline constexpr uint32_t efTemplate = 0x200000;

} // namespace TOK
