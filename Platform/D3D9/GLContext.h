#pragma once
// An OpenGL 4.5 core context without a window: EGL's surfaceless platform
// (Mesa's llvmpipe where there is no GPU), drawing only into framebuffer
// objects. Made current on the thread that creates it.
#include <string>

namespace Platform::D3D9 {

class CGLContext {
public:
    CGLContext() = default;
    ~CGLContext();
    CGLContext(const CGLContext&) = delete;
    CGLContext& operator=(const CGLContext&) = delete;

    // False, with the reason, when no such context can be made.
    bool Create(std::string& strWhy);
    // Makes it current on the calling thread when it is not.
    void MakeCurrent();
    // The calling thread lets go of it.
    void Leave();

private:
    void* m_display = nullptr;
    void* m_context = nullptr;
};

} // namespace Platform::D3D9
