#pragma once
// An OpenGL 4.5 core context without a window: EGL's surfaceless platform
// (Mesa's llvmpipe where there is no GPU), drawing only into framebuffer
// objects. Made current on the thread that creates it.
#include <string>

#include "Platform/Window/WindowSystem.h"

namespace Platform::D3D9 {

class CGLContext final : public IGLWindowContext {
public:
    CGLContext() = default;
    ~CGLContext() override;
    CGLContext(const CGLContext&) = delete;
    CGLContext& operator=(const CGLContext&) = delete;

    // False, with the reason, when no such context can be made.
    bool Create(std::string& strWhy);
    void MakeCurrent() override;
    void Leave() override;
    // Nothing to show: there is no window.
    void Swap() override {}

private:
    void* m_display = nullptr;
    void* m_context = nullptr;
};

} // namespace Platform::D3D9
