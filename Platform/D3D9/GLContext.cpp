/*
 * Sets up an OpenGL context that needs no window surface and switches it in and out on the calling
 * thread. Create comes first and, when it succeeds, leaves the new context current. The handles it
 * stores are what MakeCurrent, Leave and the destructor work on, each asking EGL which context is
 * current before changing anything.
 */
#include "Platform/D3D9/GLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace Platform::D3D9 {

CGLContext::~CGLContext()
{
    if (!m_display) return;
    if (m_context) {
        // EGL only marks a context for deletion while it is current, so it is released first.
        if (eglGetCurrentContext() == m_context) eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_display, m_context);
    }
    // The display stays initialised: EGL counts no references, and other
    // contexts of the process may still use it.
}

bool CGLContext::Create(std::string& strWhy)
{
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        strWhy = "EGL has no eglGetPlatformDisplayEXT";
        return false;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint iMajor = 0, iMinor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &iMajor, &iMinor)) {
        strWhy = "EGL's surfaceless platform cannot be initialised";
        return false;
    }
    // Stored before the steps that can still fail, because the destructor needs the display to
    // destroy a context that could not be made current.
    m_display = display;
    // The bound API is per-thread state and starts as OpenGL ES; eglCreateContext goes by it.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        strWhy = "EGL offers no desktop OpenGL";
        return false;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 4, EGL_CONTEXT_MINOR_VERSION, 5,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    m_context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (!m_context) {
        strWhy = "EGL cannot make an OpenGL 4.5 core context";
        return false;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context)) {
        strWhy = "the OpenGL 4.5 context cannot be made current without a surface";
        return false;
    }
    return true;
}

void CGLContext::MakeCurrent()
{
    if (eglGetCurrentContext() != m_context) eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context);
}

void CGLContext::Leave()
{
    if (eglGetCurrentContext() == m_context) eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

} // namespace Platform::D3D9
