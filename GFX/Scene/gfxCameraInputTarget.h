#pragma once
// The terminal input target of a camera that listens to keys and the mouse:
// it exists only while the camera may take input, so a camera is listed
// exactly when it owns one.
#include "BAS/Core/crTerminal.h"

namespace GFX {

template <class Camera>
class CameraInputTarget : public BAS::Terminal::Target {
public:
    explicit CameraInputTarget(Camera& camera) : m_camera(camera) {}
    int32_t OnKey(const BAS::Terminal::KeyEvent* pEvent) override { return m_camera.OnKey(pEvent); }
    int32_t OnMouse(const BAS::Terminal::MouseEvent* pEvent) override { return m_camera.OnMouse(pEvent); }

private:
    Camera& m_camera;
};

} // namespace GFX
