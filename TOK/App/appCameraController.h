#pragma once
// A camera controller: it steers the camera state it holds each frame. The
// camera subsystem implements it (RTS, max and free cameras); the game
// object owns the active one and lends it its camera state.
namespace TOK {

class ICameraController {
public:
    virtual ~ICameraController() = default;
    // Starts driving the 13 camera-state floats.
    virtual void Activate(float* pCameraState) = 0;
    virtual void Deactivate() = 0;
    // Null while the controller drives no state.
    virtual float* GetCameraState() const = 0;
    virtual void Update(float fSeconds) = 0;
    virtual bool IsLocked() const = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    // RTS and max cameras fill the cursor record at the start of each frame.
    virtual bool TracksTerrainCursor() const { return false; }
};

} // namespace TOK
